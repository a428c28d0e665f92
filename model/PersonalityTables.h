#pragma once
// The tables of the personality part: OWN_GROUP_NUMBERS, FIVE_DIGIT_LOOKUP
// (whose row count is computed from its routing codes) and
// CONVENTIONAL_PERSONALITIES, with the short-form table.

#include "model/CodePlugTable.h"
#include "model/DerivedCodecs.h"
#include "model/ShortformDiallingTable.h"

class OwnGroupNumbersTable : public CodePlugTable {
public:
    static constexpr std::uint16_t kFirstByte = 444;
    static constexpr std::uint16_t kStride = 4;
    explicit OwnGroupNumbersTable(CodePlug* owner);

    int isValidAt(std::int32_t row, std::int32_t column, std::uint16_t report) override;
    int isColumnValid(std::int32_t column, std::uint16_t report) override;
    int isValid(std::uint16_t report) override;
    ValidationResult checkValueAt(std::int32_t value, std::int32_t row, std::int32_t column,
                                  std::uint16_t report) override;
    void getLimitsAt(std::int32_t row, std::int32_t column, std::int32_t& min, std::int32_t& max,
                     std::int32_t& step, std::uint16_t report) override;

private:
    // In the plain ident plan the group column is not used.
    bool groupColumnUnused();
};

// The routing code of a FIVE_DIGIT_LOOKUP row; defaults by the group flag.
class RoutingCodeCodec : public FourRangeWordCodec {
public:
    RoutingCodeCodec(CodePlug* owner, std::uint16_t offset);
    void setDefault() override;
};

class FiveDigitLookupTable : public CodePlugTable {
public:
    static constexpr std::uint16_t kFirstByte = 504;
    static constexpr std::uint16_t kStride = 4;
    explicit FiveDigitLookupTable(CodePlug* owner);

    ValidationResult checkValueAt(std::int32_t value, std::int32_t row, std::int32_t column,
                                  std::uint16_t report) override;
    void getLimitsAt(std::int32_t row, std::int32_t column, std::int32_t& min, std::int32_t& max,
                     std::int32_t& step, std::uint16_t report) override;
    // Only the routing codes (column 0): all 40 become 0, which empties the table.
    void setColumnDefaults(std::int32_t column) override;
    // The count follows the routing codes; there is nothing to store.
    void setRowCount(std::int32_t count) override;
    // Also clears the routing code of the row after the new one, so rows
    // beyond the end of the list do not join it.
    int insertRow() override;

private:
    // The dialling flag that the row's routing address selects.
    FieldId routingFlag(std::int32_t row);
    ValidationResult checkRoutingCode(std::int32_t value, std::int32_t row, std::uint16_t report);
};

// The number of FIVE_DIGIT_LOOKUP rows before the first routing code 0.
class FiveDigitCountCodec : public FieldCodec {
public:
    FiveDigitCountCodec(CodePlug* owner, CodePlugTable& table);
    void getValue(std::int32_t& value) override;
    ValidationResult checkValue(std::int32_t value, std::uint16_t report) override;

private:
    CodePlugTable& table_;
};

// CONV_PERS_TX_POWER: only 1 on the models whose power is fixed.
class ConventionalPowerCodec : public ByteBitsCodec {
public:
    using ByteBitsCodec::ByteBitsCodec;
    std::int32_t getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                           std::uint16_t report) override;
};

class ConventionalPersonalitiesTable : public CodePlugTable {
public:
    static constexpr std::uint16_t kFirstByte = 728;
    static constexpr std::uint16_t kStride = 7;
    explicit ConventionalPersonalitiesTable(CodePlug* owner);

    int isValid(std::uint16_t report) override;
    ValidationResult checkValueAt(std::int32_t value, std::int32_t row, std::int32_t column,
                                  std::uint16_t report) override;

private:
    // The count rules of the conventional mode and the model.
    bool countAllowed(std::int32_t count, std::uint16_t report);
    // The last `count` short-form positions must be free for the personalities.
    bool shortformPositionsFree(std::int32_t count, std::uint16_t report);
};

// The personality part's tables with their row counts. The set owns the two
// stored count codecs over bytes 421 and 442; each table counts its rows
// through its own, and IdentityRecord and OptionsRecord show the same objects
// as their count members, so the counts have one codec each.
class PersonalityTables {
public:
    explicit PersonalityTables(CodePlug& plug);
    ~PersonalityTables();
    PersonalityTables(const PersonalityTables&) = delete;
    PersonalityTables& operator=(const PersonalityTables&) = delete;

    ByteBitsCodec ownGroupNumbersCount;
    ByteBitsCodec conventionalPersonalitiesCount;

    OwnGroupNumbersTable ownGroupNumbers;
    FiveDigitLookupTable fiveDigitLookup;
    FiveDigitCountCodec fiveDigitCount;
    ShortformDiallingTable shortformDialling;
    ConventionalPersonalitiesTable conventionalPersonalities;

    CodePlugTable* tables[4];

private:
    CodePlug& plug_;
};
