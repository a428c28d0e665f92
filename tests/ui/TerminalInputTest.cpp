// What the terminal sends, decoded: keys the terminal library did not know
// still arrive as keys, sequences nobody knows vanish whole, and nothing of a
// sequence is ever typed into a field.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/TerminalInput.h"

namespace ui {
namespace {

using Kind = DecodedInput::Kind;

// Expected results for the comparisons below: key() for a named key, typed() for a character, and
// only() for kinds that are told apart by the kind alone and so carry a default Event.
DecodedInput key(Key k, unsigned modifiers = 0) { return DecodedInput{Kind::event, Event::keyDown(k, modifiers)}; }
DecodedInput typed(char c, unsigned modifiers = 0) { return DecodedInput{Kind::event, Event::typed(c, modifiers)}; }
DecodedInput only(Kind kind) { return DecodedInput{kind, Event{}}; }

// The cast through unsigned char keeps bytes from 0x80 up positive: \xc3 becomes 195, where a
// signed char would give -61 and no longer look like a byte from the terminal.
std::vector<int> bytes(const std::string& text) {
    std::vector<int> codes;
    for (char c : text) codes.push_back(static_cast<unsigned char>(c));
    return codes;
}

// Text for failure messages only. A typed f with a modifier comes out as 'f'+mod followed by the
// modifier number, and an empty list gives an empty string.
std::string describe(const std::vector<DecodedInput>& inputs) {
    std::string out;
    for (const DecodedInput& input : inputs) {
        if (!out.empty()) out += ", ";
        switch (input.kind) {
            case Kind::event:
                // A character of 0 marks a named key; otherwise the character itself is shown in
                // quotes.
                out += input.event.character != 0 ? std::string("'") + input.event.character + "'"
                                                   : keyName(static_cast<Key>(input.event.key));
                if (input.event.modifiers != 0) out += "+mod" + std::to_string(input.event.modifiers);
                break;
            case Kind::interrupt: out += "interrupt"; break;
            case Kind::repaint: out += "repaint"; break;
            case Kind::resize: out += "resize"; break;
            case Kind::mouse: out += "mouse"; break;
            case Kind::refused: out += "refused"; break;
        }
    }
    return out;
}

struct SequenceCase {
    const char* name;
    std::string sent;
    std::vector<DecodedInput> expected;
};

TEST(TerminalInputTest, DecodesWhatTerminalsSend) {
    // Literals split as "\x1b" "f" must stay split: a hex escape takes in every hex digit after
    // it, so "\x1bf" would be one out-of-range escape instead of Esc and f.
    const SequenceCase cases[] = {
        {"plain text", "ab1", {typed('a'), typed('b'), typed('1')}},
        {"lone Esc", "\x1b", {key(Key::escape)}},
        {"Esc Esc is one Esc", "\x1b\x1b" "f", {key(Key::escape), typed('f')}},
        {"Esc and a letter is Alt", "\x1b" "f", {typed('f', modifier::alt)}},
        {"cursor-position report vanishes", "\x1b[12;40Ra", {typed('a')}},
        {"focus report vanishes", "\x1b[I\x1b[Ox", {typed('x')}},
        {"F10 the description lacks", "\x1b[21~", {key(Key::f10)}},
        {"F1 in three spellings", "\x1bOP\x1b[11~\x1b[[A", {key(Key::f1), key(Key::f1), key(Key::f1)}},
        {"Ctrl+Up", "\x1b[1;5A", {key(Key::up, modifier::control)}},
        {"Shift+Tab", "\x1b[Z", {key(Key::tab, modifier::shift)}},
        {"application-mode arrows", "\x1bOA\x1bOD", {key(Key::up), key(Key::left)}},
        {"unknown function key vanishes", "\x1b[15~\x1b[99~q", {typed('q')}},
        {"old-style mouse report vanishes with its three bytes", "\x1b[M !!z", {typed('z')}},
        {"SGR mouse report vanishes", "\x1b[<0;12;7Mz", {typed('z')}},
        {"endless parameters vanish", "\x1b[" + std::string(200, '1') + "~k", {typed('k')}},
        {"Ctrl-C and Ctrl-L", "\x03\x0c", {only(Kind::interrupt), only(Kind::repaint)}},
        {"editing controls", "\t\r\n\x7f\x08", {key(Key::tab), key(Key::enter), key(Key::enter), key(Key::backspace), key(Key::backspace)}},
        {"other controls are refused", "\x01\x1a", {only(Kind::refused), only(Kind::refused)}},
        {"a character outside ASCII is refused once", "\xc3\xa9\xe2\x82\xac" "e", {only(Kind::refused), only(Kind::refused), typed('e')}},
        {"Alt+[ alone", "\x1b[", {typed('[', modifier::alt)}},
        {"a cut-short sequence is dropped", "\x1b[12;", {}},
        {"a control cuts a sequence short", "\x1b[12\ty", {key(Key::tab), typed('y')}},
    };
    for (const SequenceCase& c : cases) {
        // Each string is decoded in one call, so the end of the input settles what is still open:
        // Esc alone becomes the Esc key and Esc [ becomes Alt+[, but Esc [ 12; has begun its
        // parameters and yields nothing.
        std::vector<DecodedInput> decoded = decodeTerminalInput(bytes(c.sent));
        EXPECT_EQ(decoded, c.expected) << c.name << ": got " << describe(decoded) << ", wanted " << describe(c.expected);
    }
}

// Each code here yields exactly one entry, in order. The last two are no byte and no library key,
// the largest int and a negative number, and must come out as refused.
TEST(TerminalInputTest, LibraryKeysPassAndUnusedKeysAreRefused) {
    std::vector<DecodedInput> decoded = decodeTerminalInput(
        {static_cast<int>(LibraryKey::f10), static_cast<int>(LibraryKey::backTab), static_cast<int>(LibraryKey::resize),
         static_cast<int>(LibraryKey::mouse), static_cast<int>(LibraryKey::other), 0x7FFFFFFF, -5});
    std::vector<DecodedInput> expected{key(Key::f10), key(Key::tab, modifier::shift), only(Kind::resize),
                                       only(Kind::mouse), only(Kind::refused), only(Kind::refused),
                                       only(Kind::refused)};
    EXPECT_EQ(decoded, expected) << describe(decoded);
}

// What was begun decides what is lost. After Esc [ 12 the partial sequence is dropped and only Up
// remains; after a bare Esc the Esc key is delivered first and then Down, not Alt+Down.
TEST(TerminalInputTest, ALibraryKeyInsideASequenceEndsItAndStillCounts) {
    // The library recognised an arrow while an unknown sequence was coming.
    std::vector<int> codes = bytes("\x1b[12");
    codes.push_back(static_cast<int>(LibraryKey::up));
    EXPECT_EQ(decodeTerminalInput(codes), std::vector<DecodedInput>{key(Key::up)});
    codes = bytes("\x1b");
    codes.push_back(static_cast<int>(LibraryKey::down));
    EXPECT_EQ(decodeTerminalInput(codes), (std::vector<DecodedInput>{key(Key::escape), key(Key::down)}));
}

TEST(TerminalInputTest, PendingUntilTheSequenceEnds) {
    TerminalInputDecoder decoder;
    std::vector<DecodedInput> out;
    // All four codes are below 0x80, so char can be passed without the cast that bytes() makes.
    for (char c : std::string("\x1b[21")) {
        decoder.feed(c, out);
        EXPECT_TRUE(decoder.pending());
    }
    decoder.feed('~', out);
    EXPECT_FALSE(decoder.pending());
    // One entry in all also shows that the four pending codes added nothing to out before the
    // closing ~ arrived.
    EXPECT_EQ(out, std::vector<DecodedInput>{key(Key::f10)});
    // A time-out with nothing begun changes nothing.
    decoder.timeOut(out);
    EXPECT_EQ(out.size(), 1u);
}

}  // namespace
}  // namespace ui
