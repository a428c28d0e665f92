#pragma once
// Which class shows the window of a command: one plain table of rows, by
// command kind and, for the dialogs (kind 3), by command id. Each window
// class adds its row here when it is built; a command without a row opens
// nothing.

#include <cstdint>
#include <memory>
#include <span>

#include "base/CommandTable.h"

class FormWindow;
class MainWindow;

// Where the opener puts a window it built.
enum class WindowPlacement {
    InMainWindow,  // a child window of the main window, listed in the Window menu unless modal
    OnScreen,      // a window of its own in the window manager, centred on the screen
};

struct WindowFactoryRow {
    CommandKind kind;
    std::uint16_t commandId;  // the dialog's command (kind 3); 0 for every command of the kind
    // Checked before anything is built; false when the command is refused
    // (the check has said why). Null: no condition.
    bool (*precondition)(MainWindow& main, int commandId);
    // The window, built but not yet placed; null when it could not be made.
    std::unique_ptr<FormWindow> (*build)(MainWindow& main, int commandId);
    WindowPlacement placement;
};

// The program's rows.
std::span<const WindowFactoryRow> windowFactories();

// The first row for a command of this kind, or null. Tuning windows (kind 4) are
// built only in the editions that talk to radios.
const WindowFactoryRow* findWindowFactory(std::span<const WindowFactoryRow> rows, const CommandEntry& entry,
                                          int commandId);
