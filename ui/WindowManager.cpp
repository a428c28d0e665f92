/*
 * Owns the program's top-level windows in a list with the front one first, and chooses which of
 * them gets each event. dispatch() is the entry: it tries the program key and the exit request,
 * lets deliver() pick the receiver, then sweeps out windows that asked to close. Because of that
 * order a handler can ask for its own window to be closed and still return normally. The list is
 * drawn from its end, so the front window lies on top, and add(), remove() and bringToFront() move
 * the current status along with it.
 */
#include "ui/WindowManager.h"

#include <algorithm>

#include "ui/Display.h"
#include "ui/Application.h"
#include "ui/Menus.h"
#include "ui/Window.h"

namespace ui {

namespace {

// Compares addresses and never reads through object, so the pointer may be one whose object is
// already gone.
bool contains(const Object& root, const Object* object) {
    if (&root == object) return true;
    for (const auto& child : root.children()) {
        if (contains(*child, object)) return true;
    }
    return false;
}

// The open menu bar of window or of one of its child windows, or null.
PullDownMenu* openMenuIn(const Window& window) {
    if (window.menu() != nullptr && window.menu()->isOpen()) return window.menu();
    for (const auto& child : window.children()) {
        if (auto* childWindow = dynamic_cast<const Window*>(child.get())) {
            if (PullDownMenu* open = openMenuIn(*childWindow)) return open;
        }
    }
    return nullptr;
}

// letter must be lower case, as the capital is worked out from it: 'x' - 'a' + 'A' is 'X'.
bool isAltLetter(const Event& e, char letter) {
    return e.isKeyDown() && (e.modifiers & modifier::alt) != 0 &&
           (e.character == letter || e.character == static_cast<char>(letter - 'a' + 'A'));
}

// The deepest current window below window (window itself when none).
Window* deepestWindow(Window& window) {
    Window* deepest = &window;
    while (auto* child = dynamic_cast<Window*>(deepest->current())) deepest = child;
    return deepest;
}

}  // namespace

WindowManager::WindowManager(Display& display) : display_(display) {}

WindowManager::~WindowManager() {
    // Windows go before the manager: each may still ask whether it is managed.
    while (!windows_.empty()) {
        std::unique_ptr<Window> window = std::move(windows_.front());
        // The window leaves the list before it is destroyed, so a call to isManaged() from its
        // destructor does not walk into it.
        windows_.erase(windows_.begin());
        window.reset();
    }
}

Window& WindowManager::add(std::unique_ptr<Window> window) {
    Window& added = *window;
    Window* previous = front();
    auto place = windows_.begin();
    // A modal front window keeps its place: a window that is not modal goes in second, and then
    // gets show but not becameCurrent.
    if (previous != nullptr && previous->isModal() && !added.isModal()) place = windows_.begin() + 1;
    windows_.insert(place, std::move(window));
    added.event(Event(event::show));
    if (front() == &added) {
        if (previous != nullptr && previous != &added) previous->setStatus(status::current, false);
        added.setStatus(status::current, true);
        added.event(Event(event::becameCurrent));
    }
    return added;
}

// Hands ownership to the caller, or returns null for a window not in the list. The window is
// already out of the list when it is told, so isManaged() is false for it by then.
std::unique_ptr<Window> WindowManager::remove(Window& window) {
    auto found = std::find_if(windows_.begin(), windows_.end(),
                              [&](const std::unique_ptr<Window>& w) { return w.get() == &window; });
    if (found == windows_.end()) return nullptr;
    std::unique_ptr<Window> taken = std::move(*found);
    windows_.erase(found);
    // screen_ is a plain pointer and would otherwise outlive the window.
    if (screen_ == taken.get()) screen_ = nullptr;
    taken->setStatus(status::current, false);
    taken->event(Event(event::removed));
    if (Window* next = front()) {
        next->setStatus(status::current, true);
        next->event(Event(event::becameCurrent));
    }
    return taken;
}

Window* WindowManager::front() const { return windows_.empty() ? nullptr : windows_.front().get(); }

bool WindowManager::isManaged(const Object* object) const {
    if (object == nullptr) return false;
    for (const auto& window : windows_) {
        if (contains(*window, object)) return true;
    }
    return false;
}

void WindowManager::bringToFront(Window& window) {
    auto found = std::find_if(windows_.begin(), windows_.end(),
                              [&](const std::unique_ptr<Window>& w) { return w.get() == &window; });
    if (found == windows_.end() || found == windows_.begin()) return;
    // Only another modal window may pass a modal one in front.
    if (front()->isModal() && !window.isModal()) return;
    Window* previous = front();
    std::unique_ptr<Window> moved = std::move(*found);
    windows_.erase(found);
    windows_.insert(windows_.begin(), std::move(moved));
    previous->setStatus(status::current, false);
    window.setStatus(status::current, true);
    window.event(Event(event::becameCurrent));
}

Window* WindowManager::windowAt(Point point) const {
    for (const auto& window : windows_) {
        if (window->screenArea().contains(point)) return window.get();
    }
    return nullptr;
}

Window* WindowManager::openMenuOwner() const {
    for (const auto& window : windows_) {
        if (openMenuIn(*window) != nullptr) return window.get();
        // The search ends at the first modal window, so an open menu behind it does not take the
        // input.
        if (window->isModal()) break;
    }
    return nullptr;
}

// Lets the screen window's menu bar answer a key while another window is in front, unless that
// window is modal or its own menu wants the key.
bool WindowManager::screenMenuTakes(const Event& e) const {
    Window* top = front();
    if (screen_ == nullptr || top == screen_ || top->isModal() || screen_->menu() == nullptr) return false;
    if (top->menu() != nullptr && top->menu()->takesKey(e)) return false;
    return screen_->menu()->takesKey(e);
}

// The first rule that fits decides, so the order of the tests is the order of precedence. The list
// must not be empty, which dispatch() checks; top is used without a test.
int WindowManager::deliver(const Event& e) {
    if (e.target != nullptr) {
        // A target that went away with its window gets nothing.
        if (!isManaged(e.target)) return kAnswerContinue;
        return e.target->event(e);
    }
    Window* top = front();
    if (e.isKeyDown() || e.isMouse()) {
        // An open menu has the keyboard and the mouse, wherever it is drawn.
        if (Window* owner = openMenuOwner()) return owner->event(e);
    }
    if (e.isKeyDown() && screenMenuTakes(e)) return screen_->event(e);
    if (e.isKeyDown()) {
        int answer = top->event(e);
        // Alt+X is looked at only after the front window left it unused, so a hot letter x there
        // comes first. The command is queued for a later round, not carried out here.
        if (answer == event::unknown && exitCommand_ != 0 && !top->isModal() && isAltLetter(e, 'x')) {
            Event command(exitCommand_);
            command.target = screen_;
            if (Application* app = Application::current()) app->events().put(command);
            return e.type;
        }
        return answer;
    }
    if (e.type == event::removeWindow) {
        auto* window = static_cast<Object*>(e.data);
        // Only a window still managed is looked at: the pointer may be stale.
        if (isManaged(window)) {
            if (auto* managed = dynamic_cast<Window*>(window)) managed->requestClose();
        }
        return e.type;
    }
    if (e.type == event::close) {
        // A close without a target goes to the innermost current child window, so repeated closes
        // work outwards one level at a time. Reaching the screen window itself ends the program,
        // or asks exit_ when one is set.
        Window* closing = deepestWindow(*top);
        if (closing == screen_) return exit_ ? exit_() : kAnswerEnd;
        return closing->event(e);
    }
    if (e.isMouse()) {
        Window* under = windowAt(e.position);
        if (under == nullptr) return kAnswerContinue;
        if (under != top) {
            if (top->isModal()) {
                // Input outside a modal window is dropped; only a left press beeps, so moving the
                // mouse stays silent.
                if (e.rawCode == message::leftButtonDown) display_.beep();
                return kAnswerContinue;
            }
            // Brought forward before the click is delivered, so the click acts in a window that is
            // already current.
            if (e.rawCode == message::leftButtonDown && under != screen_) bringToFront(*under);
            if (e.rawCode == message::leftButtonDown && under == screen_) {
                // The screen window stays behind; it still takes the click.
                return under->event(e);
            }
        }
        return under->event(e);
    }
    return top->event(e);
}

int WindowManager::dispatch(const Event& e) {
    if (windows_.empty()) return kAnswerNoWindow;
    // Comes before menus and modal windows. It returns without a sweep, so a window the handler
    // asks to close stays until a later event has been delivered.
    if (programKeyHandler_ && e.isKey(programKey_)) {
        programKeyHandler_();
        return e.type;
    }
    if (e.type == event::exitRequest) return exit_ ? exit_() : kAnswerEnd;
    int answer = deliver(e);
    sweepClosed();
    // Tested before the empty list, so an end answer is not turned into kAnswerNoWindow.
    if (answer == kAnswerEnd) return kAnswerEnd;
    if (windows_.empty()) return kAnswerNoWindow;
    return answer == event::unknown ? kAnswerContinue : answer;
}

// Closes at most one window and returns at once, because closeChild() changes the list being
// walked. A window is tested before its children, since closing it takes them along.
bool WindowManager::sweep(Window& parent) {
    for (const auto& child : parent.children()) {
        auto* window = dynamic_cast<Window*>(child.get());
        if (window == nullptr) continue;
        if (window->closeRequested()) {
            parent.closeChild(*window);
            return true;
        }
        if (sweep(*window)) return true;
    }
    return false;
}

void WindowManager::sweepClosed() {
    // One closed window at a time: closing may change every list.
    for (bool again = true; again;) {
        again = false;
        for (const auto& window : windows_) {
            if (window->closeRequested()) {
                std::unique_ptr<Window> taken = remove(*window);
                taken.reset();
                again = true;
                // The range loop cannot go on once windows_ has changed, so it starts afresh. A
                // full pass that finds nothing ends the work.
                break;
            }
            if (sweep(*window)) {
                again = true;
                break;
            }
        }
    }
}

void WindowManager::centre(Window& window) const {
    // The reserved rows are left out of the height: 25 rows with 1 reserved centres within 24.
    window.centreIn(display_.columns(), std::max(display_.rows() - reservedRows_, 1));
    window.setKeepsCentred(true);
}

void WindowManager::draw(CellGrid& grid, bool busy) {
    grid.clear();
    Rect screen{0, 0, grid.columns(), std::max(grid.rows() - reservedRows_, 1)};
    if (grid.columns() != drawnColumns_ || grid.rows() != drawnRows_) {
        // Zero means nothing has been drawn yet, so there is no change of size to follow. Later
        // changes centre again only the windows marked for it.
        if (drawnColumns_ != 0) {
            for (const auto& window : windows_) {
                if (window->keepsCentred()) window->centreIn(screen.width, screen.height);
            }
        }
        drawnColumns_ = grid.columns();
        drawnRows_ = grid.rows();
    }
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        Window& window = **it;
        Rect area = window.isMaximized() ? screen : Rect{window.region().x, window.region().y, window.width(), window.height()};
        grid.setClip(screen);
        window.draw(grid, area);
    }
    grid.setClip(screen);
    // A second pass after all windows, with the clip back at the whole screen, so a drop-down may
    // reach past its own window.
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        if (PullDownMenu* open = openMenuIn(**it)) open->drawDropDown(grid);
    }
    grid.setClip(screen);
    // The text is 6 cells long, so it ends in the last column; being drawn last keeps it on top.
    if (busy) grid.text(grid.columns() - 6, 0, "[busy]", Attribute::title);
}

}  // namespace ui
