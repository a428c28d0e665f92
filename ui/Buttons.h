#pragma once
// Prompts, buttons, check boxes, radio buttons and groups.

#include "ui/Object.h"

namespace ui {

// A caption that is not edited ("&" marks its hot letter).
class Prompt : public Object {
public:
    explicit Prompt(std::string text = {});
    void draw(CellGrid& grid, Rect area) override;

protected:
    int naturalWidth() const override;
};

// A button with the value it posts when pressed.
class Button : public Object {
public:
    explicit Button(std::string text = {}, int value = 0);
    int value() const { return value_; }
    void setValue(int value) { value_ = value; }
    bool isDefault() const { return default_; }
    void setDefault(bool isDefault) { default_ = isDefault; }
    // Tells the user function (1002), then posts the value when it is not 0.
    void press();

    bool takesFocus() const override { return isSelectable(); }
    int event(const Event& event) override;
    void load(const ObjectDescription& description) override;
    void draw(CellGrid& grid, Rect area) override;

protected:
    int naturalWidth() const override;

private:
    int value_;
    bool default_ = false;
};

// What check boxes and radio buttons share: a mark in front of the caption,
// the value the mark stands for, both read from the description.
class MarkedButton : public Object {
public:
    bool isChecked() const { return checked_; }
    void setChecked(bool checked) { checked_ = checked; }
    int value() const { return value_; }

    void load(const ObjectDescription& description) override;

protected:
    MarkedButton(const char* className, std::string text);
    int naturalWidth() const override;

    bool checked_ = false;
    int value_ = 0;
};

class CheckBox : public MarkedButton {
public:
    explicit CheckBox(std::string text = {});
    // Toggles and tells the user function (1005).
    void toggle();

    bool takesFocus() const override { return isSelectable(); }
    int event(const Event& event) override;
    void draw(CellGrid& grid, Rect area) override;
};

class RadioButton : public MarkedButton {
public:
    explicit RadioButton(std::string text = {});
    // Checks this button, clears its siblings, makes it its group's current
    // button and tells the user function (1002).
    void select();

    int event(const Event& event) override;
    void draw(CellGrid& grid, Rect area) override;
};

// A container of fields; a group of radio buttons (a radio group) is one
// stop for Tab and its arrows move the selection.
class Group : public Object {
public:
    explicit Group(std::string text = {});
    // The checked radio button, or null.
    RadioButton* selected() const;
    bool isRadioGroup() const;

    bool takesFocus() const override { return isSelectable() && isRadioGroup(); }
    int event(const Event& event) override;
    void draw(CellGrid& grid, Rect area) override;
    Rect clientArea(Rect area) const override;
    Object& add(std::unique_ptr<Object> child) override;

protected:
    int naturalWidth() const override;
    int naturalHeight() const override;
};

}  // namespace ui
