/*
 * Runs the fields of an edit window: an entry is read from the control, turned into its stored
 * form, checked by the field's working codec and stored there, and the stored value is turned back
 * into what the control shows. The number-like kinds share the event, take and display steps of
 * ValueController and supply the conversions; the other kinds have steps of their own. Entries go
 * to the working copy, and copy moves values between it and the document copy. makeController
 * picks the class by the record's kind, and printFieldValue gives the stored values as text for
 * printing.
 */
#include "shell/forms/FieldControllers.h"

#include <cmath>
#include <cstdio>

#include "model/CodePlug.h"
#include "model/CodePlugTable.h"
#include "model/FieldCodec.h"
#include "model/FieldTable.h"
#include "model/LinkedFields.h"
#include "base/Messages.h"
#include "base/ProgramEvents.h"
#include "shell/forms/BoundField.h"
#include "shell/forms/ControlValues.h"
#include "shell/forms/FieldConversions.h"
#include "shell/forms/FormUtilities.h"
#include "shell/forms/ProgramEventPost.h"
#include "ui/Buttons.h"
#include "ui/CellGrid.h"
#include "ui/Window.h"

namespace {

// Fatal-error lines of the controllers.
constexpr int kNoRadioButtonSelectedLine = 1761;
constexpr int kTextDisplayLine = 3048;
constexpr int kTextEventLine = 3235;
constexpr int kTextCopyLine = 3294;

// The two check-box values that stand for "on" (the call timers store a minute).
constexpr std::int32_t kCallTimerOnValue = 60;

// The windows whose fields depend on the two-three digit dialling rule.
constexpr std::uint16_t kMpt1343PersonalityCommand = command_id::Mpt1343Personality;
constexpr std::uint16_t kFiveDigitLookupCommand = command_id::FiveDigitLookup;
constexpr std::uint16_t kGroupDialWindows[] = {command_id::AnnouncementGroupMpt1327, command_id::AnnouncementGroupMpt1343,
                                                command_id::ShortformDialling};

// The messages a printed check box shows.
constexpr int kCheckedMessage = 93;
constexpr int kUncheckedMessage = 94;
constexpr int kEmptyTableMessage = 95;

FieldId idOf(const FieldRecord& record) { return static_cast<FieldId>(record.fieldId); }

bool isEntryEvent(const ui::Event& e) { return e.type == ui::event::select || e.type == program_event::FieldChangedEvent; }

// Results that put the stored value back into the control. A refusal outside this list stores
// nothing and leaves the user's entry standing.
bool restoresOnRefusal(ValidationResult result) {
    return result == ResultInvalid || result == ResultOffRaster || result == ResultConflict ||
           result == ResultDuplicate || result == ResultInvalidWithList;
}

// The control a record is bound to, else the object the event came from.
ui::Object& controlOf(FieldRecord& record, ui::Object& fallback) {
    // An event may come from an object inside the control, such as a button of a radio group;
    // values are read from the bound control.
    ui::Object* control = boundControl(record);
    return control ? *control : fallback;
}

void runHandler(ui::Object& control, const ui::Event& e, FieldRecord& record) {
    if (FieldHandler handler = boundHandler(record)) handler(&control, e, record);
}

std::int32_t storedValue(const FieldRecord& record) {
    std::int32_t value = 0;
    if (record.workingCodec) record.workingCodec->getValue(value);
    return value;
}

// Works on the stored values and not on the control, so an entry that was not taken yet is not
// copied. With either codec missing the target keeps what it has.
void copyByValue(int direction, FieldRecord& record) {
    FieldCodec* from = direction == kToDocument ? record.workingCodec : record.documentCodec;
    FieldCodec* to = direction == kToDocument ? record.documentCodec : record.workingCodec;
    if (!from || !to) return;
    std::int32_t value = 0;
    from->getValue(value);
    to->setValue(value);
}

// The text of a text field: its own, or the first cell of the table it
// is a view of (the base call string and the help call id are dial string 0).
std::string codecText(FieldCodec& codec) {
    const char* text = "";
    if (dynamic_cast<CodePlugTable*>(&codec)) codec.getTextAt(0, 0, text);
    else codec.getText(text);
    return text ? text : "";
}

// The same table test must stand in the read, write and check helpers, or a text would be checked
// in one place and stored in another.
void setCodecText(FieldCodec& codec, const std::string& text) {
    if (dynamic_cast<CodePlugTable*>(&codec)) codec.setTextAt(text.c_str(), 0, 0);
    else codec.setText(text.c_str());
}

ValidationResult checkCodecText(FieldCodec& codec, const std::string& text) {
    if (dynamic_cast<CodePlugTable*>(&codec)) return codec.checkTextAt(text.c_str(), 0, 0, 1);
    return codec.checkText(text.c_str(), 1);
}

void copyByText(int direction, FieldRecord& record) {
    FieldCodec* from = direction == kToDocument ? record.workingCodec : record.documentCodec;
    FieldCodec* to = direction == kToDocument ? record.documentCodec : record.workingCodec;
    if (!from || !to) return;
    setCodecText(*to, codecText(*from));
}

std::string formatted(const char* format, long value) {
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string messageText(int number) {
    const MessageTable* table = messageTable();
    if (!table) return {};
    return table->text(number).value_or(std::string{});
}

// The offset moves the limits but not the step, which is a difference: limits 0 and 15, step 1 and
// offset 1 give "1", "16" and "1". A step below 1 leaves the step text empty.
RangeTexts integerTexts(std::int32_t min, std::int32_t max, std::int32_t step, std::int32_t offset) {
    RangeTexts texts{formatted("%ld", min + offset), formatted("%ld", max + offset), {}};
    if (step >= 1) texts.step = formatted("%ld", step);
    return texts;
}

// The option list's items: the children of a combo box or list.
ui::Object* itemNamed(ui::Object& list, const std::string& name) {
    for (const auto& item : list.children())
        if (item->name() == name) return item.get();
    return nullptr;
}

// A computed ident as shown and printed.
std::int32_t computedIdent(FieldId id) {
    // Both idents are worked out anew from the working copy, so they follow entries that have not
    // been committed with OK. An id other than these two gives 0.
    if (id == MPT1327_OWN_PREFIX) return forms::computedOwnPrefix(fieldValue(WorkingCopy, OWN_PREFIX));
    if (id != MPT1327_OWN_IDENT) return 0;
    forms::OwnIdentInputs in;
    in.plan = fieldValue(WorkingCopy, NETWORK_DIALLING_PLAN);
    in.fleet = fieldValue(WorkingCopy, OWN_FLEET_INDIVIDUAL_NUMBER);
    in.unit = fieldValue(WorkingCopy, OWN_UNIT_NUMBER);
    in.twoThreeIndiv = fieldValue(WorkingCopy, TWO_THREE_DIGIT_INDIV_DIAL);
    in.blockL = fieldValue(WorkingCopy, BLOCK_L_SIZE);
    in.blockM = fieldValue(WorkingCopy, BLOCK_M_SIZE);
    in.blockS = fieldValue(WorkingCopy, BLOCK_S_SIZE);
    return forms::computedOwnIdent(in);
}

bool isCallTimerEnable(FieldId id) { return id == CLIM_ENABLE || id == CLIME_ENABLE || id == CLIMP_ENABLE; }

}  // namespace

// ValueController

int ValueController::event(ui::Object& object, const ui::Event& e, int, FieldRecord& record) {
    // A value is not taken at fieldExit itself: leaving the field queues a FieldChangedEvent, and
    // take runs when that event arrives here. While showing_ is set, events raised by show are
    // kept from being read as user entries, though the field's handler still runs.
    ui::Object& control = controlOf(record, object);
    if (!showing_) {
        if (e.type == ui::event::becameCurrent) {
            showLimits(control, record);
        } else if (e.type == ui::event::fieldExit) {
            clearRangePrompts(control);
            postFieldChanged(record);
        } else if (isEntryEvent(e)) {
            take(control, e, record);
        }
    }
    runHandler(control, e, record);
    return 0;
}

void ValueController::showLimits(ui::Object& control, const FieldRecord& record) {
    if (!record.workingCodec) return;
    std::int32_t min = 0, max = 0, step = 0;
    record.workingCodec->getLimits(min, max, step, 0);
    RangeTexts texts = rangeTexts(record, min, max, step);
    setRangePrompts(control, texts.min, texts.max, texts.step);
}

// Checks before storing, so the codec is given values it accepted or whose result the subclass
// lets through in stores. An entry that cannot be read arrives as kRejectedEntry and goes through
// the same check; there is no separate path for it.
void ValueController::take(ui::Object& control, const ui::Event& e, FieldRecord& record) {
    FieldCodec* codec = record.workingCodec;
    if (!codec) return;
    const std::int32_t value = entry(control, record);
    const ValidationResult result = codec->checkValue(value, 1);
    if (stores(result)) {
        // The value is read back after storing because the codec may keep another one than it was
        // given: a frequency snapped back to the old raster point does not count as a change.
        const std::int32_t before = storedValue(record);
        codec->setValue(value);
        if (storedValue(record) != before) postModified(control);
        afterStore(control, record, result);
    } else if (restoresOnRefusal(result)) {
        display(record);
    }
    // Stored entries with a result other than ResultValid, such as an off-raster frequency, come
    // through here as well. A select event does not, so the mouse and redisplay events are posted
    // just for entries that came as FieldChangedEvent.
    if (result != ResultValid && e.type == program_event::FieldChangedEvent) {
        postProgramEvent(program_event::ReleaseMouseEvent);
        postProgramEvent(program_event::RedisplayCurrentEvent);
    }
}

void ValueController::afterStore(ui::Object&, FieldRecord&, ValidationResult) {}

void ValueController::copy(int direction, FieldRecord& record) { copyByValue(direction, record); }

void ValueController::display(FieldRecord& record) {
    ui::Object* control = boundControl(record);
    if (!control) return;
    // The answer is not used: a field that does not apply still shows its stored value, in a
    // control just made view-only or disabled.
    checkApplicability(record);
    const std::int32_t value = storedValue(record);
    // Raised around show alone, so event can tell a change made by the program from one made by
    // the user.
    showing_ = true;
    show(*control, record, value);
    showing_ = false;
    // Any value but 0 opens the linked field, if the record has one; a stored 0 disables it.
    enableLinkedField(record, value != 0);
}

// IntegerController

std::int32_t IntegerController::entry(ui::Object& control, const FieldRecord& record) {
    const std::int32_t typed = forms::readInteger(control);
    // The reject mark must skip the conversion, which could turn it into a number the codec
    // accepts.
    if (typed == forms::kRejectedEntry) return typed;
    return forms::storedInteger(idOf(record), typed);
}

void IntegerController::show(ui::Object& control, const FieldRecord& record, std::int32_t stored) {
    forms::showInteger(control, forms::shownInteger(idOf(record), stored));
}

RangeTexts IntegerController::rangeTexts(const FieldRecord& record, std::int32_t min, std::int32_t max,
                                         std::int32_t step) {
    const FieldId id = idOf(record);
    // Raised before the offset is added, and just for the prompt: take still checks against the
    // codec's own limits.
    if (min == 0 && forms::raisesZeroMinimum(id)) min = 1;
    return integerTexts(min, max, step, forms::shownIntegerOffset(id));
}

bool IntegerController::stores(ValidationResult result) const {
    // A result that resets dependent fields counts as accepted; afterStore then refreshes the
    // windows that depend on the dialling rules.
    return ValueController::stores(result) || result == ResultResetDependents;
}

void IntegerController::afterStore(ui::Object&, FieldRecord& record, ValidationResult result) {
    if (result != ResultResetDependents) return;
    const FieldId id = idOf(record);
    if (id != TWO_THREE_DIGIT_INDIV_DIAL && id != TWO_THREE_DIGIT_GROUP_DIAL) return;
    refreshOpenWindow(kMpt1343PersonalityCommand);
    refreshOpenWindow(kFiveDigitLookupCommand);
    // The individual rule reaches the two windows refreshed above; the group rule reaches the
    // three group and dialling windows as well.
    if (id == TWO_THREE_DIGIT_GROUP_DIAL)
        for (std::uint16_t command : kGroupDialWindows) refreshOpenWindow(command);
}

// FrequencyController

std::int32_t FrequencyController::entry(ui::Object& control, const FieldRecord&) {
    const double mhz = forms::readReal(control);
    // Unreadable text comes as NaN, which has to be caught first: converting NaN to an integer is
    // undefined in C++.
    return std::isnan(mhz) ? forms::kRejectedEntry : forms::hertzOfEntry(mhz);
}

void FrequencyController::show(ui::Object& control, const FieldRecord&, std::int32_t stored) {
    forms::showReal(control, forms::megahertz(stored));
}

RangeTexts FrequencyController::rangeTexts(const FieldRecord&, std::int32_t min, std::int32_t max, std::int32_t step) {
    RangeTexts texts{forms::megahertzText(min), forms::megahertzText(max), {}};
    // The limits are shown in MHz but the step in KHz: a step of 12500 gives "12.500 KHz".
    if (step >= 1) {
        char text[48];
        std::snprintf(text, sizeof text, "%.3f KHz", step * 0.001);
        texts.step = text;
    }
    return texts;
}

bool FrequencyController::stores(ValidationResult result) const {
    // ResultOffRaster also stands in restoresOnRefusal, but take asks stores first, so an
    // off-raster frequency is stored and not thrown away.
    return ValueController::stores(result) || result == ResultOffRaster;
}

void FrequencyController::afterStore(ui::Object&, FieldRecord& record, ValidationResult result) {
    // The codec snapped the value onto the raster: show what it keeps.
    if (result == ResultOffRaster) display(record);
}

// OptionListController

std::int32_t OptionListController::entry(ui::Object& control, const FieldRecord&) {
    ui::Object* item = control.current();
    // The item's name carries its number, so the order of the items in the list does not matter.
    // No current item, or a negative number from its name, becomes a rejected entry.
    const int number = item ? forms::buttonNumber(item->name()) : -1;
    return number < 0 ? forms::kRejectedEntry : number;
}

void OptionListController::show(ui::Object& control, const FieldRecord&, std::int32_t stored) {
    if (ui::Object* item = itemNamed(control, forms::buttonName(stored)); item && control.current() != item)
        control.makeCurrent(item);
}

RangeTexts OptionListController::rangeTexts(const FieldRecord&, std::int32_t min, std::int32_t max, std::int32_t step) {
    return integerTexts(min, max, step, 0);
}

bool OptionListController::stores(ValidationResult result) const {
    return ValueController::stores(result) || result == ResultResetDependents;
}

void OptionListController::afterStore(ui::Object& control, FieldRecord& record, ValidationResult) {
    // These two decide which other fields of the window apply.
    const FieldId id = idOf(record);
    if ((id == DEFAULT_CONV_TX_POWER_LEVEL || id == BACKGROUND_HUNT) && control.parent())
        control.parent()->event(ui::Event(ui::event::redisplay));
}

// MinSecController

std::int32_t MinSecController::entry(ui::Object& control, const FieldRecord& record) {
    const forms::MinSec time = forms::readTime(control);
    return forms::storedMinSec(idOf(record), time.minutes, time.seconds);
}

void MinSecController::show(ui::Object& control, const FieldRecord&, std::int32_t stored) {
    forms::showTime(control, stored);
}

RangeTexts MinSecController::rangeTexts(const FieldRecord& record, std::int32_t min, std::int32_t max,
                                        std::int32_t step) {
    if (min == 0 && forms::raisesZeroMinimum(idOf(record))) min = 1;
    RangeTexts texts{forms::minSecText(min), forms::minSecText(max), {}};
    if (step >= 1) texts.step = forms::minSecText(step);
    return texts;
}

// BinHexController

std::int32_t BinHexController::entry(ui::Object& control, const FieldRecord&) {
    return forms::parseDigits(forms::readText(control), base_);
}

void BinHexController::show(ui::Object& control, const FieldRecord&, std::int32_t stored) {
    forms::showText(control, forms::digitsText(stored, base_, digits_));
}

RangeTexts BinHexController::rangeTexts(const FieldRecord&, std::int32_t min, std::int32_t max, std::int32_t step) {
    RangeTexts texts{forms::digitsText(min, base_, digits_), forms::digitsText(max, base_, digits_), {}};
    if (step >= 1) texts.step = forms::digitsText(step, base_, digits_);
    return texts;
}

// DurationController

std::int32_t DurationController::entry(ui::Object& control, const FieldRecord&) {
    const double shown = forms::readReal(control);
    // The divisor works in both directions: entry goes from shown to stored, show and the prompts
    // from stored to shown, and all must use the same one.
    return std::isnan(shown) ? forms::kRejectedEntry : forms::storedDuration(shown, divisor_);
}

void DurationController::show(ui::Object& control, const FieldRecord&, std::int32_t stored) {
    forms::showReal(control, forms::shownDuration(stored, divisor_));
}

RangeTexts DurationController::rangeTexts(const FieldRecord&, std::int32_t min, std::int32_t max, std::int32_t step) {
    RangeTexts texts{forms::durationText(forms::shownDuration(min, divisor_), divisor_),
                     forms::durationText(forms::shownDuration(max, divisor_), divisor_), {}};
    if (step >= 1) texts.step = forms::durationText(forms::shownDuration(step, divisor_), divisor_);
    return texts;
}

// CheckBoxController

int CheckBoxController::event(ui::Object& object, const ui::Event& e, int, FieldRecord& record) {
    ui::Object& control = controlOf(record, object);
    if (e.type == ui::event::becameCurrent) clearRangePrompts(control);
    else if (isEntryEvent(e) || e.type == ui::event::change) take(control, record);
    runHandler(control, e, record);
    return 0;
}

void CheckBoxController::take(ui::Object& control, FieldRecord& record) {
    FieldCodec* codec = record.workingCodec;
    auto* box = dynamic_cast<ui::CheckBox*>(&control);
    if (!codec || !box) return;
    // A view-only box may have been toggled by the event; display sets it back to the stored state
    // and nothing is stored.
    if (box->isViewOnly()) {
        display(record);
        return;
    }
    const FieldId id = idOf(record);
    // On is stored as 60 for the three call timer boxes and as 1 for the others, because a call
    // timer's switch and its time are one stored number.
    const std::int32_t value = box->isChecked() ? (isCallTimerEnable(id) ? kCallTimerOnValue : 1) : 0;
    const ValidationResult result = codec->checkValue(value, 1);
    if (result != ResultValid && result != ResultValidWithNotice) {
        display(record);
        return;
    }
    // For a call timer with 180 stored, checking the box writes nothing and 180 stays; with 0
    // stored it writes 60. Unchecking writes 0, and the time is gone from the working copy.
    const std::int32_t before = storedValue(record);
    // Checking a box whose timer already holds a time keeps that time.
    if (value == 0 || before == 0) {
        codec->setValue(value);
        if (record.enablesLinkedField()) {
            // The linked field is shown again because the write above may have changed its value
            // too. It is skipped when no controller is bound to it.
            FieldRecord& timer = fieldRecordById(record.linkOrColumn);
            if (FieldController* linked = boundController(timer)) linked->display(timer);
        }
    }
    const std::int32_t after = storedValue(record);
    if (after != before) postModified(control);
    enableLinkedField(record, after != 0);
}

void CheckBoxController::copy(int direction, FieldRecord& record) { copyByValue(direction, record); }

void CheckBoxController::display(FieldRecord& record) {
    ui::Object* control = boundControl(record);
    if (!control) return;
    checkApplicability(record);
    const std::int32_t value = storedValue(record);
    if (auto* box = dynamic_cast<ui::CheckBox*>(control)) box->setChecked(value != 0);
    enableLinkedField(record, value != 0);
}

// RadioGroupController

int RadioGroupController::event(ui::Object& object, const ui::Event& e, int, FieldRecord& record) {
    ui::Object& group = controlOf(record, object);
    if (!showing_) {
        // A button inside the group becoming current does not clear the prompts. A click queues a
        // FieldChangedEvent in place of storing, so take reads the selection when that event
        // arrives.
        if (e.type == ui::event::becameCurrent && &object == &group) clearRangePrompts(group);
        else if (e.type == ui::event::select || e.type == ui::event::change) postFieldChanged(record);
        else if (e.type == program_event::FieldChangedEvent) take(group, e, record);
    }
    runHandler(group, e, record);
    return 0;
}

void RadioGroupController::take(ui::Object& control, const ui::Event& e, FieldRecord& record) {
    FieldCodec* codec = record.workingCodec;
    auto* group = dynamic_cast<ui::Group*>(&control);
    if (!codec || !group) return;
    ui::RadioButton* selected = group->selected();
    // A group without a selected button is a fatal error, and the next line relies on fatalError
    // not returning.
    if (!selected) fatalError("c_field", kNoRadioButtonSelectedLine);
    const std::int32_t value = forms::buttonNumber(selected->name());
    const ValidationResult result = codec->checkValue(value, 1);
    if (result == ResultValid || result == ResultValidWithNotice) {
        const std::int32_t before = storedValue(record);
        codec->setValue(value);
        if (storedValue(record) != before) postModified(control);
    } else if (restoresOnRefusal(result)) {
        display(record);
    }
    if (result != ResultValid && e.type == program_event::FieldChangedEvent) {
        postProgramEvent(program_event::ReleaseMouseEvent);
        postProgramEvent(program_event::RedisplayCurrentEvent);
    }
}

void RadioGroupController::copy(int direction, FieldRecord& record) { copyByValue(direction, record); }

void RadioGroupController::display(FieldRecord& record) {
    ui::Object* control = boundControl(record);
    if (!control) return;
    if (checkApplicability(record)) {
        for (const auto& button : control->children()) {
            // checkApplicability set its flags on the group alone; the buttons inside need their
            // own, or they could still be chosen.
            button->setFlag(ui::objectflag::viewOnly, true);
            button->setFlag(ui::objectflag::noCurrent, true);
            button->flagsChanged();
        }
    }
    const std::string wanted = forms::buttonName(storedValue(record));
    showing_ = true;
    for (const auto& child : control->children()) {
        auto* button = dynamic_cast<ui::RadioButton*>(child.get());
        if (!button) continue;
        // If no button carries the stored number, all of them end up unchecked and the current one
        // stays.
        const bool chosen = button->name() == wanted;
        button->setChecked(chosen);
        if (chosen && control->current() != button) control->makeCurrent(button);
    }
    showing_ = false;
}

// DigitStringController

int DigitStringController::event(ui::Object& object, const ui::Event& e, int, FieldRecord& record) {
    ui::Object& control = controlOf(record, object);
    FieldCodec* codec = record.workingCodec;
    if (e.type == ui::event::becameCurrent) {
        clearRangePrompts(control);
    } else if (codec && isEntryEvent(e)) {
        const std::string text = forms::readText(control);
        const ValidationResult result = checkCodecText(*codec, text);
        if (result == ResultValid || result == ResultValidWithNotice) {
            // Compared before the write, because afterwards the codec holds the new text and the
            // two would match.
            const bool changed = text != codecText(*codec);
            setCodecText(*codec, text);
            if (changed) postModified(control);
        } else if (restoresOnRefusal(result)) {
            display(record);
        }
    }
    runHandler(control, e, record);
    return 0;
}

void DigitStringController::copy(int direction, FieldRecord& record) { copyByText(direction, record); }

void DigitStringController::display(FieldRecord& record) {
    ui::Object* control = boundControl(record);
    if (!control || !record.workingCodec) return;
    checkApplicability(record);
    forms::showText(*control, codecText(*record.workingCodec));
}

// IdentController

int IdentController::event(ui::Object& object, const ui::Event& e, int, FieldRecord& record) {
    ui::Object& control = controlOf(record, object);
    if (e.type == ui::event::becameCurrent) clearRangePrompts(control);
    runHandler(control, e, record);
    return 0;
}

// Nothing to copy: the idents are derived from other fields, whose own records carry the values.
void IdentController::copy(int, FieldRecord&) {}

void IdentController::display(FieldRecord& record) {
    ui::Object* control = boundControl(record);
    if (!control) return;
    checkApplicability(record);
    forms::showInteger(*control, computedIdent(idOf(record)));
}

// TextController

namespace {

// Both ids are views of the first dial string, and the choices TextController makes between them
// allow for no third field; another id is a fatal error carrying the caller's line.
void requireTextField(const FieldRecord& record, int line) {
    if (idOf(record) != BASE_CALL_STR && idOf(record) != HELP_CALL_ID) fatalError("c_field", line);
}

}  // namespace

int TextController::event(ui::Object& object, const ui::Event& e, int, FieldRecord& record) {
    requireTextField(record, kTextEventLine);
    ui::Object& control = controlOf(record, object);
    FieldCodec* codec = record.workingCodec;
    if (e.type == ui::event::becameCurrent) {
        clearRangePrompts(control);
    } else if (codec && isEntryEvent(e)) {
        std::string text = forms::readText(control);
        // Converted before the check and the comparison, so both work on the stored form; display
        // makes the opposite conversion.
        if (idOf(record) == HELP_CALL_ID) text = forms::storedHelpCallId(text);
        const ValidationResult result = checkCodecText(*codec, text);
        if (result == ResultValid || result == ResultValidWithNotice) {
            const bool changed = text != codecText(*codec);
            setCodecText(*codec, text);
            if (changed) postModified(control);
        } else if (restoresOnRefusal(result)) {
            display(record);
        }
        if (result != ResultValid && e.type == program_event::FieldChangedEvent)
            postProgramEvent(program_event::RedisplayCurrentEvent);
    }
    runHandler(control, e, record);
    return 0;
}

void TextController::copy(int direction, FieldRecord& record) {
    requireTextField(record, kTextCopyLine);
    copyByText(direction, record);
}

void TextController::display(FieldRecord& record) {
    requireTextField(record, kTextDisplayLine);
    ui::Object* control = boundControl(record);
    if (!control || !record.workingCodec) return;
    checkApplicability(record);
    std::string text = codecText(*record.workingCodec);
    if (idOf(record) == HELP_CALL_ID) text = forms::shownHelpCallId(text);
    forms::showText(*control, text);
    const ui::Window* window = control->window();
    // Without this return the switch below could make a control of a view-only window selectable
    // again.
    if (window && window->isViewOnly()) return;
    // The first dial string is either the help call or the base call string.
    const bool helpCall = fieldValue(WorkingCopy, HELP_CALL_ENABLE) != 0;
    // With HELP_CALL_ENABLE at 1 the help call field is enabled and the base call field disabled;
    // at 0 it is the other way round. Just the control of the field being displayed is switched,
    // so the other follows when its own display runs.
    switchFieldControl(record, idOf(record) == HELP_CALL_ID ? helpCall : !helpCall);
}

// A kind without a controller, such as TuningValue, gives null, so the caller must test the
// result. Digit counts and divisors are looked up by field id here, once, when the controller is
// made.
std::unique_ptr<FieldController> makeController(const FieldRecord& record) {
    const FieldId id = idOf(record);
    switch (record.kind) {
    case FieldKind::Integer: return std::make_unique<IntegerController>();
    case FieldKind::DigitString: return std::make_unique<DigitStringController>();
    case FieldKind::Frequency: return std::make_unique<FrequencyController>();
    case FieldKind::CheckBox: return std::make_unique<CheckBoxController>();
    case FieldKind::RadioGroup: return std::make_unique<RadioGroupController>();
    case FieldKind::OptionList: return std::make_unique<OptionListController>();
    case FieldKind::MinSec: return std::make_unique<MinSecController>();
    case FieldKind::BinaryByte: return std::make_unique<BinHexController>(2, forms::digitCount(id, 2));
    case FieldKind::HexByte: return std::make_unique<BinHexController>(16, forms::digitCount(id, 16));
    case FieldKind::Ident: return std::make_unique<IdentController>();
    case FieldKind::Duration: return std::make_unique<DurationController>(forms::durationDivisor(id));
    case FieldKind::Text: return std::make_unique<TextController>();
    default: return nullptr;
    }
}

namespace {

// Goes from the stored number to the item's caption in the window: the control is found by the
// record's name with "WFI_" before it, the item by its button name. Without the window, the
// control or the item the text is empty.
std::string printChoice(const FieldRecord& record, const ui::Object* printedWindow) {
    if (!printedWindow) return {};
    const ui::Object* control = printedWindow->find(std::string("WFI_") + record.name);
    if (!control) return {};
    const ui::Object* item = control->find(forms::buttonName(storedValue(record)));
    return item ? ui::plainCaption(item->caption()) : std::string{};
}

std::string printTuningValues(FieldRecord& record) {
    auto* table = dynamic_cast<CodePlugTable*>(record.workingCodec);
    // A codec that is not a table counts as having no rows and prints the empty-table message.
    const std::int32_t rows = table ? table->rowCount() : 0;
    if (rows == 0) return record.caption + " " + messageText(kEmptyTableMessage) + "\n";
    std::string lines;
    for (std::int32_t row = 0; row < rows; ++row) {
        std::int32_t value = 0;
        table->getValueAt(value, row, 0);
        // Rows count from 0 but print from 1: values 5 and 9 give lines ending in "1 5" and "2 9".
        lines += record.caption + " " + std::to_string(row + 1) + " " + std::to_string(value) + "\n";
    }
    return lines;
}

}  // namespace

// Reads the stored value and not the control, so a window is needed just for the kinds whose text
// is a caption. The working copy is what gets printed, including entries not yet committed. Tuning
// values bring their own line ends; the numeric kinds give none.
std::string printFieldValue(FieldRecord& record, const ui::Object* printedWindow) {
    const FieldId id = idOf(record);
    const std::int32_t value = storedValue(record);
    switch (record.kind) {
    case FieldKind::Integer: return formatted("%ld", forms::shownInteger(id, value));
    case FieldKind::DigitString:
    case FieldKind::Text: return record.workingCodec ? codecText(*record.workingCodec) : std::string{};
    case FieldKind::Frequency: {
        char text[48];
        std::snprintf(text, sizeof text, "%f MHz", forms::megahertz(value));
        return text;
    }
    case FieldKind::CheckBox: return messageText(value != 0 ? kCheckedMessage : kUncheckedMessage);
    case FieldKind::RadioGroup:
    case FieldKind::OptionList: return printChoice(record, printedWindow);
    case FieldKind::MinSec: {
        char text[48];
        // A value of 125 prints as "2:05": the precision pads the seconds to two digits.
        std::snprintf(text, sizeof text, "%ld:%2.2ld", static_cast<long>(value / 60), static_cast<long>(value % 60));
        return text;
    }
    case FieldKind::BinaryByte: return forms::digitsText(value, 2, forms::digitCount(id, 2));
    // At least two digits, in capitals: 10 prints as "0A".
    case FieldKind::HexByte: return formatted("%2.2lX", value);
    case FieldKind::Ident:
        // The id is tested first because computedIdent answers 0 for a field it does not know,
        // which would print as a real number.
        return id == MPT1327_OWN_IDENT || id == MPT1327_OWN_PREFIX ? formatted("%ld", computedIdent(id)) : std::string{};
    case FieldKind::Duration: {
        const int divisor = forms::durationDivisor(id);
        return forms::durationText(forms::shownDuration(value, divisor), divisor);
    }
    case FieldKind::TuningValue: return printTuningValues(record);
    default: return {};
    }
}
