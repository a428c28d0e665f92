#pragma once
// The window manager: the top-level windows, front first; the screen window
// (the program's main window) stays at the back. dispatch() hands an event
// to its window and answers 1000 (end), -3 (no window left) or the
// handler's answer (-7, continue, when nobody consumed the event). The menu
// bar of the screen window stays reachable (F10, Alt plus a letter, the
// mouse) while a window that is not modal is in front, and an open
// drop-down is drawn over every window. Alt+X, when nothing else takes it,
// posts the exit command the program set.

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
    // The command Alt+X posts to the screen window (the program's File >
    // Exit); 0, the default, leaves Alt+X to the windows alone.
    void setExitCommand(int command) { exitCommand_ = command; }
    int exitCommand() const { return exitCommand_; }

    // A key served before any window sees it (Application::setProgramKey).
    void setProgramKey(Key key, std::function<void()> handler) {
        programKey_ = key;
        programKeyHandler_ = std::move(handler);
    }
    bool hasProgramKey() const { return static_cast<bool>(programKeyHandler_); }

    int dispatch(const Event& event);

    // Places window in the middle of the screen, and keeps it there when
    // the screen changes size.
    void centre(Window& window) const;
    // Rows at the bottom of the screen that windows leave free (the status
    // line): maximised windows end above them, centring leaves them out.
    void setReservedBottomRows(int rows) { reservedRows_ = rows; }
    // Draws every window, back to front, then an open drop-down menu, then
    // the busy marker. A change of the grid's size centres again the windows
    // that were centred.
    void draw(CellGrid& grid, bool busy);

private:
    int deliver(const Event& event);
    Window* windowAt(Point point) const;
    // The top-level window whose menu (or whose child window's) is open, in
    // front of every modal window; null when none.
    Window* openMenuOwner() const;
    // Whether the screen window's menu bar should take this key from the
    // front window.
    bool screenMenuTakes(const Event& key) const;
    void sweepClosed();
    bool sweep(Window& parent);

    Display& display_;
    Key programKey_ = Key::none;
    std::function<void()> programKeyHandler_;
    std::vector<std::unique_ptr<Window>> windows_;  // front first
    Window* screen_ = nullptr;
    std::function<int()> exit_;
    int exitCommand_ = 0;
    int drawnColumns_ = 0;
    int drawnRows_ = 0;
    int reservedRows_ = 0;
};

}  // namespace ui
