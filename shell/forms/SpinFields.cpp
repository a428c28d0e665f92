/*
 * Steps the value of three kinds of spin field by one shared routine. The framework asks a field
 * through information() for a step up or down; the field passes step() two small functions that
 * read and write its value as a whole number in the codec's units. The routine finds the record
 * through the parent spin control, computes the next value from the codec's limits, writes it and
 * reports the change. buildSpinField creates these fields inside an existing spin control, whose
 * name must match a field record.
 */
#include "shell/forms/SpinFields.h"

#include <cmath>

#include "base/ProgramEvents.h"
#include "model/FieldCodec.h"
#include "model/FieldTable.h"
#include "model/LinkedFields.h"
#include "model/CodePlug.h"
#include "model/NumberingPlans.h"
#include "shell/forms/BoundField.h"
#include "shell/forms/FieldConversions.h"
#include "shell/forms/FormUtilities.h"
#include "shell/forms/ProgramEventPost.h"
#include "shell/forms/SpinRules.h"

namespace {

// The stored object flags of a built spin field: typing replaces the text, framed.
constexpr unsigned kSpinFieldFlags = ui::objectflag::autoClear | ui::objectflag::border;
// Time fields show minutes and seconds, no hours.
constexpr bool kShowHours = false;

FieldId idOf(const FieldRecord& record) { return static_cast<FieldId>(record.fieldId); }

// The record of the spin control that holds field, or null.
FieldRecord* recordOfSpinField(const ui::Object& field) {
    // The record hangs on the name of the spin control, not of the inner field, so a field outside
    // any parent has no record and does not step.
    if (!field.parent()) return nullptr;
    FieldRecord& record = findFieldRecord(field.parent()->name().c_str());
    return record.kind == FieldKind::None ? nullptr : &record;
}

bool isViewOnly(const ui::Object& field, const FieldRecord& record) {
    // Either the inner field or the bound control may carry the view-only flag, and one of them is
    // enough to stop stepping.
    const ui::Object* control = boundControl(record);
    return field.isViewOnly() || (control && control->isViewOnly());
}

// The codec's limits with the adjustments of the stepped fields.
forms::StepLimits stepLimits(const FieldRecord& record) {
    // Without a codec the limits stay 0, 0 and step 1, so a step in either direction lands on 0.
    forms::StepLimits limits{0, 0, 1};
    if (record.workingCodec) record.workingCodec->getLimits(limits.min, limits.max, limits.step, 0);
    if (limits.step == -1) limits.step = 1;
    // For the fields named by raisesZeroMinimum, 0 is left out of stepping: with limits 0 to 10, a
    // step up from 10 wraps to 1.
    if (limits.min == 0 && forms::raisesZeroMinimum(idOf(record))) limits.min = 1;
    return limits;
}

// Steps value for the record: the block rule for the own-fleet numbers
// under the block plan, the grid otherwise.
std::int32_t steppedValue(const FieldRecord& record, std::int32_t value, bool up, bool integerField) {
    const forms::StepLimits limits = stepLimits(record);
    const FieldId id = idOf(record);
    if (integerField && (id == OWN_FLEET_GROUP_NUMBER || id == OWN_FLEET_INDIVIDUAL_NUMBER) &&
        fieldValue(WorkingCopy, NETWORK_DIALLING_PLAN) == kBlockPlan) {
        const forms::BlockSizes blocks{fieldValue(WorkingCopy, BLOCK_L_SIZE), fieldValue(WorkingCopy, BLOCK_M_SIZE),
                                       fieldValue(WorkingCopy, BLOCK_S_SIZE)};
        return forms::blockStep(value, limits.min, limits.max, blocks, id == OWN_FLEET_INDIVIDUAL_NUMBER, up);
    }
    return forms::gridStep(value, limits, up);
}

// What the three fields share around their own units: the fit of the
// record, the notice, the step, and the report afterwards.
template <typename Read, typename Write>
int step(ui::Object& field, int request, int data, bool fits, bool integerField, Read read, Write write) {
    if (request != ui::kStepUpRequest && request != ui::kStepDownRequest) return data;
    FieldRecord* record = recordOfSpinField(field);
    // A step that cannot be made returns data unchanged, with nothing posted and no handler run.
    if (!record || !fits || isViewOnly(field, *record)) return data;
    notifySpinStep(*record);
    // The value is written before the change is reported and before the handler runs, so both find
    // the new value in the field.
    write(steppedValue(*record, read(), request == ui::kStepUpRequest, integerField));
    postFieldChanged(*record);
    // The handler gets an event whose type is the step request itself, so it can tell a step from
    // a typed entry.
    if (FieldHandler handler = boundHandler(*record)) handler(boundControl(*record), ui::Event(request), *record);
    return data;
}

bool ignoresSelection(const ui::Object& field, const ui::Event& e) {
    // A view-only field answers select and deselect as unknown, and the base class does not see
    // them.
    return field.isViewOnly() && (e.type == ui::event::select || e.type == ui::event::deselect);
}

FieldKind kindOf(const ui::Object& field) {
    const FieldRecord* record = recordOfSpinField(field);
    return record ? record->kind : FieldKind::None;
}

}  // namespace

int SpinIntegerField::information(int request, int data) {
    if (request != ui::kStepUpRequest && request != ui::kStepDownRequest) return ui::IntegerField::information(request, data);
    // The field holds 16 bits, so the write keeps the low 16 bits of the stepped value.
    return step(
        *this, request, data, kindOf(*this) == FieldKind::Integer, true, [this] { return std::int32_t{value()}; },
        [this](std::int32_t v) { setValue(static_cast<std::int16_t>(v & 0xFFFF)); });
}

int SpinIntegerField::event(const ui::Event& e) {
    return ignoresSelection(*this, e) ? ui::event::unknown : ui::IntegerField::event(e);
}

int SpinTimeField::information(int request, int data) {
    if (request != ui::kStepUpRequest && request != ui::kStepDownRequest) return ui::TimeField::information(request, data);
    // The step works in whole seconds: 1:59 is read as 119, a step of 1 gives 120, and that is
    // written as 2 minutes 0 seconds. Hours are written as 0.
    return step(
        *this, request, data, kindOf(*this) != FieldKind::None, false,
        [this] { return std::int32_t{minutes() * 60 + seconds()}; },
        [this](std::int32_t v) { setTime(0, v / 60, v % 60, 0); });
}

int SpinTimeField::event(const ui::Event& e) {
    return ignoresSelection(*this, e) ? ui::event::unknown : ui::TimeField::event(e);
}

int SpinRealField::information(int request, int data) {
    if (request != ui::kStepUpRequest && request != ui::kStepDownRequest) return ui::RealField::information(request, data);
    const FieldRecord* record = recordOfSpinField(*this);
    const int divisor = record ? forms::durationDivisor(idOf(*record)) : 1;
    // The value is scaled to whole units before the step and divided again afterwards. The added
    // 0.001 makes up for binary rounding: with a divisor of 100, 0.29 multiplies to slightly under
    // 29, and plain truncation would give 28.
    return step(
        *this, request, data, kindOf(*this) == FieldKind::Duration, false,
        [this, divisor] { return static_cast<std::int32_t>(std::trunc(value() * divisor + 0.001)); },
        [this, divisor](std::int32_t v) { setValue(static_cast<double>(v) / divisor); });
}

int SpinRealField::event(const ui::Event& e) {
    return ignoresSelection(*this, e) ? ui::event::unknown : ui::RealField::event(e);
}

int buildSpinField(const std::string& suffix, ui::Object& window) {
    const std::string name = "WFI_" + suffix;
    FieldRecord& record = findFieldRecord(name.c_str());
    if (record.kind == FieldKind::None) return 0;
    auto* control = window.findAs<ui::SpinControl>(name);
    if (!control) return 0;
    std::int32_t min = 0, max = 0, stepSize = 0;
    if (record.workingCodec) record.workingCodec->getLimits(min, max, stepSize, 0);
    // The range text comes straight from the codec's limits; without a codec it reads 0..0.
    const std::string range = std::to_string(min) + ".." + std::to_string(max);

    // The placeholder keeps its place (and so the Tab order); only its field is replaced.
    while (ui::Object* old = control->firstChild()) control->remove(*old);
    std::unique_ptr<ui::Object> field;
    switch (record.kind) {
    case FieldKind::Duration: field = std::make_unique<SpinRealField>(0.0, range); break;
    case FieldKind::Integer: field = std::make_unique<SpinIntegerField>(std::int16_t{0}, range); break;
    case FieldKind::MinSec: field = std::make_unique<SpinTimeField>(range, kShowHours); break;
    default: return 0;
    }
    field->setFlags(kSpinFieldFlags);
    // The new field is given no name here, so its events reach the controller by climbing from it
    // to the named spin control.
    field->setUserFunction(routeUserEvent);
    // Two cells narrower than the control, but at least one cell wide in a very small one.
    field->setRegion(ui::Rect{0, 0, std::max(control->width() - 2, 1), 1});
    control->add(std::move(field));
    return 1;
}

void notifySpinStep(const FieldRecord& record) {
    const ui::Object* control = boundControl(record);
    // A control that is already current needs no notice. An unbound record still posts one,
    // because there is no control to ask.
    if (control && control->isCurrent()) return;
    postProgramEvent(program_event::SpinStepEvent, static_cast<std::int32_t>(record.fieldId));
}
