#pragma once
// The start-up password as the configuration record stores it. The record
// keeps a 31-byte text field (at most 30 characters and the terminator);
// instead of the password itself the field holds "$P", one character for the
// work factor and a base64 text of a random salt and a PBKDF2-HMAC-SHA256
// digest of the password. A field in any other form is the clear text that
// older configuration files hold; it is still accepted and replaced by its
// hash the next time the record is written.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

inline constexpr std::size_t kPasswordFieldSize = 31;
inline constexpr std::size_t kPasswordMaxLength = kPasswordFieldSize - 1;

// The field as stored: text, NUL-terminated within its width.
using PasswordField = std::array<char, kPasswordFieldSize>;

// The work factor is log2 of the PBKDF2 iteration count. The program hashes
// with kProgramPasswordWorkFactor; tests may lower it to keep fast. The work
// factor of a stored hash travels with it, so a hash made under one setting
// is still checked correctly under another.
inline constexpr int kProgramPasswordWorkFactor = 19;
inline constexpr int kMinPasswordWorkFactor = 4;
inline constexpr int kMaxPasswordWorkFactor = 24;
void setPasswordWorkFactor(int log2Iterations);  // clamped to the range above
int passwordWorkFactor();

// A field holding clear text (terminated within the width, cut otherwise).
PasswordField clearPasswordField(std::string_view text);

// True when the field holds a well-formed hash rather than clear text.
bool isHashedPassword(const PasswordField& field);

// A fresh salted hash of text under the current work factor; nothing when
// text is longer than kPasswordMaxLength, holds a NUL byte, or no random salt
// could be had.
std::optional<PasswordField> hashPassword(std::string_view text);

// Does the typed text match the stored password (hashed or clear)? The
// comparison is exact and takes the same time wherever the texts differ.
bool passwordMatches(const PasswordField& stored, std::string_view typed);
