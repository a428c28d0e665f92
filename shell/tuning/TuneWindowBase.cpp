/*
 * Ties each tuning window to the radio. The constructor puts the active port on the service link
 * and enters the window in its command's table row, and the destructor takes both back. A removed
 * event, or destruction after a failed opening that had sent commands, resets the radio and then
 * the softpot cache, so the two stay in step. The window count is shared by all tuning windows, so
 * closing one leaves the port attached for the others.
 */
#include "shell/tuning/TuneWindowBase.h"

#include <cstdio>
#include <cstring>

#include "base/CommandTable.h"
#include "base/CommandValues.h"
#include "base/Messages.h"
#include "model/CodePlug.h"
#include "model/CodePlugParts.h"
#include "model/CommonPart.h"
#include "model/CommonRecords.h"
#include "model/SevenPointTables.h"
#include "radio/SerialPort.h"
#include "radio/ServiceLink.h"
#include "radio/Softpot.h"
#include "shell/ContextHelpWindow.h"
#include "shell/radio/RadioSession.h"
#include "ui/Application.h"

namespace {

// Tuning windows in existence: the port leaves the service link with the last.
int gOpenTuneWindows = 0;

constexpr int kTransmittingMessage = 100;
constexpr int kReceivingMessage = 101;
constexpr int kRadioCategory = 9;
constexpr int kOtherRadioCode = 29;

// Null gives an empty string. The scan stops one character past the serial number limit, so an
// overlong text still differs from its own first part.
std::string upToZero(const char* text) { return text ? std::string(text, strnlen(text, kSerialNumberLimit + 1)) : ""; }

std::string messageText(int number) {
    const MessageTable* table = messageTable();
    if (!table) return {};
    return table->text(number).value_or("");
}

// Null when the working copy has no common part or one of another class, so callers test the
// result before use.
CommonPart* workingCommon() { return dynamic_cast<CommonPart*>(WorkingCopy.commonPart()); }

}  // namespace

int checkRadioIdentity() {
    std::string serial;
    if (!GlobalServiceLink.readSerialNumber(serial)) return 0;
    CommonPart* common = workingCommon();
    const char* stored = nullptr;
    if (common) common->header().serialNumber().getText(stored);
    // Both sides are cut at their first zero, since the string read from the radio can hold zero
    // bytes that would make equal numbers differ. Without a common part, stored stays null and
    // compares as an empty number.
    if (upToZero(serial.c_str()) != upToZero(stored)) {
        setError(kRadioCategory, kOtherRadioCode);
        return 0;
    }
    return 1;
}

std::int32_t alignmentFrequency(int point) {
    CommonPart* common = workingCommon();
    if (!common || point < 0 || point >= kAlignmentPoints) return 0;
    std::int32_t hz = 0;
    common->icDefaultData().tuningFrequencies().getValueAt(hz, point, 0);
    return hz;
}

TuneWindowBase::TuneWindowBase(int commandId)
    : FormWindow(commandTable().findCommandById(commandId).windowName
                     ? commandTable().findCommandById(commandId).windowName
                     : ""),
      commandId_(commandId) {
    GlobalServiceLink.attachPort(ActivePort.get());
    ++gOpenTuneWindows;
    CommandEntry& entry = commandTable().findCommandById(commandId);
    // A command id without a row yields the end record, which must not be given a window.
    if (!commandTable().isEndRecord(entry)) entry.openWindow = this;
}

TuneWindowBase::~TuneWindowBase() {
    // A window that never opened hears no removal, so the radio is reset here.
    if (loadFailed() && radioCommandsSent_) {
        BusyScope busy;
        if (GlobalServiceLink.resetRadio())
            resetSoftpotCache();
        else
            reportError();
    }
    if (--gOpenTuneWindows == 0) GlobalServiceLink.attachPort(nullptr);
    CommandEntry& entry = commandTable().findCommandById(commandId_);
    // Clears the row only while it names this window, because a later window of the same command
    // may have replaced the entry.
    if (!commandTable().isEndRecord(entry) && entry.openWindow == this) entry.openWindow = nullptr;
}

int TuneWindowBase::event(const ui::Event& e) {
    if (e.type == button_value::ContextHelp) openContextHelp(*this);
    if (e.type == ui::event::removed) {
        BusyScope busy;
        // The radio forgets its mode and point, and so does the cache.
        if (GlobalServiceLink.resetRadio())
            resetSoftpotCache();
        else
            reportError();
    }
    return ui::Window::event(e);
}

void TuneWindowBase::showTransmitState(bool transmitting, std::int32_t frequency) {
    if (ui::Object* tx = find("WFP_TX")) tx->setText(messageText(transmitting ? kTransmittingMessage : kReceivingMessage));
    if (ui::Object* shown = find("WFP_FREQ")) {
        char text[32] = "";
        // Hz to MHz with three decimals: 430500000 becomes "430.500 MHz".
        if (frequency != 0) std::snprintf(text, sizeof text, "%.3f MHz", frequency * 0.000001);
        shown->setText(text);
    }
}

void TuneWindowBase::closeWindow() {
    // The close is queued rather than carried out here, so the calling method can still use the
    // window afterwards.
    ui::Event close(ui::event::close);
    close.target = this;
    if (ui::Application* app = ui::Application::current()) app->events().put(close);
}

void TuneWindowBase::setShownText(const char* name, const std::string& text, const char* module, int line) {
    ui::Object* object = find(name);
    // The next line relies on fatalError not returning, as object is null here.
    if (!object) fatalError(module, line);
    object->setText(text);
}
