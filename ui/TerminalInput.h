#pragma once
// Decoding of what the terminal sends: characters, the key codes the
// terminal library recognised itself, and the escape sequences it did not.
// Common VT and xterm key sequences the terminal's description lacks are
// still understood (F10 on a vt100 description, say); any other sequence,
// a cursor-position report for one, is swallowed whole so that none of its
// characters reaches a field. The decoder reads no device, so that it can
// be tested and fuzzed on its own.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/Event.h"

namespace ui {

// Key codes above the character range, as the terminal library numbers them.
// The terminal display passes its library's codes through this table, so
// that the decoder itself does not depend on the library.
enum class LibraryKey : int {
    up = 0x1000,
    down,
    left,
    right,
    pageUp,
    pageDown,
    home,
    end,
    insert,
    del,
    backTab,
    backspace,
    enter,
    f1,
    f10,
    resize,
    mouse,
    other,  // a key the library knows that the program has no use for
};

// One thing decoded from the input.
struct DecodedInput {
    enum class Kind {
        event,      // a key event in `event`
        interrupt,  // Ctrl-C: the program asks whether to end
        repaint,    // Ctrl-L: draw the whole screen again
        resize,     // the terminal changed its size
        mouse,      // the library has a mouse report waiting
        refused,    // a key nothing can take: the display beeps
    };
    Kind kind = Kind::event;
    Event event;
    bool operator==(const DecodedInput& other) const;
};

class TerminalInputDecoder {
public:
    // Feeds one code: a byte 0..255 or a LibraryKey. What it completes is
    // appended to out.
    void feed(int code, std::vector<DecodedInput>& out);
    // Nothing more came within the wait the display allows after an escape:
    // a lone Esc is the Esc key; a sequence cut short is dropped.
    void timeOut(std::vector<DecodedInput>& out);
    // True while a sequence has begun and more of it may follow.
    bool pending() const { return state_ != State::ground; }

private:
    enum class State { ground, escape, csi, ss3, mouseBytes, utf8 };

    void ground(int code, std::vector<DecodedInput>& out);
    void finishCsi(int finalByte, std::vector<DecodedInput>& out);
    void finishSs3(int finalByte, std::vector<DecodedInput>& out);

    State state_ = State::ground;
    std::string parameters_;  // of the control sequence being read
    int remaining_ = 0;       // bytes still to swallow (mouse report, UTF-8 tail)
};

// Decodes a whole run of codes, as if the wait ran out after the last one.
std::vector<DecodedInput> decodeTerminalInput(const std::vector<int>& codes);

}  // namespace ui
