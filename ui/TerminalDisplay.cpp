#include "ui/TerminalDisplay.h"

#include <csignal>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include <curses.h>

namespace ui {

namespace {

volatile std::sig_atomic_t sessionRunning = 0;

void restoreOnSignal(int signalNumber) {
    restoreTerminal();
    // End as the signal would have ended the program.
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

void installRestorers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    std::atexit(restoreTerminal);
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE}) {
        std::signal(signalNumber, restoreOnSignal);
    }
}

chtype attributeBits(Attribute attribute) {
    switch (attribute) {
        case Attribute::normal: return A_NORMAL;
        case Attribute::frame: return A_NORMAL;
        case Attribute::title: return A_BOLD;
        case Attribute::current: return A_REVERSE;
        case Attribute::disabled: return A_DIM;
        case Attribute::menuBar: return A_REVERSE;
        case Attribute::input: return A_UNDERLINE;
        case Attribute::hotKey: return A_BOLD | A_UNDERLINE;
    }
    return A_NORMAL;
}

bool isFrame(const CellGrid& grid, int x, int y, char c) {
    if (x < 0 || y < 0 || x >= grid.columns() || y >= grid.rows()) return false;
    const Cell& cell = grid.at(x, y);
    return cell.attribute == Attribute::frame && (cell.character == c || cell.character == '+');
}

// The line character of a frame cell.
chtype lineCharacter(const CellGrid& grid, int x, int y) {
    const Cell& cell = grid.at(x, y);
    if (cell.character == '-') return ACS_HLINE;
    if (cell.character == '|') return ACS_VLINE;
    bool left = isFrame(grid, x - 1, y, '-');
    bool right = isFrame(grid, x + 1, y, '-');
    bool up = isFrame(grid, x, y - 1, '|');
    bool down = isFrame(grid, x, y + 1, '|');
    if (right && down && !left && !up) return ACS_ULCORNER;
    if (left && down && !right && !up) return ACS_URCORNER;
    if (right && up && !left && !down) return ACS_LLCORNER;
    if (left && up && !right && !down) return ACS_LRCORNER;
    return ACS_PLUS;
}

}  // namespace

void restoreTerminal() {
    if (sessionRunning == 0) return;
    sessionRunning = 0;
    endwin();
}

TerminalDisplay::TerminalDisplay() : shown_(kMinimumColumns, kMinimumRows) {
    if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) return;
    installRestorers();
    if (initscr() == nullptr) return;
    sessionRunning = 1;
    cbreak();  // Ctrl-C stays a signal, so that it ends the program cleanly
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    curs_set(0);
    set_escdelay(25);
    mousemask(BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON1_CLICKED, nullptr);
    mouseinterval(0);
    open_ = true;
}

TerminalDisplay::~TerminalDisplay() { restoreTerminal(); }

int TerminalDisplay::columns() const { return open_ ? std::max(COLS, kMinimumColumns) : kMinimumColumns; }
int TerminalDisplay::rows() const { return open_ ? std::max(LINES, kMinimumRows) : kMinimumRows; }

bool TerminalDisplay::tooSmall() const { return COLS < kMinimumColumns || LINES < kMinimumRows; }

void TerminalDisplay::present(const CellGrid& grid) {
    if (!open_) return;
    if (tooSmall()) {
        erase();
        std::string note = "The terminal needs at least " + std::to_string(kMinimumColumns) + " by " +
                           std::to_string(kMinimumRows) + " cells; it has " + std::to_string(COLS) + " by " +
                           std::to_string(LINES) + ".";
        mvaddnstr(0, 0, note.c_str(), COLS);
        refresh();
        fullRepaint_ = true;
        return;
    }
    if (shown_.columns() != grid.columns() || shown_.rows() != grid.rows()) {
        shown_.resize(grid.columns(), grid.rows());
        fullRepaint_ = true;
    }
    if (fullRepaint_) erase();
    for (int y = 0; y < grid.rows(); ++y) {
        for (int x = 0; x < grid.columns(); ++x) {
            const Cell& cell = grid.at(x, y);
            if (!fullRepaint_ && cell == shown_.at(x, y)) continue;
            chtype shown = cell.attribute == Attribute::frame && (cell.character == '-' || cell.character == '|' || cell.character == '+')
                               ? lineCharacter(grid, x, y)
                               : static_cast<chtype>(static_cast<unsigned char>(cell.character));
            mvaddch(y, x, shown | attributeBits(cell.attribute));
        }
    }
    shown_ = grid;
    fullRepaint_ = false;
    refresh();
}

void TerminalDisplay::beep() {
    if (open_) ::beep();
}

bool TerminalDisplay::translate(int key, Event& out) {
    auto special = [&](Key k, unsigned modifiers = 0) {
        out = Event::keyDown(k, modifiers);
        return true;
    };
    switch (key) {
        case KEY_UP: return special(Key::up);
        case KEY_DOWN: return special(Key::down);
        case KEY_LEFT: return special(Key::left);
        case KEY_RIGHT: return special(Key::right);
        case KEY_PPAGE: return special(Key::pageUp);
        case KEY_NPAGE: return special(Key::pageDown);
        case KEY_HOME: return special(Key::home);
        case KEY_END: return special(Key::end);
        case KEY_IC: return special(Key::insert);
        case KEY_DC: return special(Key::del);
        case KEY_BTAB: return special(Key::tab, modifier::shift);
        case KEY_BACKSPACE: case 127: case 8: return special(Key::backspace);
        case KEY_ENTER: case '\r': case '\n': return special(Key::enter);
        case '\t': return special(Key::tab);
        case KEY_F(1): return special(Key::f1);
        case KEY_F(10): return special(Key::f10);
        default: break;
    }
    if (key == 27) {
        // Esc followed at once by a character is Alt plus that character.
        timeout(0);
        int next = getch();
        if (next != ERR && next >= 0x20 && next < 0x7F) {
            out = Event::typed(static_cast<char>(next), modifier::alt);
            return true;
        }
        if (next != ERR) ungetch(next);
        return special(Key::escape);
    }
    if (key == KEY_MOUSE) {
        MEVENT mouse;
        if (getmouse(&mouse) != OK) return false;
        Point at{mouse.x, mouse.y};
        if ((mouse.bstate & BUTTON1_PRESSED) != 0) {
            out = Event::mouse(message::leftButtonDown, at);
        } else if ((mouse.bstate & BUTTON1_RELEASED) != 0) {
            out = Event::mouse(message::leftButtonUp, at);
        } else if ((mouse.bstate & BUTTON1_CLICKED) != 0) {
            out = Event::mouse(message::leftButtonDown, at);
            pending_.push_back(Event::mouse(message::leftButtonUp, at));
        } else {
            out = Event::mouse(message::mouseMove, at);
        }
        return true;
    }
    if (key >= 0x20 && key < 0x7F) {
        out = Event::typed(static_cast<char>(key));
        return true;
    }
    return false;
}

InputResult TerminalDisplay::readInput(Event& out, int timeoutMs) {
    if (!pending_.empty()) {
        out = pending_.front();
        pending_.pop_front();
        return InputResult::event;
    }
    if (!open_) return timeoutMs == 0 ? InputResult::timeout : InputResult::ended;
    timeout(timeoutMs);
    int key = getch();
    if (key == ERR) return InputResult::timeout;
    if (key == KEY_RESIZE) {
        // The next drawing fills the new size.
        fullRepaint_ = true;
        return InputResult::timeout;
    }
    return translate(key, out) ? InputResult::event : InputResult::timeout;
}

}  // namespace ui
