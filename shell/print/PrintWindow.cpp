/*
 * Runs the print dialog from its first showing until a job is handed over. On show it removes the
 * section buttons that the edition or the working copy rules out; after that, field callbacks keep
 * the file name and header fields in step with the check box and the chosen section. OK copies the
 * choices, posts the dialog's own removal and only then builds the job window, which reaches the
 * main window only if it loaded. The dialog enters itself in its command's table entry and
 * releases that entry when it is removed.
 */
#include "shell/print/PrintWindow.h"

#include <cstdlib>
#include <memory>

#include "base/CommandTable.h"
#include "base/CommandValues.h"
#include "base/EditionData.h"
#include "base/Messages.h"
#include "model/CodePlug.h"
#include "shell/ContextHelpWindow.h"
#include "shell/MainWindow.h"
#include "shell/print/PrintJobWindow.h"
#include "ui/Application.h"
#include "ui/Buttons.h"

namespace {

constexpr const char* kModule = "print";
constexpr int kMissingFieldLine = 1;
constexpr int kDialogHotKey = 255;
constexpr int kRadioDataQuestion = 126;
constexpr int kMemoryCategory = 2;
constexpr int kNoMemoryCode = 8;
constexpr std::string_view kSectionPrefix = "WFB_";

bool present(CodePlugPart* part) { return part != nullptr && part->present() != 0; }

// The section of a section button, -1 for another name.
int sectionOf(const std::string& name) {
    // The name must be the prefix and exactly one digit from 0 to 3: "WFB_2" gives 2, while
    // "WFB_4" and "WFB_12" give -1.
    if (name.size() != kSectionPrefix.size() + 1 || name.rfind(kSectionPrefix, 0) != 0) return -1;
    const char digit = name.back();
    return digit >= '0' && digit <= '3' ? digit - '0' : -1;
}

void redisplay(ui::Object& object) {
    object.flagsChanged();
    if (ui::Object* parent = object.parent()) parent->event(ui::Event(ui::event::redisplay));
}

}  // namespace

// Sections 0 to 2 need both a fitting edition and a part that is present. The manual needs
// neither, so at least one section is offered in every case.
bool printSectionOffered(int section) {
    const EditionMode mode = editionBlock.editionMode;
    switch (section) {
    case 0:
        return (mode == EditionMode::Radio || mode == EditionMode::Network) && present(WorkingCopy.networkPart());
    case 1:
        return mode != EditionMode::Network && present(WorkingCopy.personalityPart());
    case 2:
        return isDealerFamily(mode) && present(WorkingCopy.commonPart());
    case 3:
        return true;
    default:
        return false;
    }
}

PrintWindow::PrintWindow(MainWindow& main, int commandId)
    : FormWindow(commandTable().findCommandById(commandId).windowName), main_(main) {
    // After a failed load the field pointers stay null. removeSectionsNotOffered and lockHeader
    // test for that, and startJob finds no group and returns before it uses the other fields.
    if (loadFailed()) return;
    sections_ = &requiredField("WFI_SECTION_PRN");
    toFileBox_ = &requiredField("WFI_PRN_TO_FILE_ENABLE");
    fileName_ = &requiredField("WFI_PRN_FILENAME");
    header_ = &requiredField("WFI_HEADER");
    // The box's initial state is copied here so that the file name field is right before the first
    // callback.
    if (auto* box = dynamic_cast<ui::MarkedButton*>(toFileBox_)) printToFile = box->isChecked();
    fileName_->setFlag(ui::objectflag::nonSelectable, !printToFile);
    CommandEntry& entry = commandTable().findCommandById(commandId);
    if (!commandTable().isEndRecord(entry)) entry.openWindow = this;
    setHotKey(kDialogHotKey);
    // Its hot letters are its own, not the menu bar's.
    setModal(true);
}

PrintWindow::~PrintWindow() = default;

ui::Object& PrintWindow::requiredField(const char* name) const {
    ui::Object* field = find(name);
    // The reference returned below relies on fatalError not coming back.
    if (field == nullptr) fatalError(kModule, kMissingFieldLine);
    return *field;
}

int PrintWindow::event(const ui::Event& e) {
    switch (e.type) {
    case ui::event::show: {
        const int answer = ui::Window::event(e);
        removeSectionsNotOffered();
        return answer;
    }
    case ui::event::removed: {
        // The entry is released first; the base class still handles the event afterwards.
        releaseCommandEntry();
        break;
    }
    case button_value::Ok:
        if (!started_) startJob();
        return e.type;
    case button_value::Cancel:
        close();
        return e.type;
    case button_value::ContextHelp:
        openContextHelp(*this);
        return e.type;
    default:
        break;
    }
    return ui::Window::event(e);
}

void PrintWindow::removeSectionsNotOffered() {
    if (sections_ == nullptr) return;
    for (int section = 0; section <= 3; ++section) {
        if (printSectionOffered(section)) continue;
        const std::string name = std::string(kSectionPrefix) + std::to_string(section);
        if (ui::Object* button = sections_->find(name)) sections_->remove(*button);
    }
    // The buttons left close up, so that no empty row stands among them.
    int row = 0;
    for (const auto& button : sections_->children()) {
        // If only sections 1 and 3 remain, their buttons move to rows 0 and 1.
        ui::Rect region = button->region();
        region.y = row++;
        button->setRegion(region);
    }
    auto* group = dynamic_cast<ui::Group*>(sections_);
    // With no button selected, startJob would do nothing, so the first remaining one is checked.
    if (group != nullptr && group->selected() == nullptr) {
        if (auto* first = dynamic_cast<ui::RadioButton*>(group->firstChild())) first->setChecked(true);
    }
    // This covers the section the dialog opens with; later choices come through fieldCallback.
    if (group != nullptr && group->selected() != nullptr) lockHeader(sectionOf(group->selected()->name()) == 3);
    // No window of ours lists printer ports: the default printer is the system's.
    if (ui::Object* ports = find("WFI_PRINTER_PORT")) ports->parent()->remove(*ports);
    if (ui::Object* prompt = find("WFP_PRINTER_PORT")) prompt->parent()->remove(*prompt);
    redisplay(*sections_);
}

// Locking also empties the header, so a job for the manual gets none. Unlocking does not bring the
// old text back: choosing the manual and then another section loses what was typed.
void PrintWindow::lockHeader(bool locked) {
    if (header_ == nullptr) return;
    if (locked) header_->setText("");
    header_->setFlag(ui::objectflag::nonSelectable, locked);
    redisplay(*header_);
}

int PrintWindow::fieldCallback(ui::Object& field, const ui::Event& e, int) {
    if (&field == toFileBox_) {
        if (e.type == ui::event::select || e.type == ui::event::change) {
            // startJob reads this copy, not the box, so it has to follow each change.
            if (auto* box = dynamic_cast<ui::MarkedButton*>(toFileBox_)) printToFile = box->isChecked();
            fileName_->setFlag(ui::objectflag::nonSelectable, !printToFile);
            redisplay(*fileName_);
        }
    } else if (field.parent() == sections_ && e.type == ui::event::select) {
        const int section = sectionOf(field.name());
        if (section >= 0) lockHeader(section == 3);
    }
    return e.type;
}

void PrintWindow::startJob() {
    auto* group = dynamic_cast<ui::Group*>(sections_);
    ui::RadioButton* chosen = group != nullptr ? group->selected() : nullptr;
    // No group, no selection and an unknown button name all end as -1, and OK then does nothing.
    const int section = chosen != nullptr ? sectionOf(chosen->name()) : -1;
    if (section < 0) return;
    // An answer of 0 leaves the dialog open with started_ still false, so OK can be pressed again.
    if (section == 2 && askMessage(kRadioDataQuestion, 1) == 0) return;
    const std::string fileName = printToFile ? fileName_->text() : std::string{};
    const std::string header = header_->text();
    // From here on a further OK is ignored, so one dialog starts at most one job.
    started_ = true;
    ui::Event removal = ui::Event::withData(ui::event::removeWindow, this);
    // The removal is posted, not carried out here, because this method still uses main_ below. The
    // dialog therefore goes even when the job cannot be built.
    post(removal);
    std::unique_ptr<PrintJobWindow> job;
    try {
        job = std::make_unique<PrintJobWindow>(static_cast<PrintSection>(section), printToFile, fileName, header);
    } catch (const std::bad_alloc&) {
        setError(kMemoryCategory, kNoMemoryCode);
        reportError();
        return;
    }
    // The job has already shown why it failed; it is destroyed here without being handed over.
    if (job->loadFailed()) return;
    main_.showWhenAsked(std::move(job));
}

void PrintWindow::close() {
    ui::Event closing(ui::event::close);
    closing.target = this;
    post(closing);
}
