#pragma once
// What the framework needs of a screen: its size, a way to show a drawn
// grid, input events, the pointer image and a beep. The terminal display
// serves people; the headless display serves tests.

#include "ui/CellGrid.h"
#include "ui/Event.h"

namespace ui {

enum class InputResult {
    event,    // an input event was read
    timeout,  // nothing came before the time-out
    ended,    // no input will ever come (a headless script ran out)
};

// Buttons of a message box.
inline constexpr unsigned kBoxOk = 0x00;
inline constexpr unsigned kBoxOkCancel = 0x20;
enum class BoxAnswer { ok, cancel };

class Display {
public:
    virtual ~Display() = default;

    virtual int columns() const = 0;
    virtual int rows() const = 0;
    // Size of a character cell in the display's own units.
    virtual int cellWidth() const { return 1; }
    virtual int cellHeight() const { return 1; }

    // Shows a drawn grid.
    virtual void present(const CellGrid& grid) = 0;
    // Reads one input event, waiting at most timeoutMs (0: not at all,
    // -1: without limit).
    virtual InputResult readInput(Event& out, int timeoutMs) = 0;
    // kPointerImageWait or kPointerImageNormal.
    virtual void setPointerImage(int image) = 0;
    virtual void beep() = 0;
    // False where the keyboard has no function keys to speak of (a vt100):
    // the menu bar is then reached by Esc followed by the letter.
    virtual bool hasFunctionKeys() const { return true; }
};

}  // namespace ui
