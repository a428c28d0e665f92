#pragma once
// Number fields: integer (signed 16-bit), real and time (minutes and
// seconds, hours optional), each with an optional range text "min..max",
// and the spin control that steps the one field it holds through the
// information requests 26 (up) and 27 (down).

#include <cstdint>
#include <optional>

#include "ui/TextFields.h"

namespace ui {

// Information requests of a spin control to its field.
inline constexpr int kStepUpRequest = 26;
inline constexpr int kStepDownRequest = 27;

// A range text "min..max" split into its two numbers; nothing when the
// text is not of that form.
struct NumberRange {
    double minimum = 0;
    double maximum = 0;
};
std::optional<NumberRange> parseRange(const std::string& text);

class IntegerField : public EditField {
public:
    explicit IntegerField(std::int16_t value = 0, std::string range = {});
    std::int16_t value() const { return value_; }
    void setValue(std::int16_t value);
    const std::string& rangeText() const { return range_; }
    void setRangeText(std::string range) { range_ = std::move(range); }

    // Steps by 1 inside the range (the program replaces this).
    int information(int request, int data) override;
    void load(const ObjectDescription& description) override;

protected:
    bool acceptsCharacter(char c) const override;
    bool acceptText(std::string& text) override;

private:
    std::int16_t value_ = 0;
    std::string range_;
};

class RealField : public EditField {
public:
    explicit RealField(double value = 0, std::string range = {}, int decimals = -1);
    double value() const { return value_; }
    void setValue(double value);
    const std::string& rangeText() const { return range_; }
    void setRangeText(std::string range) { range_ = std::move(range); }
    int decimals() const { return decimals_; }

    int information(int request, int data) override;
    void load(const ObjectDescription& description) override;

protected:
    bool acceptsCharacter(char c) const override;
    bool acceptText(std::string& text) override;

private:
    std::string format(double value) const;
    double value_ = 0;
    std::string range_;
    int decimals_ = -1;  // -1: as many as the value needs
};

// A time of day shown as minutes and seconds ("12:59"), or with hours
// ("1:02:03") when it shows hours; its range is in seconds.
class TimeField : public EditField {
public:
    explicit TimeField(std::string range = {}, bool showHours = false);
    int hours() const { return hours_; }
    int minutes() const { return minutes_; }
    int seconds() const { return seconds_; }
    int hundredths() const { return hundredths_; }
    // Minutes above 59 stay as they are when the field shows no hours.
    void setTime(int hours, int minutes, int seconds, int hundredths = 0);
    int totalSeconds() const { return (hours_ * 60 + minutes_) * 60 + seconds_; }
    const std::string& rangeText() const { return range_; }
    bool showsHours() const { return showHours_; }

    int information(int request, int data) override;
    void load(const ObjectDescription& description) override;

protected:
    bool acceptsCharacter(char c) const override;
    bool acceptText(std::string& text) override;

private:
    std::string format() const;
    std::string range_;
    bool showHours_ = false;
    int hours_ = 0;
    int minutes_ = 0;
    int seconds_ = 0;
    int hundredths_ = 0;
};

// Holds one number field and steps it with the arrows (Up, Down, or a
// click on the marks at its right end).
class SpinControl : public Object {
public:
    SpinControl();
    // The field it steps (its only field), or null.
    Object* field() const { return firstChild(); }

    bool takesFocus() const override { return isSelectable() && field() != nullptr; }
    bool claimsKey(const Event& key) const override { return key.isKey(Key::up) || key.isKey(Key::down); }
    int event(const Event& event) override;
    Object& add(std::unique_ptr<Object> child) override;
    void draw(CellGrid& grid, Rect area) override;

protected:
    void entered() override;
    int naturalWidth() const override { return 10; }
};

}  // namespace ui
