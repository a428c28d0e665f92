/*
 * Translates field values between their stored form and what the user sees and types, as functions
 * that keep no state and mostly pair a showing with a storing direction. A numeric entry that
 * cannot stand comes back as kRejectedEntry and a bad help call ID as "!", so the refusal is left
 * to the codec that receives the result. The own ident and prefix are computed one way, for
 * showing.
 */
#include "shell/forms/FieldConversions.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

namespace forms {
namespace {

constexpr char kHelpCallPrefix[] = "*9*";
constexpr std::int32_t kHighestHelpCallId = 8191;
constexpr std::size_t kMostHelpCallDigits = 4;
constexpr std::int32_t kShownDialOffset = 2;
constexpr std::int32_t kPrefixOffset = 200;

bool isTwoThreeDigitDial(FieldId id) { return id == TWO_THREE_DIGIT_GROUP_DIAL || id == TWO_THREE_DIGIT_INDIV_DIAL; }
bool isSwitchedTimer(FieldId id) { return id == EXTERNAL_ALARM_DURATION || id == CONVENTIONAL_TIMEOUT_TIMER; }
bool isCallTimer(FieldId id) { return id == CLIM || id == CLIME || id == CLIMP; }

// A double that fits a signed 32-bit value once truncated.
bool fitsInt32(double value) {
    // The upper bound is exclusive, so 2147483647.9 passes because it truncates to the maximum;
    // NaN fails both comparisons.
    return value >= static_cast<double>(std::numeric_limits<std::int32_t>::min()) &&
           value < static_cast<double>(std::numeric_limits<std::int32_t>::max()) + 1.0;
}

}  // namespace

std::int32_t shownInteger(FieldId id, std::int32_t stored) {
    return isTwoThreeDigitDial(id) ? stored + kShownDialOffset : stored;
}

std::int32_t storedInteger(FieldId id, std::int32_t entry) {
    if (isTwoThreeDigitDial(id)) return entry - kShownDialOffset;
    if (isSwitchedTimer(id) && entry == 0) return -1;
    return entry;
}

std::int32_t shownIntegerOffset(FieldId id) { return isTwoThreeDigitDial(id) ? kShownDialOffset : 0; }

// These are the fields whose zero entry becomes -1, in storedInteger for the switched timers and
// in storedMinSec for the call timers.
bool raisesZeroMinimum(FieldId id) { return isSwitchedTimer(id) || isCallTimer(id); }

double megahertz(std::int32_t hertz) { return hertz * 0.000001; }

std::int32_t hertzOfEntry(double mhz) {
    // Rounds to the nearest hertz, since a product such as 156.0125 × 1,000,000 may land just
    // below the whole number and truncation would lose 1 Hz.
    const double hertz = std::floor(mhz * 1'000'000.0 + 0.5);
    if (!std::isfinite(hertz) || !fitsInt32(hertz)) return kRejectedEntry;
    return static_cast<std::int32_t>(hertz);
}

std::string megahertzText(std::int32_t hertz) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f MHz", megahertz(hertz));
    return text;
}

std::string minSecText(std::int32_t seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld", static_cast<long>(seconds / 60), static_cast<long>(seconds % 60));
    return text;
}

std::int32_t storedMinSec(FieldId id, int minutes, int seconds) {
    const std::int32_t total = minutes * 60 + seconds;
    return isCallTimer(id) && total == 0 ? -1 : total;
}

std::int32_t parseDigits(std::string_view text, int base) {
    std::int64_t value = 0;
    for (char c : text) {
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        int digit = -1;
        if (upper >= '0' && upper <= '9') digit = upper - '0';
        else if (upper >= 'A' && upper <= 'F') digit = upper - 'A' + 10;
        if (digit < 0 || digit >= base) return kRejectedEntry;
        value = value * base + digit;
        // Tested after each digit, so the 64-bit value stays below 2^35 however long the text is.
        if (value > std::numeric_limits<std::int32_t>::max()) return kRejectedEntry;
    }
    return static_cast<std::int32_t>(value);
}

std::string digitsText(std::int32_t value, int base, int digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // Unsigned, so a negative value prints its two's complement: -1 in base 16 with two digits
    // gives FF. Higher digits are dropped, 300 (12C) giving 2C.
    std::uint32_t rest = static_cast<std::uint32_t>(value);
    std::string text(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = kDigits[rest % static_cast<std::uint32_t>(base)];
        rest /= static_cast<std::uint32_t>(base);
    }
    return text;
}

int digitCount(FieldId id, int base) {
    if (base == 16) return 2;
    return id == NETWORK_OPERATOR_ID_B ? 7 : 8;
}

int durationDivisor(FieldId id) {
    switch (id) {
    case EMERGENCY_CALL_KEY_DELAY:
    case NORMAL_CALL_KEY_DELAY: return 4;
    case MAXIMUM_DTMF_TONE_DURATION:
    case MINIMUM_DTMF_TONE_DURATION:
    case MIN_DTMF_INTERTONE_DURATION: return 40;
    case NDD_SAMPLE_DURATION: return 10;
    default: return 1;
    }
}

std::int32_t storedDuration(double entry, int divisor) {
    const double product = entry * divisor;
    const double whole = std::round(product);
    // The tolerance absorbs binary rounding: 0.075 × 40 counts as 3, while 0.3 × 4 = 1.2 is
    // refused.
    if (!std::isfinite(product) || std::fabs(product - whole) > 0.00001 || !fitsInt32(whole)) return kRejectedEntry;
    return static_cast<std::int32_t>(whole);
}

double shownDuration(std::int32_t stored, int divisor) { return static_cast<double>(stored) / divisor; }

// The value is already in shown units; the divisor only picks enough decimals for one step, such
// as 0.025 for 40.
std::string durationText(double value, int divisor) {
    const char* format = "%f";
    if (divisor == 4) format = "%.2f";
    else if (divisor == 40) format = "%.3f";
    else if (divisor == 10) format = "%.1f";
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string shownHelpCallId(std::string_view stored) {
    const std::string_view prefix = kHelpCallPrefix;
    if (stored.substr(0, prefix.size()) == prefix) stored.remove_prefix(prefix.size());
    return std::string(stored);
}

std::string storedHelpCallId(std::string_view entry) {
    bool digits = !entry.empty() && entry.size() <= kMostHelpCallDigits;
    std::int32_t value = 0;
    for (char c : entry) {
        if (c < '0' || c > '9') digits = false;
        else value = value * 10 + (c - '0');
    }
    // Four digits reach 9999, hence the upper limit. Leading zeros are kept: 0012 is stored as
    // *9*0012.
    if (!digits || value < 1 || value > kHighestHelpCallId) return "!";
    return std::string(kHelpCallPrefix) + std::string(entry);
}

std::int16_t computedOwnIdent(const OwnIdentInputs& in) {
    const std::int32_t f = in.fleet;
    const std::int32_t u = in.unit;
    std::int32_t ident = 0;
    if (in.plan != 4) {
        ident = (f - 2000) * 2 + u - (in.twoThreeIndiv != 0 ? 200 : 20);
        return static_cast<std::int16_t>(ident);
    }
    const std::int32_t l = in.blockL, m = in.blockM, s = in.blockS;
    // The fleet number decides how many fleets share 810 idents. With L, M, S of 5, 8, 9, fleets
    // 30 to 35 get factor 2, 44 to 46 factor 3 and 74 to 79 factor 6; the rest stay at 1.
    int factor = 1;
    if (6 * s + 19 < f && f <= 79) factor = 6;
    else if (3 * m + 19 < f && f <= 3 * s + 19) factor = 3;
    else if (2 * l + 19 < f && f <= 2 * m + 19) factor = 2;
    // Here an even fleet and the odd one after it share a span of 810: fleet 20 unit 200 gives 1,
    // fleet 21 unit 900 gives 801, fleet 22 unit 200 gives 811. A number outside these ranges
    // leaves the ident 0.
    if (factor == 1) {
        const bool even = (f - 20) % 2 == 0;
        if (even && u >= 200) ident = f * 405 + u - 8299;
        else if (!even && u >= 900 && u <= 909) ident = f * 405 + u - 8604;
    } else {
        // Each fleet's share holds its units first, then its groups. Factor 6 gives 135 idents, 17
        // groups and 118 units, so in fleet 75 unit 200 becomes 135 × 55 + 1 = 7426 and group 900
        // becomes 7544.
        const std::int32_t per = 810 / factor;
        const std::int32_t groups = (per + 4) / 8;
        const std::int32_t units = per - groups;
        if (u >= 900 && u <= groups + 899) ident = per * (f - 20) + units + u - 899;
        else if (u >= 200 && u <= units + 199) ident = per * (f - 20) + u - 199;
    }
    return static_cast<std::int16_t>(ident);
}

std::int16_t computedOwnPrefix(std::int32_t prefix) { return static_cast<std::int16_t>(prefix - kPrefixOffset); }

}  // namespace forms
