#pragma once
// The display for people: a terminal driven through ncurses. Keys, mouse
// clicks (where the terminal reports them) and resizes come in as events;
// the screen needs at least 80 by 25 cells. The terminal is put back as it
// was on every way out: destruction, exit() (fatal errors end that way),
// and SIGINT, SIGTERM, SIGHUP and crash signals.

#include <deque>

#include "ui/Display.h"

namespace ui {

inline constexpr int kMinimumColumns = 80;
inline constexpr int kMinimumRows = 25;

class TerminalDisplay : public Display {
public:
    // Takes over the terminal; check isOpen() (false when stdin or stdout is
    // not a terminal).
    TerminalDisplay();
    ~TerminalDisplay() override;
    TerminalDisplay(const TerminalDisplay&) = delete;
    TerminalDisplay& operator=(const TerminalDisplay&) = delete;

    bool isOpen() const { return open_; }

    // The framework always draws at least 80 by 25.
    int columns() const override;
    int rows() const override;
    void present(const CellGrid& grid) override;
    InputResult readInput(Event& out, int timeoutMs) override;
    void setPointerImage(int image) override { pointer_ = image; }
    void beep() override;

private:
    bool translate(int key, Event& out);
    bool tooSmall() const;

    bool open_ = false;
    int pointer_ = kPointerImageNormal;
    std::deque<Event> pending_;
    CellGrid shown_;
    bool fullRepaint_ = true;
};

// Ends the terminal session if one is running; safe to call more than once.
void restoreTerminal();

}  // namespace ui
