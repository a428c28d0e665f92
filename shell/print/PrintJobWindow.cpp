/*
 * Prints one section of the code plug, or the help manual, to a printer or a text file behind a
 * modal progress window. The constructor opens the manual and the output, a show event posts a
 * start event, and the whole print runs inside the handling of that start event. Meanwhile the
 * section loop takes events off the application queue itself between items, so that Cancel works,
 * and holds back what it cannot serve until the print has ended. The window sections build each
 * command's window just to walk its controls and print the fields behind them.
 */
#include "shell/print/PrintJobWindow.h"

#include <cstring>
#include <sstream>

#include "base/CommandTable.h"
#include "base/CommandValues.h"
#include "base/Messages.h"
#include "base/ProgramEvents.h"
#include "model/CodePlug.h"
#include "model/CodePlugParts.h"
#include "model/FieldCodec.h"
#include "model/FieldTable.h"
#include "model/LayoutVersion.h"
#include "shell/MainWindow.h"
#include "shell/forms/FieldControllers.h"
#include "shell/forms/FormUtilities.h"
#include "shell/forms/TableController.h"
#include "ui/Application.h"
#include "ui/CupsPrinter.h"
#include "ui/TextFilePrinter.h"
#include "ui/storage/StorageFile.h"

namespace {

constexpr const char* kProgressWindowName = "W_PRINT_PROGRESS";
constexpr const char* kFieldsModule = "prn_prog";
constexpr int kUnbuildableWindowLine = 1;

// Messages 36 to 38 report an output or manual that cannot be opened. Message 37 also reports a
// printer error at the end of the job, where a file job uses 180.
constexpr int kPrintFileMessage = 36;
constexpr int kPrinterMessage = 37;
constexpr int kManualMessage = 38;
constexpr int kPrintTitleMessage = 96;
constexpr int kWindowLabelMessage = 97;
constexpr int kFieldHeadMessage = 98;
constexpr int kValueHeadMessage = 99;
constexpr int kPrintFileWriteMessage = 180;

// Dialling plans that choose the personality windows printed.
constexpr std::int32_t kMpt1327Plan = 3;
constexpr std::int32_t kHqldPlan = 4;

// A missing table or number gives an empty string, so a print goes on with a blank caption.
std::string messageText(int number) {
    const MessageTable* table = messageTable();
    if (table == nullptr) return {};
    return table->text(number).value_or(std::string{});
}

PrintJobWindow::PrinterFactory& printerFactory() {
    // Built on first use, so setPrinterFactory can be called at any point of the program's start.
    static PrintJobWindow::PrinterFactory factory = [] { return std::make_unique<ui::CupsPrinter>(); };
    return factory;
}

// Gives 0 when the working copy has no codec for the field, so callers must be able to take 0 as a
// value.
std::int32_t workingValue(FieldId id) {
    std::int32_t value = 0;
    if (FieldCodec* codec = findFieldCodec(WorkingCopy, id)) codec->getValue(value);
    return value;
}

bool named(const CommandEntry& entry, const char* name) { return std::strcmp(entry.windowName, name) == 0; }

// Which personality windows fit the working copy's dialling plan and layout.
bool printsPersonalityWindow(const CommandEntry& entry) {
    // Plan 3 prints the MPT1327 pair and plan 4 the HQLD pair; any other plan, including the 0 of
    // a missing codec, prints the MPT1343 pair. Windows not named here are printed for every plan.
    const std::int32_t plan = workingValue(NETWORK_DIALLING_PLAN);
    if (named(entry, "W_MPT1327_PERSONALITY") || named(entry, "W_ANNOUNCEMENT_GROUP_MPT1327"))
        return plan == kMpt1327Plan;
    if (named(entry, "W_MPT1343_PERSONALITY") || named(entry, "W_ANNOUNCEMENT_GROUP_MPT1343"))
        return plan != kMpt1327Plan && plan != kHqldPlan;
    if (named(entry, "W_HQLD_PERSONALITY") || named(entry, "W_ANNOUNCEMENT_GROUP_HQLD")) return plan == kHqldPlan;
    // named() compares whole names, so W_VKE_LINK does not match W_VKE_LINK_NEW and the order of
    // these two tests does not matter.
    if (named(entry, "W_VKE_LINK_NEW")) return codePlugLayoutVersion() == 1;
    if (named(entry, "W_VKE_LINK")) return codePlugLayoutVersion() != 1;
    return true;
}

bool isInput(const ui::Event& e) { return e.isKeyDown() || e.isMouse(); }

// Empty lines inside the text are kept but a final line break adds none: "a\n\nb\n" gives "a", ""
// and "b". Empty text gives no lines.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The feature names of the layout-1 radios and of the later ones.
struct LayoutLabel {
    const char* namePart;
    const char* layout1Label;
    const char* laterLabel;
};
constexpr LayoutLabel kLayoutLabels[] = {
    {"HELP_CALL_ENABLE", "Help Call", "Silence Emergency Call"},
    {"REMOTE_KILL_ENABLE", "Remote Kill", "Selective Radio Inhibit"},
    {"HELP_CALL_ID", "Help Call Id", "Silence Emergency Id"},
};

// Whether a field's kind-15 text is printed: the two dial-string views only.
bool printsStoredText(const char* fieldName) {
    return std::strcmp(fieldName, "BASE_CALL_STR") == 0 || std::strcmp(fieldName, "HELP_CALL_ID") == 0;
}

// The label printed for a field: its caption, or for the help call and
// remote kill fields the name of the layout's feature.
std::string printLabelOf(const char* fieldName, const std::string& caption, int layoutVersion) {
    // The name part may stand anywhere in the field name. A name containing REMOTE_KILL_ENABLE
    // prints as "Remote Kill" under layout 1 and as "Selective Radio Inhibit" under any other.
    for (const LayoutLabel& label : kLayoutLabels) {
        if (std::strstr(fieldName, label.namePart) != nullptr)
            return layoutVersion == 1 ? label.layout1Label : label.laterLabel;
    }
    return caption;
}

}  // namespace

// Replaces the factory for every printer job opened afterwards; jobs printed to a file do not use
// it.
void PrintJobWindow::setPrinterFactory(PrinterFactory factory) { printerFactory() = std::move(factory); }

PrintJobWindow::PrintJobWindow(PrintSection section, bool printToFile, const std::string& fileName,
                               const std::string& header)
    : FormWindow(kProgressWindowName), section_(section), toFile_(printToFile) {
    // A window that could not be read has been reported; nothing is opened for it.
    if (loadFailed()) return;
    setModal(true);
    // The manual is opened before the output, so a missing manual neither starts a printer job nor
    // touches the print file.
    if (section_ == PrintSection::Manual && !openManual()) {
        askMessage(kManualMessage, 0);
        setLoadFailed(true);
        return;
    }
    if (!openOutput(printToFile, fileName)) {
        askMessage(printToFile ? kPrintFileMessage : kPrinterMessage, 0);
        setLoadFailed(true);
        return;
    }
    headerLines_ = wrapText(header, kPrintWrapWidth);
}

PrintJobWindow::~PrintJobWindow() {
    // A job never finished is abandoned: the file stays as it was, the
    // printer job is cancelled.
    output_.reset();
    display_.reset();
}

bool PrintJobWindow::openOutput(bool printToFile, const std::string& fileName) {
    if (printToFile) {
        // An empty name is refused before a printer object is made; the constructor then shows the
        // print file message.
        if (fileName.empty()) return false;
        display_ = std::make_unique<ui::TextFilePrinter>(fileName);
    } else {
        // An empty factory gives no display, which is answered like a job that could not begin.
        display_ = printerFactory() ? printerFactory()() : nullptr;
    }
    if (display_ == nullptr || !display_->beginJob(messageText(kPrintTitleMessage))) {
        display_.reset();
        return false;
    }
    // From here on finish() has a job to end. The flag is set only after beginJob has succeeded.
    jobStarted_ = true;
    output_ = std::make_unique<PrintOutput>(*display_, printToFile);
    return true;
}

bool PrintJobWindow::openManual() {
    const std::string name = std::string(commandTable().manualBaseName()) + CurrentLanguage;
    manual_ = ui::Application::openStorage(name);
    if (manual_->hasError()) {
        manual_.reset();
        return false;
    }
    // The topic list and the topic reads in printSectionItems work in this directory, so it must
    // be set before them.
    manual_->changeDirectory(ui::kHelpDirectory);
    return true;
}

int PrintJobWindow::event(const ui::Event& e) {
    switch (e.type) {
    case ui::event::show: {
        // The base class handles the show first, because the print then keeps control until it has
        // ended. The start is posted instead of called, so this show event is completed before
        // printing begins.
        const int answer = ui::Window::event(e);
        if (!printed_) {
            ui::Event start(program_event::PrintStartEvent);
            start.target = this;
            post(start);
        }
        return answer;
    }
    case program_event::PrintStartEvent:
        // A start event held back during the print arrives here again afterwards; printed_ keeps
        // it from printing twice, and the window just closes.
        if (!printed_) printSections();
        // Posted after printSections() has put the held events back in the queue.
        closeSelf();
        return e.type;
    case button_value::Cancel:
        cancelled_ = true;
        // While printing, only the flag is set: the section loop has to unwind first, and the
        // start event's handling then closes the window.
        if (!printing_) closeSelf();
        return e.type;
    case ui::event::close:
        // Closing while printing is a Cancel; the window goes when the print has ended.
        if (printing_) {
            cancelled_ = true;
            return e.type;
        }
        return ui::Window::event(e);
    default:
        return ui::Window::event(e);
    }
}

int PrintJobWindow::fieldCallback(ui::Object&, const ui::Event& e, int) { return e.type; }

void PrintJobWindow::closeSelf() {
    ui::Event closing(ui::event::close);
    closing.target = this;
    post(closing);
}

void PrintJobWindow::printSections() {
    if (output_ == nullptr || printed_) return;
    printing_ = true;
    if (section_ != PrintSection::Manual) {
        output_->printLine(messageText(kPrintTitleMessage));
        for (const std::string& line : headerLines_) output_->printLine(line);
    }
    if (!cancelled_) printSectionItems();
    // Runs after a Cancel too, so what was printed up to then is ended as a proper job and not
    // abandoned.
    finish();
    // Cleared only after finish(), so a close that arrives while its error message is up still
    // counts as a Cancel.
    printing_ = false;
    printed_ = true;
    // What waited for the print goes on now, in its order.
    if (ui::Application* app = ui::Application::current()) {
        for (const ui::Event& held : heldBack_) app->events().put(held);
    }
    heldBack_.clear();
}

void PrintJobWindow::finish() {
    if (!jobStarted_) return;
    // Cleared first, so a second call does not end the job again.
    jobStarted_ = false;
    display_->endJob();
    if (output_->error()) {
        askMessage(toFile_ ? kPrintFileWriteMessage : kPrinterMessage, 0);
    }
}

// Takes at most one event and does not wait for one. True means an event was taken, so callers
// repeat until it returns false.
bool PrintJobWindow::servePendingEvent() {
    ui::Application* app = ui::Application::current();
    if (app == nullptr) return false;
    ui::Event e;
    if (!app->events().get(e, ui::Wait::no)) return false;
    takeDuringPrint(e);
    return true;
}

// A close without a target or aimed at this window is a Cancel; a close for another window is held
// back like other events. Input goes to the base class directly, past this class's own event().
void PrintJobWindow::takeDuringPrint(const ui::Event& e) {
    if (e.type == button_value::Cancel) {
        cancelled_ = true;
    } else if (e.type == ui::event::close && (e.target == nullptr || e.target == this)) {
        cancelled_ = true;
    } else if (isInput(e)) {
        // Only this window hears the keyboard and the mouse: its Cancel button.
        ui::Window::event(e);
    } else if (e.type == ui::event::timer || e.type == ui::event::redisplay) {
        // A tick comes again and the window is drawn after each item.
    } else {
        heldBack_.push_back(e);
    }
}

void PrintJobWindow::printSectionItems() {
    ui::Application* app = ui::Application::current();
    std::span<CommandEntry> entries = commandTable().records();
    std::size_t nextEntry = 0;
    std::vector<const ui::StorageEntry*> topics;
    if (section_ == PrintSection::Manual && manual_) topics = manual_->list("*");
    std::size_t nextTopic = 0;
    bool done = false;
    while (!done && !stopped()) {
        // The queue is emptied before each item, and stopped() is tested again after each event,
        // so a Cancel takes effect before the next item starts.
        if (servePendingEvent()) continue;
        switch (section_) {
        case PrintSection::Network:
        case PrintSection::Personality: {
            // The table may hold its end record before the end of the span; whichever comes first
            // ends the section.
            if (nextEntry >= entries.size() || commandTable().isEndRecord(entries[nextEntry])) {
                done = true;
                break;
            }
            // One entry is used up per pass whether it prints or not, so events are served between
            // entries as well.
            const CommandEntry& entry = entries[nextEntry++];
            if (section_ == PrintSection::Network && entry.kind == CommandKind::NetworkEdit) printWindowFields(entry);
            if (section_ == PrintSection::Personality && entry.kind == CommandKind::PersonalityEdit &&
                printsPersonalityWindow(entry))
                printWindowFields(entry);
            break;
        }
        case PrintSection::RadioData: {
            // The flag is looked up in the upper 16 bits of the mask: bit n of kRestrictNoFlagA is
            // tested against bit n + 16 of RestrictionMask.
            const bool portable = ((RestrictionMask >> 16) & kRestrictNoFlagA) != 0;
            CommandEntry& entry = commandTable().findCommandByName(portable ? "W_PRINT_PORTABLE" : "W_PRINT_MOBILE");
            // A name that is not in the table comes back as the end record, and then nothing is
            // printed for the section.
            if (!commandTable().isEndRecord(entry)) printWindowFields(entry);
            done = true;
            break;
        }
        case PrintSection::Manual: {
            while (nextTopic < topics.size() &&
                   (topics[nextTopic]->name == "." || topics[nextTopic]->name == ".."))
                ++nextTopic;
            if (nextTopic >= topics.size()) {
                done = true;
                break;
            }
            std::optional<ui::HelpTopic> topic = manual_->readHelpTopic(topics[nextTopic++]->name);
            // A topic that cannot be read is skipped: this leaves the switch, not the loop, and
            // the next pass takes the following topic.
            if (!topic) break;
            output_->printNewLine();
            for (const std::string& line : wrapText(topic->text, kPrintWrapWidth)) {
                output_->printLine(line);
                if (output_->error()) break;
            }
            break;
        }
        }
        // Needed because redisplay events are dropped during the print.
        if (app != nullptr) app->redraw();
    }
}

void PrintJobWindow::printWindowFields(const CommandEntry& entry) {
    // Built without a parent and destroyed on return; it serves only as the list of controls to
    // print.
    ui::Window window(entry.windowName, nullptr);
    if (window.storageError()) fatalError(kFieldsModule, kUnbuildableWindowLine);
    // What is pending is served first: a Cancel among it ends the print after this window.
    while (servePendingEvent()) {
    }
    output_->printNewLine();
    output_->printLabelValue(messageText(kWindowLabelMessage), entry.windowTitle);
    output_->printNewLine();
    output_->printLabelValue(messageText(kFieldHeadMessage), messageText(kValueHeadMessage));
    ChildIterator children(window);
    // An output error stops between two controls, but a Cancel does not: a window once begun is
    // printed to its end.
    for (ui::Object* child = children.first(); child != nullptr && !output_->error(); child = children.next())
        printField(window, *child);
}

void PrintJobWindow::printField(ui::Object& window, ui::Object& control) {
    const std::string& name = control.name();
    // Searching from position 0 makes this a prefix test: "WFI_A" passes, "X_WFI_A" does not.
    // Controls without the prefix, such as plain captions, print nothing.
    if (name.rfind("WFI_", 0) != 0) return;
    FieldRecord& record = findFieldRecord(name.c_str());
    // The lookup returns a reference even for an unknown name, so this test must come before the
    // record is used.
    if (fieldTable().isNotFound(record)) return;
    std::string value;
    switch (record.kind) {
    case FieldKind::Table: {
        const std::vector<std::string> lines = printTable(record, window);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i == 0) {
                output_->printLine(lines[i]);
            } else if (lines[i].empty()) {
                output_->printNewLine();
            } else {
                output_->printColumns(lines[i]);
            }
        }
        return;
    }
    case FieldKind::TuningValue:
        for (const std::string& line : splitLines(printFieldValue(record, &window))) output_->printLine(line);
        return;
    case FieldKind::Text:
        // For other text fields the value stays empty, so they print nothing.
        if (printsStoredText(record.name)) value = printFieldValue(record, &window);
        break;
    case FieldKind::None:
    case FieldKind::TuningWindow:
        return;
    default:
        value = printFieldValue(record, &window);
        break;
    }
    // A field with an empty value is left out altogether, label included.
    if (!value.empty()) output_->printLabelValue(printLabelOf(record.name, record.caption, codePlugLayoutVersion()), value);
}
