/*
 * Holds a value within a range, moves it by keys, clicks or program calls, and draws it as a thumb
 * on a track. User input goes through moveTo, which tells the user function and then the linked
 * Scroller. The Scroller answers by writing a new range through setRange, which reports to nobody,
 * so the two do not call each other in a circle.
 */
#include "ui/ScrollBar.h"

#include <algorithm>

#include "ui/Scroller.h"
#include "ui/storage/ClassTable.h"

namespace ui {

ScrollBar::ScrollBar(bool vertical) : Object("UIW_SCROLL_BAR", kScrollBarClassId), vertical_(vertical) {}

ScrollBar::~ScrollBar() {
    // Unlinking clears the pointers on both sides, so the scroller does not keep the address of a
    // destroyed bar.
    if (scroller_ != nullptr) scroller_->link(nullptr);
}

// The conditions match the key branch of event, and all eight keys count whatever the bar's
// direction. Change both places together.
bool ScrollBar::claimsKey(const Event& e) const {
    if (!e.isKeyDown() || e.character != 0 || isViewOnly() || !isSelectable()) return false;
    switch (static_cast<Key>(e.key)) {
        case Key::up: case Key::down: case Key::left: case Key::right:
        case Key::pageUp: case Key::pageDown: case Key::home: case Key::end:
            return true;
        default:
            return false;
    }
}

void ScrollBar::load(const ObjectDescription& description) {
    vertical_ = description.property("orientation", "vertical") != "horizontal";
}

void ScrollBar::setRange(const ScrollRange& range) {
    range_ = range;
    // The swap comes first because std::clamp needs its lower bound not above the upper one:
    // limits 10 and 0 become 0 and 10.
    if (range_.maximum < range_.minimum) std::swap(range_.minimum, range_.maximum);
    range_.value = std::clamp(range_.value, range_.minimum, range_.maximum);
}

void ScrollBar::setValue(int value) {
    value = std::clamp(value, range_.minimum, range_.maximum);
    if (value == range_.value) return;
    range_.value = value;
    callUserFunction(Event(event::sliderMove, value));
}

void ScrollBar::moveTo(int value) {
    // setValue may clamp the value back to where it was, so the result is compared and not the
    // request. Down at the maximum tells nobody.
    int before = range_.value;
    setValue(value);
    if (range_.value == before) return;
    // The user's move is done: the program takes the new value as a change,
    // and a linked view scrolls to it.
    callUserFunction(Event(event::select, range_.value));
    if (scroller_ != nullptr) scroller_->barMoved(range_.value);
}

int ScrollBar::event(const Event& e) {
    if (e.type == event::scrollRange && e.data != nullptr) {
        setRange(*static_cast<const ScrollRange*>(e.data));
        return e.type;
    }
    if (e.isKeyDown() && e.character == 0 && !isViewOnly() && isSelectable()) {
        int step = 0;
        switch (static_cast<Key>(e.key)) {
            case Key::up: case Key::left: step = -range_.smallStep; break;
            case Key::down: case Key::right: step = range_.smallStep; break;
            case Key::pageUp: step = -range_.largeStep; break;
            case Key::pageDown: step = range_.largeStep; break;
            case Key::home: moveTo(range_.minimum); return e.type;
            case Key::end: moveTo(range_.maximum); return e.type;
            default: break;
        }
        // A step of 0, from another key or from a range whose step is 0, falls through to
        // Object::event.
        if (step != 0) {
            moveTo(range_.value + step);
            return e.type;
        }
    }
    if (e.type == event::systemMessage && e.rawCode == message::leftButtonUp && !isViewOnly()) {
        // A click before the thumb moves back a large step, after it forward.
        Rect area = screenArea();
        int length = vertical_ ? area.height : area.width;
        int offset = vertical_ ? e.position.y - area.y : e.position.x - area.x;
        int span = std::max(range_.maximum - range_.minimum, 1);
        // With range 0 to 100, value 50 and length 11 the thumb is at 50 * 10 / 100 = 5. A click
        // at offset 3 then goes back one large step, and a click on the thumb itself moves
        // nothing. span is at least 1, so a range of a single value does not divide by zero.
        int thumb = length > 1 ? (range_.value - range_.minimum) * (length - 1) / span : 0;
        if (offset < thumb) moveTo(range_.value - range_.largeStep);
        if (offset > thumb) moveTo(range_.value + range_.largeStep);
        return e.type;
    }
    return Object::event(e);
}

void ScrollBar::draw(CellGrid& grid, Rect area) {
    markArea(area);
    Attribute attribute = !isSelectable() ? Attribute::disabled : isCurrent() ? Attribute::current : Attribute::normal;
    int length = vertical_ ? area.height : area.width;
    int span = std::max(range_.maximum - range_.minimum, 1);
    // This is the formula event uses, so that a click is compared with the cell where the thumb is
    // drawn.
    int thumb = length > 1 ? (range_.value - range_.minimum) * (length - 1) / span : 0;
    for (int i = 0; i < length; ++i) {
        char c = i == thumb ? '#' : (vertical_ ? ':' : '.');
        if (vertical_) {
            grid.put(area.x, area.y + i, c, attribute);
        } else {
            grid.put(area.x + i, area.y, c, attribute);
        }
    }
}

}  // namespace ui
