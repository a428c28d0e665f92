/*
 * Turns a command into the function that builds its window. findWindowFactory takes the rows of
 * windowFactories() and a command and gives back one row: an optional check, a build function and
 * a placement. The lookup only picks the row and runs neither function, so its caller has to run
 * precondition before build. Both receive the main window and the command id, which gives windows
 * that need them and windows that don't the same signature.
 */
#include "shell/WindowFactory.h"

#include "base/EditionData.h"
#include "base/ProgramEvents.h"
#include "shell/AboutWindow.h"
#include "shell/ConfigWindow.h"
#include "shell/FindFieldWindow.h"
#include "shell/files/NewCodePlugWindow.h"
#include "shell/files/OpenFileWindow.h"
#include "shell/files/SaveAsWindow.h"
#include "shell/forms/EditWindow.h"
#include "shell/print/PrintWindow.h"
#include "shell/radio/RadioWindowRows.h"
#include "shell/tuning/AlignmentWindows.h"
#include "shell/tuning/TuneWindow.h"

namespace {

// The About command builds a StartupWindow, which takes neither argument; the parameters are there
// to fit the build pointer of WindowFactoryRow.
std::unique_ptr<FormWindow> buildAboutWindow(MainWindow&, int) { return std::make_unique<StartupWindow>(); }
std::unique_ptr<FormWindow> buildConfigWindow(MainWindow&, int commandId) {
    return std::make_unique<ConfigWindow>(commandId);
}
std::unique_ptr<FormWindow> buildFindFieldWindow(MainWindow&, int commandId) {
    return std::make_unique<FindFieldWindow>(commandId);
}
std::unique_ptr<FormWindow> buildEditWindow(MainWindow& main, int commandId) {
    return std::make_unique<EditWindow>(main, commandId);
}
std::unique_ptr<FormWindow> buildTuneWindow(MainWindow&, int commandId) { return std::make_unique<TuneWindow>(commandId); }
// One builder for the alignment windows whose constructor takes just the command id. Each use in
// the table makes an instance of its own, whose address fits the build pointer, so another such
// window needs a row but no further function.
template <typename AlignmentWindow>
std::unique_ptr<FormWindow> buildAlignmentWindow(MainWindow&, int commandId) {
    return std::make_unique<AlignmentWindow>(commandId);
}
std::unique_ptr<FormWindow> buildNewCodePlugWindow(MainWindow& main, int commandId) {
    return std::make_unique<NewCodePlugWindow>(main, commandId);
}
std::unique_ptr<FormWindow> buildOpenFileWindow(MainWindow& main, int commandId) {
    return std::make_unique<OpenFileWindow>(main, commandId);
}
std::unique_ptr<FormWindow> buildSaveAsWindow(MainWindow& main, int commandId) {
    return std::make_unique<SaveAsWindow>(main, commandId);
}
std::unique_ptr<FormWindow> buildPrintWindow(MainWindow& main, int commandId) {
    return std::make_unique<PrintWindow>(main, commandId);
}

// Order matters, because the first match wins. The Tuning row with id 0 fits every tuning command
// and must stay behind the four that have an id: ahead of them, it would open TuneWindow for
// VoltageLimit too. The two edit rows need no id, as EditWindow receives the command id and serves
// the whole kind. Dialog has no row with id 0, so a dialog command without its own row finds
// nothing.
constexpr WindowFactoryRow kWindowFactories[] = {
    {CommandKind::NetworkEdit, 0, nullptr, &buildEditWindow, WindowPlacement::InMainWindow},
    {CommandKind::PersonalityEdit, 0, nullptr, &buildEditWindow, WindowPlacement::InMainWindow},
    {CommandKind::Dialog, command_id::About, nullptr, &buildAboutWindow, WindowPlacement::OnScreen},
    {CommandKind::Dialog, command_id::Configure, nullptr, &buildConfigWindow, WindowPlacement::OnScreen},
    {CommandKind::Dialog, command_id::FindField, nullptr, &buildFindFieldWindow, WindowPlacement::OnScreen},
    {CommandKind::Dialog, command_id::NewNetwork, nullptr, &buildNewCodePlugWindow, WindowPlacement::OnScreen},
    {CommandKind::Dialog, command_id::OpenFile, nullptr, &buildOpenFileWindow, WindowPlacement::OnScreen},
    {CommandKind::Dialog, command_id::SaveAs, &saveAsPossible, &buildSaveAsWindow, WindowPlacement::OnScreen},
    {CommandKind::Dialog, command_id::Print, nullptr, &buildPrintWindow, WindowPlacement::OnScreen},
    {CommandKind::Dialog, command_id::ReadAll, &transferPrecondition, &buildTransferWindow, WindowPlacement::OnScreen},
    {CommandKind::Dialog, command_id::ReadNetwork, &transferPrecondition, &buildTransferWindow, WindowPlacement::OnScreen},
    {CommandKind::Dialog, command_id::ReadPersonality, &transferPrecondition, &buildTransferWindow, WindowPlacement::OnScreen},
    {CommandKind::Dialog, command_id::WriteAll, &transferPrecondition, &buildTransferWindow, WindowPlacement::OnScreen},
    {CommandKind::Dialog, command_id::WriteNetwork, &transferPrecondition, &buildTransferWindow, WindowPlacement::OnScreen},
    {CommandKind::Dialog, command_id::WritePersonality, &transferPrecondition, &buildTransferWindow, WindowPlacement::OnScreen},
    {CommandKind::Dialog, command_id::WriteNetworkAndPersonality, &transferPrecondition, &buildTransferWindow, WindowPlacement::OnScreen},
    {CommandKind::Dialog, command_id::RadioInformation, nullptr, &buildRadioInfoWindow, WindowPlacement::InMainWindow},
    {CommandKind::Dialog, command_id::ProgramDefaultCodePlug, &programDefaultPrecondition, &buildProgramCodePlugWindow,
     WindowPlacement::OnScreen},
    {CommandKind::Tuning, command_id::VoltageLimit, nullptr, &buildAlignmentWindow<VoltageLimitWindow>,
     WindowPlacement::OnScreen},
    {CommandKind::Tuning, command_id::SignalStrengthThresholds, nullptr, &buildAlignmentWindow<RssiWindow>,
     WindowPlacement::OnScreen},
    {CommandKind::Tuning, command_id::BatteryThresholds, nullptr, &buildAlignmentWindow<BatteryThresholdWindow>,
     WindowPlacement::OnScreen},
    {CommandKind::Tuning, command_id::BiasVoltage, nullptr, &buildAlignmentWindow<BiasVoltageWindow>,
     WindowPlacement::OnScreen},
    {CommandKind::Tuning, 0, nullptr, &buildTuneWindow, WindowPlacement::OnScreen},
};

}  // namespace

std::span<const WindowFactoryRow> windowFactories() { return kWindowFactories; }

const WindowFactoryRow* findWindowFactory(std::span<const WindowFactoryRow> rows, const CommandEntry& entry,
                                          int commandId) {
    switch (entry.kind) {
    case CommandKind::NetworkEdit:
    case CommandKind::PersonalityEdit:
    case CommandKind::Dialog:
        break;
    // The edition is tested here and not in a precondition, so the refusal is silent: outside the
    // dealer family a tuning command looks like one without a row.
    case CommandKind::Tuning:
        if (!isDealerFamily(editionBlock.editionMode)) return nullptr;
        break;
    default:
        return nullptr;
    }
    for (const WindowFactoryRow& row : rows) {
        if (row.kind != entry.kind) continue;
        // For example, a NetworkEdit command with id 57 matches the first row, whose id is 0,
        // while a Dialog row needs both kind and id to agree.
        if (row.commandId == 0 || row.commandId == commandId) return &row;
    }
    return nullptr;
}
