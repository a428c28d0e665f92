/*
 * Builds program events and puts them at the back or the front of the current application's queue.
 * The posting functions differ in where they record the window: as the target, as the data, or as
 * both.
 */
#include "shell/forms/ProgramEventPost.h"

#include "base/ProgramEvents.h"
#include "ui/Application.h"
#include "ui/EventManager.h"
#include "ui/Window.h"

namespace {

void put(const ui::Event& event, bool front) {
    ui::Application* application = ui::Application::current();
    if (!application) return;
    if (front) application->events().putFront(event);
    else application->events().put(event);
}

}  // namespace

void postProgramEvent(int type, std::int32_t value, ui::Window* target) {
    ui::Event event(type, value);
    // Without a target both members are null.
    event.target = target;
    event.data = target;
    put(event, false);
}

void postProgramEventFront(int type, std::int32_t value) { put(ui::Event(type, value), true); }

void postModified(ui::Object& control, bool front) {
    // A change of the working copy is the window's: the document changes
    // only when the window commits.
    ui::Event event(program_event::ModifiedEvent);
    event.target = control.window();
    event.data = event.target;
    put(event, front);
}

void postAboutWindow(int type, ui::Window& window, std::int32_t value) {
    ui::Event event(type, value);
    // The target is left unset here: this window is what the event is about, not who receives it.
    event.data = &window;
    put(event, false);
}
