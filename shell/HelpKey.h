#pragma once
// F1, from anywhere: the help topic of the field being edited, or of the
// window when no field is current. In the main window and its child
// windows it gives the help commands (on the field, on the window); a
// dialog in front of the main window hears its help button's value. The
// status line names the key.

namespace ui {
class Application;
class Window;
}  // namespace ui

// What F1 does with these windows in front: the command posted to the main
// window, or the help button's value for a dialog in front of it.
int helpCommandFor(const ui::Window* front, const ui::Window* main);

// Makes F1 the help key of the application.
void installHelpKey(ui::Application& application);
