#pragma once
// SHORTFORM_DIALLING: sixteen short-form entries (an MPT address with a flag,
// image 664..727, four bytes each) and the seventeen dial strings of the
// packed digit store, presented as one table. Column 0 is the dial string
// (rows 0..16: string 0 is the base call string, string i + 1 belongs to
// entry i), column 1 the entry flag and column 2 the entry's address text
// (rows 0..15).

#include <memory>
#include <string>
#include <string_view>

#include "model/CodePlugTable.h"
#include "model/DerivedCodecs.h"
#include "model/ShortFormDigitStore.h"

// An entry prefix: shown plus 200 except in the plain ident plan.
class ShortformPrefixCodec : public TwoRangeByteCodec {
public:
    ShortformPrefixCodec(CodePlug* owner, std::uint16_t offset, FieldId id);
    void getValue(std::int32_t& value) override;
    void setValue(std::int32_t value) override;
    std::int32_t getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                           std::uint16_t report) override;
};

// An entry's ident (plan 3) or fleet.
class ShortformIdentCodec : public TwoRangeWordCodec {
public:
    ShortformIdentCodec(CodePlug* owner, std::uint16_t offset, FieldId id);
    std::int32_t getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                           std::uint16_t report) override;
};

// An entry's unit or group: 3-digit numbers are stored as (n - 900) with bit 7 set.
class ShortformUnitCodec : public ThreeRangeByteCodec {
public:
    ShortformUnitCodec(CodePlug* owner, std::uint16_t offset, FieldId id);
    void getValue(std::int32_t& value) override;
    // 0, 255 and 90..99 as they are, 900..999 as (n - 900) | 0x80; nothing else is stored.
    void setValue(std::int32_t value) override;
    ValidationResult checkValue(std::int32_t value, std::uint16_t report) override;
    std::int32_t getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                           std::uint16_t report) override;
};

class ShortformDiallingTable : public CodePlugTable {
public:
    static constexpr std::uint16_t kFirstEntryByte = 664;
    static constexpr int kEntries = 16;
    static constexpr int kEntriesWithModelLimit = 5;

    explicit ShortformDiallingTable(CodePlug* owner);

    void getTextAt(std::int32_t row, std::int32_t column, const char*& text) override;
    void getValueAt(std::int32_t& value, std::int32_t row, std::int32_t column) override;
    void setTextAt(const char* text, std::int32_t row, std::int32_t column) override;
    void setValueAt(std::int32_t value, std::int32_t row, std::int32_t column) override;
    // The dial strings (rows 0..16), flags and addresses (rows 0..15) as stored.
    int isValidAt(std::int32_t row, std::int32_t column, std::uint16_t report) override;
    int isColumnValid(std::int32_t column, std::uint16_t report) override;
    int isValid(std::uint16_t report) override;
    ValidationResult checkTextAt(const char* text, std::int32_t row, std::int32_t column,
                                 std::uint16_t report) override;
    ValidationResult checkValueAt(std::int32_t value, std::int32_t row, std::int32_t column,
                                  std::uint16_t report) override;
    void setColumnDefaults(std::int32_t column) override;
    void setRowCount(std::int32_t count) override;
    std::int32_t rowCount() override;

    // Bytes of dial string i in the store, its end byte included.
    std::uint16_t packedLength(std::int32_t index);
    int digitSpaceUsedPercent();
    // The dial string and the address text, as owned copies.
    std::string digitString(std::int32_t index);
    std::string addressText(std::int32_t entry);

    // The codecs of entry 0..15's four stored values. They read and store
    // each value as it stands, without the address text's parsing and the
    // empty-entry form that setValueAt and setTextAt apply.
    struct EntryCodecs {
        ByteBitsCodec& flag;  // also the cell of column 1
        ShortformPrefixCodec& prefix;
        ShortformIdentCodec& ident;
        ShortformUnitCodec& unit;
    };
    EntryCodecs entryCodecs(std::int32_t entry);

private:
    // The flag is also the element of column 1; the other three are the
    // entry's own.
    struct Entry {
        ByteBitsCodec* flag = nullptr;
        std::unique_ptr<ShortformPrefixCodec> prefix;
        std::unique_ptr<ShortformIdentCodec> ident;
        std::unique_ptr<ShortformUnitCodec> unit;
    };
    // An address text split by the numbering plan; parts not in the text
    // come from the own numbers.
    struct Address {
        std::int32_t prefix = 0, ident = 0, unit = 0;
        bool prefixInText = false, identInText = false, unitInText = false;
        bool hasUnit = true;  // plan 3 keeps the stored unit
    };

    ShortFormDigitStore store();
    int cellValid(std::int32_t row, std::int32_t column, std::uint16_t report);
    bool parseAddress(std::string_view text, Address& address);
    void storeEmptyAddress(std::int32_t entry);
    ValidationResult checkDigits(std::string_view text, std::int32_t row, std::uint16_t report);
    ValidationResult checkAddress(std::string_view text, std::int32_t row, std::uint16_t report);
    bool addressPartsInRange(const Entry& entry, const Address& address);

    Entry entries_[kEntries];
    char text_[34] = {};
};
