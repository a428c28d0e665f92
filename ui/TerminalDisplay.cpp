#include "ui/TerminalDisplay.h"

#include "ui/TerminalCapabilities.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include <curses.h>
#include <termios.h>

namespace ui {

namespace {

volatile std::sig_atomic_t gSessionRunning = 0;
volatile std::sig_atomic_t gInterruptSeen = 0;

// How long the rest of a sequence may take after an escape. Where the
// keyboard has no F10 the menu bar is reached by Esc and then the letter,
// typed by hand: a lone Esc waits that long for its letter (Esc Esc is Esc).
constexpr int kSequenceWaitMs = 25;
constexpr int kEscapeLetterWaitMs = 1000;

void restoreOnSignal(int signalNumber) {
    restoreTerminal();
    // End as the signal would have ended the program.
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

void noteInterrupt(int) { gInterruptSeen = 1; }

// Every signal whose default action ends the program; SIGINT is the
// interrupt key instead, SIGXFSZ is ignored by the program (a write past the
// file-size limit then fails like any other).
constexpr int kEndingSignals[] = {
    SIGTERM, SIGHUP,  SIGQUIT, SIGABRT, SIGSEGV,   SIGBUS,  SIGFPE,  SIGILL,  SIGTRAP,   SIGSYS,
    SIGPIPE, SIGALRM, SIGVTALRM, SIGPROF, SIGUSR1, SIGUSR2, SIGXCPU, SIGIO, SIGPWR, SIGSTKFLT,
};

void installSignalHandlers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    std::atexit(restoreTerminal);
    struct sigaction ending {};
    ending.sa_handler = restoreOnSignal;
    sigemptyset(&ending.sa_mask);
    for (int signalNumber : kEndingSignals) sigaction(signalNumber, &ending, nullptr);
    for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) sigaction(signalNumber, &ending, nullptr);
    // No SA_RESTART: a wait for a key ends, so that the interrupt is seen at once.
    struct sigaction interrupt {};
    interrupt.sa_handler = noteInterrupt;
    sigemptyset(&interrupt.sa_mask);
    sigaction(SIGINT, &interrupt, nullptr);
    // A write past the file-size limit fails with EFBIG and is reported as a
    // failed write; the file it would have replaced stays.
    std::signal(SIGXFSZ, SIG_IGN);
}

// Ctrl-C reaches the program as a key, not as a signal; Ctrl-Z and the
// quit key keep theirs.
void takeInterruptKey() {
    struct termios mode {};
    if (tcgetattr(STDIN_FILENO, &mode) != 0) return;
    mode.c_cc[VINTR] = _POSIX_VDISABLE;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &mode) == 0) def_prog_mode();
}

int libraryCode(int key) {
    struct Mapping {
        int library;
        LibraryKey key;
    };
    static const Mapping kMappings[] = {
        {KEY_UP, LibraryKey::up},         {KEY_DOWN, LibraryKey::down},       {KEY_LEFT, LibraryKey::left},
        {KEY_RIGHT, LibraryKey::right},   {KEY_PPAGE, LibraryKey::pageUp},    {KEY_NPAGE, LibraryKey::pageDown},
        {KEY_HOME, LibraryKey::home},     {KEY_END, LibraryKey::end},         {KEY_IC, LibraryKey::insert},
        {KEY_DC, LibraryKey::del},        {KEY_BTAB, LibraryKey::backTab},    {KEY_BACKSPACE, LibraryKey::backspace},
        {KEY_ENTER, LibraryKey::enter},   {KEY_F(1), LibraryKey::f1},         {KEY_F(10), LibraryKey::f10},
        {KEY_RESIZE, LibraryKey::resize}, {KEY_MOUSE, LibraryKey::mouse},
    };
    if (key >= 0 && key <= 0xFF) return key;
    for (const Mapping& mapping : kMappings) {
        if (mapping.library == key) return static_cast<int>(mapping.key);
    }
    return static_cast<int>(LibraryKey::other);
}

// The look of each attribute: in colour on each surface, and without colour.
struct Colours {
    short foreground;
    short background;
    bool bold;
};
struct Look {
    Attribute attribute;
    Colours window;
    Colours dialog;
    attr_t monochrome;
};
constexpr short kGrey = -2;  // dark grey where the terminal has it, else bold black
constexpr Look kLooks[] = {
    {Attribute::normal, {COLOR_WHITE, COLOR_BLUE, false}, {COLOR_BLACK, COLOR_WHITE, false}, A_NORMAL},
    {Attribute::frame, {COLOR_CYAN, COLOR_BLUE, false}, {COLOR_BLUE, COLOR_WHITE, false}, A_NORMAL},
    {Attribute::title, {COLOR_YELLOW, COLOR_BLUE, true}, {COLOR_BLUE, COLOR_WHITE, true}, A_BOLD},
    {Attribute::current, {COLOR_BLACK, COLOR_GREEN, false}, {COLOR_BLACK, COLOR_GREEN, false}, A_REVERSE},
    {Attribute::disabled, {kGrey, COLOR_BLUE, false}, {kGrey, COLOR_WHITE, false}, A_DIM},
    {Attribute::menuBar, {COLOR_BLACK, COLOR_WHITE, false}, {COLOR_BLACK, COLOR_WHITE, false}, A_REVERSE},
    {Attribute::input, {COLOR_BLACK, COLOR_CYAN, false}, {COLOR_BLACK, COLOR_CYAN, false}, A_UNDERLINE},
    {Attribute::hotKey, {COLOR_YELLOW, COLOR_BLUE, false}, {COLOR_RED, COLOR_WHITE, false}, A_BOLD | A_UNDERLINE},
    {Attribute::defaultButton, {COLOR_YELLOW, COLOR_BLUE, true}, {COLOR_WHITE, COLOR_BLUE, true}, A_BOLD},
    {Attribute::openTitle, {COLOR_BLACK, COLOR_GREEN, false}, {COLOR_BLACK, COLOR_GREEN, false}, A_BOLD},
    {Attribute::status, {COLOR_BLACK, COLOR_CYAN, false}, {COLOR_BLACK, COLOR_CYAN, false}, A_REVERSE},
};
constexpr int kAttributeCount = static_cast<int>(std::size(kLooks));
// The table is looked up by attribute number: one row per attribute, in order.
constexpr bool looksInOrder() {
    for (int a = 0; a < kAttributeCount; ++a) {
        if (static_cast<int>(kLooks[a].attribute) != a) return false;
    }
    return kLooks[kAttributeCount - 1].attribute == Attribute::status;
}
static_assert(looksInOrder());
constexpr int kSurfaceCount = 4;
// The desktop shows what no window covers.
constexpr Colours kDesktop{COLOR_WHITE, COLOR_BLACK, false};

// Curses attributes of every attribute on every surface, set up once.
attr_t lookTable[kSurfaceCount][kAttributeCount];

void buildLooks(bool colour) {
    short pairs = 0;
    struct Made {
        short foreground, background, pair;
    };
    std::vector<Made> made;
    auto pairFor = [&](Colours colours) -> attr_t {
        short foreground = colours.foreground;
        attr_t extra = colours.bold ? A_BOLD : A_NORMAL;
        if (foreground == kGrey) {
            if (COLORS >= 16) {
                foreground = 8;
            } else {
                foreground = COLOR_BLACK;
                extra |= A_BOLD;
            }
        }
        for (const Made& m : made) {
            if (m.foreground == foreground && m.background == colours.background) return COLOR_PAIR(m.pair) | extra;
        }
        if (pairs + 1 >= COLOR_PAIRS) return extra;
        ++pairs;
        init_pair(pairs, foreground, colours.background);
        made.push_back(Made{foreground, colours.background, pairs});
        return COLOR_PAIR(pairs) | extra;
    };
    for (int a = 0; a < kAttributeCount; ++a) {
        const Look& look = kLooks[a];
        for (int s = 0; s < kSurfaceCount; ++s) {
            if (!colour) {
                lookTable[s][a] = look.monochrome;
                continue;
            }
            auto surface = static_cast<Surface>(s);
            bool onDialog = surface == Surface::dialog || surface == Surface::menu;
            Colours colours = onDialog ? look.dialog : look.window;
            if (surface == Surface::desktop && look.attribute == Attribute::normal) colours = kDesktop;
            lookTable[s][a] = pairFor(colours);
        }
    }
}

attr_t lookOf(const Cell& cell) {
    auto attribute = static_cast<std::size_t>(cell.attribute);
    auto surface = static_cast<std::size_t>(cell.surface);
    attr_t look = attribute < kAttributeCount && surface < kSurfaceCount ? lookTable[surface][attribute] : A_NORMAL;
    // A hot letter is underlined whatever it is drawn on; not made bold, which
    // turns black to a dim grey on many terminals and would hide it in a
    // highlighted entry.
    if (cell.hot) look |= A_UNDERLINE;
    return look;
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
    if (gSessionRunning == 0) return;
    gSessionRunning = 0;
    endwin();
}

TerminalDisplay::TerminalDisplay() : shown_(kMinimumColumns, kMinimumRows) {
    if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
        problem_ = "needs a terminal to run in";
        return;
    }
    problem_ = terminalProblem();
    if (!problem_.empty()) return;
    installSignalHandlers();
    if (initscr() == nullptr) {
        problem_ = "the terminal could not be set up";
        return;
    }
    gSessionRunning = 1;
    cbreak();
    noecho();
    nonl();
    takeInterruptKey();
    keypad(stdscr, TRUE);
    set_escdelay(kSequenceWaitMs);
    mousemask(BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON1_CLICKED, nullptr);
    mouseinterval(0);
    hasF10_ = keyboardHasF10();
    colour_ = has_colors() && start_color() == OK && COLORS >= 8 && COLOR_PAIRS >= 16;
    buildLooks(colour_);
    open_ = true;
}

TerminalDisplay::~TerminalDisplay() { restoreTerminal(); }

int TerminalDisplay::columns() const { return open_ ? std::max(COLS, kMinimumColumns) : kMinimumColumns; }
int TerminalDisplay::rows() const { return open_ ? std::max(LINES, kMinimumRows) : kMinimumRows; }

bool TerminalDisplay::tooSmall() const { return COLS < kMinimumColumns || LINES < kMinimumRows; }

void TerminalDisplay::showTooSmall() {
    erase();
    std::string note = "The terminal needs at least " + std::to_string(kMinimumColumns) + " by " +
                       std::to_string(kMinimumRows) + " cells; it has " + std::to_string(COLS) + " by " +
                       std::to_string(LINES) + ".";
    mvaddnstr(0, 0, note.c_str(), COLS);
    if (cursorShown_ != 0) curs_set(cursorShown_ = 0);
    refresh();
    fullRepaint_ = true;
}

void TerminalDisplay::showCursor(const CellGrid& grid) {
    std::optional<Point> cursor = grid.cursor();
    int wanted = cursor ? 1 : 0;
    if (wanted != cursorShown_) {
        curs_set(wanted);
        cursorShown_ = wanted;
    }
    if (cursor) move(cursor->y, cursor->x);
}

void TerminalDisplay::present(const CellGrid& grid) {
    if (!open_) return;
    if (tooSmall()) {
        showTooSmall();
        return;
    }
    if (shown_.columns() != grid.columns() || shown_.rows() != grid.rows()) {
        shown_.resize(grid.columns(), grid.rows());
        fullRepaint_ = true;
    }
    if (fullRepaint_) {
        erase();
        clearok(curscr, TRUE);
    }
    for (int y = 0; y < grid.rows(); ++y) {
        for (int x = 0; x < grid.columns(); ++x) {
            const Cell& cell = grid.at(x, y);
            if (!fullRepaint_ && cell == shown_.at(x, y)) continue;
            chtype shown = cell.attribute == Attribute::frame && (cell.character == '-' || cell.character == '|' || cell.character == '+')
                               ? lineCharacter(grid, x, y)
                               : static_cast<chtype>(static_cast<unsigned char>(cell.character));
            mvaddch(y, x, shown | lookOf(cell));
        }
    }
    shown_ = grid;
    fullRepaint_ = false;
    showCursor(grid);
    refresh();
}

void TerminalDisplay::beep() {
    if (open_) ::beep();
}

void TerminalDisplay::takeMouse() {
    MEVENT mouse;
    if (getmouse(&mouse) != OK) return;
    Point at{mouse.x, mouse.y};
    if ((mouse.bstate & BUTTON1_PRESSED) != 0) {
        pending_.push_back(Event::mouse(message::leftButtonDown, at));
    } else if ((mouse.bstate & BUTTON1_RELEASED) != 0) {
        pending_.push_back(Event::mouse(message::leftButtonUp, at));
    } else if ((mouse.bstate & BUTTON1_CLICKED) != 0) {
        pending_.push_back(Event::mouse(message::leftButtonDown, at));
        pending_.push_back(Event::mouse(message::leftButtonUp, at));
    } else {
        pending_.push_back(Event::mouse(message::mouseMove, at));
    }
}

void TerminalDisplay::takeDecoded(const std::vector<DecodedInput>& decoded) {
    for (const DecodedInput& input : decoded) {
        switch (input.kind) {
            case DecodedInput::Kind::event: pending_.push_back(input.event); break;
            case DecodedInput::Kind::interrupt: pending_.push_back(interrupt_); break;
            case DecodedInput::Kind::repaint:
            case DecodedInput::Kind::resize: fullRepaint_ = true; break;
            case DecodedInput::Kind::mouse: takeMouse(); break;
            case DecodedInput::Kind::refused: beep(); break;
        }
    }
}

InputResult TerminalDisplay::readInput(Event& out, int timeoutMs) {
    if (open_ && tooSmall()) {
        // Nothing acts on a screen nobody can see; the next drawing after a
        // resize shows it again.
        pending_.clear();
        gInterruptSeen = 0;
    }
    if (!pending_.empty()) {
        out = pending_.front();
        pending_.pop_front();
        return InputResult::event;
    }
    if (!open_) return timeoutMs == 0 ? InputResult::timeout : InputResult::ended;
    if (gInterruptSeen != 0) {
        gInterruptSeen = 0;
        out = interrupt_;
        return InputResult::event;
    }
    timeout(timeoutMs);
    int key = getch();
    if (key == ERR) return InputResult::timeout;
    std::vector<DecodedInput> decoded;
    decoder_.feed(libraryCode(key), decoded);
    while (decoder_.pending()) {
        // A lone Esc may be the start of a sequence, or of Esc and a letter.
        bool loneEscape = key == 0x1B && decoded.empty();
        timeout(loneEscape && !hasF10_ ? kEscapeLetterWaitMs : kSequenceWaitMs);
        key = getch();
        if (key == ERR) {
            decoder_.timeOut(decoded);
            break;
        }
        decoder_.feed(libraryCode(key), decoded);
    }
    if (tooSmall()) {
        for (const DecodedInput& input : decoded) {
            if (input.kind == DecodedInput::Kind::resize) fullRepaint_ = true;
        }
        return InputResult::timeout;
    }
    takeDecoded(decoded);
    if (pending_.empty()) return InputResult::timeout;
    out = pending_.front();
    pending_.pop_front();
    return InputResult::event;
}

}  // namespace ui
