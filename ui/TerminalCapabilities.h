#pragma once
// What the terminal's description says, asked before and while the terminal
// display runs: whether the terminal can serve a full-screen program at all,
// and whether its keyboard sends a given key.

#include <string>

namespace ui {

// Why the terminal named by TERM cannot serve a full-screen program (one
// line: unknown type, or a type that cannot place the cursor), or empty.
std::string terminalProblem();

// Whether the keyboard of the running terminal has an F10 key: its
// description names one, and it is none of the DEC terminals whose
// description gives the name to a keypad key (a vt100 has four function keys
// only). Only while the terminal display is open.
bool keyboardHasF10();

}  // namespace ui
