/*
 * Picks the help event for the windows that are in front when F1 is pressed, then sends it by one
 * of two routes. A dialog gets its event addressed to it directly, while the main window's two
 * commands go through postToMainWindow.
 */
#include "shell/HelpKey.h"

#include "base/ProgramEvents.h"
#include "shell/PostedEvents.h"
#include "ui/Application.h"
#include "ui/Window.h"

int helpCommandFor(const ui::Window* front, const ui::Window* main) {
    if (front != nullptr && front != main) return button_value::ContextHelp;
    const auto* child = main != nullptr ? dynamic_cast<const ui::Window*>(main->current()) : nullptr;
    if (child == nullptr) return command_id::HelpOnWindow;
    const ui::Object* field = child->currentField();
    // A current object that is the child window itself, or a window nested in it, does not count
    // as a field, so F1 then gives window help.
    const bool onField = field != nullptr && field != child && dynamic_cast<const ui::Window*>(field) == nullptr;
    return onField ? command_id::HelpOnField : command_id::HelpOnWindow;
}

void installHelpKey(ui::Application& application) {
    // The lambda holds application by reference, so the key must not outlive it.
    application.setProgramKey(ui::Key::f1, "F1", "Help", [&application] {
        ui::Window* front = application.windows().front();
        ui::Window* main = application.windows().screenWindow();
        const int command = helpCommandFor(front, main);
        if (command == button_value::ContextHelp) {
            ui::Event help(command);
            help.target = front;
            application.events().put(help);
        } else {
            postToMainWindow(ui::Event(command));
        }
    });
}
