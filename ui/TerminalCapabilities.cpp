/*
 * Asks terminfo two things about the terminal named by TERM: whether it can place the cursor, and
 * whether it has an F10 key. The first question loads a description of its own, then drops it and
 * puts the previous one back, so it can run before curses starts. The second reads the description
 * already loaded.
 */
#include "ui/TerminalCapabilities.h"

#include <cstdlib>
#include <string_view>

#include <unistd.h>

#include <curses.h>
#include <term.h>

namespace ui {

namespace {
// tigetstr gives null for a missing string and -1 for a name that is no string capability.
bool present(const char* value) { return value != nullptr && value != reinterpret_cast<const char*>(-1); }
}  // namespace

std::string terminalProblem() {
    const char* name = std::getenv("TERM");
    std::string shown = name != nullptr && *name != '\0' ? name : "(not set)";
    int error = 0;
    TERMINAL* before = cur_term;
    // With an error pointer given, setupterm returns on failure instead of ending the program.
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) {
        return "the terminal type \"" + shown + "\" is not known; set TERM to the terminal in use (xterm, for one)";
    }
    bool moves = present(tigetstr(const_cast<char*>("cup")));
    bool hardCopy = tigetflag(const_cast<char*>("hc")) > 0;
    TERMINAL* probed = set_curterm(before);
    del_curterm(probed);
    if (hardCopy || !moves) {
        return "the terminal type \"" + shown + "\" cannot place the cursor; run the program in a full-screen terminal";
    }
    return {};
}

bool keyboardHasF10() {
    static constexpr std::string_view kWithoutF10[] = {"vt52", "vt100", "vt102"};
    const char* name = std::getenv("TERM");
    std::string_view term = name != nullptr ? name : "";
    for (std::string_view family : kWithoutF10) {
        // The name must end or go on with "-" after the family: "vt100-am" matches vt100, "vt520"
        // does not match vt52.
        if (term.substr(0, family.size()) == family && (term.size() == family.size() || term[family.size()] == '-')) {
            return false;
        }
    }
    return present(tigetstr(const_cast<char*>("kf10")));
}

}  // namespace ui
