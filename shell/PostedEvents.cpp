/*
 * Queues events for the main window and finds the child window an event carries, comparing
 * addresses only.
 */
#include "shell/PostedEvents.h"

#include "shell/MainWindow.h"
#include "ui/Application.h"

void postToMainWindow(ui::Event event) {
    ui::Application* app = ui::Application::current();
    if (app == nullptr) return;
    event.target = CurrentMainWindow;
    app->events().put(event);
}

void postWindowEvent(int type, ui::Window& window) {
    postToMainWindow(ui::Event::withData(type, &window));
}

ui::Window* carriedChildWindow(const ui::Event& event, const ui::Window& parent) {
    if (event.data == nullptr) return nullptr;
    // The datum may be stale: compare it with the children, never follow it first.
    for (const auto& child : parent.children()) {
        // The cast to ui::Window gives the same kind of pointer that postWindowEvent stored, so
        // the two addresses can be compared.
        auto* window = dynamic_cast<ui::Window*>(child.get());
        if (window != nullptr && static_cast<void*>(window) == event.data) return window;
    }
    return nullptr;
}
