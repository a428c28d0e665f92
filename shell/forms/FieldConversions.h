#pragma once
// The conversions between a field's stored value and the form a technician
// sees and types in an edit window: MHz for frequencies, minutes and seconds,
// binary and hexadecimal digits, scaled durations, the fields shown with an
// offset, and the computed MPT1327 own ident. No control is touched here;
// the field controllers use these on both ways.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/FieldId.h"

namespace forms {

// The value a conversion gives for an entry that cannot stand: every codec
// refuses it as out of range.
inline constexpr std::int32_t kRejectedEntry = 2'147'483'647;

// Integers: TWO_THREE_DIGIT_GROUP_DIAL and TWO_THREE_DIGIT_INDIV_DIAL are shown
// plus 2; an entry of 0 in EXTERNAL_ALARM_DURATION or CONVENTIONAL_TIMEOUT_TIMER
// becomes -1 (those timers are switched off only by their check boxes).
std::int32_t shownInteger(FieldId id, std::int32_t stored);
std::int32_t storedInteger(FieldId id, std::int32_t entry);
// The shift of the limits shown for a field (2 for the two-three digit dials).
std::int32_t shownIntegerOffset(FieldId id);
// Whether a lower limit of 0 is shown (and stepped) as 1.
bool raisesZeroMinimum(FieldId id);

// Frequencies: Hz shown as MHz. An entry whose Hz do not fit a signed 32-bit
// value gives kRejectedEntry, never a wrapped number.
double megahertz(std::int32_t hertz);
std::int32_t hertzOfEntry(double megahertz);
// "%.3f MHz" of a frequency in Hz.
std::string megahertzText(std::int32_t hertz);

// Minutes and seconds of a value in seconds; an entry of 0 for CLIM, CLIME and
// CLIMP becomes -1.
std::string minSecText(std::int32_t seconds);  // "%02ld:%02ld"
std::int32_t storedMinSec(FieldId id, int minutes, int seconds);

// Binary and hexadecimal digits. A character that is not a digit of the base
// gives kRejectedEntry; an empty entry gives 0. Lower-case letters count as
// upper-case.
std::int32_t parseDigits(std::string_view text, int base);
// The value in that base with leading zeros, its last `digits` digits.
std::string digitsText(std::int32_t value, int base, int digits);
// The digit count of a binary or hexadecimal field (7 or 8 binary, 2 hexadecimal).
int digitCount(FieldId id, int base);

// Scaled durations: the stored value is entry × divisor.
int durationDivisor(FieldId id);  // 4, 40 or 10 (1 for any other field)
// kRejectedEntry unless entry × divisor is a whole number.
std::int32_t storedDuration(double entry, int divisor);
double shownDuration(std::int32_t stored, int divisor);
// The limit form of a duration: "%.2f", "%.3f" or "%.1f" by the divisor.
std::string durationText(double value, int divisor);

// HELP_CALL_ID: shown without its "*9*" prefix. An entry of 1 to 4 decimal
// digits giving 1..8191 is stored with the prefix; any other becomes "!",
// which the short-form store refuses.
std::string shownHelpCallId(std::string_view stored);
std::string storedHelpCallId(std::string_view entry);

// The values the computed own ident is made of.
struct OwnIdentInputs {
    std::int32_t plan = 0;            // NETWORK_DIALLING_PLAN
    std::int32_t fleet = 0;           // OWN_FLEET_INDIVIDUAL_NUMBER
    std::int32_t unit = 0;            // OWN_UNIT_NUMBER
    std::int32_t twoThreeIndiv = 0;   // TWO_THREE_DIGIT_INDIV_DIAL
    std::int32_t blockL = 0, blockM = 0, blockS = 0;  // BLOCK_L/M/S_SIZE
};
// MPT1327_OWN_IDENT as the window shows it (a 16-bit integer).
std::int16_t computedOwnIdent(const OwnIdentInputs& in);
// MPT1327_OWN_PREFIX: the stored prefix minus 200.
std::int16_t computedOwnPrefix(std::int32_t prefix);

}  // namespace forms
