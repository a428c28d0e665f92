/*
 * Builds a window from a size or a stored description, keeps a chain of current children through
 * it, routes input and paints the frame, menu bar, fields and child windows. event() is the entry:
 * key presses go to handleKey(), mouse input to handleMouse(), and the rest is answered there or
 * passed to Object. Tab, hot letters and arrows take their targets from collectStops() and move
 * through focus(). menu_ and pressed_ are plain pointers into the tree that children_ owns, so
 * add() and remove() must keep them in step.
 */
#include "ui/Window.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "ui/Application.h"
#include "ui/Buttons.h"
#include "ui/Menus.h"
#include "ui/ObjectTable.h"
#include "ui/storage/ClassTable.h"
#include "ui/storage/StorageFile.h"

namespace ui {

namespace {

// Gathers the objects Tab stops at, in window order.
void collectStops(Object& container, std::vector<Object*>& out) {
    for (const auto& child : container.children()) {
        // Child windows and the menu bar handle their own keys, so nothing inside them is a stop
        // of this window.
        if (dynamic_cast<Window*>(child.get()) != nullptr || dynamic_cast<PullDownMenu*>(child.get()) != nullptr) continue;
        // Skipping an object here also skips everything inside it, since the walk goes no deeper.
        if (!child->isSelectable() || child->hasFlag(objectflag::noCurrent)) continue;
        if (child->takesFocus()) {
            out.push_back(child.get());
        } else {
            // Only an object that does not take focus is searched inside, so a stop's own children
            // are not listed beside it.
            collectStops(*child, out);
        }
    }
}

// Depth-first search for the first matching button, or null. With wantDefault the value is
// ignored. Child windows are left out, so a key never presses a button in another window.
// selectableOnly = false also finds disabled buttons, which closeByEscape() needs.
Button* searchButton(const Object& container, bool wantDefault, int value, bool selectableOnly = true) {
    for (const auto& child : container.children()) {
        if (dynamic_cast<Window*>(child.get()) != nullptr) continue;
        if (auto* button = dynamic_cast<Button*>(child.get())) {
            bool wanted = wantDefault ? button->isDefault() : button->value() == value;
            if (wanted && (button->isSelectable() || !selectableOnly)) return button;
        }
        if (Button* found = searchButton(*child, wantDefault, value, selectableOnly)) return found;
    }
    return nullptr;
}

// Events that concern only the window receiving them. event() handles some of these itself; the
// others, such as show or becameCurrent, are answered unknown there and do not reach
// Object::event().
bool isWindowLocal(int type) {
    switch (type) {
        case event::show:
        case event::removed:
        case event::becameCurrent:
        case event::redisplay:
        case event::resize:
        case event::restore:
        case event::close:
        case event::regionCurrent:
        case event::regionNotCurrent:
        case event::closeCurrentChild:
            return true;
        default:
            return false;
    }
}

}  // namespace

// The region passed in is the client size. Two cells are added each way for the frame, so a
// bounded size of 40 x 10 makes a window of 42 x 12.
Window::Window(std::string title, Rect region) : Object("UIW_WINDOW", kWindowClassId) {
    setText(std::move(title));
    region = region.bounded();
    setRegion(Rect{region.x, region.y, region.width + 2, region.height + 2});
}

// The natural size is set first, so a window that cannot be read still has a region. Each failure
// sets storageError_ and ends the constructor normally, so the caller learns of it only by asking
// storageError().
Window::Window(std::string_view name, const StorageFile* storage) : Object("UIW_WINDOW", kWindowClassId) {
    setName(std::string(name));
    setRegion(Rect{0, 0, naturalWidth(), naturalHeight()});
    if (storage == nullptr) {
        if (Application* app = Application::current()) storage = app->defaultStorage();
    }
    if (storage == nullptr || storage->hasError() || !storage->isOpen()) {
        storageError_ = true;
        return;
    }
    std::optional<ObjectDescription> description = storage->readObject(name);
    if (!description || description->classId != kWindowClassId) {
        storageError_ = true;
        return;
    }
    if (!build(*description)) storageError_ = true;
}

Window::~Window() = default;

// Order matters: load() sets the size while a new window has no menu bar, and add() makes the
// region one row taller when the bar arrives, so the stored client height is kept.
bool Window::build(const ObjectDescription& description) {
    setName(description.name);
    setNumber(description.number);
    setFlags(description.flags);
    setText(description.text);
    setHelpContext(description.property("help"));
    load(description);
    bool complete = true;
    for (const ObjectDescription& child : description.children) {
        // A null result is skipped and the loop goes on, so one child that cannot be built does
        // not cost the others.
        std::unique_ptr<Object> built = objectTable().build(child, complete);
        if (built) add(std::move(built));
    }
    // The first stop is current from the start; nobody is told yet, since
    // the program's window is still being built.
    std::vector<Object*> stops;
    collectStops(*this, stops);
    // A child window added above has already made itself current, and that choice is kept.
    if (current() == nullptr && !stops.empty()) quietFocus(*stops.front());
    return complete;
}

// The position goes in first because setClientSize() keeps x and y. A stored width or height of
// zero or less becomes 38 or 8, which with the frame gives 40 x 10, the natural size.
void Window::load(const ObjectDescription& description) {
    modal_ = description.property("modal") == "1";
    setRegion(Rect{description.x, description.y, 0, 0});
    setClientSize(description.width > 0 ? description.width : 38, description.height > 0 ? description.height : 8);
}

void Window::setClientSize(int width, int height) {
    Rect r = region();
    setRegion(Rect{r.x, r.y, width + 2, height + 2 + (menu_ != nullptr ? 1 : 0)});
}

// These undo setClientSize(): a region of 40 x 11 with a menu bar gives a client area of 38 x 8.
int Window::clientWidth() const { return width() - 2; }
int Window::clientHeight() const { return height() - 2 - (menu_ != nullptr ? 1 : 0); }

// A window larger than the area is placed at 0, so its top left corner stays in view. Width 42 in
// 80 columns gives x = 19; width 90 would give -5 and becomes 0.
void Window::centreIn(int areaWidth, int areaHeight) {
    Rect r = region();
    setRegion(Rect{std::max((areaWidth - width()) / 2, 0), std::max((areaHeight - height()) / 2, 0), r.width, r.height});
}

// Makes each object from target upwards its parent's current child, stopping at this window. It
// uses setCurrentQuietly() where focus() uses makeCurrent(), so going from the bottom up does no
// harm.
void Window::quietFocus(Object& target) {
    for (Object* object = &target; object != nullptr && object != this; object = object->parent()) {
        Object* parent = object->parent();
        if (parent == nullptr) break;
        parent->setCurrentQuietly(object);
    }
}

// A target outside this window is ignored. The chain is collected upwards and stops short of this
// window, so the highest parent asked to change its current child is this window.
void Window::focus(Object& target) {
    if (!target.isDescendantOf(*this)) return;
    std::vector<Object*> chain;
    for (Object* object = &target; object != nullptr && object != this; object = object->parent()) chain.push_back(object);
    // From the top down, so that the old chain is left before the new one is entered.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->parent()->makeCurrent(*it);
}

// Does not look inside a current child window but returns that window itself. With nothing current
// it returns this window, which is why the const_cast is needed.
Object* Window::currentField() const {
    Object* object = current();
    if (object == nullptr) return const_cast<Window*>(this);
    while (object->current() != nullptr && dynamic_cast<Window*>(object) == nullptr) object = object->current();
    return object;
}

void Window::focusNext(bool forward) {
    std::vector<Object*> stops;
    collectStops(*this, stops);
    if (stops.empty()) return;
    std::size_t index = stops.size();
    // The loop runs on after a match, so the deepest stop on the current chain wins. If none is
    // found, index stays at stops.size(), and the move starts at the first stop, or at the last
    // when going back.
    for (Object* object = current(); object != nullptr; object = object->current()) {
        auto found = std::find(stops.begin(), stops.end(), object);
        if (found != stops.end()) index = static_cast<std::size_t>(found - stops.begin());
    }
    std::size_t next;
    if (index == stops.size()) {
        next = forward ? 0 : stops.size() - 1;
    } else if (forward) {
        next = (index + 1) % stops.size();
    } else {
        // The size is added before subtracting because the index is unsigned. With 3 stops, going
        // back from 0 gives (0 + 3 - 1) % 3 = 2, the last one.
        next = (index + stops.size() - 1) % stops.size();
    }
    focus(*stops[next]);
}

// The child is destroyed before this returns, so the reference must not be used afterwards.
// remove() has by then brought the next child window forward.
void Window::closeChild(Window& child) {
    std::unique_ptr<Object> taken = remove(child);
    taken.reset();
}

// Searches from the end because makeCurrent() keeps the current child window last, which is the
// top of the drawing order.
Window* Window::frontChildWindow() const {
    for (auto it = children().rbegin(); it != children().rend(); ++it) {
        if (auto* w = dynamic_cast<Window*>(it->get())) return w;
    }
    return nullptr;
}

Object& Window::add(std::unique_ptr<Object> child) {
    bool isMenu = dynamic_cast<PullDownMenu*>(child.get()) != nullptr;
    // The plain pointer is kept because child is empty once it has been moved into the base class.
    Object* added = child.get();
    if (isMenu) {
        // The bar takes a row above the client area.
        menu_ = static_cast<PullDownMenu*>(added);
        // Growing the region by that row leaves clientHeight() unchanged: 12 - 2 before, 13 - 2 -
        // 1 after.
        Rect r = region();
        setRegion(Rect{r.x, r.y, r.width, r.height + 1});
    }
    Object::add(std::move(child));
    // This must follow Object::add(), since makeCurrent() looks the window up in children_ to move
    // it to the end.
    if (auto* childWindow = dynamic_cast<Window*>(added)) makeCurrent(childWindow);
    return *added;
}

std::unique_ptr<Object> Window::remove(Object& child) {
    bool wasCurrent = current() == &child;
    if (&child == menu_) {
        menu_ = nullptr;
        Rect r = region();
        setRegion(Rect{r.x, r.y, r.width, r.height - 1});
    }
    // The pressed object may be inside what goes: forget it (only ever compared).
    pressed_ = nullptr;
    std::unique_ptr<Object> taken = Object::remove(child);
    // Only the loss of the current child window brings another forward. Taking out a field or a
    // window further back does not.
    if (taken && wasCurrent && dynamic_cast<Window*>(taken.get()) != nullptr) {
        if (Window* next = frontChildWindow()) makeCurrent(next);
    }
    return taken;
}

void Window::makeCurrent(Object* child) {
    if (auto* childWindow = dynamic_cast<Window*>(child); childWindow != nullptr && holds(*childWindow)) {
        // The current child window is drawn last: on top.
        auto found = std::find_if(children_.begin(), children_.end(),
                                  [&](const std::unique_ptr<Object>& c) { return c.get() == child; });
        // The pointer is moved out before the erase; erasing the slot while it still owned the
        // window would destroy it.
        std::unique_ptr<Object> moved = std::move(*found);
        children_.erase(found);
        children_.push_back(std::move(moved));
    }
    Object::makeCurrent(child);
}

// A child window made current gets the same event that the window manager sends to a top-level
// window, so a handler can treat both alike.
void Window::entered() { event(Event(event::becameCurrent)); }

// Answers event::unknown for what was not used, which lets the caller try its next step; another
// value means the event was consumed.
int Window::event(const Event& e) {
    if (e.type == event::systemMessage) {
        if (e.rawCode == message::keyDown) return handleKey(e);
        if (e.isMouse()) return handleMouse(e);
        return Object::event(e);
    }
    switch (e.type) {
        case event::close:
            // Only a flag is set, because the window must outlive its own event() call.
            // WindowManager::sweepClosed() removes it later.
            requestClose();
            return e.type;
        case event::closeCurrentChild:
            if (auto* child = dynamic_cast<Window*>(current())) {
                closeChild(*child);
                return e.type;
            }
            return event::unknown;
        case event::resize:
            // data must point to a Rect. Null leaves the region as it is and still counts as
            // answered.
            if (e.data != nullptr) setRegion(*static_cast<const Rect*>(e.data));
            return e.type;
        case event::restore:
            setMinimized(false);
            return e.type;
        case event::redisplay:
            return Object::event(e);
        default:
            break;
    }
    if (isWindowLocal(e.type)) return event::unknown;
    return Object::event(e);
}

// Stops at a child window, which weighs claims on its own chain when its handleKey() runs.
bool Window::focusClaims(const Event& e) const {
    for (Object* object = current(); object != nullptr && dynamic_cast<Window*>(object) == nullptr;
         object = object->current()) {
        if (object->claimsKey(e)) return true;
    }
    return false;
}

// The order decides who wins a key: menu bar, child window, claiming field, Tab, Alt letter,
// current field, and last the window's Enter, Esc and arrows. A field that uses Enter itself
// therefore keeps the default button from being pressed.
int Window::handleKey(const Event& e) {
    if (menu_ != nullptr && menu_->takesKey(e)) {
        menu_->handleKey(e);
        return e.type;
    }
    // The child's answer is final even when it is unknown, so this window's own Tab, Enter and Esc
    // do not act behind it.
    if (auto* child = dynamic_cast<Window*>(current())) return child->event(e);
    if (current() != nullptr && focusClaims(e)) {
        int answer = current()->event(e);
        if (answer != event::unknown) return answer;
    }
    if (e.isKey(Key::tab)) {
        focusNext((e.modifiers & modifier::shift) == 0);
        return e.type;
    }
    if ((e.modifiers & modifier::alt) != 0 && e.character != 0 && useHotLetter(e.character)) return e.type;
    if (current() != nullptr) {
        int answer = current()->event(e);
        if (answer != event::unknown) return answer;
    }
    if (e.isKey(Key::enter)) {
        if (Button* button = findButton(true, 0)) {
            button->press();
            return e.type;
        }
    } else if (e.isKey(Key::escape)) {
        // findButton() sees only selectable buttons, so a disabled Cancel falls through to
        // closeByEscape(), which checks for it.
        if (Button* button = findButton(false, kCancelValue)) {
            button->press();
            return e.type;
        }
        if (closeByEscape()) return e.type;
    } else if (moveAmongButtons(e)) {
        return e.type;
    }
    return event::unknown;
}

bool Window::useHotLetter(char letter) {
    // std::tolower() is undefined for negative values, so the letter goes through unsigned char
    // first.
    char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    std::vector<Object*> stops;
    collectStops(*this, stops);
    // Depth-first in window order, the order the fields are read in.
    std::vector<Object*> order;
    // A lambda cannot call itself by name, so it is handed in as its own first argument.
    auto walk = [&](auto&& self, Object& container) -> void {
        for (const auto& child : container.children()) {
            if (dynamic_cast<Window*>(child.get()) != nullptr || dynamic_cast<PullDownMenu*>(child.get()) != nullptr) continue;
            order.push_back(child.get());
            self(self, *child);
        }
    };
    walk(walk, *this);
    for (std::size_t i = 0; i < order.size(); ++i) {
        Object* object = order[i];
        // An object that cannot be selected is passed over, so a later one with the same letter
        // can still answer.
        if (!object->isSelectable() || hotLetter(object->caption()) != wanted) continue;
        if (auto* button = dynamic_cast<Button*>(object)) {
            focus(*button);
            button->press();
            return true;
        }
        if (dynamic_cast<Prompt*>(object) != nullptr) {
            // A prompt labels the field that follows it.
            for (std::size_t j = i + 1; j < order.size(); ++j) {
                // Objects that are not stops may stand between the prompt and its field. If no
                // stop follows at all, the outer search goes on with the next object.
                if (std::find(stops.begin(), stops.end(), order[j]) != stops.end()) {
                    focus(*order[j]);
                    return true;
                }
            }
        }
    }
    return false;
}

bool Window::moveAmongButtons(const Event& e) {
    int step = (e.isKey(Key::right) || e.isKey(Key::down)) ? 1 : (e.isKey(Key::left) || e.isKey(Key::up)) ? -1 : 0;
    // Alt and Ctrl arrows are left unanswered; Shift makes no difference.
    if (step == 0 || (e.modifiers & (modifier::alt | modifier::control)) != 0) return false;
    Object* field = currentField();
    if (dynamic_cast<Button*>(field) == nullptr) return false;
    std::vector<Object*> stops;
    collectStops(*this, stops);
    std::vector<Object*> buttons;
    // Only buttons are kept, so the arrows jump over fields that lie between them. With fewer than
    // two buttons the key is not used.
    for (Object* stop : stops) {
        if (dynamic_cast<Button*>(stop) != nullptr) buttons.push_back(stop);
    }
    auto found = std::find(buttons.begin(), buttons.end(), field);
    if (found == buttons.end() || buttons.size() < 2) return false;
    int count = static_cast<int>(buttons.size());
    // Adding count keeps the value from going negative: from button 0 of 3, a step of -1 gives (0
    // - 1 + 3) % 3 = 2.
    int index = (static_cast<int>(found - buttons.begin()) + step + count) % count;
    focus(*buttons[static_cast<std::size_t>(index)]);
    return true;
}

bool Window::closeByEscape() {
    // A Cancel button that is disabled for now still means Esc is Cancel.
    if (searchButton(*this, false, kCancelValue, false) != nullptr) return false;
    Application* app = Application::current();
    if (app != nullptr && app->windows().screenWindow() == this) return false;
    Event close(event::close);
    // With the target set, WindowManager::deliver() hands the event straight to this window,
    // whichever one is in front by then.
    close.target = this;
    post(close);
    return true;
}

// Tries the menu bar, then the topmost child window under the pointer, then the fields. A left
// press is remembered in pressed_, and a later button event counts only over the same object.
int Window::handleMouse(const Event& e) {
    if (menu_ != nullptr && menu_->takesMouse(e)) {
        menu_->handleMouse(e);
        return e.type;
    }
    Point p = e.position;
    for (auto it = children().rbegin(); it != children().rend(); ++it) {
        auto* child = dynamic_cast<Window*>(it->get());
        if (child == nullptr || !child->screenArea().contains(p)) continue;
        // makeCurrent() reorders children_, so the iterator must not be used after it. child stays
        // valid because only its owning pointer moves.
        if (e.rawCode == message::leftButtonDown && current() != child) makeCurrent(child);
        return child->event(e);
    }
    if (e.rawCode == message::mouseMove) return event::unknown;
    Object* target = nullptr;
    for (auto it = children().rbegin(); it != children().rend() && target == nullptr; ++it) {
        if (dynamic_cast<Window*>(it->get()) != nullptr || it->get() == menu_) continue;
        target = (*it)->hit(p);
    }
    if (e.rawCode == message::leftButtonDown) {
        pressed_ = target;
        if (target == nullptr) return event::unknown;
        Object* stop = target;
        while (stop != nullptr && stop != this && !stop->takesFocus()) stop = stop->parent();
        // The nearest object that takes focus becomes current before the target sees the press. If
        // there is none, the current field stays.
        if (stop != nullptr && stop != this) focus(*stop);
        return target->event(e);
    }
    Object* pressed = pressed_;
    // Cleared before the target runs, so each press is matched at most once.
    pressed_ = nullptr;
    if (target == nullptr || target != pressed) return event::unknown;
    return target->event(e);
}

MenuItem* Window::openMenuItem() const { return menu_ != nullptr ? menu_->openItem() : nullptr; }

MenuItem* Window::highlightedMenuEntry() const { return menu_ != nullptr ? menu_->highlightedEntry() : nullptr; }

Button* Window::findButton(bool wantDefault, int value) const { return searchButton(*this, wantDefault, value); }

// A framed window gives up a cell on every side, a maximized one only its title row. With a bar,
// an area of 40 x 11 at (0, 0) gives 38 x 8 at (1, 2) framed and 40 x 9 at (0, 2) maximized.
Rect Window::clientArea(Rect area) const {
    int bar = menu_ != nullptr ? 1 : 0;
    if (framed()) return Rect{area.x + 1, area.y + 1 + bar, area.width - 2, area.height - 2 - bar};
    return Rect{area.x, area.y + 1 + bar, area.width, area.height - 1 - bar};
}

// Parts of a child that lie outside the window cannot be hit.
Object* Window::hit(Point point) {
    if (!screenArea().contains(point)) return nullptr;
    return Object::hit(point);
}

void Window::draw(CellGrid& grid, Rect area) {
    markArea(area);
    Rect outer = grid.clip();
    // The new clip is the overlap of area and the caller's clip, so a child window cannot paint
    // outside its parent's client area.
    grid.setClip(Rect{std::max(area.x, outer.x), std::max(area.y, outer.y),
                      std::min(area.right(), outer.right()) - std::max(area.x, outer.x),
                      std::min(area.bottom(), outer.bottom()) - std::max(area.y, outer.y)});
    Rect mine = grid.clip();
    Surface outerSurface = grid.setSurface(modal_ ? Surface::dialog : Surface::window);
    grid.fill(area, ' ');
    std::string caption = " " + text() + " ";
    int titleWidth = static_cast<int>(caption.size());
    bool front = parent() == nullptr ? true : isCurrent();
    if (framed()) {
        grid.frame(area);
        // Without this an empty title would leave a gap of two blanks in the frame.
        if (text().empty()) caption.clear();
        // The lower limit of 1 keeps a title that is too wide off the frame's left corner.
        grid.text(area.x + std::max((area.width - titleWidth) / 2, 1), area.y, caption,
                  front ? Attribute::title : Attribute::frame);
    } else {
        grid.fill(Rect{area.x, area.y, area.width, 1}, ' ', Attribute::title);
        grid.text(area.x + std::max((area.width - titleWidth) / 2, 0), area.y, caption, Attribute::title);
    }
    Rect client = clientArea(area);
    if (menu_ != nullptr) {
        // clientArea() has already left room for the bar, which is the row just above it.
        int barY = client.y - 1;
        menu_->draw(grid, Rect{client.x, barY, client.width, 1});
    }
    grid.setClip(Rect{std::max(client.x, mine.x), std::max(client.y, mine.y),
                      std::min(client.right(), mine.right()) - std::max(client.x, mine.x),
                      std::min(client.bottom(), mine.bottom()) - std::max(client.y, mine.y)});
    Rect clientClip = grid.clip();
    for (const auto& child : children()) {
        if (child.get() == menu_ || dynamic_cast<Window*>(child.get()) != nullptr) continue;
        child->draw(grid, childArea(*child, client));
        // Set back after each child, since its draw() may have changed the clip.
        grid.setClip(clientClip);
    }
    // Child windows come in a second pass so that no field is painted over them.
    for (const auto& child : children()) {
        auto* childWindow = dynamic_cast<Window*>(child.get());
        if (childWindow == nullptr) continue;
        Rect childRect = childWindow->isMaximized() ? client : childArea(*childWindow, client);
        // Applied after the maximized case, so a minimized window shows a single row either way.
        if (childWindow->isMinimized()) childRect.height = 1;
        childWindow->draw(grid, childRect);
        grid.setClip(clientClip);
    }
    // An open drop-down is drawn by the window manager, over every window.
    grid.setClip(outer);
    grid.setSurface(outerSurface);
}

}  // namespace ui
