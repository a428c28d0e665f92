#include "shell/files/OpenFileWindow.h"

#include <memory>

#include "base/CommandTable.h"
#include "base/CommandValues.h"
#include "base/EditionData.h"
#include "base/Messages.h"
#include "files/FileStream.h"
#include "files/NetworkFormats.h"
#include "files/PersonalityFormats.h"
#include "files/QlnNetworkFormat.h"
#include "model/CodePlug.h"
#include "platform/FileSystem.h"
#include "shell/LoadedCodePlug.h"
#include "shell/MainWindow.h"

namespace {

constexpr int kFileNotFoundMessage = 16;
constexpr int kDiscardChangesQuestion = 4;
constexpr int kPersonalityInNetworkEdition = 40;
constexpr int kQlnInDealerEdition = 132;
constexpr int kFileCategory = 1;
constexpr int kNotCodePlugCode = 6;
constexpr int kFileWindowHotKey = 255;

// Who may open a layout, and when the unsaved-changes question is asked.
enum class OpenRule {
    Personality,  // dealer editions only (else message 40); asks when modified
    Network,      // every edition; asks when modified in the network edition only
    Qln,          // the network edition; message 132 in the dealer editions; the customer edition reads nothing
};

struct OpenLayout {
    int (*probe)(DataStream& stream);
    std::unique_ptr<FormatHandler> (*reader)(DataStream& stream);
    OpenRule rule;
};

template <typename Format>
std::unique_ptr<FormatHandler> readerOf(DataStream& stream) {
    return std::make_unique<Format>(stream);
}

// In the order the layouts are probed: the first that accepts the file reads it.
constexpr OpenLayout kOpenLayouts[] = {
    {&PersonalityFormat5::probe, &readerOf<PersonalityFormat5>, OpenRule::Personality},
    {&PersonalityFormat4::probe, &readerOf<PersonalityFormat4>, OpenRule::Personality},
    {&PersonalityFormat3::probe, &readerOf<PersonalityFormat3>, OpenRule::Personality},
    {&PersonalityFormat2::probe, &readerOf<PersonalityFormat2>, OpenRule::Personality},
    {&PersonalityFormat01::probe, &readerOf<PersonalityFormat01>, OpenRule::Personality},
    {&NetworkFormat3::probe, &readerOf<NetworkFormat3>, OpenRule::Network},
    {&QlnNetworkFormat::probe, &readerOf<QlnNetworkFormat>, OpenRule::Qln},
    {&NetworkFormat01::probe, &readerOf<NetworkFormat01>, OpenRule::Network},
    {&NetworkFormat2::probe, &readerOf<NetworkFormat2>, OpenRule::Network},
};

// False when the edition may not read the layout (the user has been told).
bool editionOpens(OpenRule rule, EditionMode mode) {
    switch (rule) {
    case OpenRule::Personality:
        if (isDealerFamily(mode)) return true;
        showMessage(0, kPersonalityInNetworkEdition, 0);
        return false;
    case OpenRule::Network:
        return true;
    case OpenRule::Qln:
        if (isDealerFamily(mode)) showMessage(0, kQlnInDealerEdition, 0);
        return mode == EditionMode::Network;
    }
    return false;
}

// Whether loading the layout replaces what the modified flag stands for in
// this edition (the personality in the dealer editions, the network in the
// network edition): only then are unsaved changes asked about and the flag
// cleared.
bool replacesEditedParts(OpenRule rule, EditionMode mode) {
    return rule == OpenRule::Personality ? isDealerFamily(mode) : mode == EditionMode::Network;
}

}  // namespace

OpenFileWindow::OpenFileWindow(MainWindow& main, int commandId)
    : SelectWindow(commandTable().findCommandById(commandId).windowName, commandId), main_(main) {
    if (loadFailed()) return;
    setHotKey(kFileWindowHotKey);
}

int OpenFileWindow::event(const ui::Event& e) {
    if (e.type == button_value::Ok) {
        if (takeOk(e)) openChosenFile();
    } else if (e.type == button_value::Cancel) {
        closeWindow();
    }
    return SelectWindow::event(e);
}

void OpenFileWindow::openChosenFile() {
    std::optional<std::filesystem::path> path = buildFullPath();
    if (!path) return;
    if (!platform::fileExists(*path)) {
        showMessage(0, kFileNotFoundMessage, 0);
        return;
    }
    FileStream stream(*path, false);
    if (stream.hasError()) {
        reportError();
        return;
    }
    const EditionMode mode = editionBlock.editionMode;
    for (const OpenLayout& layout : kOpenLayouts) {
        if (layout.probe(stream) != 1) continue;
        if (!editionOpens(layout.rule, mode)) return;
        const bool replacesEdits = replacesEditedParts(layout.rule, mode);
        if (replacesEdits && main_.modified != 0 && showMessage(0, kDiscardChangesQuestion, 1) == 0) return;
        if (layout.reader(stream)->read(WorkingCopy) != 0) {
            reportError();
            return;
        }
        if (replacesEdits) main_.modified = 0;
        const int parts = layout.rule == OpenRule::Personality ? kLoadedPersonality : kLoadedNetwork;
        if (onCodePlugLoaded(main_, parts, lastFileName) != 0) closeWindow();
        return;
    }
    setError(kFileCategory, kNotCodePlugCode);
    reportError();
}
