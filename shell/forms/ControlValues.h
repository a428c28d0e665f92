#pragma once
// Reading and writing the value a control holds, whatever field class the
// data file gave it: the number fields by their value, any other field by
// its text. A spin control is reached through the field it steps.

#include <cstdint>
#include <string>

namespace ui {
class Object;
}

namespace forms {

// The field that holds the value: the stepped field of a spin control, else
// the control itself.
ui::Object& valueField(ui::Object& control);

// The typed integer; kRejectedEntry (FieldConversions.h) when the text is
// not a whole number.
std::int32_t readInteger(ui::Object& control);
void showInteger(ui::Object& control, std::int32_t value);
// The typed real number; nothing usable gives NaN.
double readReal(ui::Object& control);
void showReal(ui::Object& control, double value);
// Minutes and seconds of a time field (its hours, when shown, count as minutes).
struct MinSec {
    int minutes = 0;
    int seconds = 0;
};
MinSec readTime(ui::Object& control);
void showTime(ui::Object& control, std::int32_t seconds);
std::string readText(ui::Object& control);
void showText(ui::Object& control, const std::string& text);

// The number after "WFB_" in a name; -1 when the name has another form.
int buttonNumber(const std::string& name);
std::string buttonName(std::int32_t value);

}  // namespace forms
