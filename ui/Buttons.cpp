/*
 * Turns key presses and clicks into changed marks, user function calls and posted values, and
 * draws the controls as text cells. An event method first checks for a press it understands and
 * answers the event's type when it takes it; the rest goes to Object::event. The changes
 * themselves are made in press, toggle and select, which do nothing on a control that is not
 * selectable. Radio buttons work through their parent: select clears the siblings and moves the
 * parent's current child, and the group's arrow keys end in the same select.
 */
#include "ui/Buttons.h"

#include <algorithm>
#include <cstdlib>

#include "ui/storage/ClassTable.h"

namespace ui {

namespace {
// The name has to be in the class table, because the entry found is used at once.
int classIdOf(const char* name) { return findClassByName(name)->id; }
// Measures the plain caption, so the "&" of a hot letter takes no column: "&Open" is 4 wide.
int captionWidth(const std::string& text) { return static_cast<int>(plainCaption(text).size()); }
Attribute fieldAttribute(const Object& object) {
    // Disabled wins over current.
    if (!object.isSelectable()) return Attribute::disabled;
    return object.isCurrent() ? Attribute::current : Attribute::normal;
}
// Space or a click sets a mark; a button also takes Enter.
bool isMarkPress(const Event& e) {
    // A click counts when the left button is released, not when it goes down.
    return (e.isKeyDown() && e.character == ' ') ||
           (e.type == event::systemMessage && e.rawCode == message::leftButtonUp);
}
// Check boxes and radio buttons use isMarkPress alone and so leave Enter to Object::event.
bool isPress(const Event& e) { return e.isKey(Key::enter) || isMarkPress(e); }
}  // namespace

Prompt::Prompt(std::string text) : Object("UIW_PROMPT", classIdOf("UIW_PROMPT")) { setText(std::move(text)); }

// An empty prompt still takes one column.
int Prompt::naturalWidth() const { return std::max(captionWidth(caption()), 1); }

void Prompt::draw(CellGrid& grid, Rect area) {
    markArea(area);
    grid.caption(area.x, area.y, caption(), isSelectable() ? Attribute::normal : Attribute::disabled);
}

Button::Button(std::string text, int value) : Object("UIW_BUTTON", classIdOf("UIW_BUTTON")), value_(value) {
    setText(std::move(text));
}

void Button::load(const ObjectDescription& description) {
    // A missing value, or one that does not start with a number, gives 0, and such a button posts
    // nothing when pressed.
    value_ = std::atoi(description.property("value", "0").c_str());
    default_ = description.property("default") == "1";
}

// The 4 columns are "[ " and " ]" as draw writes them: "OK" needs 6.
int Button::naturalWidth() const { return captionWidth(caption()) + 4; }

void Button::press() {
    if (!isSelectable()) return;
    // The user function runs before the value is posted. The value becomes the type of the posted
    // event, which is how a window can compare it with kOkValue.
    callUserFunction(Event(event::select, value_));
    if (value_ != 0) post(Event(value_));
}

int Button::event(const Event& e) {
    if (isPress(e)) {
        // The press counts as taken even when the button is not selectable and press does nothing.
        press();
        return e.type;
    }
    return Object::event(e);
}

void Button::draw(CellGrid& grid, Rect area) {
    markArea(area);
    Attribute attribute = fieldAttribute(*this);
    // The default look gives way to the disabled and the current one.
    if (attribute == Attribute::normal && default_) attribute = Attribute::defaultButton;
    int x = grid.text(area.x, area.y, "[ ", attribute);
    x = grid.caption(x, area.y, caption(), attribute);
    grid.text(x, area.y, " ]", attribute);
}

MarkedButton::MarkedButton(const char* className, std::string text) : Object(className, classIdOf(className)) {
    setText(std::move(text));
}

void MarkedButton::load(const ObjectDescription& description) {
    checked_ = description.property("checked") == "1";
    value_ = std::atoi(description.property("value", "0").c_str());
}

// The mark and its blank, "[X] " or "(*) ", take 4 columns.
int MarkedButton::naturalWidth() const { return captionWidth(caption()) + 4; }

CheckBox::CheckBox(std::string text) : MarkedButton("UIW_CHECK_BOX", std::move(text)) {}

void CheckBox::toggle() {
    if (!isSelectable() || isViewOnly()) return;
    // Changed before the call, so the user function already finds the new state in the check box.
    checked_ = !checked_;
    callUserFunction(Event(event::change, checked_ ? 1 : 0));
}

int CheckBox::event(const Event& e) {
    if (isMarkPress(e)) {
        toggle();
        return e.type;
    }
    return Object::event(e);
}

void CheckBox::draw(CellGrid& grid, Rect area) {
    markArea(area);
    Attribute attribute = fieldAttribute(*this);
    int x = grid.text(area.x, area.y, checked_ ? "[X] " : "[ ] ", attribute);
    grid.caption(x, area.y, caption(), attribute);
}

RadioButton::RadioButton(std::string text) : MarkedButton("UIW_RADIO_BUTTON", std::move(text)) {}

void RadioButton::select() {
    if (!isSelectable() || isViewOnly()) return;
    if (Object* group = parent()) {
        for (const auto& sibling : group->children()) {
            // Clears this button along with its siblings; it is checked again right after the
            // loop. Children that are not radio buttons are passed over.
            if (auto* radio = dynamic_cast<RadioButton*>(sibling.get())) radio->checked_ = false;
        }
        checked_ = true;
        if (group->current() != this) group->makeCurrent(this);
    } else {
        checked_ = true;
    }
    // Called on every accepted selection, also when the button was checked before.
    callUserFunction(Event(event::select, value_));
}

int RadioButton::event(const Event& e) {
    if (isMarkPress(e)) {
        select();
        return e.type;
    }
    return Object::event(e);
}

void RadioButton::draw(CellGrid& grid, Rect area) {
    markArea(area);
    // A group keeps a current button while the focus is elsewhere, so the button is highlighted
    // only if its group is current as well.
    Attribute attribute = !isSelectable() ? Attribute::disabled
                          : (isCurrent() && parent() != nullptr && parent()->isCurrent()) ? Attribute::current
                                                                                          : Attribute::normal;
    int x = grid.text(area.x, area.y, checked_ ? "(*) " : "( ) ", attribute);
    grid.caption(x, area.y, caption(), attribute);
}

Group::Group(std::string text) : Object("UIW_GROUP", classIdOf("UIW_GROUP")) { setText(std::move(text)); }

bool Group::isRadioGroup() const {
    // An empty group is not a radio group, and one child of another kind is enough to make the
    // answer false.
    bool any = false;
    for (const auto& child : children()) {
        if (dynamic_cast<RadioButton*>(child.get()) == nullptr) return false;
        any = true;
    }
    return any;
}

RadioButton* Group::selected() const {
    for (const auto& child : children()) {
        if (auto* radio = dynamic_cast<RadioButton*>(child.get()); radio != nullptr && radio->isChecked()) return radio;
    }
    return nullptr;
}

Object& Group::add(std::unique_ptr<Object> child) {
    // Radio buttons without a place of their own stand one per line.
    if (dynamic_cast<RadioButton*>(child.get()) != nullptr && child->region() == Rect{}) {
        int row = 0;
        // One row below the lowest top row so far: after buttons in rows 0, 1 and 2 the new one
        // gets row 3. The first gets row 0.
        for (const auto& existing : children()) row = std::max(row, existing->region().y + 1);
        child->setRegion(Rect{0, row, 0, 0});
    }
    // Read before the move empties child; the object itself stays where it is, so the pointer
    // remains good.
    auto* radio = dynamic_cast<RadioButton*>(child.get());
    bool checked = radio != nullptr && radio->isChecked();
    Object& added = Object::add(std::move(child));
    // The first radio button becomes current when nothing else is, which gives the arrows a
    // starting point. A checked one added later replaces it.
    if (checked || (radio != nullptr && current() == nullptr)) {
        // The checked button is the group's current one from the start.
        setCurrentQuietly(&added);
    }
    return added;
}

int Group::event(const Event& e) {
    // The radio group test also makes the unchecked cast below valid, since it proves that all
    // children are radio buttons.
    if (isRadioGroup() && e.isKeyDown() && e.character == 0) {
        int step = (e.isKey(Key::down) || e.isKey(Key::right)) ? 1 : (e.isKey(Key::up) || e.isKey(Key::left)) ? -1 : 0;
        if (step != 0) {
            std::vector<RadioButton*> buttons;
            for (const auto& child : children()) {
                auto* radio = static_cast<RadioButton*>(child.get());
                if (radio->isSelectable()) buttons.push_back(radio);
            }
            // With no selectable button the arrow is still taken and changes nothing.
            if (buttons.empty()) return e.type;
            auto found = std::find(buttons.begin(), buttons.end(), current());
            int count = static_cast<int>(buttons.size());
            // Adding count keeps the remainder from going negative: with 3 buttons, up from index
            // 0 gives (0 - 1 + 3) % 3 = 2, the last one. If the current child is not in the list,
            // the first button is selected.
            int index = found == buttons.end() ? 0 : (static_cast<int>(found - buttons.begin()) + step + count) % count;
            buttons[static_cast<std::size_t>(index)]->select();
            return e.type;
        }
    }
    return Object::event(e);
}

int Group::naturalWidth() const {
    int widest = captionWidth(caption()) + 4;
    // Child positions are relative to the client area, so 2 columns are added for the frame: a
    // child at x 2 with width 10 asks for 14.
    for (const auto& child : children()) widest = std::max(widest, child->region().x + child->width() + 2);
    return widest;
}

int Group::naturalHeight() const {
    int rows = 0;
    // The lowest bottom edge decides: a child at y 2 with height 1 needs 3 rows, or 5 with a
    // border.
    for (const auto& child : children()) rows = std::max(rows, child->region().y + child->height());
    return rows + (hasFlag(objectflag::border) ? 2 : 0);
}

Rect Group::clientArea(Rect area) const {
    if (!hasFlag(objectflag::border)) return area;
    // The frame takes one cell on each side: 20 by 5 leaves 18 by 3.
    return Rect{area.x + 1, area.y + 1, area.width - 2, area.height - 2};
}

void Group::draw(CellGrid& grid, Rect area) {
    markArea(area);
    if (hasFlag(objectflag::border)) {
        // The frame comes first because the caption is written over its top row; without text the
        // row stays unbroken.
        grid.frame(area);
        if (!text().empty()) {
            int x = grid.text(area.x + 2, area.y, " ", Attribute::frame);
            x = grid.caption(x, area.y, caption(), isSelectable() ? Attribute::frame : Attribute::disabled);
            grid.text(x, area.y, " ", Attribute::frame);
        }
    }
    drawChildren(grid, clientArea(area));
}

}  // namespace ui
