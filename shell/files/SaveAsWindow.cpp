/*
 * Offers the file kinds the edition allows and writes the working copy as the one chosen. An
 * accepted OK runs saveChosenFile, which goes strictly in order: find the kind, refresh and
 * validate the parts, build the path, ask the questions, copy to DocumentCopy, write. A refusal
 * before the copy ends the save with the window still open and nothing written. Directory and name
 * handling, and the decision which OK counts, come from SelectWindow. The kind decides the
 * expected extension, the parts validated, the layout and whether the modified flag is cleared.
 */
#include "shell/files/SaveAsWindow.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "base/CommandTable.h"
#include "base/CommandValues.h"
#include "base/EditionData.h"
#include "base/Messages.h"
#include "files/FileStream.h"
#include "files/NetworkFormats.h"
#include "files/PersonalityFormats.h"
#include "files/QlnNetworkFormat.h"
#include "model/CodePlug.h"
#include "model/ErrorList.h"
#include "model/LayoutVersion.h"
#include "platform/FileSystem.h"
#include "shell/MainWindow.h"
#include "ui/Buttons.h"

namespace {

constexpr const char* kModule = "select";
constexpr int kMissingFieldLine = 330;
constexpr int kUnknownKindLine = 350;
constexpr int kEditWindowsOpenQuestion = 6;
constexpr int kNetworkInvalidQuestion = 21;
constexpr int kCommonInvalidQuestion = 22;
constexpr int kPersonalityInvalidQuestion = 23;
constexpr int kUnusualExtensionQuestion = 120;
constexpr int kReplaceFileQuestion = 7;
constexpr int kQlnQuestion = 5;
constexpr int kPartsMissingMessage = 125;
constexpr int kFileWindowHotKey = 255;
constexpr std::string_view kFormatFieldPrefix = "WFI_FILE_FORMAT";

struct KindItem {
    const char* name;
    SaveKind kind;
    const char* extension;
};
// Both network kinds share one extension, so a file name does not tell them apart; the kind comes
// from the name of the chosen group item.
constexpr KindItem kKindItems[] = {
    {"WFI_FILE_FORMAT_O", SaveKind::Qln, "net"},
    {"WFI_FILE_FORMAT_N", SaveKind::Network, "net"},
    {"WFI_FILE_FORMAT_P", SaveKind::Personality, "per"},
};

const KindItem& kindItem(SaveKind kind) {
    for (const KindItem& item : kKindItems)
        if (item.kind == kind) return item;
    fatalError(kModule, kUnknownKindLine);
}

// The format item each edition does not offer (none in the customer edition).
const char* withheldKindItem(EditionMode mode) {
    switch (mode) {
    case EditionMode::Network:
        return "WFI_FILE_FORMAT_P";
    case EditionMode::Radio:
        return "WFI_FILE_FORMAT_O";
    default:
        return nullptr;
    }
}

// The kind of edit window whose changes a save of this edition would miss.
CommandKind savedEditKind(EditionMode mode) {
    return mode == EditionMode::Network ? CommandKind::NetworkEdit : CommandKind::PersonalityEdit;
}

// The cast to unsigned char matters: std::tolower is undefined for negative values other than EOF,
// and a plain char above 0x7F can be negative.
bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Marks parts absent for the time of a check and restores them afterwards.
class PartsAbsent {
public:
    // setPartPresent hands back the former state, which is kept for the destructor. List a part
    // only once: a second entry would save the 0 just set and leave the part absent at the end.
    explicit PartsAbsent(std::initializer_list<CodePlugPart*> parts) {
        for (CodePlugPart* part : parts) saved_.push_back({part, setPartPresent(0, part)});
    }
    ~PartsAbsent() {
        for (const auto& [part, present] : saved_) setPartPresent(present, part);
    }
    PartsAbsent(const PartsAbsent&) = delete;
    PartsAbsent& operator=(const PartsAbsent&) = delete;

private:
    std::vector<std::pair<CodePlugPart*, std::uint16_t>> saved_;
};

// False after telling the user that the part is not valid (and showing its
// failing fields when asked to).
bool checkPart(CodePlugPart* part, ErrorList& list, int question, int reportMode) {
    // One list serves successive checks, so it is emptied first. A missing part counts as invalid,
    // and validate answers non-zero for a valid one.
    list.clear();
    if (part != nullptr && part->validate(&list) != 0) return true;
    if (showMessage(0, question, 1) != 0) reportErrorList(reportMode, &list);
    return false;
}

int writeFile(SaveKind kind, const std::string& description, FormatHandler& handler) {
    // The version selects the personality or network layout; the QLN writer is given neither
    // version nor description.
    const int version = codePlugLayoutVersion(WorkingCopy);
    switch (kind) {
    case SaveKind::Personality:
        return PersonalityFormat::write(WorkingCopy, description, handler, personalityLayoutForVersion(version));
    case SaveKind::Network:
        return NetworkFormat::write(WorkingCopy, description, handler, networkLayoutForVersion(version));
    case SaveKind::Qln:
        return QlnNetworkFormat(handler.stream()).write(WorkingCopy);
    }
    return 1;
}

}  // namespace

bool saveAsPossible(MainWindow&, int) {
    const CodePlugPart* network = WorkingCopy.networkPart();
    const CodePlugPart* personality = WorkingCopy.personalityPart();
    if (network != nullptr && network->present() != 0) return true;
    if (isDealerFamily(editionBlock.editionMode) && personality != nullptr && personality->present() != 0 &&
        personality->valid() != 0)
        return true;
    showMessage(0, kPartsMissingMessage, 0);
    return false;
}

SaveAsWindow::SaveAsWindow(MainWindow& main, int commandId)
    : SelectWindow(commandTable().findCommandById(commandId).windowName, commandId), main_(main) {
    if (loadFailed()) return;
    // Keeps a typed description when the name is that of a file not there yet; showDescription
    // would otherwise clear it.
    keepDescriptionForNewFiles();
    const EditionMode mode = editionBlock.editionMode;
    // A refusal marks the load as failed, as if the window itself could not be made. The customer
    // edition is never asked.
    if (mode != EditionMode::CustomerRadio && commandTable().isKindOpen(savedEditKind(mode)) &&
        showMessage(0, kEditWindowsOpenQuestion, 1) == 0) {
        setLoadFailed(true);
        return;
    }
    // The dealer edition has one fixed kind and chosenKind does not read the group there, so the
    // group is left alone.
    if (mode != EditionMode::Dealer) {
        ui::Object& group = requiredField("WFI_FILE_FORMAT");
        if (const char* withheld = withheldKindItem(mode)) {
            ui::Object* item = group.find(withheld);
            if (item == nullptr) fatalError(kModule, kMissingFieldLine);
            group.remove(*item);
        }
    }
    setHotKey(kFileWindowHotKey);
}

int SaveAsWindow::event(const ui::Event& e) {
    if (e.type == button_value::Ok) {
        if (takeOk(e)) saveChosenFile();
    } else if (e.type == button_value::Cancel) {
        closeWindow();
    }
    return SelectWindow::event(e);
}

int SaveAsWindow::fieldCallback(ui::Object& field, const ui::Event& e, int code) {
    // Only the QLN kind turns the description off, since writeFile passes none to that writer.
    if (e.type == ui::event::select && field.name().starts_with(kFormatFieldPrefix))
        enableDescription("WFI_DESCRIPTION", field.name() != kindItem(SaveKind::Qln).name);
    return SelectWindow::fieldCallback(field, e, code);
}

void SaveAsWindow::enableDescription(std::string_view fieldName, bool enable) {
    ui::Object& field = requiredField(std::string(fieldName).c_str());
    auto apply = [enable](ui::Object& object) {
        object.setFlag(ui::objectflag::nonSelectable, !enable);
        object.flagsChanged();
    };
    apply(field);
    if (field.isA("UIW_GROUP"))
        for (const auto& child : field.children()) apply(*child);
    event(ui::Event(ui::event::redisplay));
}

SaveKind SaveAsWindow::chosenKind() const {
    if (editionBlock.editionMode == EditionMode::Dealer) return SaveKind::Personality;
    auto* group = dynamic_cast<ui::Group*>(fieldNamed("WFI_FILE_FORMAT"));
    const ui::Object* chosen = group ? group->selected() : nullptr;
    // With no item selected, the group's current item counts as the choice.
    if (chosen == nullptr && group != nullptr) chosen = group->current();
    for (const KindItem& item : kKindItems)
        if (chosen != nullptr && chosen->name() == item.name) return item.kind;
    fatalError(kModule, kUnknownKindLine);
}

bool SaveAsWindow::partsToSaveValid(SaveKind kind) {
    ErrorList list;
    if (kind == SaveKind::Personality) {
        // The network part is marked absent while the other two are validated and comes back when
        // this object goes out of scope, after any message of checkPart. The && stops at the first
        // invalid part, so the user gets one question and not two.
        PartsAbsent absent{WorkingCopy.networkPart()};
        return checkPart(WorkingCopy.commonPart(), list, kCommonInvalidQuestion, kReportEachField) &&
               checkPart(WorkingCopy.personalityPart(), list, kPersonalityInvalidQuestion, kReportEachField);
    }
    PartsAbsent absent{WorkingCopy.commonPart(), WorkingCopy.personalityPart()};
    return checkPart(WorkingCopy.networkPart(), list, kNetworkInvalidQuestion, kReportByCheck);
}

bool SaveAsWindow::nameAccepted(const std::filesystem::path& path, SaveKind kind) {
    const std::string name = path.filename().string();
    // Only the text after the last dot counts: for Network, "a.per.NET" passes and "a.per" brings
    // question 120. A name without a dot is taken as typed; no extension is added.
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && !equalIgnoringCase(name.substr(dot + 1), kindItem(kind).extension) &&
        showMessage(0, kUnusualExtensionQuestion, 1) == 0)
        return false;
    if (platform::fileExists(path) && showMessage(0, kReplaceFileQuestion, 1) == 0) return false;
    return kind != SaveKind::Qln || showMessage(0, kQlnQuestion, 1) != 0;
}

void SaveAsWindow::saveChosenFile() {
    const SaveKind kind = chosenKind();
    // The parts are validated as refreshed, and before the path is built, so an invalid code plug
    // is reported whatever name is typed.
    WorkingCopy.refresh();
    if (!partsToSaveValid(kind)) return;
    std::optional<std::filesystem::path> path = buildFullPath();
    if (!path || !nameAccepted(*path, kind)) return;

    DocumentCopy.copyFrom(WorkingCopy);
    FileStream stream(*path, true);
    if (stream.hasError()) {
        reportError();
        return;
    }
    FormatHandler handler(stream);
    const std::string description = fieldNamed("WFI_DESCRIPTION")->text();
    if (writeFile(kind, description, handler) != 0) {
        // The stream never replaced the old file: it stays as it was.
        reportError();
        return;
    }
    const EditionMode mode = editionBlock.editionMode;
    // The flag stands for the part this edition edits: a personality save clears it outside the
    // network edition, a network or QLN save only inside it.
    if (kind == SaveKind::Personality ? mode != EditionMode::Network : mode == EditionMode::Network) main_.modified = 0;
    closeWindow();
}
