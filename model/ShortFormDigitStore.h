#pragma once
// The packed store of the seventeen short-form dial strings (image bytes
// 840..952): string 0 is the base call string, string i + 1 belongs to
// short-form entry i. Each character is a 4-bit code of dialAlphabet, two to a
// byte, high nibble first; the code 15 ends a string (a string of even length
// is followed by a byte 0xFF). The strings lie one after another; the rest of
// the store is 0xFF. Nothing is ever written outside the 113 bytes.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CodePlugImage;

class ShortFormDigitStore {
public:
    static constexpr std::uint16_t kFirstByte = 840;
    static constexpr std::uint16_t kLastByte = 952;
    static constexpr std::uint16_t kSize = kLastByte - kFirstByte + 1;  // 113
    static constexpr int kStrings = 17;
    static constexpr int kMaxDigits = 32;
    static constexpr int kMaxPackedBytes = kMaxDigits / 2 + 1;  // 17
    // The sixteen codes; the last two (bytes 0x00 and 0x0F) are never dialled.
    static constexpr char dialAlphabet[17] = "0123456789S*#P\x00\x0F";
    static constexpr int kDialCharacters = 14;
    static constexpr std::uint8_t kEndCode = 0x0F;

    explicit ShortFormDigitStore(CodePlugImage& image) : image_(image) {}

    // The 4-bit code of a dial character (upper-cased first), or -1.
    static int dialCode(char character);
    // Whether every character of the text can be dialled.
    static bool isDialText(std::string_view text);
    // Bytes a string of this many characters takes, its end byte included.
    static int packedSize(std::size_t length) { return static_cast<int>(length / 2 + 1); }
    // The packed bytes of a dialable text of at most 32 characters; nothing otherwise.
    static std::optional<std::vector<std::uint8_t>> pack(std::string_view text);

    // One string as it stands in the store.
    struct StoredString {
        std::uint16_t start = 0;   // index within the store
        std::uint16_t length = 0;  // bytes, its end byte included; 0 when the store ended first
        bool intact = false;       // has its end code within 17 bytes and only dial codes
        std::string text;          // the characters up to the end code (or the fault)
    };
    // The seventeen strings from the start of the store.
    std::array<StoredString, kStrings> readStrings() const;

    std::string text(int index) const;
    std::uint16_t packedLength(int index) const;
    bool isIntact(int index) const;
    // Bytes from the start of the store up to the end of the seventeenth string.
    std::uint16_t usedBytes() const;
    // The share of the store in use beyond seventeen empty strings, 0..100.
    int spaceUsedPercent() const;
    // Store bytes left for string `index` when every other string keeps its place.
    int freeBytesFor(int index) const { return freeBytesFor(readStrings(), index); }
    static int freeBytesFor(const std::array<StoredString, kStrings>& strings, int index);

    // Replaces one string and repacks the whole store. Refused (false, the
    // store unchanged) for a text that cannot be packed or when the strings
    // would not fit into the 113 bytes.
    bool replace(int index, std::string_view text);
    // The seventeen strings of another store, as one unit: the 113 bytes.
    void copyFrom(const ShortFormDigitStore& source);

private:
    const std::uint8_t* store() const;
    std::uint8_t* store();

    CodePlugImage& image_;
};
