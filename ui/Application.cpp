/*
 * Runs the event loops and paints the frames of a text-mode program. Events go from the event
 * manager through dispatch to the window manager, whose answer tells the loops and the beep what
 * became of them. A frame is built in grid_ by redraw, which the event manager also calls as its
 * idle hook: windows first, then the cursor, then the status line, and only then is it presented.
 * The free functions at the end, and fields that post events, reach the application through one
 * global pointer that the constructor sets and the destructor puts back.
 */
#include "ui/Application.h"

#include <algorithm>

#include "platform/ProgramDirectory.h"
#include "ui/Buttons.h"
#include "ui/Window.h"
#include "ui/storage/StorageFile.h"

namespace ui {

namespace {

// Null until an application is built. Each one remembers its predecessor, so nested applications
// have to be destroyed in reverse order of construction.
Application* gCurrentApplication = nullptr;

// What the screen offers now, for the keys of the status line.
struct ScreenState {
    bool modalFront = false;  // a dialog holds the keyboard
    bool menuOpen = false;
    bool childOpen = false;   // a window stands before the main window
    bool menuBar = false;     // a menu bar can be reached
    bool functionKeys = true;
};

// An entry only makes the status line show a key while works answers true; it does not make the
// key do anything.
struct StatusKey {
    const char* key;
    const char* action;
    bool (*works)(const ScreenState&);
};
// Shown from left to right in this order. The two Menu entries exclude each other through
// functionKeys, and in front of a modal window only "Esc Cancel" remains.
constexpr StatusKey kStatusKeys[] = {
    {"F10", "Menu", [](const ScreenState& s) { return s.functionKeys && s.menuBar && !s.modalFront; }},
    {"Esc+letter", "Menu", [](const ScreenState& s) { return !s.functionKeys && s.menuBar && !s.modalFront; }},
    {"Alt+X", "Exit", [](const ScreenState& s) { return !s.modalFront; }},
    {"Esc", "Cancel", [](const ScreenState& s) { return s.modalFront || s.menuOpen || s.childOpen; }},
};
constexpr const char* kBusyMarker = "[busy]";

// Looks at the managed windows and at the windows directly inside them.
bool anyMenuOpen(const WindowManager& windows) {
    for (const auto& window : windows.windows()) {
        if (window->openMenuItem() != nullptr) return true;
        for (const auto& child : window->children()) {
            auto* childWindow = dynamic_cast<const Window*>(child.get());
            if (childWindow != nullptr && childWindow->openMenuItem() != nullptr) return true;
        }
    }
    return false;
}

}  // namespace

Application::Application(Display& display)
    : display_(display),
      events_(display),
      windows_(display),
      grid_(display.columns(), display.rows()),
      previous_(gCurrentApplication) {
    // previous_ has already taken the old pointer in the initialiser list, so it can be replaced
    // here.
    gCurrentApplication = this;
    // The bottom row is the status line's.
    windows_.setReservedBottomRows(1);
    events_.setIdleHook([this] { redraw(); });
}

Application::~Application() {
    gCurrentApplication = previous_;
}

Application* Application::current() { return gCurrentApplication; }

void Application::setDefaultStorage(std::unique_ptr<StorageFile> storage) { storage_ = std::move(storage); }

std::unique_ptr<StorageFile> Application::openStorage(const std::string& fileName) {
    auto storage = std::make_unique<StorageFile>();
    std::optional<std::filesystem::path> path = platform::findOnSearchPath(fileName);
    // A name that is found nowhere still opens (and fails) under its own
    // name, so that the error names the file.
    storage->open(path ? path->string() : fileName);
    return storage;
}

std::vector<std::string> Application::searchPath() const { return platform::searchPath(); }

void Application::redraw() {
    if (drawing_) return;
    drawing_ = true;
    // A change in the display's size is picked up at the next frame, before anything is drawn into
    // the grid.
    if (grid_.columns() != display_.columns() || grid_.rows() != display_.rows()) {
        grid_.resize(display_.columns(), display_.rows());
    }
    // The status line is drawn after the windows so that it covers whatever they left on the
    // bottom row.
    windows_.draw(grid_, false);
    placeCursor();
    drawStatusLine(events_.pointerImage() == kPointerImageWait);
    display_.present(grid_);
    drawing_ = false;
}

void Application::placeCursor() {
    Window* window = windows_.front();
    // An open menu has the keyboard, so no field shows a cursor meanwhile.
    if (window == nullptr || anyMenuOpen(windows_)) return;
    // Down the current windows to the field being edited.
    Object* field = window->currentField();
    while (auto* child = dynamic_cast<Window*>(field)) {
        // A window that answers itself has no field being edited; going on would loop forever.
        if (child == window) return;
        window = child;
        field = window->currentField();
    }
    // With 25 rows a cursor in rows 0 to 23 is shown, and one in row 24 is dropped.
    std::optional<Point> cell = field->cursorCell();
    // The status line covers the bottom row.
    if (cell && cell->y < grid_.rows() - 1) grid_.setCursor(cell);
}

void Application::drawStatusLine(bool busy) {
    ScreenState state;
    const Window* front = windows_.front();
    const Window* screen = windows_.screenWindow();
    state.modalFront = front != nullptr && front->isModal();
    state.menuOpen = anyMenuOpen(windows_);
    // Either another window is in front of the screen window, or the front window's current object
    // is itself a window.
    state.childOpen = front != nullptr && (front != screen || dynamic_cast<const Window*>(front->current()) != nullptr);
    state.menuBar = (screen != nullptr && screen->menu() != nullptr) || (front != nullptr && front->menu() != nullptr);
    state.functionKeys = display_.hasFunctionKeys();

    int row = grid_.rows() - 1;
    // The bottom row must be writable whatever clip the windows left behind; the surface is put
    // back at the end.
    grid_.setClip(Rect{0, 0, grid_.columns(), grid_.rows()});
    Surface before = grid_.setSurface(Surface::desktop);
    grid_.fill(Rect{0, row, grid_.columns(), 1}, ' ', Attribute::status);
    int x = 1;
    if (windows_.hasProgramKey() && state.functionKeys) {
        for (char c : programKeyName_) grid_.put(x++, row, c, Attribute::status, true);
        // One blank separates key and action, two separate the entries. "F1 Help" starting at
        // column 1 puts Help in columns 4 to 7, and the next key starts at column 10.
        x = grid_.text(x + 1, row, programKeyAction_, Attribute::status) + 2;
    }
    for (const StatusKey& key : kStatusKeys) {
        if (!key.works(state)) continue;
        for (const char* c = key.key; *c != '\0'; ++c) grid_.put(x++, row, *c, Attribute::status, true);
        x = grid_.text(x + 1, row, key.action, Attribute::status) + 2;
    }
    std::string right = statusNote_;
    if (busy) right += right.empty() ? kBusyMarker : std::string(" ") + kBusyMarker;
    // Right-aligned with one blank column at the edge: "[busy]" on 80 columns starts at 73. When
    // the keys reach further than that, it starts after them instead of overwriting them.
    int start = std::max(grid_.columns() - 1 - static_cast<int>(right.size()), x);
    grid_.text(start, row, right, Attribute::status);
    grid_.setSurface(before);
}

void Application::setProgramKey(Key key, std::string keyName, std::string action, std::function<void()> handler) {
    // The texts stay here for the status line, while the window manager keeps the key and its
    // handler.
    programKeyName_ = std::move(keyName);
    programKeyAction_ = std::move(action);
    windows_.setProgramKey(key, std::move(handler));
}

int Application::dispatch(const Event& e) {
    // Whoever takes a key has to answer something other than kAnswerContinue, or the user hears a
    // beep although the key worked.
    int answer = windows_.dispatch(e);
    // A key that no window, field or menu took: tell the user it did nothing.
    if (e.isKeyDown() && answer == kAnswerContinue) display_.beep();
    return answer;
}

int Application::dispatchPending() {
    int answer = kAnswerContinue;
    Event e;
    while (events_.get(e, Wait::no)) answer = dispatch(e);
    return answer;
}

bool Application::runUntilClosed(const Window& window) {
    // The window is seen before any key can answer it.
    redraw();
    Event e;
    // The window may be destroyed by a dispatch, so only its address is used here.
    while (windows_.isManaged(&window)) {
        if (!events_.get(e, Wait::yes)) return false;
        dispatch(e);
    }
    return true;
}

namespace {

// Whether value is the value of a button of window (not of a child window's).
bool isButtonValue(const Object& container, int value) {
    // A button with value 0 posts nothing, so type 0 cannot come from one.
    if (value == 0) return false;
    for (const auto& child : container.children()) {
        if (dynamic_cast<const Window*>(child.get()) != nullptr) continue;
        if (auto* button = dynamic_cast<const Button*>(child.get()); button != nullptr && button->value() == value) return true;
        // Buttons inside groups count too.
        if (isButtonValue(*child, value)) return true;
    }
    return false;
}

}  // namespace

int Application::runModal(std::unique_ptr<Window> window) {
    window->setModal(true);
    windows_.centre(*window);
    Window& shown = windows_.add(std::move(window));
    redraw();
    Event e;
    while (windows_.isManaged(&shown)) {
        // remove hands the window back, and it is destroyed on return, so no modal window stays
        // behind.
        if (!events_.get(e, Wait::yes)) {
            std::unique_ptr<Window> taken = windows_.remove(shown);
            return kCancelValue;
        }
        // An event without a target counts for this dialog only while it is in front. The OK of a
        // message box opened above it is therefore not mistaken for the dialog's own.
        bool forShown = (e.target == nullptr && windows_.front() == &shown) || e.target == &shown;
        // Worked out before dispatch, which may destroy the window and its buttons.
        int button = forShown && isButtonValue(shown, e.type) ? e.type : 0;
        int answer = dispatch(e);
        if (button == 0) continue;
        // Three outcomes for a button: the window closed itself and the value is returned; nobody
        // took the value and the window is removed below; or the window took it and stayed open,
        // and the loop goes on.
        if (!windows_.isManaged(&shown)) return button;
        if (answer == kAnswerContinue) {
            // Nobody took the button: it ends the dialog.
            std::unique_ptr<Window> taken = windows_.remove(shown);
            return button;
        }
    }
    return kCancelValue;
}

void setPointerImage(int image) {
    // Without a current application the request is dropped.
    if (Application* app = Application::current()) app->events().deviceImage(kMouseDevice, image);
}

void beep() {
    if (Application* app = Application::current()) app->display().beep();
}

}  // namespace ui
