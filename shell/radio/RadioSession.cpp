/*
 * Scope objects that raise the busy state and redraw before blocking work starts, then undo their
 * steps in reverse order when destroyed, including the service link's earlier port.
 */
#include "shell/radio/RadioSession.h"

#include "base/Messages.h"
#include "radio/SerialPort.h"
#include "ui/Application.h"

BusyScope::BusyScope() {
    beginBusy();
    if (ui::Application* app = ui::Application::current()) app->redraw();
}

BusyScope::~BusyScope() { endBusy(); }

RadioSession::RadioSession() : previousPort_(GlobalServiceLink.port()) {
    beginBusy();
    if (ui::Application* app = ui::Application::current()) app->redraw();
    GlobalServiceLink.attachPort(ActivePort.get());
}

RadioSession::~RadioSession() {
    GlobalServiceLink.attachPort(previousPort_);
    endBusy();
}
