/*
 * Shows data about the radio, gathered from two sources. The constructor asks the radio for its
 * software and code plug versions, and if either read fails the window counts as not loaded. The
 * other displays are filled from the working copy and the model table when the window is shown, so
 * they describe the loaded code plug and not necessarily the connected radio.
 */
#include "shell/radio/RadioInfoWindow.h"

#include <cstdio>

#include "base/CommandTable.h"
#include "base/Messages.h"
#include "base/ProgramEvents.h"
#include "model/CodePlug.h"
#include "model/CodePlugParts.h"
#include "model/CommonPart.h"
#include "model/FieldCodec.h"
#include "model/ModelTable.h"
#include "shell/MainWindow.h"
#include "shell/PostedEvents.h"
#include "shell/radio/RadioSession.h"

namespace {

constexpr const char* kModule = "c_rinfo";

// A display's name and the number passed to fatalError when the window lacks it.
struct DisplayName {
    const char* name;
    int missingLine;
};

// In the order of RadioInfoWindow::Display.
constexpr DisplayName kDisplayNames[] = {
    {"WFD_MODEL_NUMBER", 149}, {"WFD_CP_VER", 151},    {"WFD_SERIAL_NUMBER", 153}, {"WFD_SW_VER", 155},
    {"WFD_ESN", 157},          {"WFD_DESCRIPTION", 159}, {"WFD_RAD_POWER", 161},   {"WFD_TX_FREQ", 163},
    {"WFD_RX_FREQ", 165},      {"WFD_CHAN_SPC", 167},
};

constexpr int kPortableMessage = 88;
constexpr int kMobileMessage = 89;
constexpr int kKeypadMessage = 90;
constexpr int kAndDisplayMessage = 91;
constexpr int kWithDisplayMessage = 92;
// Rows of the main window's client area the child windows do not use.
constexpr int kReservedRows = 3;
constexpr long kHzPerMHz = 1000000;

// A missing table or message gives an empty string, so callers can join the results without
// testing them.
std::string messageText(int number) {
    if (const MessageTable* table = messageTable())
        if (std::optional<std::string> text = table->text(number)) return *text;
    return {};
}

const char* windowNameOf(int commandId) {
    const char* name = commandTable().findCommandById(commandId).windowName;
    return name ? name : "";
}

// The result is cut at 63 characters. The arguments pass through unchecked, so each must have
// exactly the type its format names.
template <typename... Args>
std::string formatted(const char* format, Args... args) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

}  // namespace

// flagB also decides which message flagC adds. All three set gives messages 88, 90 and 91; only
// flagC set gives 89 and 92. The full stop is added in either case.
std::string formatModelDescription(bool flagA, bool flagB, bool flagC) {
    std::string text = messageText(flagA ? kPortableMessage : kMobileMessage);
    if (flagB) text += messageText(kKeypadMessage);
    if (flagC) text += messageText(flagB ? kAndDisplayMessage : kWithDisplayMessage);
    return text + ".";
}

RadioInfoWindow::RadioInfoWindow(MainWindow& main, int commandId)
    : FormWindow(windowNameOf(commandId)), commandId_(commandId) {
    // A window the data file cannot give has said so; the radio is not asked.
    if (loadFailed()) return;
    // The radio is read before anything else is set up, so a window that failed is neither placed
    // nor entered in the command table.
    if (!readRadio()) {
        setLoadFailed(true);
        return;
    }
    for (std::size_t i = 0; i < displays_.size(); ++i) {
        // The index ties kDisplayNames to the Display values used in fillDisplays; reordering one
        // without the other would put texts in the wrong displays.
        displays_[i] = find(kDisplayNames[i].name);
        if (displays_[i] == nullptr) fatalError(kModule, kDisplayNames[i].missingLine);
    }
    placeIn(main);
    CommandEntry& entry = commandTable().findCommandById(commandId_);
    if (!commandTable().isEndRecord(entry)) entry.openWindow = this;
}

RadioInfoWindow::~RadioInfoWindow() = default;

// Both reads share one session, which ends on return. A failure of the second leaves
// softwareVersion_ filled, but the constructor then gives the window up.
bool RadioInfoWindow::readRadio() {
    RadioSession session;
    if (!session.link().readSoftwareVersion(softwareVersion_)) {
        reportError();
        return false;
    }
    if (!session.link().readCodePlugVersion(codePlugVersion_)) {
        reportError();
        // It answered the first: it goes back to normal operation.
        session.link().resetRadio();
        return false;
    }
    return true;
}

void RadioInfoWindow::placeIn(MainWindow& main) {
    const int columns = main.clientWidth();
    const int rows = main.clientHeight() - kReservedRows;
    ui::Rect region = this->region();
    // A window 60 wide in 80 columns starts at column 10. One as wide as the area or wider starts
    // at 0, so its left edge stays visible.
    region.x = width() < columns ? (columns - width()) / 2 : 0;
    region.y = height() < rows ? (rows - height()) / 2 : 0;
    setRegion(region);
}

int RadioInfoWindow::event(const ui::Event& e) {
    switch (e.type) {
    case ui::event::show: {
        const int answer = ui::Window::event(e);
        // The displays are filled after the base class has handled the show event, and again on
        // each later one.
        fillDisplays();
        return answer;
    }
    case ui::event::removed:
        releaseCommandEntry();
        break;
    case button_value::Ok:
        // This names no window: it closes whichever child is current, which is taken to be this
        // one.
        postToMainWindow(ui::Event(ui::event::closeCurrentChild));
        return e.type;
    default:
        break;
    }
    return ui::Window::event(e);
}

int RadioInfoWindow::fieldCallback(ui::Object&, const ui::Event&, int) { return 0; }

void RadioInfoWindow::fillDisplays() {
    // The constructor sets the displays in order, so an empty first one means that none was set.
    if (displays_[0] == nullptr) return;
    // Without a codec the code stays 0 and the lookup is made with that.
    std::int32_t code = 0;
    if (FieldCodec* codec = findFieldCodec(WorkingCopy, MODEL_NUMBER_IDENTIFIER)) codec->getValue(code);
    const ModelRecord& model = findModelByCode(static_cast<std::uint16_t>(code));
    const char* serial = "";
    if (CommonPart* common = findCommonPart(WorkingCopy)) common->header().serialNumber().getText(serial);
    const CodePlugImage* image = WorkingCopy.image();
    long esn1 = 0, esn2 = 0, esn3 = 0;
    // Without an image the number is shown as 000/00/000000.
    if (image != nullptr) {
        esn1 = image->bytes[0];
        esn2 = image->bytes[1] >> 4;
        // The last group is 18 bits wide: the low two bits of byte 1, then bytes 2 and 3. Bytes
        // 0x82, 0x51, 0x00, 0x10 give 130, 5 and 65536 + 16, shown as 130/05/065552. Bits 2 and 3
        // of byte 1 are not shown.
        esn3 = (image->bytes[1] & 0x03L) * 65536 + (image->bytes[2] << 8 | image->bytes[3]);
    }
    displays_[ModelNumber]->setText(model.modelNumber);
    displays_[CpVersion]->setText(codePlugVersion_);
    displays_[SerialNumber]->setText(serial);
    displays_[SwVersion]->setText(softwareVersion_);
    displays_[Esn]->setText(formatted("%.3ld/%.2ld/%.6ld", esn1, esn2, esn3));
    displays_[Description]->setText(formatModelDescription(model.flagA != 0, model.flagB != 0, model.flagC != 0));
    displays_[Power]->setText(formatted("%d - %d", model.powerLow, model.powerHigh));
    // Limits are cut to whole megahertz, not rounded: 173999999 shows as 173. The casts make the
    // arguments match %ld.
    displays_[TxBand]->setText(formatted("%3ld - %3ld", static_cast<long>(model.transmitLow / kHzPerMHz),
                                         static_cast<long>(model.transmitHigh / kHzPerMHz)));
    displays_[RxBand]->setText(formatted("%3ld - %3ld", static_cast<long>(model.receiveLow / kHzPerMHz),
                                         static_cast<long>(model.receiveHigh / kHzPerMHz)));
    // %f prints six decimals, so a stored 12500 appears as 12.500000.
    displays_[ChannelSpacing]->setText(formatted("%f", model.channelSpacing * 0.001));
}
