#pragma once
// Where every value of a personality file lies in each of the five block
// layouts. A personality file is the 220-byte file header followed by one
// signed 32-bit little-endian value per codec value (tables cell by cell,
// row-major), an 11-byte serial number slot, seventeen 33-byte dial string
// slots and, as its last byte, the plain 8-bit sum of every byte before it.
//
// The item table lists each value once, in the order the reader sets the
// values, with its first byte in every layout; one reader and one writer
// walk it for all five layouts.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The block layouts, in the order the open window probes them.
enum class PersonalityLayout : std::uint8_t {
    Layout5,   // code plug layout versions 5 and 6
    Layout4,
    Layout3,
    Layout2,
    Layout01,  // versions 0 and 1
};
inline constexpr std::size_t kPersonalityLayoutCount = 5;

struct PersonalityLayoutShape {
    std::uint16_t blockSize;         // the sum byte is the last byte
    std::uint8_t conventionalRows;   // rows of CONVENTIONAL_PERSONALITIES the block carries
};

const PersonalityLayoutShape& personalityLayoutShape(PersonalityLayout layout);
// The block layout of a code plug layout version (0..6); outside that range, layout 5.
PersonalityLayout personalityLayoutForVersion(int layoutVersion);

// The object of the code plug a value belongs to.
enum class PersonalitySource : std::uint8_t {
    Header,                     // HeaderRecord members
    Alignment,                  // AlignmentRecord members
    IcDefaultData,              // IcDefaultDataRecord members
    CommonBytes120,             // CommonBytes120Record members
    CommonBytes123,             // CommonBytes123Record members
    CommonChecksum,             // image byte 146
    Trailer,                    // TrailerRecord members
    TrailerTail,                // TrailerTailRecord members
    Identity,                   // IdentityRecord members
    Options,                    // OptionsRecord members
    OwnGroupNumbers,            // OWN_GROUP_NUMBERS, 15 x 3
    ConventionalPersonalities,  // CONVENTIONAL_PERSONALITIES, 16 x 7
    DialStrings,                // the 17 strings of SHORTFORM_DIALLING, one text slot each
    ShortformEntries,           // the 16 short-form entries: flag, prefix, ident, unit
    PersonalityChecksum,        // image byte 953
    FiveDigitLookup,            // FIVE_DIGIT_LOOKUP, 40 x 4
};

// How a value is stored in the block.
enum class PersonalityItemKind : std::uint8_t {
    Value,        // one 4-byte value of a plain codec
    Points,       // the seven rows of a seven-point table member, 4 bytes each
    Grid,         // every cell of a table, row-major, 4 bytes each
    SerialText,   // the serial number: up to 10 characters and a NUL in 11 bytes
    DialSlots,    // 17 slots of 33 bytes: up to 32 characters and a NUL
    Entries,      // 16 entries of four 4-byte values
};

// Check bytes and the two byte views of the group number word are written
// for the radio's sake but never read back: the values they repeat are.
enum class PersonalityItemUse : std::uint8_t { ReadWrite, WriteOnly };

inline constexpr std::int16_t kNotCarried = -1;

struct PersonalityFileItem {
    PersonalitySource source;
    std::uint8_t member;  // member index within a record source; 0 for the others
    PersonalityItemKind kind;
    PersonalityItemUse use;
    // First byte of the value in each layout (PersonalityLayout order), or kNotCarried.
    std::array<std::int16_t, kPersonalityLayoutCount> at;

    std::int16_t offsetIn(PersonalityLayout layout) const { return at[static_cast<std::size_t>(layout)]; }
};

// Every value of every layout, in reading order.
std::span<const PersonalityFileItem> personalityFileItems();

// Sizes of the kinds that do not depend on the code plug.
inline constexpr std::size_t kPersonalityValueSize = 4;
inline constexpr std::size_t kSevenPoints = 7;
inline constexpr std::size_t kSerialSlotSize = 11;
inline constexpr std::size_t kDialSlotSize = 33;
inline constexpr std::size_t kDialSlots = 17;
inline constexpr std::size_t kShortformEntryCount = 16;
inline constexpr std::size_t kShortformEntryValues = 4;
