#pragma once
// The program's spin fields: an integer, a time of minutes and seconds and
// a scaled real number, each the only field of a spin control named "WFI_"
// plus the field name. They take their range and step from the field's
// working codec at every step, keep the value on the step grid, wrap at the
// limits, and tell the field's controller through FieldChangedEvent, so a
// stepped value is taken exactly as a typed one.

#include <string>

#include "ui/NumberFields.h"

struct FieldRecord;

class SpinIntegerField : public ui::IntegerField {
public:
    using ui::IntegerField::IntegerField;
    int information(int request, int data) override;
    int event(const ui::Event& event) override;
};

class SpinTimeField : public ui::TimeField {
public:
    using ui::TimeField::TimeField;
    int information(int request, int data) override;
    int event(const ui::Event& event) override;
};

class SpinRealField : public ui::RealField {
public:
    using ui::RealField::RealField;
    int information(int request, int data) override;
    int event(const ui::Event& event) override;
};

// Puts the program's spin field for "WFI_" + suffix into the window's spin
// control of that name, in place of whatever field it held. 1 when a spin
// field was built; 0 for a name without a field record or a kind that does
// not step (the control is then left without a field).
int buildSpinField(const std::string& suffix, ui::Object& window);

// Posts SpinStepEvent with the record's field id unless its control is
// already the current object of its window, so that a stepped field becomes
// the current one.
void notifySpinStep(const FieldRecord& record);
