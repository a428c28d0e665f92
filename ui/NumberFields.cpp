/*
 * Turns typed or stored text into integers, reals and times, checks them against a range and
 * writes them back in a standard form. Each field keeps a value beside its text: acceptText goes
 * from text to value, the setters go from value to text. Loading a field sets its range and format
 * first, then runs the stored text through the same acceptText. The spin control owns a field,
 * sends it step requests for arrows and clicks, and passes other events on to it.
 */
#include "ui/NumberFields.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "ui/storage/ClassTable.h"

namespace ui {

namespace {

// The name must be in the class table, because its entry is read directly.
int classIdOf(const char* name) { return findClassByName(name)->id; }

std::optional<double> parseNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // The whole text must be one finite number: "12x", "inf" and an overflowing "1e999" give
    // nothing.
    if (end == text.c_str() || *end != '\0' || !std::isfinite(value)) return std::nullopt;
    return value;
}

bool inRange(const std::string& range, double value) {
    std::optional<NumberRange> limits = parseRange(range);
    // A range that is empty or cannot be parsed sets no limit. Both ends belong to the range.
    return !limits || (value >= limits->minimum && value <= limits->maximum);
}

}  // namespace

// Splits at the first "..", so "-5..10" gives -5 and 10. Both sides must be numbers; an open range
// such as "5.." gives nothing and so does not limit the field.
std::optional<NumberRange> parseRange(const std::string& text) {
    std::size_t dots = text.find("..");
    if (dots == std::string::npos) return std::nullopt;
    std::optional<double> low = parseNumber(text.substr(0, dots));
    std::optional<double> high = parseNumber(text.substr(dots + 2));
    if (!low || !high) return std::nullopt;
    return NumberRange{*low, *high};
}

IntegerField::IntegerField(std::int16_t value, std::string range)
    : EditField("UIW_INTEGER", classIdOf("UIW_INTEGER")), range_(std::move(range)) {
    setValue(value);
}

// Does not check the range; callers that need the check make it first.
void IntegerField::setValue(std::int16_t value) {
    value_ = value;
    EditField::setText(std::to_string(value));
}

void IntegerField::load(const ObjectDescription& description) {
    // The range must be set before acceptText, which checks against it. A rejected text leaves the
    // earlier value in place.
    range_ = description.property("range");
    std::string typed = description.text;
    if (!typed.empty() && acceptText(typed)) setValue(value_);
}

bool IntegerField::acceptsCharacter(char c) const { return (c >= '0' && c <= '9') || c == '-' || c == '+'; }

bool IntegerField::acceptText(std::string& text) {
    std::optional<double> number = parseNumber(text);
    // The checks are made on the double, before the cast, because casting a number outside 16 bits
    // would not keep its value. "2.5" fails the floor test and "40000" the upper limit.
    if (!number || *number != std::floor(*number) || *number < std::numeric_limits<std::int16_t>::min() ||
        *number > std::numeric_limits<std::int16_t>::max() || !inRange(range_, *number)) {
        return false;
    }
    value_ = static_cast<std::int16_t>(*number);
    // The text is rewritten from the value, so "+07" becomes "7". On failure neither text nor
    // value changes.
    text = std::to_string(value_);
    return true;
}

int IntegerField::information(int request, int data) {
    if ((request != kStepUpRequest && request != kStepDownRequest) || isViewOnly()) return data;
    // Held as an int so that a step past 32767 can be seen: without a range, 32768 is refused
    // rather than wrapped.
    int next = value_ + (request == kStepUpRequest ? 1 : -1);
    std::optional<NumberRange> limits = parseRange(range_);
    double low = limits ? limits->minimum : std::numeric_limits<std::int16_t>::min();
    double high = limits ? limits->maximum : std::numeric_limits<std::int16_t>::max();
    if (next < low || next > high) return data;
    setValue(static_cast<std::int16_t>(next));
    // Called after the value is set, so the user function sees the new one. A refused step calls
    // nothing.
    callUserFunction(Event(event::select));
    return data;
}

RealField::RealField(double value, std::string range, int decimals)
    : EditField("UIW_REAL", classIdOf("UIW_REAL")), range_(std::move(range)), decimals_(decimals) {
    setValue(value);
}

// With decimals_ 2, 3.14159 shows as "3.14". A negative decimals_ gives up to ten significant
// digits without trailing zeros, so 0.5 stays "0.5" and 1e12 shows as "1e+12".
std::string RealField::format(double value) const {
    char buffer[64];
    if (decimals_ >= 0) {
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals_, value);
    } else {
        std::snprintf(buffer, sizeof buffer, "%.10g", value);
    }
    return buffer;
}

void RealField::setValue(double value) {
    value_ = value;
    EditField::setText(format(value));
}

void RealField::load(const ObjectDescription& description) {
    range_ = description.property("range");
    // Needed before acceptText and setValue, which format with it. A stored text that is empty
    // counts as "0", and that is still subject to the range.
    decimals_ = std::atoi(description.property("decimals", "-1").c_str());
    std::string typed = description.text.empty() ? "0" : description.text;
    if (acceptText(typed)) setValue(value_);
}

bool RealField::acceptsCharacter(char c) const {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

bool RealField::acceptText(std::string& text) {
    std::optional<double> number = parseNumber(text);
    if (!number || !inRange(range_, *number)) return false;
    // The value keeps its full precision; just the text is rounded. Typing 3.14159 with two
    // decimals shows "3.14" while value() answers 3.14159.
    value_ = *number;
    text = format(value_);
    return true;
}

int RealField::information(int request, int data) {
    if ((request != kStepUpRequest && request != kStepDownRequest) || isViewOnly()) return data;
    double next = value_ + (request == kStepUpRequest ? 1.0 : -1.0);
    if (!inRange(range_, next)) return data;
    setValue(next);
    callUserFunction(Event(event::select));
    return data;
}

TimeField::TimeField(std::string range, bool showHours)
    : EditField("UIW_TIME", classIdOf("UIW_TIME")), range_(std::move(range)), showHours_(showHours) {
    setTime(0, 0, 0);
}

std::string TimeField::format() const {
    char buffer[48];
    if (showHours_) {
        std::snprintf(buffer, sizeof buffer, "%d:%02d:%02d", hours_, minutes_, seconds_);
    } else {
        // Hours are folded into the minutes, so 1 hour 5 minutes shows as "65:00".
        std::snprintf(buffer, sizeof buffer, "%d:%02d", hours_ * 60 + minutes_, seconds_);
    }
    return buffer;
}

void TimeField::setTime(int hours, int minutes, int seconds, int hundredths) {
    hours_ = hours;
    minutes_ = minutes;
    seconds_ = seconds;
    hundredths_ = hundredths;
    EditField::setText(format());
}

void TimeField::load(const ObjectDescription& description) {
    range_ = description.property("range");
    showHours_ = description.property("hours") == "1";
    std::string typed = description.text.empty() ? "0:00" : description.text;
    if (acceptText(typed)) setTime(hours_, minutes_, seconds_);
}

bool TimeField::acceptsCharacter(char c) const { return (c >= '0' && c <= '9') || c == ':'; }

bool TimeField::acceptText(std::string& text) {
    // "m:ss", "h:mm:ss" or a plain number of minutes.
    std::vector<long> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t colon = text.find(':', start);
        std::string part = text.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        // An empty part refuses texts such as "5:" or "1::2". The limit of five digits keeps the
        // total in seconds within a 32-bit long.
        if (part.empty() || part.size() > 5 || part.find_first_not_of("0123456789") != std::string::npos) return false;
        parts.push_back(std::strtol(part.c_str(), nullptr, 10));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    long h = 0, m = 0, s = 0;
    if (parts.size() == 1) {
        m = parts[0];
    } else if (parts.size() == 2) {
        m = parts[0];
        s = parts[1];
    } else if (parts.size() == 3 && showHours_) {
        h = parts[0];
        m = parts[1];
        s = parts[2];
    } else {
        return false;
    }
    // Minutes above 59 are refused just when hours are shown: "90" becomes "90:00" in a field
    // without hours but fails in one with them.
    if (s > 59 || (showHours_ && m > 59)) return false;
    long total = (h * 60 + m) * 60 + s;
    // The range is in seconds, so "1:30" is tested as 90. The members are changed after this last
    // check, so a refused text leaves the time as it was.
    if (!inRange(range_, static_cast<double>(total))) return false;
    hours_ = static_cast<int>(showHours_ ? h : 0);
    minutes_ = static_cast<int>(showHours_ ? m : h * 60 + m);
    seconds_ = static_cast<int>(s);
    hundredths_ = 0;
    text = format();
    return true;
}

int TimeField::information(int request, int data) {
    if ((request != kStepUpRequest && request != kStepDownRequest) || isViewOnly()) return data;
    int next = totalSeconds() + (request == kStepUpRequest ? 1 : -1);
    // Time stops at zero even without a range.
    if (next < 0 || !inRange(range_, next)) return data;
    if (showHours_) {
        // Splits the seconds again so that carries come out right: 3599 stepped up gives 1:00:00
        // here, or 60:00 without hours. setTime also resets the hundredths to 0.
        setTime(next / 3600, next / 60 % 60, next % 60);
    } else {
        setTime(0, next / 60, next % 60);
    }
    callUserFunction(Event(event::select));
    return data;
}

SpinControl::SpinControl() : Object("UIW_SPIN_CONTROL", classIdOf("UIW_SPIN_CONTROL")) {}

Object& SpinControl::add(std::unique_ptr<Object> child) {
    Object& added = Object::add(std::move(child));
    // The first child becomes current without its entered() being called; that waits until the
    // control itself is entered.
    if (current() == nullptr) setCurrentQuietly(&added);
    return added;
}

void SpinControl::entered() {
    Object::entered();
    // Entering the control enters its field.
    if (Object* f = field()) {
        // The field is usually current already, and makeCurrent does nothing for the current
        // child. Clearing it quietly first makes the field's entered() run without its leaving().
        setCurrentQuietly(nullptr);
        Object::makeCurrent(f);
    }
}

int SpinControl::event(const Event& e) {
    Object* f = field();
    if (f == nullptr || e.type == event::redisplay) return Object::event(e);
    if (e.isKey(Key::up) || e.isKey(Key::down)) {
        f->information(e.isKey(Key::up) ? kStepUpRequest : kStepDownRequest, 0);
        return e.type;
    }
    if (e.type == event::systemMessage && e.rawCode == message::leftButtonUp) {
        // Columns count from where the control was last drawn. At width 10 the up mark is column 8
        // and the down mark column 9.
        int column = e.position.x - screenArea().x;
        if (column == screenArea().width - 2) {
            f->information(kStepUpRequest, 0);
            return e.type;
        }
        if (column == screenArea().width - 1) {
            f->information(kStepDownRequest, 0);
            return e.type;
        }
    }
    return f->event(e);
}

void SpinControl::draw(CellGrid& grid, Rect area) {
    markArea(area);
    // The last two columns are kept for the marks, but the field gets at least one column.
    if (Object* f = field()) f->draw(grid, Rect{area.x, area.y, std::max(area.width - 2, 1), 1});
    grid.text(area.right() - 2, area.y, "^v", isSelectable() ? Attribute::normal : Attribute::disabled);
}

}  // namespace ui
