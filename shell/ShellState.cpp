/*
 * Puts run-wide state back to its starting values, radio state first, then the shell's own.
 */
#include "shell/ShellState.h"

#include "radio/RadioState.h"
#include "shell/MainRoutine.h"
#include "shell/MainWindow.h"
#include "shell/forms/EditWindow.h"

void resetShellState() {
    resetRadioState();
    CurrentLanguage.clear();
    ProgramDirectory.clear();
    EditWindow::resetCascade();
}
