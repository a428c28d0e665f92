/*
 * Turns a password into the salted hash text kept in a PasswordField and checks typed text against
 * such a field. hashPassword draws a salt, derives a digest from it and the text, and encodes both
 * behind the marker and the work factor character. passwordMatches runs the other way: parseHash
 * recovers salt, digest and work factor from the field, and the typed text is derived again with
 * them. A field that parseHash rejects is compared as clear text. The work factor set here is
 * shared state that affects new hashes only.
 */
#include "shell/PasswordHash.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

constexpr char kMarker[] = "$P";
constexpr std::size_t kMarkerLength = 2;
constexpr std::size_t kSaltSize = 8;
// Salt and digest make 20 bytes, or 27 base64 characters; with the three characters in front the
// text is exactly 30 long. One more byte would need 28 characters and fail the assertion below.
constexpr std::size_t kDigestSize = 12;
constexpr std::size_t kBinarySize = kSaltSize + kDigestSize;
// "$P", the work factor character, then the base64 text of salt and digest.
constexpr std::size_t kEncodedSize = (kBinarySize * 8 + 5) / 6;
constexpr std::size_t kHashTextLength = kMarkerLength + 1 + kEncodedSize;
static_assert(kHashTextLength <= kPasswordMaxLength, "the hash must fit the stored field");

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int gWorkFactor = kProgramPasswordWorkFactor;

using Binary = std::array<unsigned char, kBinarySize>;

// The default factor 19 is stored as 'T'; the permitted range 4 to 24 gives 'E' to 'Y'.
char workFactorCharacter(int workFactor) { return static_cast<char>('A' + workFactor); }

int base64Value(char c) {
    const char* at = std::strchr(kAlphabet, c);
    // strchr also finds the terminator of kAlphabet, so without the NUL test a '\0' would yield 64
    // instead of -1.
    return (c != '\0' && at) ? static_cast<int>(at - kAlphabet) : -1;
}

void encode(const Binary& bytes, char* out) {
    std::uint32_t buffer = 0;
    int bits = 0;
    std::size_t n = 0;
    for (unsigned char byte : bytes) {
        buffer = (buffer << 8) | byte;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out[n++] = kAlphabet[(buffer >> bits) & 0x3F];
        }
    }
    // 160 bits fill 26 characters and leave 4 bits, which are moved up by 2 to make the last one.
    // No terminator is written: the caller's zeroed field supplies it.
    if (bits > 0) out[n++] = kAlphabet[(buffer << (6 - bits)) & 0x3F];
}

// Only the one canonical text of the bytes decodes: the unused low bits of
// the last character must be 0.
bool decode(const char* text, Binary& bytes) {
    std::uint32_t buffer = 0;
    int bits = 0;
    std::size_t n = 0;
    for (std::size_t i = 0; i < kEncodedSize; ++i) {
        int value = base64Value(text[i]);
        if (value < 0) return false;
        buffer = (buffer << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            if (n < bytes.size()) bytes[n++] = static_cast<unsigned char>(buffer >> bits);
        }
        // Keeps just the bits not yet given out. After 27 characters (162 bits) and 20 bytes, 2
        // bits remain, and the final test requires them to be 0.
        buffer &= (1u << bits) - 1;
    }
    return n == bytes.size() && buffer == 0;
}

// Yields the full width of 31 when the field has no terminator, which parseHash then rejects by
// length.
std::size_t fieldLength(const PasswordField& field) {
    const char* end = std::find(field.begin(), field.end(), '\0');
    return static_cast<std::size_t>(end - field.begin());
}

bool derive(std::string_view text, const unsigned char* salt, int workFactor, unsigned char* digest) {
    return PKCS5_PBKDF2_HMAC(text.data(), static_cast<int>(text.size()), salt, kSaltSize, 1 << workFactor,
                             EVP_sha256(), kDigestSize, digest) == 1;
}

// Work factor and salt+digest of a well-formed hash field.
bool parseHash(const PasswordField& field, int& workFactor, Binary& binary) {
    // The exact length comes first, so that decode can read its 27 characters without running past
    // the text.
    if (fieldLength(field) != kHashTextLength) return false;
    if (std::memcmp(field.data(), kMarker, kMarkerLength) != 0) return false;
    workFactor = field[kMarkerLength] - 'A';
    if (workFactor < kMinPasswordWorkFactor || workFactor > kMaxPasswordWorkFactor) return false;
    return decode(field.data() + kMarkerLength + 1, binary);
}

}  // namespace

void setPasswordWorkFactor(int log2Iterations) {
    // The clamp also keeps 1 << workFactor within an int: a request for 30 becomes 24, one for 2
    // becomes 4.
    gWorkFactor = std::clamp(log2Iterations, kMinPasswordWorkFactor, kMaxPasswordWorkFactor);
}

int passwordWorkFactor() { return gWorkFactor; }

PasswordField clearPasswordField(std::string_view text) {
    PasswordField field{};
    std::size_t length = std::min(text.size(), kPasswordMaxLength);
    std::copy_n(text.begin(), length, field.begin());
    return field;
}

bool isHashedPassword(const PasswordField& field) {
    int workFactor = 0;
    Binary binary{};
    return parseHash(field, workFactor, binary);
}

std::optional<PasswordField> hashPassword(std::string_view text) {
    // Text that the field could not hold is refused here, not cut as clearPasswordField does.
    if (text.size() > kPasswordMaxLength || text.find('\0') != std::string_view::npos) return std::nullopt;
    Binary binary{};
    if (RAND_bytes(binary.data(), kSaltSize) != 1) return std::nullopt;
    if (!derive(text, binary.data(), gWorkFactor, binary.data() + kSaltSize)) return std::nullopt;
    PasswordField field{};
    std::memcpy(field.data(), kMarker, kMarkerLength);
    field[kMarkerLength] = workFactorCharacter(gWorkFactor);
    encode(binary, field.data() + kMarkerLength + 1);
    OPENSSL_cleanse(binary.data(), binary.size());
    return field;
}

bool passwordMatches(const PasswordField& stored, std::string_view typed) {
    int workFactor = 0;
    Binary binary{};
    if (parseHash(stored, workFactor, binary)) {
        unsigned char digest[kDigestSize];
        bool derived = derive(typed, binary.data(), workFactor, digest);
        bool equal = CRYPTO_memcmp(digest, binary.data() + kSaltSize, kDigestSize) == 0;
        OPENSSL_cleanse(digest, sizeof digest);
        return derived && equal;
    }
    // Clear text: both sides NUL-padded to the field's width, so the
    // comparison covers the whole text and its end.
    PasswordField expected{};
    // Copies up to the terminator only, so leftover bytes behind it in the stored field cannot
    // spoil the match.
    std::copy_n(stored.begin(), fieldLength(stored), expected.begin());
    PasswordField given = clearPasswordField(typed);
    // The padded copy alone is not enough: a 31-character entry is cut to 30 and could equal a
    // stored 30-character password, and "abc" followed by a NUL would look like "abc".
    bool fits = typed.size() <= kPasswordMaxLength && typed.find('\0') == std::string_view::npos;
    bool equal = CRYPTO_memcmp(expected.data(), given.data(), expected.size()) == 0;
    OPENSSL_cleanse(expected.data(), expected.size());
    OPENSSL_cleanse(given.data(), given.size());
    return fits && equal;
}
