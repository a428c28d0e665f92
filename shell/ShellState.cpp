#include "shell/ShellState.h"

#include "radio/RadioState.h"
#include "shell/MainRoutine.h"
#include "shell/MainWindow.h"

void resetShellState() {
    resetRadioState();
    CurrentLanguage.clear();
    ProgramDirectory.clear();
}
