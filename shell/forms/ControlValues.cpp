/*
 * Moves integers, reals, times and text between a control and plain C++ values. The numeric and
 * time calls resolve the control with valueField, try the one matching field class, and otherwise
 * parse or format the field's text. Nothing is kept between calls, so they may come in any order.
 * Text that cannot be used shows in the result: kRejectedEntry from readInteger, NaN from readReal
 * and -1 from buttonNumber, while readTime has no such value.
 */
#include "shell/forms/ControlValues.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "shell/forms/FieldConversions.h"
#include "ui/NumberFields.h"
#include "ui/TextFields.h"

namespace forms {

ui::Object& valueField(ui::Object& control) {
    if (auto* spin = dynamic_cast<ui::SpinControl*>(&control); spin && spin->field()) return *spin->field();
    return control;
}

std::int32_t readInteger(ui::Object& control) {
    ui::Object& field = valueField(control);
    if (auto* integer = dynamic_cast<ui::IntegerField*>(&field)) return integer->value();
    const std::string text = field.text();
    // strtoll sets errno on overflow but does not reset it on success, so an older error would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // Empty text needs its own test because end then already points at the terminator. "12"
    // passes, "12x" stops at the x, and 3000000000 parses but exceeds 32 bits.
    if (text.empty() || *end != '\0' || errno != 0 || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        return kRejectedEntry;
    return static_cast<std::int32_t>(value);
}

void showInteger(ui::Object& control, std::int32_t value) {
    ui::Object& field = valueField(control);
    if (auto* integer = dynamic_cast<ui::IntegerField*>(&field)) integer->setValue(static_cast<std::int16_t>(value));
    else field.setText(std::to_string(value));
}

double readReal(ui::Object& control) {
    ui::Object& field = valueField(control);
    if (auto* real = dynamic_cast<ui::RealField*>(&field)) return real->value();
    const std::string text = field.text();
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The whole text must be consumed: "2.5" passes, "2.5x" does not. NaN is unequal even to
    // itself, so callers must test with std::isnan.
    if (text.empty() || *end != '\0') return std::nan("");
    return value;
}

void showReal(ui::Object& control, double value) {
    ui::Object& field = valueField(control);
    if (auto* real = dynamic_cast<ui::RealField*>(&field)) {
        real->setValue(value);
    } else {
        char text[48];
        // Ten significant digits are kept, so 1/3 shows as 0.3333333333.
        std::snprintf(text, sizeof text, "%.10g", value);
        field.setText(text);
    }
}

MinSec readTime(ui::Object& control) {
    ui::Object& field = valueField(control);
    if (auto* time = dynamic_cast<ui::TimeField*>(&field))
        return MinSec{time->hours() * 60 + time->minutes(), time->seconds()};
    // "m:ss" typed into a plain field.
    const std::string text = field.text();
    const std::size_t colon = text.find(':');
    // "2:05" gives 2 and 5. Without a colon, substr takes the whole text, so "3" means 3 minutes
    // and 0 seconds; atoi turns text without digits into 0.
    const int minutes = std::atoi(text.substr(0, colon).c_str());
    const int seconds = colon == std::string::npos ? 0 : std::atoi(text.substr(colon + 1).c_str());
    return MinSec{minutes, seconds};
}

void showTime(ui::Object& control, std::int32_t seconds) {
    ui::Object& field = valueField(control);
    if (auto* time = dynamic_cast<ui::TimeField*>(&field)) time->setTime(0, seconds / 60, seconds % 60);
    else field.setText(minSecText(seconds));
}

std::string readText(ui::Object& control) { return valueField(control).text(); }

void showText(ui::Object& control, const std::string& text) { valueField(control).setText(text); }

int buttonNumber(const std::string& name) {
    // Thirteen characters leave at most nine digits after the prefix, so the largest result,
    // 999999999, fits an int.
    if (name.rfind("WFB_", 0) != 0 || name.size() == 4 || name.size() > 13) return -1;
    int value = 0;
    for (std::size_t i = 4; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return -1;
        value = value * 10 + (name[i] - '0');
    }
    return value;
}

std::string buttonName(std::int32_t value) { return "WFB_" + std::to_string(value); }

}  // namespace forms
