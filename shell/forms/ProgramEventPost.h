#pragma once
// Posting the program's events from the forms into the application's queue
// (nothing happens without an application).

#include <cstdint>

namespace ui {
class Object;
class Window;
}  // namespace ui

// At the end of the queue. A target gets the event straight, and the event
// is dropped once the target is no longer managed.
void postProgramEvent(int type, std::int32_t value = 0, ui::Window* target = nullptr);
// At the front of the queue.
void postProgramEventFront(int type, std::int32_t value = 0);
// ModifiedEvent for the window the change was made in (not for the main
// window: the document changes when that window commits); at the front of
// the queue when front is set.
void postModified(ui::Object& control, bool front = false);
// An event for the main window that carries the window it is about.
void postAboutWindow(int type, ui::Window& window, std::int32_t value = 0);
