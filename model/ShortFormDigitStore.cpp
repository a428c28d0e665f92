/*
 * Packs dial strings into a fixed area of the image and reads them back. Since no index is stored,
 * a string's position follows from the lengths before it, so readStrings walks the store from the
 * start and the queries build on that walk. Changes go through replace, which decodes the strings,
 * repacks them with pack and writes the area in one go, or through copyFrom, which takes the bytes
 * as they are.
 */
#include "model/ShortFormDigitStore.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "model/CodePlugImage.h"

int ShortFormDigitStore::dialCode(char character) {
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    // Stops after 14 codes, so the last two alphabet characters, NUL included, give -1.
    for (int code = 0; code < kDialCharacters; ++code)
        if (dialAlphabet[code] == upper) return code;
    return -1;
}

bool ShortFormDigitStore::isDialText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return dialCode(c) >= 0; });
}

std::optional<std::vector<std::uint8_t>> ShortFormDigitStore::pack(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(kMaxDigits) || !isDialText(text)) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(packedSize(text.size())));
    std::size_t at = 0;
    // "123" packs to 0x12 0x3F, "12" to 0x12 0xFF and an empty text to the single byte 0xFF.
    for (; at + 1 < text.size(); at += 2)
        bytes.push_back(static_cast<std::uint8_t>((dialCode(text[at]) << 4) | dialCode(text[at + 1])));
    if (at < text.size())
        bytes.push_back(static_cast<std::uint8_t>((dialCode(text[at]) << 4) | kEndCode));
    else
        bytes.push_back(0xFF);
    return bytes;
}

const std::uint8_t* ShortFormDigitStore::store() const { return image_.bytes + kFirstByte; }
std::uint8_t* ShortFormDigitStore::store() { return image_.bytes + kFirstByte; }

void ShortFormDigitStore::copyFrom(const ShortFormDigitStore& source) {
    std::copy(source.store(), source.store() + kSize, store());
}

std::array<ShortFormDigitStore::StoredString, ShortFormDigitStore::kStrings> ShortFormDigitStore::readStrings()
    const {
    std::array<StoredString, kStrings> strings{};
    const std::uint8_t* bytes = store();
    std::uint16_t at = 0;
    for (StoredString& string : strings) {
        string.start = at;
        // The remaining strings get the same start, the store's end, with length 0.
        if (at >= kSize) continue;  // the store ended first: an empty, broken string
        // The run of bytes up to the first low nibble 0xF, at most 17 bytes.
        const std::uint16_t limit = static_cast<std::uint16_t>(std::min<int>(kSize - at, kMaxPackedBytes));
        std::uint16_t length = 0;
        bool ended = false;
        while (length < limit) {
            const std::uint8_t byte = bytes[at + length++];
            if ((byte & 0x0F) == kEndCode) {
                ended = true;
                break;
            }
        }
        // The characters: a high nibble 0xF ends the string, a low one after
        // the high nibble's character; a code that is not dialled spoils it.
        bool clean = true;
        // The run's length comes from low nibbles alone, while the text may stop sooner. In 0xF3
        // 0x1F the text ends at once, yet both bytes belong to the string, so the next one starts
        // after them.
        bool stopped = false;
        for (std::uint16_t i = 0; i < length && !stopped; ++i) {
            const std::uint8_t byte = bytes[at + i];
            const int codes[2] = {byte >> 4, byte & 0x0F};
            for (int code : codes) {
                if (code == kEndCode) {
                    stopped = true;
                    break;
                }
                if (code >= kDialCharacters) {
                    clean = false;
                    stopped = true;
                    break;
                }
                string.text.push_back(dialAlphabet[code]);
            }
        }
        string.length = length;
        // Seventeen bytes ending in 0x3F hold 33 characters, so an end code alone does not prove a
        // string intact; its text is cut to 32.
        string.intact = ended && clean && string.text.size() <= static_cast<std::size_t>(kMaxDigits);
        if (string.text.size() > static_cast<std::size_t>(kMaxDigits)) string.text.resize(kMaxDigits);
        at = static_cast<std::uint16_t>(at + length);
    }
    return strings;
}

std::string ShortFormDigitStore::text(int index) const {
    if (index < 0 || index >= kStrings) return {};
    return readStrings()[static_cast<std::size_t>(index)].text;
}

std::uint16_t ShortFormDigitStore::packedLength(int index) const {
    if (index < 0 || index >= kStrings) return 0;
    return readStrings()[static_cast<std::size_t>(index)].length;
}

bool ShortFormDigitStore::isIntact(int index) const {
    if (index < 0 || index >= kStrings) return false;
    return readStrings()[static_cast<std::size_t>(index)].intact;
}

std::uint16_t ShortFormDigitStore::usedBytes() const {
    const auto strings = readStrings();
    const StoredString& last = strings.back();
    return static_cast<std::uint16_t>(std::min<int>(kSize, last.start + last.length));
}

int ShortFormDigitStore::spaceUsedPercent() const {
    // Each empty string still takes one byte, so 17 used bytes count as 0 percent, 65 as 50 and
    // 113 as 100.
    const int percent = (usedBytes() * 100 - kStrings * 100) / (kSize - kStrings);
    return std::clamp(percent, 0, 100);
}

// The string's own bytes count as free, since replace reuses them. With sixteen empty others the
// result is 97, end byte included.
int ShortFormDigitStore::freeBytesFor(const std::array<StoredString, kStrings>& strings, int index) {
    int used = 0;
    for (int i = 0; i < kStrings; ++i)
        if (i != index) used += strings[static_cast<std::size_t>(i)].length;
    return kSize - used;
}

bool ShortFormDigitStore::replace(int index, std::string_view text) {
    if (index < 0 || index >= kStrings) return false;
    const auto replacement = pack(text);
    if (!replacement) return false;
    // Every string is packed afresh from its characters, so a damaged string
    // is stored in its sound form and the store stays a chain of ended strings.
    const auto strings = readStrings();
    std::array<std::uint8_t, kSize> packed;
    // Prefilling clears whatever a shorter set of strings leaves behind at the end.
    packed.fill(0xFF);
    std::size_t at = 0;
    for (int i = 0; i < kStrings; ++i) {
        const auto slot = i == index ? replacement : pack(strings[static_cast<std::size_t>(i)].text);
        // Work so far is in the local buffer, so giving up here leaves the store untouched.
        if (!slot || at + slot->size() > kSize) return false;
        std::memcpy(packed.data() + at, slot->data(), slot->size());
        at += slot->size();
    }
    std::memcpy(store(), packed.data(), kSize);
    return true;
}
