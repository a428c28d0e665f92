// Feeds arbitrary input to the terminal display's decoder: bytes as the
// terminal sends them, a marker byte followed by a key code the terminal
// library recognised, and a marker for the wait running out. Whatever comes,
// every key event is one the framework knows and no typed character is a
// control character, so that nothing of a sequence reaches a field.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ui/TerminalInput.h"

namespace {

constexpr std::uint8_t kLibraryKeyMarker = 0xFE;
constexpr std::uint8_t kTimeOutMarker = 0xFF;
constexpr int kLibraryKeys = static_cast<int>(ui::LibraryKey::other) - static_cast<int>(ui::LibraryKey::up) + 1;

void check(const std::vector<ui::DecodedInput>& decoded) {
    for (const ui::DecodedInput& input : decoded) {
        if (input.kind != ui::DecodedInput::Kind::event) continue;
        const ui::Event& e = input.event;
        if (!e.isKeyDown()) std::abort();
        if (e.character != 0) {
            auto c = static_cast<unsigned char>(e.character);
            if (c < 0x20 || c >= 0x7F || e.key != 0) std::abort();
        } else if (e.key == 0 || ui::keyName(static_cast<ui::Key>(e.key)).rfind("key ", 0) == 0) {
            std::abort();
        }
        if (e.modifiers > 7) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ui::TerminalInputDecoder decoder;
    std::vector<ui::DecodedInput> decoded;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == kTimeOutMarker) {
            decoder.timeOut(decoded);
        } else if (data[i] == kLibraryKeyMarker && i + 1 < size) {
            decoder.feed(static_cast<int>(ui::LibraryKey::up) + data[++i] % kLibraryKeys, decoded);
        } else {
            decoder.feed(data[i], decoded);
        }
    }
    decoder.timeOut(decoded);
    if (decoder.pending()) std::abort();
    check(decoded);
    return 0;
}
