#pragma once
// The application object: one display, its event manager and window
// manager, the default storage (the language's data file) and the search
// path. One application is current at a time; fields post their events
// through it. Each frame it draws ends with the status line on the bottom
// row (the keys that work now, the program's note, the busy marker) and the
// text cursor in the field being edited.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/CellGrid.h"
#include "ui/Display.h"
#include "ui/EventManager.h"
#include "ui/WindowManager.h"

namespace ui {

class StorageFile;
class Window;
class BoxAnswerer;

class Application {
public:
    explicit Application(Display& display);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application in force, or null.
    static Application* current();

    Display& display() { return display_; }
    EventManager& events() { return events_; }
    WindowManager& windows() { return windows_; }
    const WindowManager& windows() const { return windows_; }

    // The storage windows are built from by default. Replacing it deletes
    // the previous one.
    const StorageFile* defaultStorage() const { return storage_.get(); }
    void setDefaultStorage(std::unique_ptr<StorageFile> storage);
    // Opens a storage file by plain name along the search path; the file
    // reports hasError() when it could not be found or read.
    static std::unique_ptr<StorageFile> openStorage(const std::string& fileName);

    // The two-letter code of the language in use (the data file's suffix).
    const std::string& language() const { return language_; }
    void setLanguage(std::string code) { language_ = std::move(code); }

    // The current directory and the program directory.
    std::vector<std::string> searchPath() const;

    // Draws every window into the grid and shows it. A redraw asked for
    // while one is drawing (by a field's row request, say) is not started.
    void redraw();
    const CellGrid& grid() const { return grid_; }

    // The program's text at the right of the status line (the open port,
    // say); empty for none.
    void setStatusNote(std::string note) { statusNote_ = std::move(note); }
    const std::string& statusNote() const { return statusNote_; }

    // A key the program serves wherever the focus is (F1 for help): it
    // reaches the handler before any window, and the status line names it
    // ("F1 Help") while the display has function keys. One such key; an
    // empty handler takes it away.
    void setProgramKey(Key key, std::string keyName, std::string action, std::function<void()> handler);

    // Hands one event to the window manager and answers its answer; a key
    // that nothing took beeps.
    int dispatch(const Event& event);
    // Takes every event waiting (input included) and dispatches it; answers
    // the last answer of the window manager (kAnswerContinue when none).
    int dispatchPending();
    // The loop of a modal window: dispatches until window is no longer
    // managed or the input ends. Answers false when the input ended first.
    bool runUntilClosed(const Window& window);
    // Runs window modally: centred, in front of every window, until it
    // closes. Answers the value of the button that closed it: a window that
    // takes a button's value and closes, or a button value the window does
    // not take (which closes it). Answers kCancelValue when it closed
    // otherwise (Esc without a Cancel button, event::close) or the input
    // ended first (the window is then taken away).
    int runModal(std::unique_ptr<Window> window);

    // Who answers message boxes instead of a person (the headless screen's
    // display, for scripted tests); null, the default, shows them.
    void setBoxAnswerer(BoxAnswerer* answerer) { boxAnswerer_ = answerer; }
    BoxAnswerer* boxAnswerer() const { return boxAnswerer_; }

private:
    void placeCursor();
    void drawStatusLine(bool busy);

    Display& display_;
    EventManager events_;
    WindowManager windows_;
    std::unique_ptr<StorageFile> storage_;
    CellGrid grid_;
    std::string language_;
    std::string statusNote_;
    std::string programKeyName_;
    std::string programKeyAction_;
    Application* previous_;
    BoxAnswerer* boxAnswerer_ = nullptr;
    bool drawing_ = false;
};

// Sends a pointer image to the mouse device of the current application.
void setPointerImage(int image);
// Sounds the display's bell.
void beep();

}  // namespace ui
