#pragma once
// Menu commands that open windows: the command table row of a command id
// gives the window's kind, the window factory rows its class. A window that
// is open already comes to the front instead; a new one opens only while
// the system has enough free resources.

#include <span>

class MainWindow;
struct WindowFactoryRow;

// The share of each system resource (system, GDI, USER) that must be free
// for a window to open, in percent.
inline constexpr int kMinimumFreeResourcePercent = 35;

// Opens the command's window or brings it to the front, then recomputes the
// menu state (unless the command has no row or its window was open).
// Answers commandId.
int openCommandWindow(MainWindow& main, int commandId);
// The same over other factory rows.
int openCommandWindow(MainWindow& main, int commandId, std::span<const WindowFactoryRow> factories);

// The personality and announcement-group commands name no window of their
// own: the working copy's dialling plan picks it. Any other id stays.
int commandForSignallingType(int commandId);

// True when every free-resource share is at least the minimum.
bool enoughFreeResources();
