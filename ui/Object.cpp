/*
 * Keeps the tree that windows and fields are built from. A parent owns its children and each child
 * points back to its parent; at most one child is current, and following current children
 * downwards gives the path that events take. Changing the current child goes through makeCurrent,
 * which lets the old path finish before the new child is told. Drawing records each object's place
 * on the screen, and hit testing relies on it, so an object must be drawn before it can be hit.
 */
#include "ui/Object.h"

#include <algorithm>

#include "ui/Application.h"
#include "ui/Window.h"

namespace ui {

Object::Object(std::string className, int classId) : className_(std::move(className)), classId_(classId) {}

Object::~Object() = default;

int Object::width() const { return region_.width > 0 ? region_.width : naturalWidth(); }
int Object::height() const { return region_.height > 0 ? region_.height : naturalHeight(); }

// Changes the bit alone; flagsChanged must be called separately for the object to react.
void Object::setFlag(unsigned flag, bool on) {
    if (on) {
        flags_ |= flag;
    } else {
        flags_ &= ~flag;
    }
}

void Object::flagsChanged() {
    // Goes through makeCurrent rather than the quiet setter, so leaving() still runs.
    if (!isSelectable() && parent_ != nullptr && parent_->current_ == this) parent_->makeCurrent(nullptr);
}

void Object::setText(std::string text) {
    text_ = std::move(text);
    literal_ = true;
}

void Object::setCaption(std::string caption) {
    setText(std::move(caption));
    // Must follow setText, which marks the text as literal.
    literal_ = false;
}

// Doubles each "&" of a literal text, so "R&D" becomes "R&&D" and draws as a plain "&". Text set
// as a caption is already in this form.
std::string Object::caption() const {
    std::string shown = text();
    if (!literal_) return shown;
    std::string marked;
    for (char c : shown) {
        if (c == '&') marked.push_back('&');
        marked.push_back(c);
    }
    return marked;
}

void Object::setStatus(unsigned bit, bool on) {
    if (on) {
        status_ |= bit;
    } else {
        status_ &= ~bit;
    }
}

// The index counts after the child is taken out: moving A to 2 in A, B, C gives B, C, A. A larger
// index means the end. Pointers to the children stay valid.
void Object::placeChild(Object& child, std::size_t index) {
    auto found = std::find_if(children_.begin(), children_.end(),
                              [&](const std::unique_ptr<Object>& c) { return c.get() == &child; });
    if (found == children_.end()) return;
    std::unique_ptr<Object> moved = std::move(*found);
    children_.erase(found);
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<long>(index), std::move(moved));
}

// Calls neither leaving() nor entered(), so nothing is committed or reported.
void Object::setCurrentQuietly(Object* child) {
    if (current_ != nullptr) current_->setStatus(status::current, false);
    current_ = child;
    if (child != nullptr) child->setStatus(status::current, true);
}

int Object::callUserFunction(const Event& event, int code) {
    for (Object* object = this; object != nullptr; object = object->parent_) {
        // The function may belong to an ancestor, but it is given the object the event happened
        // to. The window's own function is tried too, since the search stops after it.
        if (object->userFunction_ != nullptr) return object->userFunction_(*this, event, code);
        if (dynamic_cast<Window*>(object) != nullptr) break;
    }
    return 0;
}

Object& Object::add(std::unique_ptr<Object> child) {
    Object& added = *child;
    // The parent is set before a window child gets its show event, so its handler can already
    // reach the tree.
    child->parent_ = this;
    children_.push_back(std::move(child));
    if (auto* window = dynamic_cast<Window*>(&added)) window->event(Event(event::show));
    return added;
}

std::unique_ptr<Object> Object::remove(Object& child) {
    auto found = std::find_if(children_.begin(), children_.end(),
                              [&](const std::unique_ptr<Object>& c) { return c.get() == &child; });
    if (found == children_.end()) return nullptr;
    // The child gives up being current without leaving(), so an edit in progress is not committed
    // here.
    if (current_ == &child) {
        current_ = nullptr;
        child.setStatus(status::current, false);
    }
    std::unique_ptr<Object> taken = std::move(*found);
    children_.erase(found);
    // A window hears of its removal once it is detached. The caller then owns the child, and
    // dropping the result destroys it; an object that is not a child here gives null.
    taken->parent_ = nullptr;
    if (auto* window = dynamic_cast<Window*>(taken.get())) window->event(Event(event::removed));
    return taken;
}

bool Object::holds(const Object& child) const { return child.parent_ == this; }

// A child is tested before its own descendants, and those before the next sibling, so the first of
// several equal names wins. The object itself is not tested.
Object* Object::find(std::string_view name) const {
    // Anonymous objects (plain prompts) are never found.
    if (name.empty()) return nullptr;
    for (const auto& child : children_) {
        if (child->name_ == name) return child.get();
        if (Object* found = child->find(name)) return found;
    }
    return nullptr;
}

Window* Object::window() {
    for (Object* object = this; object != nullptr; object = object->parent_) {
        if (auto* w = dynamic_cast<Window*>(object)) return w;
    }
    return nullptr;
}

const Window* Object::window() const { return const_cast<Object*>(this)->window(); }

bool Object::isDescendantOf(const Object& ancestor) const {
    for (const Object* object = parent_; object != nullptr; object = object->parent_) {
        if (object == &ancestor) return true;
    }
    return false;
}

void Object::makeCurrent(Object* child) {
    if (child == current_) return;
    // An object from elsewhere in the tree is ignored, and the current child stays.
    if (child != nullptr && child->parent_ != this) return;
    if (current_ != nullptr) {
        // Leave the whole chain below: the deepest edited field commits.
        for (Object* leaving = current_; leaving != nullptr; leaving = leaving->current_) leaving->leaving();
        current_->setStatus(status::current, false);
    }
    current_ = child;
    if (child != nullptr) {
        child->setStatus(status::current, true);
        // Comes last, so that code called from entered() already finds the new child current.
        child->entered();
    }
}

void Object::entered() { callUserFunction(Event(event::becameCurrent)); }

int Object::event(const Event& event) {
    if (event.type == event::redisplay) {
        // Shown now: the program may block next (a radio transfer, a print
        // job) and the screen must not wait for the event loop.
        if (Application* app = Application::current()) app->redraw();
        return event.type;
    }
    if (current_ != nullptr) return current_->event(event);
    return event::unknown;
}

int Object::information(int, int data) { return data; }

void Object::load(const ObjectDescription&) {}

Rect Object::childArea(const Object& child, Rect client) const {
    Rect r = child.region_;
    return Rect{client.x + r.x, client.y + r.y, child.width(), child.height()};
}

void Object::drawChildren(CellGrid& grid, Rect client) {
    for (const auto& child : children_) {
        // A child may change the clip while drawing; restoring it keeps that from affecting its
        // siblings.
        Rect saved = grid.clip();
        Rect area = childArea(*child, client);
        child->draw(grid, area);
        grid.setClip(saved);
    }
}

void Object::draw(CellGrid& grid, Rect area) {
    screenArea_ = area;
    drawChildren(grid, clientArea(area));
}

Object* Object::hit(Point point) {
    if (!screenArea_.contains(point) || !isSelectable()) return nullptr;
    // Children are drawn first to last, so the search runs backwards to find the one on top. A
    // non-selectable object also hides its descendants from hits, as does a point outside its own
    // area.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        if (Object* found = (*it)->hit(point)) return found;
    }
    return this;
}

void Object::post(const Event& event) {
    if (Application* app = Application::current()) app->events().put(event);
}

}  // namespace ui
