/*
 * Turns the codes of a terminal, bytes and library key codes alike, into events one code at a
 * time. What a code means depends on the state left by the codes before it: in the ground state it
 * is a key by itself or opens a sequence, in the others it extends, ends or breaks one. The bytes
 * of a sequence gather in parameters_ until its final byte, which picks the table to search. A
 * sequence stays open between calls, so the caller has to report silence through timeOut, or a
 * lone Esc would never come out.
 */
#include "ui/TerminalInput.h"

#include <cstdlib>
#include <string_view>

namespace ui {

namespace {

constexpr int kEscape = 0x1B;
constexpr int kControlC = 0x03;
constexpr int kControlL = 0x0C;
// Longer parameter runs are no key of any terminal: the sequence is dropped.
constexpr std::size_t kLongestParameters = 16;

// Sequences ending in "~": the number before it names the key.
struct NumberedKey {
    int number;
    Key key;
};
// Home and End have two numbers each because terminals differ. ESC [ 5 ~ is Page Up; a number
// without a row gives no event.
constexpr NumberedKey kTildeKeys[] = {
    {1, Key::home}, {2, Key::insert}, {3, Key::del},   {4, Key::end},  {5, Key::pageUp},
    {6, Key::pageDown}, {7, Key::home}, {8, Key::end}, {11, Key::f1}, {21, Key::f10},
};

// Sequences ending in a letter (after CSI, or after SS3 "ESC O").
struct LetteredKey {
    char final;
    Key key;
    unsigned modifiers;
};
// The modifiers here belong to the letter itself and are joined with those sent in the sequence,
// so ESC [ Z is Shift+Tab.
constexpr LetteredKey kCsiLetterKeys[] = {
    {'A', Key::up, 0},   {'B', Key::down, 0}, {'C', Key::right, 0}, {'D', Key::left, 0},
    {'H', Key::home, 0}, {'F', Key::end, 0},  {'P', Key::f1, 0},    {'Z', Key::tab, modifier::shift},
};
// Kept apart from the CSI letters because M differs: after ESC O it is Enter, after ESC [ it
// announces a mouse report.
constexpr LetteredKey kSs3Keys[] = {
    {'A', Key::up, 0},   {'B', Key::down, 0}, {'C', Key::right, 0}, {'D', Key::left, 0},
    {'H', Key::home, 0}, {'F', Key::end, 0},  {'P', Key::f1, 0},    {'M', Key::enter, 0},
};
// The linux console's "ESC [ [ A" is F1.
constexpr LetteredKey kConsoleKeys[] = {{'A', Key::f1, 0}};

struct LibraryKeyName {
    LibraryKey code;
    Key key;
    unsigned modifiers;
};
// Resize and mouse have no row, since ground answers them before it searches here. A code found
// nowhere is refused.
constexpr LibraryKeyName kLibraryKeys[] = {
    {LibraryKey::up, Key::up, 0},
    {LibraryKey::down, Key::down, 0},
    {LibraryKey::left, Key::left, 0},
    {LibraryKey::right, Key::right, 0},
    {LibraryKey::pageUp, Key::pageUp, 0},
    {LibraryKey::pageDown, Key::pageDown, 0},
    {LibraryKey::home, Key::home, 0},
    {LibraryKey::end, Key::end, 0},
    {LibraryKey::insert, Key::insert, 0},
    {LibraryKey::del, Key::del, 0},
    {LibraryKey::backTab, Key::tab, modifier::shift},
    {LibraryKey::backspace, Key::backspace, 0},
    {LibraryKey::enter, Key::enter, 0},
    {LibraryKey::f1, Key::f1, 0},
    {LibraryKey::f10, Key::f10, 0},
};

DecodedInput keyInput(Key key, unsigned modifiers = 0) {
    return DecodedInput{DecodedInput::Kind::event, Event::keyDown(key, modifiers)};
}
DecodedInput typedInput(char character, unsigned modifiers = 0) {
    return DecodedInput{DecodedInput::Kind::event, Event::typed(character, modifiers)};
}
DecodedInput plainInput(DecodedInput::Kind kind) { return DecodedInput{kind, Event{}}; }

// Takes in the intermediate bytes 0x20 to 0x2F too; splitParameters later turns down what is not
// digits and a semicolon.
bool isParameterByte(int code) { return code >= 0x20 && code <= 0x3F; }
bool isFinalByte(int code) { return code >= 0x40 && code <= 0x7E; }

// "n;m": the first number and the modifier bits of the second (xterm sends
// 1 + shift 1, alt 2, control 4). Answers false for anything else.
bool splitParameters(std::string_view text, int& number, unsigned& modifiers) {
    // An omitted number counts as 1, so ESC [ A and ESC [ 1 A are the same key.
    number = 1;
    modifiers = 0;
    if (text.empty()) return true;
    std::size_t semicolon = text.find(';');
    std::string_view first = text.substr(0, semicolon);
    auto parse = [](std::string_view digits, int& value) {
        // Three digits at most keep the value below 1000, so a long run cannot overflow it.
        if (digits.empty() || digits.size() > 3) return false;
        value = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        return true;
    };
    if (!first.empty() && !parse(first, number)) return false;
    if (semicolon == std::string_view::npos) return true;
    int code = 0;
    // A second semicolon lands in this part and fails as a non-digit.
    if (!parse(text.substr(semicolon + 1), code) || code < 1 || code > 8) return false;
    // "1;5" gives 5 - 1 = 4, control. The bits are passed on unmapped, so the modifier constants
    // must have these same values.
    modifiers = static_cast<unsigned>(code - 1);
    return true;
}

template <std::size_t N>
const LetteredKey* findLettered(const LetteredKey (&table)[N], int finalByte) {
    for (const LetteredKey& entry : table) {
        if (entry.final == finalByte) return &entry;
    }
    return nullptr;
}

}  // namespace

// Compares only the event fields listed; events that differ in anything else, such as a mouse
// position, still count as equal.
bool DecodedInput::operator==(const DecodedInput& other) const {
    return kind == other.kind && event.type == other.event.type && event.rawCode == other.event.rawCode &&
           event.key == other.event.key && event.character == other.event.character &&
           event.modifiers == other.event.modifiers;
}

// One code may add no event, one, or two, and they are appended after what out already holds.
void TerminalInputDecoder::feed(int code, std::vector<DecodedInput>& out) {
    switch (state_) {
        case State::ground:
            ground(code, out);
            return;
        case State::escape:
            // Reset before the branches, because ground in the last one may itself enter a new
            // state, as a UTF-8 lead byte does, and a later reset would lose it.
            state_ = State::ground;
            if (code == '[') {
                state_ = State::csi;
                parameters_.clear();
            } else if (code == 'O') {
                state_ = State::ss3;
                parameters_.clear();
            } else if (code == kEscape) {
                // Esc Esc is one Esc: the way to cancel where a letter would follow.
                out.push_back(keyInput(Key::escape));
            } else if (code >= 0x20 && code < 0x7F) {
                out.push_back(typedInput(static_cast<char>(code), modifier::alt));
            } else {
                // The Esc was a key of its own and the code after it still counts: Esc followed by
                // Ctrl-C gives escape, then the interrupt.
                out.push_back(keyInput(Key::escape));
                ground(code, out);
            }
            return;
        case State::csi:
            // Must be tested first: "[" is also in the range of final bytes and would otherwise
            // end the sequence at once.
            if (parameters_.empty() && code == '[') {
                parameters_.push_back('[');
            } else if (isParameterByte(code) && parameters_.size() < kLongestParameters + 1) {
                parameters_.push_back(static_cast<char>(code));
            } else if (isParameterByte(code)) {
                // Too long for a key: kept as a marker that it matches nothing.
            } else if (isFinalByte(code)) {
                // Set before finishCsi, which may move on to mouseBytes.
                state_ = State::ground;
                finishCsi(code, out);
            } else {
                // A sequence cut short by something else: drop what came.
                state_ = State::ground;
                ground(code, out);
            }
            return;
        case State::ss3:
            // Some terminals put the modifier number between the O and the letter, as in ESC O 5 P
            // for Ctrl+F1.
            if (code >= '0' && code <= '9' && parameters_.size() < kLongestParameters) {
                parameters_.push_back(static_cast<char>(code));
            } else if (isFinalByte(code)) {
                state_ = State::ground;
                finishSs3(code, out);
            } else {
                state_ = State::ground;
                ground(code, out);
            }
            return;
        case State::mouseBytes:
        case State::utf8:
            // Mouse bytes may have any value, while UTF-8 continuation bytes must look like
            // 10xxxxxx. Anything else, a library key code included, ends the skipping and is
            // decoded as fresh input.
            if (code >= 0 && code <= 0xFF && (state_ == State::mouseBytes || (code & 0xC0) == 0x80)) {
                if (--remaining_ <= 0) state_ = State::ground;
                return;
            }
            state_ = State::ground;
            ground(code, out);
            return;
    }
}

// To be called when no further code came in time. A sequence that already has parameters, such as
// ESC [ 5, is dropped without an event, and so is an unfinished mouse report or character.
void TerminalInputDecoder::timeOut(std::vector<DecodedInput>& out) {
    State was = state_;
    state_ = State::ground;
    remaining_ = 0;
    if (was == State::escape) out.push_back(keyInput(Key::escape));
    // Alt+[ and Alt+O begin a sequence; alone they are the keys themselves.
    if (was == State::csi && parameters_.empty()) out.push_back(typedInput('[', modifier::alt));
    if (was == State::ss3 && parameters_.empty()) out.push_back(typedInput('O', modifier::alt));
    parameters_.clear();
}

// Expects state_ to be ground already, and changes it only for an Esc or a UTF-8 lead byte.
void TerminalInputDecoder::ground(int code, std::vector<DecodedInput>& out) {
    if (code >= 0x20 && code < 0x7F) {
        out.push_back(typedInput(static_cast<char>(code)));
        return;
    }
    switch (code) {
        case kEscape: state_ = State::escape; return;
        case kControlC: out.push_back(plainInput(DecodedInput::Kind::interrupt)); return;
        case kControlL: out.push_back(plainInput(DecodedInput::Kind::repaint)); return;
        // Terminals send either of these two codes for the backspace key.
        case 0x08:
        case 0x7F: out.push_back(keyInput(Key::backspace)); return;
        case '\t': out.push_back(keyInput(Key::tab)); return;
        case '\r':
        case '\n': out.push_back(keyInput(Key::enter)); return;
        default: break;
    }
    if (code >= 0x80 && code <= 0xFF) {
        // A character outside ASCII (UTF-8): no field holds one. One beep for
        // the lead byte, its continuation bytes go quietly.
        if (code >= 0xC2 && code <= 0xF4) {
            out.push_back(plainInput(DecodedInput::Kind::refused));
            state_ = State::utf8;
            // Counts the continuation bytes to swallow: 0xC3 is followed by one, 0xE2 by two, 0xF0
            // by three.
            remaining_ = code >= 0xF0 ? 3 : code >= 0xE0 ? 2 : 1;
        }
        // Stray continuation bytes, and bytes that can lead no character, end here without a beep.
        return;
    }
    if (code == static_cast<int>(LibraryKey::resize)) {
        out.push_back(plainInput(DecodedInput::Kind::resize));
        return;
    }
    if (code == static_cast<int>(LibraryKey::mouse)) {
        out.push_back(plainInput(DecodedInput::Kind::mouse));
        return;
    }
    for (const LibraryKeyName& entry : kLibraryKeys) {
        if (static_cast<int>(entry.code) == code) {
            out.push_back(keyInput(entry.key, entry.modifiers));
            return;
        }
    }
    // Other control characters and keys the program has no use for.
    out.push_back(plainInput(DecodedInput::Kind::refused));
}

// Takes the parameters out of the member first, so that every return leaves it empty for the next
// sequence.
void TerminalInputDecoder::finishCsi(int finalByte, std::vector<DecodedInput>& out) {
    std::string parameters = std::move(parameters_);
    parameters_.clear();
    if (finalByte == 'M' && parameters.empty()) {
        // An old-style mouse report: three bytes follow.
        state_ = State::mouseBytes;
        // These bytes are counted off in feed and give no event, so they are not mistaken for
        // typed characters.
        remaining_ = 3;
        return;
    }
    if (!parameters.empty() && parameters.front() == '[') {
        // Exactly the marker and nothing after it; with further parameters the sequence is
        // dropped.
        if (parameters.size() == 1) {
            if (const LetteredKey* key = findLettered(kConsoleKeys, finalByte)) out.push_back(keyInput(key->key));
        }
        return;
    }
    int number = 1;
    unsigned modifiers = 0;
    if (!splitParameters(parameters, number, modifiers)) return;
    if (finalByte == '~') {
        for (const NumberedKey& entry : kTildeKeys) {
            if (entry.number == number) {
                out.push_back(keyInput(entry.key, modifiers));
                return;
            }
        }
        return;
    }
    // Before a letter the number is only a placeholder for the modifiers: ESC [ 1 ; 5 C is
    // Ctrl+Right, while ESC [ 2 C is no key.
    if (number != 1) return;
    if (const LetteredKey* key = findLettered(kCsiLetterKeys, finalByte)) {
        out.push_back(keyInput(key->key, key->modifiers | modifiers));
    }
}

void TerminalInputDecoder::finishSs3(int finalByte, std::vector<DecodedInput>& out) {
    std::string parameters = std::move(parameters_);
    parameters_.clear();
    unsigned modifiers = 0;
    // The digits are the modifier number alone, coded as in CSI sequences: 2 gives 1, shift.
    // Values outside 1 to 8 drop the key.
    if (!parameters.empty()) {
        int code = std::atoi(parameters.c_str());
        if (code < 1 || code > 8) return;
        modifiers = static_cast<unsigned>(code - 1);
    }
    if (const LetteredKey* key = findLettered(kSs3Keys, finalByte)) {
        out.push_back(keyInput(key->key, key->modifiers | modifiers));
    }
}

// Decodes a complete input with a decoder of its own. The closing timeOut stands for the silence
// after the last code, so an Esc at the end comes out as the escape key.
std::vector<DecodedInput> decodeTerminalInput(const std::vector<int>& codes) {
    TerminalInputDecoder decoder;
    std::vector<DecodedInput> out;
    for (int code : codes) decoder.feed(code, out);
    decoder.timeOut(out);
    return out;
}

}  // namespace ui
