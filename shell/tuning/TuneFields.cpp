/*
 * Steps the numbers of the spin fields and puts a spin control in the place of a plain field. An
 * integer step sets the new value and then sends a spin event to the field itself, whose event
 * handler hands it to the user function. A real step only sets the value.
 */
#include "shell/tuning/TuneFields.h"

#include "base/ProgramEvents.h"

namespace {
constexpr double kStepUnit = 0.001;
}

int TuneIntegerField::information(int request, int data) {
    if (request != ui::kStepUpRequest && request != ui::kStepDownRequest) return ui::IntegerField::information(request, data);
    if (isViewOnly()) return data;
    // Stepped here rather than by the framework field, whose own step would
    // also report a committed value: the window hears each step once.
    const bool up = request == ui::kStepUpRequest;
    const int next = value() + (up ? 1 : -1);
    const std::optional<ui::NumberRange> range = ui::parseRange(rangeText());
    // A step that would leave the range is dropped without an event: with 0..63, a step up from 63
    // keeps 63.
    if (range && (next < range->minimum || next > range->maximum)) return data;
    setValue(static_cast<std::int16_t>(next));
    event(ui::Event(up ? program_event::SpinUpEvent : program_event::SpinDownEvent));
    return data;
}

int TuneIntegerField::event(const ui::Event& e) {
    if (e.type == program_event::SpinUpEvent || e.type == program_event::SpinDownEvent) callUserFunction(e);
    return ui::IntegerField::event(e);
}

TuneRealField::TuneRealField(double value, std::string range, int step, int decimals)
    : ui::RealField(value, std::move(range), decimals), step_(step) {}

int TuneRealField::information(int request, int data) {
    if (request != ui::kStepUpRequest && request != ui::kStepDownRequest) return ui::RealField::information(request, data);
    const bool up = request == ui::kStepUpRequest;
    // With step_ 100, a value of 1.0 steps up to 1.1.
    const double stepped = value() + (up ? step_ : -step_) * kStepUnit;
    const std::optional<ui::NumberRange> range = ui::parseRange(rangeText());
    if (range && (stepped < range->minimum || stepped > range->maximum))
        setValue(up ? range->maximum : range->minimum);
    else
        setValue(stepped);
    return 0;
}

bool replaceWithSpinControl(ui::Object& window, const char* fieldName, std::unique_ptr<ui::Object> field) {
    ui::Object* old = window.find(fieldName);
    // Here field is destroyed with the parameter, although the window is unchanged.
    if (!old || !old->parent()) return false;
    auto control = std::make_unique<ui::SpinControl>();
    control->setName(fieldName);
    control->setRegion(old->region());
    control->setUserFunction(old->userFunction());
    field->setUserFunction(old->userFunction());
    control->add(std::move(field));
    ui::Object& parent = *old->parent();
    // The region, the user function and the parent were all taken from old before this point, so
    // nothing below needs it any more.
    parent.remove(*old);
    parent.add(std::move(control));
    return true;
}
