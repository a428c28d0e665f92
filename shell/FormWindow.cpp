/*
 * Ties a window's life to its command: a failed load is reported and flagged, and destruction
 * frees the command's slot.
 */
#include "shell/FormWindow.h"

#include "base/CommandTable.h"
#include "base/Messages.h"

FormWindow::FormWindow(std::string_view windowName) : ui::Window(windowName, nullptr) {
    if (storageError()) {
        askMessage(11, 0);
        loadFailed_ = true;
    }
}

FormWindow::FormWindow(std::string title, ui::Rect region) : ui::Window(std::move(title), region) {}

FormWindow::~FormWindow() { releaseCommandEntry(); }

void FormWindow::releaseCommandEntry() {
    CommandEntry& entry = commandTable().findCommandByWindow(this);
    // A window no command holds yields the end record, which must stay unwritten.
    if (!commandTable().isEndRecord(entry)) entry.openWindow = nullptr;
}
