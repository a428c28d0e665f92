/*
 * Moves a code plug between the program and the radio in two phases. The constructor checks the
 * command, the data and the radio, takes snapshots of both copies and prepares a memory link; a
 * refusal goes through cancel, which restores the working copy. Once the window is current, a
 * timer tick starts runTransfer, which blocks in the image read or write while progress callbacks
 * redraw the bar and serve pending events. At the end, finish detaches the port, puts the held
 * events back, queues the close and posts the result.
 */
#include "shell/radio/TransferWindow.h"

#include <algorithm>
#include <string>

#include "base/CommandTable.h"
#include "base/EditionData.h"
#include "base/Messages.h"
#include "base/ProgramEvents.h"
#include "model/CodePlug.h"
#include "model/CodePlugParts.h"
#include "model/CommonPart.h"
#include "model/ErrorList.h"
#include "model/FieldCodec.h"
#include "radio/RadioImage.h"
#include "radio/SerialPort.h"
#include "shell/MainWindow.h"
#include "shell/PostedEvents.h"
#include "shell/radio/RadioSession.h"
#include "ui/Application.h"

namespace {

constexpr const char* kModule = "c_radio";
constexpr int kUnknownCommandLine = 432;
constexpr int kNoProgressPromptLine = 639;

constexpr int kTitleMessage = 0;
constexpr int kWriteTitleMessage = 2;
constexpr int kUnsavedQuestion = 4;
constexpr int kOpenEditWindowsQuestion = 6;
constexpr int kOtherModelQuestion = 8;
constexpr int kNetworkInvalidMessage = 21;
constexpr int kCommonInvalidMessage = 22;
constexpr int kPersonalityInvalidMessage = 23;
constexpr int kOtherFamilyMessage = 151;

constexpr int kRadioDataCategory = 9;
constexpr int kSerialMismatchCode = 29;
constexpr int kModelMismatchCode = 30;
constexpr int kVersionMismatchCode = 37;

constexpr int kMaxDecimalDigits = 5;

// A field that has no codec in the working copy reads as 0 instead of stopping the program.
int valueOf(FieldId id) {
    std::int32_t value = 0;
    if (FieldCodec* codec = findFieldCodec(WorkingCopy, id)) codec->getValue(value);
    return value;
}

// A part of the working copy that fails its check offers to show the fields
// in error; false when it failed.
bool partPasses(CodePlugPart* part, int message) {
    if (part != nullptr && part->validate(nullptr) != 0) return true;
    if (askMessage(message, 1) != 0 && part != nullptr) {
        // The check runs a second time to collect the errors, and only when the user asks for
        // them. A missing part has failed too, but it has no fields to list.
        ErrorList list;
        part->validate(&list);
        reportErrorList(kReportEachField, &list);
    }
    return false;
}

bool isEditionWithRadios() { return isDealerFamily(editionBlock.editionMode); }

// The window of a transfer command; any other command is an internal error.
const char* transferWindowName(int commandId) {
    // This runs in the constructor's initializer list, before the base class is built. The later
    // index into kParts depends on the same range.
    if (commandId < command_id::ReadAll || commandId > command_id::WriteNetworkAndPersonality)
        fatalError(kModule, kUnknownCommandLine);
    const char* name = commandTable().findCommandById(commandId).windowName;
    return name ? name : "";
}

}  // namespace

int progressBarLength(int percent) {
    if (percent <= 0) return 0;
    // The division rounds down: 37 percent gives 37 * 50 / 100 = 18 characters. A share such as
    // 120 percent would give 60 and is held at 50.
    return std::min(static_cast<int>(static_cast<unsigned>(percent) * TransferWindow::kBarWidth / 100u),
                    TransferWindow::kBarWidth);
}

int parseDecimalText(const std::string& text, int& value) {
    // Five digits at most keep the result at or below 99999, so the sum cannot overflow. On every
    // failure value keeps what the caller had in it.
    if (text.empty() || text.size() > kMaxDecimalDigits) return 0;
    int parsed = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        parsed = parsed * 10 + (c - '0');
    }
    value = parsed;
    return 1;
}

TransferWindow::TransferWindow(MainWindow& main, int commandId)
    : FormWindow(transferWindowName(commandId)), main_(main), commandId_(commandId) {
    // A window the data file cannot give has said so (message 11): nothing
    // is asked and nothing goes to the radio.
    if (loadFailed()) return;
    // The ids of the reads come before those of the writes, so one comparison gives the direction.
    // The table below must stay in the order of the ids.
    write_ = commandId >= command_id::WriteAll;
    constexpr int kParts[] = {TransferAll, TransferNetwork, TransferPersonality, TransferAll,
                              TransferNetwork, TransferPersonality, TransferNetworkAndPersonality};
    part_ = kParts[commandId - command_id::ReadAll];
    // Only the transfer may end this window: it takes the input while it waits.
    setModal(true);
    // Taken before checkCommand refreshes the parts and before checkWriteTarget erases the
    // trailer, because cancel has to undo both.
    workingBefore_.take(WorkingCopy);

    if (!checkCommand()) {
        cancel(false);
        return;
    }
    // This turns true with the radio's first answer, so cancel knows that a reset is due even when
    // a later check refuses the transfer.
    bool answered = false;
    if ((write_ ? !checkWriteTarget(answered) : !checkReadTarget(answered)) ||
        (write_ && part_ != TransferNetwork && !checkOpenEditWindows())) {
        cancel(answered);
        return;
    }

    progress_ = find("WFP_PERCENT_COMPLETE");
    if (progress_ == nullptr) fatalError(kModule, kNoProgressPromptLine);
    progress_->setText("");

    link_ = std::make_unique<MemoryLink>();
    link_->attachPort(ActivePort.get());
    // The callback keeps a pointer to this window. That holds because the link is a member and
    // goes away with it.
    link_->setProgressFunction([this](int percent) { showTransferProgress(percent); });
    handler_ = std::make_unique<FormatHandler>(*link_);

    // From here on the document copy equals the working copy. Its earlier contents live in the
    // snapshot until runTransfer either succeeds or puts them back.
    documentBefore_.take(DocumentCopy);
    DocumentCopy.copyFrom(WorkingCopy);
    CommandEntry& entry = commandTable().findCommandById(commandId_);
    // The lookup can yield the end record, which must not be given a window.
    if (!commandTable().isEndRecord(entry)) entry.openWindow = this;
}

TransferWindow::~TransferWindow() {
    // A window destroyed before its tick takes the timer out first, so that the event manager is
    // not left with a device that is gone.
    if (timer_ != nullptr)
        if (ui::Application* app = ui::Application::current()) app->events().removeTimer(*timer_);
}

bool TransferWindow::checkCommand() {
    switch (commandId_) {
    case command_id::ReadAll:
    case command_id::ReadPersonality:
        return main_.modified == 0 || showMessage(kTitleMessage, kUnsavedQuestion, 1) != 0;
    case command_id::ReadNetwork:
        // A network read asks nothing about unsaved changes; runTransfer likewise leaves the
        // modified flag alone for it.
        return true;
    case command_id::WriteAll:
        // The refresh has to come before the checks, which judge the parts as it leaves them. The
        // chain stops at the first part that fails, so the user gets one report at a time.
        WorkingCopy.refresh();
        return partPasses(WorkingCopy.networkPart(), kNetworkInvalidMessage) &&
               partPasses(WorkingCopy.personalityPart(), kPersonalityInvalidMessage) &&
               partPasses(WorkingCopy.commonPart(), kCommonInvalidMessage);
    case command_id::WriteNetwork:
        if (WorkingCopy.networkPart()) WorkingCopy.networkPart()->refresh();
        return partPasses(WorkingCopy.networkPart(), kNetworkInvalidMessage);
    case command_id::WritePersonality:
        if (WorkingCopy.personalityPart()) WorkingCopy.personalityPart()->refresh();
        return partPasses(WorkingCopy.personalityPart(), kPersonalityInvalidMessage);
    // The id left over is WriteNetworkAndPersonality. As in the other partial writes, the common
    // part is not checked.
    default:
        WorkingCopy.refresh();
        return partPasses(WorkingCopy.networkPart(), kNetworkInvalidMessage) &&
               partPasses(WorkingCopy.personalityPart(), kPersonalityInvalidMessage);
    }
}

bool TransferWindow::checkWriteTarget(bool& answered) {
    // The trailer is erased before the radio is contacted, and runTransfer writes it last. A
    // refusal brings it back through the snapshot.
    if (CommonPart* common = findCommonPart(WorkingCopy)) common->trailer().erase();
    RadioSession session;
    const EditionMode mode = editionBlock.editionMode;
    if (isEditionWithRadios()) {
        std::string identity;
        if (!session.link().readModelId(identity)) {
            reportError();
            return false;
        }
        answered = true;
        // The first two bytes form the model code, high byte first: 0x41 and 0x42 give 0x4142. The
        // casts keep bytes from 0x80 upwards from turning negative. A shorter identity gives -1,
        // which is refused below as another family.
        const int radioModel = identity.size() >= 2 ? static_cast<unsigned char>(identity[0]) << 8 |
                                                          static_cast<unsigned char>(identity[1])
                                                    : -1;
        const int plugModel = valueOf(MODEL_NUMBER_IDENTIFIER);
        if (radioModel != plugModel) {
            // Another family keeps another memory layout: the bytes would
            // land in the wrong places.
            if (radioModel < 0 || (radioModel >> 8) != (plugModel >> 8)) {
                showMessage(kWriteTitleMessage, kOtherFamilyMessage, 0);
                return false;
            }
            // Here the high bytes agree, as with 0x4143 in the radio and 0x4142 in the code plug.
            // A full write may go on with the user's consent, while a partial write ends in an
            // error.
            if (commandId_ == command_id::WriteAll) {
                if (showMessage(kTitleMessage, kOtherModelQuestion, 1) == 0) return false;
            } else {
                setError(kRadioDataCategory, kModelMismatchCode);
                reportError();
                return false;
            }
        }
    } else if (mode == EditionMode::CustomerRadio) {
        std::string serial;
        if (!session.link().readSerialNumber(serial)) {
            reportError();
            return false;
        }
        answered = true;
        const char* plugSerial = "";
        if (CommonPart* common = findCommonPart(WorkingCopy)) common->header().serialNumber().getText(plugSerial);
        // Whole texts are compared, not numbers, so "0123" and "123" count as different radios.
        if (serial != plugSerial) {
            setError(kRadioDataCategory, kSerialMismatchCode);
            reportError();
            return false;
        }
    }
    // Editions that match neither branch above come straight here, so the version is the check
    // that all writes share.
    std::string version;
    if (!session.link().readCodePlugVersion(version)) {
        reportError();
        return false;
    }
    answered = true;
    int radioMajor = -1;
    // The comparison is numeric: "02" matches a major version of 2. Text such as "2.1" does not
    // parse and is refused as a mismatch.
    if (!parseDecimalText(version, radioMajor) || radioMajor != valueOf(CP_VERSION_MAJOR)) {
        setError(kRadioDataCategory, kVersionMismatchCode);
        reportError();
        return false;
    }
    return true;
}

bool TransferWindow::checkReadTarget(bool& answered) {
    RadioSession session;
    // Only a radio that answers is needed; what it says is not used.
    std::string identity;
    if (!session.link().readModelId(identity)) {
        reportError();
        return false;
    }
    answered = true;
    return true;
}

bool TransferWindow::checkOpenEditWindows() {
    if (!commandTable().isKindOpen(CommandKind::PersonalityEdit) || main_.modified == 0) return true;
    return showMessage(kTitleMessage, kOpenEditWindowsQuestion, 1) != 0;
}

void TransferWindow::cancel(bool radioAnswered) {
    setLoadFailed(true);
    workingBefore_.restore(WorkingCopy);
    // The radio was talked to: it goes back to normal operation.
    if (radioAnswered) {
        // The session of the check ended with its function and gave the port back, so the reset
        // needs one of its own.
        RadioSession session;
        session.link().resetRadio();
    }
}

int TransferWindow::fieldCallback(ui::Object&, const ui::Event&, int) { return 0; }

int TransferWindow::event(const ui::Event& e) {
    switch (e.type) {
    case ui::event::show:
        // Each show permits one start; later becameCurrent events find started_ set and leave the
        // timer alone.
        started_ = false;
        break;
    case ui::event::becameCurrent: {
        const int answer = ui::Window::event(e);
        if (!started_) {
            started_ = true;
            startTimer();
        }
        return answer;
    }
    case ui::event::timer:
        // Ticks of other timers go on to the base class.
        if (timer_ == nullptr || e.data != timer_.get()) break;
        // The timer must be gone before runTransfer, which dispatches timer events itself while it
        // blocks.
        if (ui::Application* app = ui::Application::current()) app->events().removeTimer(*timer_);
        timer_.reset();
        runTransfer();
        return e.type;
    case kTransferEvent:
        runTransfer();
        return e.type;
    default:
        // Nothing but the transfer closes the window.
        if (e.isKey(ui::Key::escape)) return e.type;
        break;
    }
    return ui::Window::event(e);
}

void TransferWindow::startTimer() {
    ui::Application* app = ui::Application::current();
    if (app == nullptr) return;
    timer_ = std::make_unique<ui::TimerDevice>(ui::kSecondTimerMs, false);
    timer_->setTarget(this);
    timer_->switchOn();
    app->events().addTimer(*timer_);
}

void TransferWindow::runTransfer() {
    // Progress callbacks dispatch events from inside the transfer, so a start could arrive again
    // while one is running. A window whose constructor gave up early has no link.
    if (running_ || link_ == nullptr) return;
    running_ = true;
    // Drawn before the program blocks.
    ui::Window::event(ui::Event(ui::event::redisplay));
    BusyScope busy;
    if (write_) {
        int failed = writeRadioImage(*handler_, part_, WorkingCopy);
        // The trailer follows only when the chosen part has been written in full; a failed write
        // stops before it.
        if (failed == 0) failed = writeRadioImage(*handler_, TransferTrailer, WorkingCopy);
        if (failed != 0) {
            workingBefore_.restore(WorkingCopy);
            documentBefore_.restore(DocumentCopy);
            finish(program_event::WriteFailedEvent, 0);
            return;
        }
        {
            // The inner block ends the session, and so its hold on the service link, before finish
            // runs.
            RadioSession session;
            session.link().resetRadio();
        }
        // After a write of the network part alone the personality has not been sent, so the
        // modified flag stays.
        if (part_ != TransferNetwork) main_.modified = 0;
        finish(program_event::RadioWriteDoneEvent, 0);
        return;
    }
    if (readRadioImage(*handler_, part_) != 0) {
        documentBefore_.restore(DocumentCopy);
        finish(program_event::ReadFailedEvent, 0);
        return;
    }
    const EditionMode mode = editionBlock.editionMode;
    if ((isEditionWithRadios() || mode == EditionMode::CustomerRadio) &&
        (part_ == TransferAll || part_ == TransferPersonality))
        main_.modified = 0;
    // The value tells the receiver which part was read; the other outcomes send 0.
    finish(program_event::RadioReadDoneEvent, part_);
}

void TransferWindow::showTransferProgress(int percent) {
    if (progress_ != nullptr) {
        progress_->setText(std::string(static_cast<std::size_t>(progressBarLength(percent)), '|'));
        ui::Window::event(ui::Event(ui::event::redisplay));
    }
    servePending();
}

void TransferWindow::servePending() {
    ui::Application* app = ui::Application::current();
    if (app == nullptr) return;
    ui::Event e;
    // The queue is drained without waiting, because the transfer goes on only after this returns.
    while (app->events().get(e, ui::Wait::no)) {
        if (e.type == ui::event::redisplay || e.type == ui::event::timer) {
            app->dispatch(e);
        } else if (e.type == ui::event::systemMessage) {
            // Keys and clicks have nothing to act on until the transfer ends.
            if (e.isKeyDown()) ui::beep();
        } else {
            // Kept aside until finish: put back now, the event would be fetched again by this same
            // loop without end.
            held_.push_back(e);
        }
    }
}

void TransferWindow::finish(int resultEvent, std::int32_t value) {
    running_ = false;
    link_->attachPort(nullptr);
    ui::Application* app = ui::Application::current();
    if (app == nullptr) return;
    // The held events go back in their order of arrival, before the close is queued behind them.
    for (const ui::Event& e : held_) app->events().put(e);
    held_.clear();
    ui::Event close(ui::event::close);
    close.target = this;
    app->events().put(close);
    postToMainWindow(ui::Event(resultEvent, value));
}
