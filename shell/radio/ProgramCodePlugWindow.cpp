/*
 * Takes a serial number and a choice about the crystal values, and on OK puts them into the
 * working copy and asks the main window to write it. The steps that can fail come first: the
 * serial number is checked, then the radio is read if asked, and only after both is anything
 * stored. A failure in either leaves the window open and the working copy as it was.
 */
#include "shell/radio/ProgramCodePlugWindow.h"

#include <string>

#include "base/CommandTable.h"
#include "base/Messages.h"
#include "base/ProgramEvents.h"
#include "model/CodePlug.h"
#include "model/CodePlugParts.h"
#include "model/CommonPart.h"
#include "model/FieldCodec.h"
#include "shell/ContextHelpWindow.h"
#include "shell/PostedEvents.h"
#include "shell/radio/RadioSession.h"
#include "ui/Application.h"

namespace {

constexpr const char* kModule = "c_prg_cp";
constexpr int kNoCrystalListLine = 103;
constexpr int kNoSerialFieldLine = 106;
// The softpot that holds the crystal values, read as three bytes.
constexpr std::uint8_t kCrystalSoftpot = 1;
constexpr int kCrystalSoftpotSize = 3;
// An item whose name has '1' here keeps the radio's crystal values.
constexpr std::size_t kKeepMarkPosition = 4;

// An entry without a window name gives an empty string instead of a null pointer.
const char* windowNameOf(int commandId) {
    const char* name = commandTable().findCommandById(commandId).windowName;
    return name ? name : "";
}

void setField(CodePlug& plug, FieldId id, std::int32_t value) {
    // A field for which the code plug has no codec is skipped silently.
    if (FieldCodec* codec = findFieldCodec(plug, id)) codec->setValue(value);
}

}  // namespace

// The fields lie side by side from bit 0 up: 4 bits linear, 4 cold, 4 hot, 6 inflection; higher
// bits are dropped. A reading of 0x2A5C7 gives inflection 42, hot 5, cold 12 and linear 7. The
// unsigned copy keeps a sign bit out of the shifts.
void storeCrystalValues(CodePlug& plug, std::int32_t reading) {
    const auto v = static_cast<std::uint32_t>(reading);
    setField(plug, CTD_INFLECTION, static_cast<std::int32_t>((v >> 12) & 0x3F));
    setField(plug, CTD_HOT_TEMPERATURE, static_cast<std::int32_t>((v >> 8) & 0x0F));
    setField(plug, CTD_COLD_TEMPERATURE, static_cast<std::int32_t>((v >> 4) & 0x0F));
    setField(plug, CTD_LINEAR, static_cast<std::int32_t>(v & 0x0F));
}

ProgramCodePlugWindow::ProgramCodePlugWindow(int commandId) : FormWindow(windowNameOf(commandId)) {
    // A window the data file cannot give has said so.
    if (loadFailed()) return;
    preserveCrystal_ = find("WFI_PRESERVE_XTAL");
    if (preserveCrystal_ == nullptr) fatalError(kModule, kNoCrystalListLine);
    serialNumber_ = find("WFI_SERIAL_NUM");
    if (serialNumber_ == nullptr) fatalError(kModule, kNoSerialFieldLine);
}

// Nothing is tracked while the user edits; accept reads both fields on OK.
int ProgramCodePlugWindow::fieldCallback(ui::Object&, const ui::Event&, int) { return 0; }

int ProgramCodePlugWindow::event(const ui::Event& e) {
    switch (e.type) {
    case button_value::Ok:
        accept();
        return e.type;
    case button_value::Cancel: {
        ui::Event close(ui::event::close);
        close.target = this;
        if (ui::Application* app = ui::Application::current()) app->events().put(close);
        return e.type;
    }
    case button_value::ContextHelp:
        openContextHelp(*this);
        return e.type;
    default:
        return ui::Window::event(e);
    }
}

void ProgramCodePlugWindow::accept() {
    const ui::Object* item = preserveCrystal_->current();
    // The size test guards the index: a name of four characters or fewer, or no current item,
    // means the values are not kept.
    const bool keep = item != nullptr && item->name().size() > kKeepMarkPosition &&
                      item->name()[kKeepMarkPosition] == '1';
    const std::string serial = serialNumber_->text();
    CommonPart* common = findCommonPart(WorkingCopy);
    if (common == nullptr) return;
    StringCodec& serialCodec = common->header().serialNumber();
    if (serialCodec.checkText(serial.c_str(), 1) != ResultValid) return;
    if (keep) {
        // The session lives only in this block, so it is destroyed before the write is posted.
        RadioSession session;
        std::int32_t reading = 0;
        if (!session.link().readSoftpot(kCrystalSoftpot, kCrystalSoftpotSize, reading)) {
            reportError();
            // The serial number has not been stored yet either, so OK can simply be tried again.
            return;
        }
        storeCrystalValues(WorkingCopy, reading);
    }
    serialCodec.setText(serial.c_str());
    ui::Application* app = ui::Application::current();
    if (app == nullptr) return;
    ui::Event close(ui::event::close);
    close.target = this;
    // The close is posted ahead of the write command.
    app->events().put(close);
    postToMainWindow(ui::Event(command_id::WriteAll));
}
