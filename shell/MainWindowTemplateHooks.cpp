/*
 * Looks up CurrentMainWindow at each call; a null one reads as not modified.
 */
#include "shell/MainWindowTemplateHooks.h"

#include "shell/MainWindow.h"

bool MainWindowTemplateHooks::modified() const { return CurrentMainWindow && CurrentMainWindow->modified; }

void MainWindowTemplateHooks::clearModified() {
    if (CurrentMainWindow) CurrentMainWindow->modified = 0;
}
