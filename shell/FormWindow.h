#pragma once
// The base of the program's windows (all but the main window and the fatal
// error window): a framework window built by name from the data file, with
// a load-failed flag and the field callback through which its fields report
// their events. Subclasses pass every event they do not handle to
// ui::Window::event.

#include <string>
#include <string_view>

#include "ui/Window.h"

class FormWindow : public ui::Window {
public:
    // Builds the window windowName from the default storage. When the data
    // file reports an error or has no such window, message 11 is shown and
    // the window is marked load-failed (its opener deletes it unshown).
    explicit FormWindow(std::string_view windowName);
    // Clears the open-window slot of the command entry that holds the window.
    ~FormWindow() override;
    // An empty window built in code (the help windows), of client size
    // region.width by region.height at region's place.
    FormWindow(std::string title, ui::Rect region);

    bool loadFailed() const { return loadFailed_; }
    void setLoadFailed(bool failed) { loadFailed_ = failed; }

    int event(const ui::Event& event) override = 0;
    // Receives the events of the window's fields; the answer is the window's.
    virtual int fieldCallback(ui::Object& field, const ui::Event& event, int code) = 0;

protected:
    // Frees the window's command entry, so that the command opens a new window.
    void releaseCommandEntry();

private:
    bool loadFailed_ = false;
};
