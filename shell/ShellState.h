#pragma once
// The shell's state for the whole run: CurrentLanguage (shell/MainWindow.h,
// emptied), ProgramDirectory (shell/MainRoutine.h, emptied) and the edit
// windows' cascade position (shell/forms/EditWindow.h, back to the top).
// CurrentMainWindow belongs to the main window, which sets it once it is
// built and clears it when it goes. resetShellState also resets the state
// of every layer below (radio/RadioState.h).

void resetShellState();
