#pragma once
// What the terminal's description says, asked before and while the terminal
// display runs: whether the terminal can serve a full-screen program at all,
// and whether its keyboard sends a given key.

#include <string>

namespace ui {

// Why the terminal named by TERM cannot serve a full-screen program (one
// line: unknown type, or a type that cannot place the cursor), or empty.
std::string terminalProblem();

// Whether the running terminal's description has the string capability
// (a key such as "kf10"); only while the terminal display is open.
bool terminalHas(const char* capability);

}  // namespace ui
