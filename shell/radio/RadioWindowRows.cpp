/*
 * Gates and builds the windows for transfers, radio information and the program-default command.
 * The preconditions ask and report by themselves and return only yes or no. The transfer builder
 * just constructs the window, whose constructor then makes the checks that need the radio.
 */
#include "shell/radio/RadioWindowRows.h"

#include "base/CommandValues.h"
#include "base/EditionData.h"
#include "base/Messages.h"
#include "model/CodePlug.h"
#include "radio/SerialPort.h"
#include "shell/MenuState.h"
#include "shell/radio/ProgramCodePlugWindow.h"
#include "shell/radio/RadioInfoWindow.h"
#include "shell/radio/TransferWindow.h"

namespace {

constexpr int kTitleMessage = 0;
constexpr int kProgramDefaultMessage = 35;
constexpr int kWriteNowQuestion = 117;
constexpr int kPartsMissingMessage = 125;

// The null test comes first, so a part that the working copy lacks counts as not valid.
bool presentAndValid(const CodePlugPart* part) { return part != nullptr && part->present() && part->valid(); }

}  // namespace

bool transferPrecondition(MainWindow&, int commandId) {
    // This relies on the ids of the partial writes being consecutive. Reads and WriteAll fall
    // outside the range and skip both the parts check and the question.
    if (commandId >= command_id::WriteNetwork && commandId <= command_id::WriteNetworkAndPersonality) {
        const CodePlugPart* network = WorkingCopy.networkPart();
        const bool networkNeeded = isDealerFamily(editionBlock.editionMode);
        // The network part only has to be present here. TransferWindow::checkCommand tests its
        // validity for the commands that write it.
        if (!presentAndValid(WorkingCopy.personalityPart()) ||
            (networkNeeded && (network == nullptr || !network->present()))) {
            showMessage(kTitleMessage, kPartsMissingMessage, 0);
            return false;
        }
        if (showMessage(kTitleMessage, kWriteNowQuestion, 1) == 0) return false;
    }
    // A port whose opening failed stays as it is.
    if (ActivePort != nullptr) ActivePort->reopen();
    return true;
}

std::unique_ptr<FormWindow> buildTransferWindow(MainWindow& main, int commandId) {
    return std::make_unique<TransferWindow>(main, commandId);
}

std::unique_ptr<FormWindow> buildRadioInfoWindow(MainWindow& main, int commandId) {
    return std::make_unique<RadioInfoWindow>(main, commandId);
}

bool programDefaultPrecondition(MainWindow& main, int) {
    if (updateProgramDefaultItem(main) == 1) return true;
    showMessage(kTitleMessage, kProgramDefaultMessage, 0);
    return false;
}

std::unique_ptr<FormWindow> buildProgramCodePlugWindow(MainWindow&, int commandId) {
    return std::make_unique<ProgramCodePlugWindow>(commandId);
}
