// The framework entry of osprey: one instance per user, the terminal as the
// display (Ctrl-C asks to end, as File > Exit does), then the program's main
// routine, whose answer is the exit code. What went wrong on the way is told
// on standard error once the terminal is back.

#include <cstdio>

#include "base/ProgramEvents.h"
#include "platform/SingleInstanceGuard.h"
#include "shell/ClosingNotes.h"
#include "shell/MainRoutine.h"
#include "ui/Application.h"
#include "ui/TerminalDisplay.h"

int main() {
    platform::SingleInstanceGuard guard("osprey");
    if (!guard.isFirstInstance()) {
        std::fprintf(stderr, "osprey: %s\n", guard.refusal().c_str());
        return kExitRefused;
    }
    int code = kExitRefused;
    {
        ui::TerminalDisplay display;
        if (!display.isOpen()) {
            std::fprintf(stderr, "osprey: %s\n", display.problem().c_str());
            return kExitRefused;
        }
        display.setInterruptEvent(ui::Event(command_id::Exit));
        ui::Application application(display);
        code = applicationMain(application);
    }
    printClosingNotes("osprey");
    return code;
}
