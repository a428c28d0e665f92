// The framework entry of kestrel: one instance per user, the terminal as the
// display, then the program's main routine, whose answer is the exit code.

#include <cstdio>

#include "platform/SingleInstanceGuard.h"
#include "shell/MainRoutine.h"
#include "ui/Application.h"
#include "ui/TerminalDisplay.h"

int main() {
    platform::SingleInstanceGuard guard("kestrel");
    if (!guard.isFirstInstance()) {
        std::fprintf(stderr, "kestrel: %s\n", guard.refusal().c_str());
        return kExitRefused;
    }
    ui::TerminalDisplay display;
    if (!display.isOpen()) {
        std::fprintf(stderr, "kestrel: needs a terminal to run in\n");
        return kExitRefused;
    }
    ui::Application application(display);
    return applicationMain(application);
}
