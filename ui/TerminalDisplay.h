#pragma once
// The display for people: a terminal driven through ncurses. Keys, mouse
// clicks (where the terminal reports them) and resizes come in as events;
// the screen needs at least 80 by 25 cells, and while it is smaller only a
// resize is acted upon. Colour where the terminal has it, bold and reverse
// where it has none; the text cursor stands where the grid says. Ctrl-C (and
// SIGINT) becomes the interrupt event, Ctrl-L draws the whole screen again.
// The terminal is put back as it was on every way out: destruction, exit()
// (fatal errors end that way), and every signal that ends the program.

#include <deque>
#include <string>
#include <vector>

#include "ui/Display.h"
#include "ui/TerminalInput.h"

namespace ui {

inline constexpr int kMinimumColumns = 80;
inline constexpr int kMinimumRows = 25;

class TerminalDisplay : public Display {
public:
    // Takes over the terminal; check isOpen(), and problem() when it is not.
    TerminalDisplay();
    ~TerminalDisplay() override;
    TerminalDisplay(const TerminalDisplay&) = delete;
    TerminalDisplay& operator=(const TerminalDisplay&) = delete;

    bool isOpen() const { return open_; }
    // Why the terminal could not be taken over (one line), empty when open.
    const std::string& problem() const { return problem_; }

    // The event Ctrl-C and SIGINT bring (the framework's exit request unless
    // set otherwise).
    void setInterruptEvent(const Event& event) { interrupt_ = event; }

    // The framework always draws at least 80 by 25.
    int columns() const override;
    int rows() const override;
    void present(const CellGrid& grid) override;
    InputResult readInput(Event& out, int timeoutMs) override;
    void setPointerImage(int image) override { pointer_ = image; }
    void beep() override;
    bool hasFunctionKeys() const override { return hasF10_; }

private:
    void takeDecoded(const std::vector<DecodedInput>& decoded);
    void takeMouse();
    bool tooSmall() const;
    void showTooSmall();
    void showCursor(const CellGrid& grid);

    bool open_ = false;
    bool colour_ = false;
    bool hasF10_ = true;
    int cursorShown_ = -1;  // the last curs_set value
    std::string problem_;
    int pointer_ = kPointerImageNormal;
    Event interrupt_{event::exitRequest};
    TerminalInputDecoder decoder_;
    std::deque<Event> pending_;
    CellGrid shown_;
    bool fullRepaint_ = true;
};

// Ends the terminal session if one is running; safe to call more than once.
void restoreTerminal();

}  // namespace ui
