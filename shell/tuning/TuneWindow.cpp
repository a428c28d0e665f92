/*
 * Runs a tuning window that edits softpot values through sliders and number fields. The
 * constructor finds the window's row, makes its softpot and lays out the controls, joining the
 * slider and the number field of one value in a shared entry. After that, field events change the
 * softpot through the entry and keep both controls alike, while the window's buttons switch the
 * transmitter, program the values or close. The current entry ties these together: it decides
 * which point the stage callbacks work on and which fields stay usable during transmission.
 */
#include "shell/tuning/TuneWindow.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/CommandValues.h"
#include "base/Messages.h"
#include "model/CodePlug.h"
#include "model/CodePlugParts.h"
#include "model/FieldCodec.h"
#include "radio/ServiceLink.h"
#include "radio/Softpot.h"
#include "shell/forms/FormUtilities.h"
#include "shell/radio/RadioSession.h"
#include "ui/Buttons.h"
#include "ui/NumberFields.h"
#include "ui/ScrollBar.h"

namespace {

// The module name and the numbers below go to fatalError, so that each failed check can be told
// from the others.
constexpr const char* kModule = "c_tune";
constexpr int kNoDescriptorLine = 331;
constexpr int kNoSoftpotIdLine = 332;
constexpr int kUnknownKindLine = 367;
constexpr int kFieldWithoutEntryLine = 589;
constexpr int kMissingCoarseLine = 782;
constexpr int kValueFieldWithoutRowLine = 822;
constexpr int kIntegerWithoutRowLine = 901;
constexpr int kRealWithoutRowLine = 919;
constexpr int kSliderWithoutRowLine = 939;

constexpr int kOutOfRangeCategory = 9;
constexpr int kOutOfRangeCode = 13;
// Single-value and curve softpots, and the fields' own softpots, run in this
// mode parameter whatever the row says.
constexpr int kCommonModeParameter = 2;
// A slider's large step is about one sixteenth of its range.
constexpr int kLargeStepParts = 16;

// Models whose coarse transmit power is fixed at the factory.
constexpr std::uint16_t kFixedCoarseModels[] = {0x042C, 0x042D, 0x0436, 0x0437};
// Models whose squelch is aligned at the upper four points only.
constexpr std::uint16_t kUpperSquelchModels[] = {0x042C, 0x042D, 0x042E, 0x042F, 0x0434, 0x0435};
constexpr const char* kLowerSquelchControls[] = {
    "WFI_SLD_FP1L", "WFI_SLD_FP2L", "WFI_SLD_FP3L", "WFI_INT_FP1L", "WFI_INT_FP2L",
    "WFI_INT_FP3L", "WFP_PRT_FP1L", "WFP_PRT_FP2L", "WFP_PRT_FP3L",
};

std::uint16_t workingModelCode() {
    std::int32_t code = 0;
    // Without a codec for the model number the code stays 0, which is in neither model list, so no
    // restriction applies.
    if (FieldCodec* codec = findFieldCodec(WorkingCopy, MODEL_NUMBER_IDENTIFIER)) codec->getValue(code);
    return static_cast<std::uint16_t>(code);
}

template <std::size_t N>
bool among(std::uint16_t code, const std::uint16_t (&codes)[N]) {
    for (std::uint16_t c : codes)
        if (c == code) return true;
    return false;
}

std::unique_ptr<Softpot> makeSoftpot(const TuneWindowDescriptor& d) {
    switch (d.kind) {
    // No window softpot: the fields of such a window must bring their own.
    case TuneSoftpotKind::None: return nullptr;
    case TuneSoftpotKind::Points: return std::make_unique<SoftpotPoints>(d.softpotId, d.valueSize, d.modeParameter);
    case TuneSoftpotKind::Value: return std::make_unique<SoftpotValue>(d.softpotId, d.valueSize, kCommonModeParameter);
    case TuneSoftpotKind::Curve: return std::make_unique<SoftpotCurve>(d.softpotId, d.valueSize, kCommonModeParameter);
    }
    // Reached only by a kind outside the enumerators.
    fatalError(kModule, kUnknownKindLine);
}

std::string formatLimit(int value, std::int32_t scale) {
    char text[32];
    // A value of 250 gives "250" at scale 1 and "2.50" at scale 100.
    if (scale == 1)
        std::snprintf(text, sizeof text, "%d", value);
    else
        std::snprintf(text, sizeof text, "%2.2f", static_cast<double>(value) / scale);
    return text;
}

}  // namespace

TuneWindow::TuneWindow(int commandId) : TuneWindowBase(commandId), descriptor_(findTuneDescriptor(commandId)) {
    // The end record also has softpot id -1, so this check has to come first for an unknown
    // command to stop with its own number.
    if (descriptor_.commandId == 0) fatalError(kModule, kNoDescriptorLine);
    if (descriptor_.softpotId == -1) fatalError(kModule, kNoSoftpotIdLine);
    resetSoftpotCache();
    scale_ = descriptor_.scale;
    softpot_ = makeSoftpot(descriptor_);

    BusyScope busy;
    if (loadFailed()) return;
    radioCommandsSent();
    // A radio failure during the layout has already been reported there, so only the failed load
    // is noted here. The identity check below does not report for itself.
    if (!layoutTuneWindow()) {
        setLoadFailed(true);
        return;
    }
    if (!checkRadioIdentity()) {
        reportError();
        setLoadFailed(true);
        return;
    }
    // The result is not needed: every callback in the table returns 1 for this stage.
    descriptor_.stage(TuneStage::Opened, current_);
}

TuneWindow::~TuneWindow() {
    // The controls go with the window; the entries' own softpots and the
    // window's softpot go with their owners here.
    current_ = nullptr;
    // The entries hold plain pointers to the window's softpot, so they go before it.
    entries_.clear();
    softpot_.reset();
}

// Takes the row name, such as "FP1L", not the full control name; null when no value control of the
// window made that entry.
const TuneFieldEntry* TuneWindow::entryNamed(const char* rowName) const {
    for (const auto& entry : entries_)
        if (std::strcmp(entry->row->name, rowName) == 0) return entry.get();
    return nullptr;
}

// The slider and the number field of one value find the same row, so the first of them makes the
// entry and the second joins it. Entries are held by pointer, so that current_ stays valid when
// the list grows.
TuneFieldEntry& TuneWindow::entryFor(const TuneFieldRow& row) {
    for (auto& entry : entries_)
        if (entry->row == &row) return *entry;
    entries_.push_back(std::make_unique<TuneFieldEntry>());
    entries_.back()->row = &row;
    return *entries_.back();
}

// Matches the control itself, not its name; prompts have no entry and give null.
TuneFieldEntry* TuneWindow::entryOf(const ui::Object& field) {
    for (auto& entry : entries_)
        if (entry->slider == &field || entry->numeric == &field) return entry.get();
    return nullptr;
}

void TuneWindow::setSelectable(ui::Object& object, bool selectable) {
    object.setFlag(ui::objectflag::nonSelectable, !selectable);
    object.flagsChanged();
}

bool TuneWindow::isNumeric(const ui::Object& field) const {
    return dynamic_cast<const ui::IntegerField*>(&field) || dynamic_cast<const ui::RealField*>(&field);
}

int TuneWindow::layoutTuneWindow() {
    const std::uint16_t model = workingModelCode();
    // This comes before the loop over the children, because layoutValueField must know of the lock
    // to leave the coarse value unread.
    if (descriptor_.commandId == command_id::TransmitHighPower && among(model, kFixedCoarseModels)) {
        for (const char* name : {"WFI_INT_COARSE", "WFI_SLD_COARSE"}) {
            ui::Object* coarse = find(name);
            if (!coarse) fatalError(kModule, kMissingCoarseLine);
            setSelectable(*coarse, false);
        }
        coarseLock_ = true;
    }

    ChildIterator children(*this);
    for (ui::Object* child = children.first(); child; child = children.next()) {
        if (dynamic_cast<ui::ScrollBar*>(child) || isNumeric(*child)) {
            if (!layoutValueField(*child)) return 0;
        } else if (dynamic_cast<ui::Prompt*>(child)) {
            // A prompt named after a point shows that point's frequency scaled by one millionth:
            // 450012500 becomes "450.01250". Other prompts keep their text.
            const TuneFieldRow& row = findTuneField(child->name());
            if (isDefaultTuneField(row)) continue;
            char text[32];
            std::snprintf(text, sizeof text, "%.5f", alignmentFrequency(row.point) * 0.000001);
            child->setText(text);
        }
    }

    // Done after the loop, so the lower three points are still read and shown although they cannot
    // be selected.
    if (descriptor_.commandId == command_id::SquelchAttenuation && among(model, kUpperSquelchModels)) {
        for (const char* name : kLowerSquelchControls)
            if (ui::Object* control = find(name)) setSelectable(*control, false);
    }
    if (current_) {
        // The slider is preferred; the number field is taken only when the entry has no slider.
        ui::Object* first = current_->slider ? static_cast<ui::Object*>(current_->slider) : current_->numeric;
        if (first && first->isSelectable()) focus(*first);
    }
    // Where the radio is tuned for the value the cursor starts on.
    showTransmitState(false, frequencyOfCurrent());
    return 1;
}

// Called for each slider and number field in turn. Only the first control of an entry sets up the
// softpot and reads it; the second takes the value already there. Returns 0 after reporting a
// radio failure, which ends the layout.
int TuneWindow::layoutValueField(ui::Object& field) {
    const TuneFieldRow& row = findTuneField(field.name());
    auto* slider = dynamic_cast<ui::ScrollBar*>(&field);
    const bool real = dynamic_cast<ui::RealField*>(&field) != nullptr;
    if (isDefaultTuneField(row))
        fatalError(kModule, slider ? kSliderWithoutRowLine : real ? kRealWithoutRowLine : kIntegerWithoutRowLine);

    TuneFieldEntry& entry = entryFor(row);
    if (!entry.softpot) {
        if (row.kind == TuneFieldKind::WindowSoftpot) {
            // A window of kind None has no softpot to lend, so a point field in it is an error in
            // the tables or in the window.
            if (!softpot_) fatalError(kModule, kValueFieldWithoutRowLine);
            entry.softpot = softpot_.get();
        } else {
            entry.ownSoftpot = std::make_unique<SoftpotValue>(ownSoftpotId(row.kind), 1, kCommonModeParameter);
            entry.softpot = entry.ownSoftpot.get();
        }
        // A locked coarse value is neither given its mode nor read from the radio. For the others
        // the mode is applied before the read.
        if (!(coarseLock_ && entry.isCoarse())) {
            if (!entry.softpot->applyMode() || !entry.softpot->read(entry.point())) {
                reportError();
                return 0;
            }
        }
    }

    std::uint16_t minimum = 0, maximum = 0, step = 1;
    entry.softpot->getLimits(minimum, maximum, step);
    // The first value control among the children becomes the current entry, and its limits are the
    // ones first shown.
    if (!current_) {
        current_ = &entry;
        showTuneRange(minimum, maximum, step);
    }
    const std::uint16_t value = entry.softpot->get(entry.byte(), entry.point());
    if (slider) {
        entry.slider = slider;
        // The slider moves in the softpot's own unit, as its value does.
        const int large = (maximum - minimum) / kLargeStepParts + 1;
        // Limits of 0..255 give a large step of 255 / 16 + 1 = 16. The added 1 keeps it above 0
        // when the range is narrower than 16, as 0..7 gives 1.
        slider->setRange(ui::ScrollRange{value, minimum, maximum, large, 1});
    } else {
        entry.numeric = &field;
        showValue(field, value);
    }
    return 1;
}

// Takes the value in the softpot's unit. Only a real field is scaled: 250 at scale 100 shows as
// 2.5.
void TuneWindow::showValue(ui::Object& field, std::uint16_t value) {
    if (auto* slider = dynamic_cast<ui::ScrollBar*>(&field))
        slider->setValue(value);
    else if (auto* integer = dynamic_cast<ui::IntegerField*>(&field))
        integer->setValue(static_cast<std::int16_t>(value));
    else if (auto* real = dynamic_cast<ui::RealField*>(&field))
        real->setValue(static_cast<double>(value) / scale_);
}

// Returns to the softpot's unit, so a real field showing 2.5 at scale 100 gives 250; any fraction
// left is cut off.
std::uint16_t TuneWindow::fieldValue(ui::Object& field) const {
    if (auto* slider = dynamic_cast<ui::ScrollBar*>(&field)) return static_cast<std::uint16_t>(slider->value());
    if (auto* integer = dynamic_cast<ui::IntegerField*>(&field)) return static_cast<std::uint16_t>(integer->value());
    if (auto* real = dynamic_cast<ui::RealField*>(&field))
        return static_cast<std::uint16_t>(std::trunc(scale_ * real->value()));
    return 0;
}

void TuneWindow::showTuneRange(int minimum, int maximum, int step) {
    setRangePrompts(*this, formatLimit(minimum, scale_), formatLimit(maximum, scale_), formatLimit(step, scale_));
}

std::int32_t TuneWindow::frequencyOfCurrent() const {
    // 0 when the window has no value field at all.
    return current_ ? alignmentFrequency(current_->point()) : 0;
}

// A softpot whose flag is not 0 belongs to the transmitter and may change only while transmitting;
// the others may change at any time.
bool TuneWindow::changeAllowed(const TuneFieldEntry& entry) const {
    return transmitting_ || entry.softpot->flag() == 0;
}

int TuneWindow::fieldCallback(ui::Object& field, const ui::Event& e, int) {
    TuneFieldEntry* entry = entryOf(field);
    // Events from controls without an entry are ignored.
    if (!entry) return 0;
    if (isDefaultTuneField(*entry->row) || !entry->softpot) fatalError(kModule, kFieldWithoutEntryLine);
    switch (e.type) {
    case ui::event::becameCurrent:
        fieldBecameCurrent(*entry);
        break;
    case ui::event::sliderMove:
        // While the slider moves, only the number beside it follows; the softpot is not set until
        // a change or select event arrives.
        if (&field == entry->slider && entry->numeric && changeAllowed(*entry))
            showValue(*entry->numeric, fieldValue(field));
        break;
    case ui::event::fieldExit:
        // Leaving a number field counts as a change only when its value differs from the
        // softpot's, so passing through the fields sends nothing.
        if (isNumeric(field) && fieldValue(field) != entry->softpot->get(entry->byte(), entry->point()))
            valueChanged(*entry, field);
        break;
    case ui::event::select:
    case ui::event::change:
        valueChanged(*entry, field);
        break;
    default:
        break;
    }
    return 0;
}

void TuneWindow::fieldBecameCurrent(TuneFieldEntry& entry) {
    std::uint16_t minimum = 0, maximum = 0, step = 1;
    entry.softpot->getLimits(minimum, maximum, step);
    showTuneRange(minimum, maximum, step);
    showTransmitState(transmitting_, alignmentFrequency(entry.point()));
    BusyScope busy;
    // The entry becomes current only when the radio accepted the point; otherwise the former one
    // stays, and later stages keep working on it.
    if (descriptor_.stage(TuneStage::PointSelected, &entry)) current_ = &entry;
}

// Sends the new value of one control to the radio and brings its partner into line. If the change
// is refused, out of range or fails on the link, the control goes back to the softpot's value.
void TuneWindow::valueChanged(TuneFieldEntry& entry, ui::Object& field) {
    Softpot& softpot = *entry.softpot;
    const std::uint16_t stored = softpot.get(entry.byte(), entry.point());
    if (!changeAllowed(entry)) {
        showValue(field, stored);
        return;
    }
    std::uint16_t value = fieldValue(field);
    bool failed = false;
    // Only typed numbers are checked, because a slider was given the softpot's limits as its
    // range.
    if (isNumeric(field) && !softpot.inRange(entry.point(), entry.byte(), value)) {
        setError(kOutOfRangeCategory, kOutOfRangeCode);
        reportError();
        failed = true;
    }
    if (!failed) {
        BusyScope busy;
        // A receiver softpot is set at any time, so its point and mode come
        // first; a transmitter softpot had them when the transmitter went on.
        bool sent = softpot.flag() != 0 || (softpot.selectPoint(entry.point()) && softpot.applyMode());
        if (!sent || !softpot.set(entry.point(), entry.byte(), value)) {
            reportError();
            failed = true;
        }
    }
    if (failed) {
        // Asks the softpot again, so that both controls show what it holds after the failed
        // attempt.
        value = softpot.get(entry.byte(), entry.point());
        showValue(field, value);
    }
    // The value is in the softpot's unit here, so the slider takes it directly while the number
    // field goes through showValue for the scale.
    if (&field == entry.slider) {
        if (entry.numeric) showValue(*entry.numeric, value);
    } else if (entry.slider) {
        entry.slider->setValue(value);
    }
}

void TuneWindow::switchTransmitter() {
    BusyScope busy;
    const bool was = transmitting_;
    if (transmitting_) {
        // If the radio does not confirm, transmitting_ stays true and the fields stay blocked, so
        // the operator can press the button again.
        if (GlobalServiceLink.setTransmit(false)) {
            descriptor_.stage(TuneStage::TransmitOff, current_);
            transmitting_ = false;
        } else {
            reportError();
        }
    } else if (descriptor_.stage(TuneStage::TransmitOn, current_)) {
        transmitting_ = true;
    }
    // The controls change only when the state really changed, not after a failed switch.
    if (transmitting_ != was) {
        enableTuneButtons(!transmitting_);
        showTransmitState(transmitting_, frequencyOfCurrent());
        // Back to the value being aligned, so that the arrows move it at once.
        if (current_ && current_->slider && current_->slider->isSelectable()) focus(*current_->slider);
    }
}

// Called with false when transmission starts and with true when it ends. While transmitting, only
// the fields of the current point stay selectable: with FP2H current, FP2L does too, but FP3H does
// not.
void TuneWindow::enableTuneButtons(bool enable) {
    ChildIterator children(*this);
    for (ui::Object* child = children.first(); child; child = children.next()) {
        if (!dynamic_cast<ui::ScrollBar*>(child) && !isNumeric(*child)) continue;
        TuneFieldEntry* entry = entryOf(*child);
        if (!entry) continue;
        if (coarseLock_ && entry->isCoarse()) {
            // This branch comes first, so that a locked coarse value is never released, not even
            // as the current entry.
            setSelectable(*child, false);
        } else if (current_ && entry->point() == current_->point() && entry->kind() == current_->kind()) {
            setSelectable(*child, true);
        } else {
            setSelectable(*child, enable);
        }
    }
    // Programming and cancelling have to wait until the transmitter is off.
    for (const char* name : {"BTN_PROGRAM", "BTN_CANCEL"})
        if (ui::Object* button = find(name)) setSelectable(*button, enable);
}

int TuneWindow::storeTuneFields() {
    ChildIterator children(*this);
    for (ui::Object* child = children.first(); child; child = children.next()) {
        // Sliders are passed over, so a value shown by both controls is programmed through its
        // number field only.
        if (!isNumeric(*child)) continue;
        TuneFieldEntry* entry = entryOf(*child);
        if (!entry || isDefaultTuneField(*entry->row) || (coarseLock_ && entry->isCoarse())) continue;
        // Stops at the first failure; fields programmed before it are not undone.
        if (!entry->softpot->program(entry->point())) return 0;
    }
    return 1;
}

int TuneWindow::event(const ui::Event& e) {
    switch (e.type) {
    case button_value::Program: {
        BusyScope busy;
        // The identity is checked again just before storing, and the stage callback runs only if
        // it holds. When either fails the window closes with nothing programmed.
        if (!checkRadioIdentity() || !descriptor_.stage(TuneStage::Program, current_)) {
            reportError();
            closeWindow();
        } else if (!storeTuneFields()) {
            // After a failed store the window stays open, so the operator can try again.
            reportError();
        } else {
            closeWindow();
        }
        break;
    }
    case button_value::Cancel:
        closeWindow();
        break;
    case button_value::Transmit:
        switchTransmitter();
        break;
    case ui::event::removed:
        // The transmitter goes off before the removal stage and before the base class sees the
        // event.
        if (transmitting_) switchTransmitter();
        descriptor_.stage(TuneStage::Removed, current_);
        break;
    default:
        break;
    }
    // Every event goes on to the base class, also those handled above.
    return TuneWindowBase::event(e);
}
