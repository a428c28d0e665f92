#pragma once
// A framework window: a framed box with a title, an optional menu bar,
// fields and child windows. Built by name from a storage file; a window that
// could not be read reports it through storageError(). Its base handler
// hands the menu's keys and clicks to its menu bar, serves the keyboard (Tab
// and Shift-Tab, Alt plus the hot letter of a button or prompt, Enter for
// the default button, Esc for Cancel or closing, the arrows between
// buttons) and the mouse, and passes what it does not consume to its current
// child. Objects on the focus chain may claim a key first (claimsKey).

#include <memory>
#include <string>
#include <string_view>

#include "ui/Object.h"

namespace ui {

class StorageFile;
class PullDownMenu;
class MenuItem;
class Button;

// Button values the framework's own keys press.
inline constexpr int kOkValue = 10000;
inline constexpr int kCancelValue = 10001;

class Window : public Object {
public:
    // An empty window of size width x height (client cells) at (x, y).
    Window(std::string title = {}, Rect region = Rect{0, 0, 40, 10});
    // The window name from storage (the application's default storage when
    // storage is null).
    explicit Window(std::string_view name, const StorageFile* storage);
    ~Window() override;

    // True when the storage reported an error or the window could not be
    // read; the window is then empty.
    bool storageError() const { return storageError_; }

    // Builds title, flags and children from a stored description through
    // the object table; false when any part could not be built.
    bool build(const ObjectDescription& description);

    std::string title() const { return text(); }
    void setTitle(std::string title) { setText(std::move(title)); }

    bool isModal() const { return modal_; }
    void setModal(bool modal) { modal_ = modal; }
    bool isMaximized() const { return maximized_; }
    void setMaximized(bool maximized) { maximized_ = maximized; }
    bool isMinimized() const { return (statusBits() & status::minimized) != 0; }
    void setMinimized(bool minimized) { setStatus(status::minimized, minimized); }
    int hotKey() const { return hotKey_; }
    void setHotKey(int value) { hotKey_ = value; }

    // Client size in cells (the region less frame and menu bar).
    void setClientSize(int width, int height);
    int clientWidth() const;
    int clientHeight() const;
    // Places the window in the middle of the area given (its parent's client
    // area or the screen), in its parent's coordinates.
    void centreIn(int areaWidth, int areaHeight);

    PullDownMenu* menu() const { return menu_; }

    // Makes target (any descendant) current along its whole parent chain.
    void focus(Object& target);
    // The deepest current object below this window (this when none).
    Object* currentField() const;
    // Moves the current field to the next (or previous) one that takes focus.
    void focusNext(bool forward);

    // Asks the window manager to close this window after the current event.
    void requestClose() { closeRequested_ = true; }
    bool closeRequested() const { return closeRequested_; }
    // Takes child (a window) out, tells it, and deletes it.
    void closeChild(Window& child);

    int event(const Event& event) override;
    Object& add(std::unique_ptr<Object> child) override;
    std::unique_ptr<Object> remove(Object& child) override;
    void makeCurrent(Object* child) override;
    bool takesFocus() const override { return true; }
    void load(const ObjectDescription& description) override;
    void draw(CellGrid& grid, Rect area) override;
    Rect clientArea(Rect area) const override;
    Object* hit(Point point) override;

    // The menu being shown (for tests and displays): the open pull-down item
    // and the highlighted entry, or null.
    MenuItem* openMenuItem() const;
    MenuItem* highlightedMenuEntry() const;

    // Kept in the middle of the screen when the screen changes size (set for
    // the windows the window manager centred).
    bool keepsCentred() const { return keepCentred_; }
    void setKeepsCentred(bool keep) { keepCentred_ = keep; }

protected:
    void entered() override;
    int naturalWidth() const override { return 40; }
    int naturalHeight() const override { return 10; }

private:
    int handleKey(const Event& event);
    int handleMouse(const Event& event);
    // Whether an object on the focus chain claims the key before the window.
    bool focusClaims(const Event& event) const;
    // Alt plus a hot letter: a button is pressed, a prompt's field made current.
    bool useHotLetter(char letter);
    // The arrows between the buttons when a button is current.
    bool moveAmongButtons(const Event& event);
    // Esc without any Cancel button: the window closes as its close button
    // would (never the screen window, whose close ends the program).
    bool closeByEscape();
    Button* findButton(bool wantDefault, int value) const;
    Window* frontChildWindow() const;
    bool framed() const { return !maximized_; }
    void quietFocus(Object& target);

    bool storageError_ = false;
    bool modal_ = false;
    bool maximized_ = false;
    bool closeRequested_ = false;
    bool keepCentred_ = false;
    int hotKey_ = 0;
    PullDownMenu* menu_ = nullptr;
    Object* pressed_ = nullptr;  // where the left button went down
};

}  // namespace ui
