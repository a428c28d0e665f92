#pragma once
// Posting the program's own events. Each is aimed at the current main
// window, which handles it or hands it on, so that a window in front of the
// main window (the about window) never swallows it. An event meant for one
// child window carries that window, so that the main window gives it to that
// window and not to whichever child happens to be current when it is taken.

namespace ui {
struct Event;
class Window;
}  // namespace ui

// Puts the event at the end of the queue, aimed at the main window (at
// nobody in particular while there is none). Nothing without an application.
void postToMainWindow(ui::Event event);

// An event of this type carrying window (as its datum), for the main window.
void postWindowEvent(int type, ui::Window& window);

// The child window of parent that the event carries, or null when the datum
// names no window that is still one of parent's children.
ui::Window* carriedChildWindow(const ui::Event& event, const ui::Window& parent);
