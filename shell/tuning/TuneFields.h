#pragma once
// The spin fields of the alignment windows. An integer field that, after
// each step, tells its window (through its user function) that it stepped
// up or down, so that the window can set the value in the radio live; and
// a real field stepped by its own step in thousandths, which stops at the
// bounds of its range instead of leaving it.

#include <memory>
#include <string>

#include "ui/NumberFields.h"

class TuneIntegerField : public ui::IntegerField {
public:
    using ui::IntegerField::IntegerField;
    int information(int request, int data) override;
    int event(const ui::Event& event) override;
};

class TuneRealField : public ui::RealField {
public:
    // step: one spin step in thousandths (100 steps by 0.1).
    TuneRealField(double value, std::string range, int step, int decimals);
    int information(int request, int data) override;

private:
    int step_;
};

// Puts a spin control named like the field, at its place and width, in
// place of the window's field fieldName, holding field; false (nothing
// changed) when the window has no such field.
bool replaceWithSpinControl(ui::Object& window, const char* fieldName, std::unique_ptr<ui::Object> field);
