#pragma once
// One field controller per FieldKind: each shows the stored value of its
// field in the control in the form the user works with, checks an entry
// with the field's codec, stores it when the check allows, and tells the
// program through its events. makeController chooses the class by kind.

#include <cstdint>
#include <memory>
#include <string>

#include "model/ValidationResult.h"
#include "shell/forms/FieldController.h"

enum class FieldKind : std::uint16_t;

namespace ui {
class Object;
}

// The texts of the window's range prompts for a field.
struct RangeTexts {
    std::string min;
    std::string max;
    std::string step;
};

// What the value-entry kinds share (integer, frequency, option list,
// minutes and seconds, binary and hexadecimal, duration): the range prompts
// when the control becomes current, and the check and store of an entry.
class ValueController : public FieldController {
public:
    int event(ui::Object& control, const ui::Event& event, int code, FieldRecord& record) override;
    // By value through the two codecs.
    void copy(int direction, FieldRecord& record) override;
    // Applicability, the stored value, the linked field.
    void display(FieldRecord& record) override;

protected:
    // The control's entry in stored form (FieldConversions' rejected value
    // when it cannot stand).
    virtual std::int32_t entry(ui::Object& control, const FieldRecord& record) = 0;
    virtual void show(ui::Object& control, const FieldRecord& record, std::int32_t stored) = 0;
    virtual RangeTexts rangeTexts(const FieldRecord& record, std::int32_t min, std::int32_t max,
                                  std::int32_t step) = 0;
    // Whether a check result lets the entry be stored.
    virtual bool stores(ValidationResult result) const { return result == ResultValid || result == ResultValidWithNotice; }
    // After an entry was stored with this result.
    virtual void afterStore(ui::Object& control, FieldRecord& record, ValidationResult result);

    // Checks and stores the control's entry.
    void take(ui::Object& control, const ui::Event& event, FieldRecord& record);
    void showLimits(ui::Object& control, const FieldRecord& record);

    bool showing_ = false;  // display runs: the control's own events are not entries
};

class IntegerController : public ValueController {
protected:
    std::int32_t entry(ui::Object& control, const FieldRecord& record) override;
    void show(ui::Object& control, const FieldRecord& record, std::int32_t stored) override;
    RangeTexts rangeTexts(const FieldRecord& record, std::int32_t min, std::int32_t max, std::int32_t step) override;
    bool stores(ValidationResult result) const override;
    void afterStore(ui::Object& control, FieldRecord& record, ValidationResult result) override;
};

class FrequencyController : public ValueController {
protected:
    std::int32_t entry(ui::Object& control, const FieldRecord& record) override;
    void show(ui::Object& control, const FieldRecord& record, std::int32_t stored) override;
    RangeTexts rangeTexts(const FieldRecord& record, std::int32_t min, std::int32_t max, std::int32_t step) override;
    bool stores(ValidationResult result) const override;
    void afterStore(ui::Object& control, FieldRecord& record, ValidationResult result) override;
};

class OptionListController : public ValueController {
protected:
    std::int32_t entry(ui::Object& control, const FieldRecord& record) override;
    void show(ui::Object& control, const FieldRecord& record, std::int32_t stored) override;
    RangeTexts rangeTexts(const FieldRecord& record, std::int32_t min, std::int32_t max, std::int32_t step) override;
    bool stores(ValidationResult result) const override;
    void afterStore(ui::Object& control, FieldRecord& record, ValidationResult result) override;
};

class MinSecController : public ValueController {
protected:
    std::int32_t entry(ui::Object& control, const FieldRecord& record) override;
    void show(ui::Object& control, const FieldRecord& record, std::int32_t stored) override;
    RangeTexts rangeTexts(const FieldRecord& record, std::int32_t min, std::int32_t max, std::int32_t step) override;
};

class BinHexController : public ValueController {
public:
    BinHexController(int base, int digits) : base_(base), digits_(digits) {}

protected:
    std::int32_t entry(ui::Object& control, const FieldRecord& record) override;
    void show(ui::Object& control, const FieldRecord& record, std::int32_t stored) override;
    RangeTexts rangeTexts(const FieldRecord& record, std::int32_t min, std::int32_t max, std::int32_t step) override;

private:
    int base_;
    int digits_;
};

class DurationController : public ValueController {
public:
    explicit DurationController(int divisor) : divisor_(divisor) {}

protected:
    std::int32_t entry(ui::Object& control, const FieldRecord& record) override;
    void show(ui::Object& control, const FieldRecord& record, std::int32_t stored) override;
    RangeTexts rangeTexts(const FieldRecord& record, std::int32_t min, std::int32_t max, std::int32_t step) override;

private:
    int divisor_;
};

// A check box; the five that enable a timer share the timer's codec and
// keep a timer value already stored when checked again.
class CheckBoxController : public FieldController {
public:
    int event(ui::Object& control, const ui::Event& event, int code, FieldRecord& record) override;
    void copy(int direction, FieldRecord& record) override;
    void display(FieldRecord& record) override;

private:
    void take(ui::Object& control, FieldRecord& record);
};

// A group of radio buttons named "WFB_" and their value.
class RadioGroupController : public FieldController {
public:
    int event(ui::Object& control, const ui::Event& event, int code, FieldRecord& record) override;
    void copy(int direction, FieldRecord& record) override;
    void display(FieldRecord& record) override;

private:
    void take(ui::Object& group, const ui::Event& event, FieldRecord& record);
    bool showing_ = false;
};

// A digit string outside a table, taken as text.
class DigitStringController : public FieldController {
public:
    int event(ui::Object& control, const ui::Event& event, int code, FieldRecord& record) override;
    void copy(int direction, FieldRecord& record) override;
    void display(FieldRecord& record) override;
};

// The computed MPT1327 own ident or prefix: shown, never entered or stored.
class IdentController : public FieldController {
public:
    int event(ui::Object& control, const ui::Event& event, int code, FieldRecord& record) override;
    void copy(int direction, FieldRecord& record) override;
    void display(FieldRecord& record) override;
};

// BASE_CALL_STR and HELP_CALL_ID, two views of the first dial string;
// HELP_CALL_ID is shown without its "*9*" prefix.
class TextController : public FieldController {
public:
    int event(ui::Object& control, const ui::Event& event, int code, FieldRecord& record) override;
    void copy(int direction, FieldRecord& record) override;
    void display(FieldRecord& record) override;
};

// The controller of a field kind; none for the kinds without one (no
// field, tuning values and windows). The table controller is made by the
// caller (TableController.h). The controller has not shown anything yet.
std::unique_ptr<FieldController> makeController(const FieldRecord& record);

// The stored value of a field as printed text, by its kind; printedWindow
// holds the control whose buttons or items name the values of radio groups
// and option lists. Tables print through printTable (TableController.h).
std::string printFieldValue(FieldRecord& record, const ui::Object* printedWindow);
