#pragma once
// The window manager: the top-level windows, front first; the screen window
// (the program's main window) stays at the back. dispatch() hands an event
// to its window and answers 1000 (end), -3 (no window left) or the
// handler's answer (-7, continue, when nobody consumed the event).

#include <functional>
#include <memory>
#include <vector>

#include "ui/CellGrid.h"
#include "ui/Event.h"

namespace ui {

class Object;
class Window;
class Display;

inline constexpr int kAnswerEnd = 1000;
inline constexpr int kAnswerNoWindow = -3;
inline constexpr int kAnswerContinue = -7;

class WindowManager {
public:
    explicit WindowManager(Display& display);
    ~WindowManager();

    // Puts window in front (behind a modal front window only when it is not
    // modal itself) and tells it it opened and became current.
    Window& add(std::unique_ptr<Window> window);
    // Takes window out and tells it; the caller owns it.
    std::unique_ptr<Window> remove(Window& window);
    Window* front() const;
    const std::vector<std::unique_ptr<Window>>& windows() const { return windows_; }
    bool empty() const { return windows_.empty(); }
    // Whether window is managed: a top-level window or a window inside one.
    bool isManaged(const Object* object) const;
    // Brings a top-level window to the front.
    void bringToFront(Window& window);

    void setScreenWindow(Window* window) { screen_ = window; }
    Window* screenWindow() const { return screen_; }
    // The answer to the exit request (1011): kAnswerEnd ends the loop.
    void setExitFunction(std::function<int()> function) { exit_ = std::move(function); }

    int dispatch(const Event& event);

    // Places window in the middle of the screen.
    void centre(Window& window) const;
    // Draws every window, back to front, and the busy marker.
    void draw(CellGrid& grid, bool busy);

private:
    int deliver(const Event& event);
    Window* windowAt(Point point) const;
    void sweepClosed();
    bool sweep(Window& parent);

    Display& display_;
    std::vector<std::unique_ptr<Window>> windows_;  // front first
    Window* screen_ = nullptr;
    std::function<int()> exit_;
};

}  // namespace ui
