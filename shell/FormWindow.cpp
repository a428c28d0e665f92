#include "shell/FormWindow.h"

#include "base/Messages.h"

FormWindow::FormWindow(std::string_view windowName) : ui::Window(windowName, nullptr) {
    if (storageError()) {
        askMessage(11, 0);
        loadFailed_ = true;
    }
}
