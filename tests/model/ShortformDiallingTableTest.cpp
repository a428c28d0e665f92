/*
 * Covers the packed store of 17 dial strings and the table that shows them beside the address
 * entries. The store packs strings one after another with no index, so reading must walk from the
 * first and replacing one rewrites those behind it. Column 0 of the table holds the strings,
 * column 1 an entry's flag and column 2 its address text, whose layout follows the dialling plan.
 * Tests write through the table, the store or the raw bytes and read back through another of
 * these, since all three work on one plug image. Checks return a result, while setters drop
 * refused text without changing a byte.
 */
#include "model/ShortformDiallingTable.h"

#include <cstring>

#include "model/ShortFormDigitStore.h"
#include "tests/model/TablesFixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ShortFormDigitStorePacking, PacksTwoCodesToAByteAndEndsWithCode15) {
    // Each character becomes a four bit code, high half first, and code 15 ends the string. An odd
    // count shares its last byte with the end code, as "123" gives 12 3F; an even count needs a
    // further byte, as "12" gives 12 FF. The size is therefore half the length, rounded down, plus
    // one: 2 bytes for three characters, 1 for none and 17 for 32.
    struct Case {
        const char* text;
        Bytes packed;
    } cases[] = {
        {"123", {0x12, 0x3F}},
        {"12", {0x12, 0xFF}},
        {"", {0xFF}},
        {"s*", {0xAB, 0xFF}},
        {"#P0", {0xCD, 0x0F}},
    };
    for (const Case& c : cases) {
        auto packed = ShortFormDigitStore::pack(c.text);
        ASSERT_TRUE(packed) << c.text;
        EXPECT_EQ(*packed, c.packed) << c.text;
        EXPECT_EQ(static_cast<int>(packed->size()), ShortFormDigitStore::packedSize(std::strlen(c.text)));
    }
}

TEST(ShortFormDigitStorePacking, RefusesWhatCannotBeDialled) {
    EXPECT_FALSE(ShortFormDigitStore::pack("12A"));
    // The explicit length of 2 keeps the zero character in the view; a plain C string would end
    // before it and pass as "1".
    EXPECT_FALSE(ShortFormDigitStore::pack(std::string_view("1\0", 2)));
    // A character whose value is 15 must not slip through as the end code.
    EXPECT_FALSE(ShortFormDigitStore::pack("1\x0F"));
    EXPECT_FALSE(ShortFormDigitStore::pack(std::string(33, '1')));
    EXPECT_TRUE(ShortFormDigitStore::pack(std::string(32, '1')));
}

class ShortformDiallingTableTest : public TablesFixture {
protected:
    ShortformDiallingTable& table = personalityTables.shortformDialling;
    // Works on the same image as the table, so a string stored here is seen by the table at once.
    ShortFormDigitStore store{*plug.image()};

    // Returns a copy, so a test can compare the text after further table calls, whatever the
    // pointer refers to.
    std::string text(std::int32_t row, std::int32_t column) {
        const char* out = nullptr;
        table.getTextAt(row, column, out);
        return out;
    }
    // Fills strings 0..count-1 with the given text, in order so no gap arises.
    void fillStrings(int count, const std::string& digits) {
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on with
        // fewer strings set.
        for (int i = 0; i < count; ++i) ASSERT_TRUE(store.replace(i, digits)) << i;
    }
    // Takes a snapshot of the store's bytes alone. The byte after the store lies outside it, so
    // tests guarding against an overrun look at that byte separately.
    std::array<std::uint8_t, ShortFormDigitStore::kSize> storeBytes() {
        std::array<std::uint8_t, ShortFormDigitStore::kSize> bytes;
        std::memcpy(bytes.data(), plug.image()->bytes + ShortFormDigitStore::kFirstByte, bytes.size());
        return bytes;
    }
};

TEST_F(ShortformDiallingTableTest, SeventeenEmptyStringsFillTheStoreWithFF) {
    // Storing one empty string writes out all seventeen, each as a single FF byte. Those 17 bytes
    // are the least the store can use, which is why the percentage is still 0.
    ASSERT_TRUE(store.replace(0, ""));
    for (std::uint8_t b : storeBytes()) EXPECT_EQ(b, 0xFF);
    EXPECT_EQ(store.usedBytes(), 17);
    EXPECT_EQ(table.digitSpaceUsedPercent(), 0);
    EXPECT_EQ(table.packedLength(16), 1);
}

TEST_F(ShortformDiallingTableTest, ReplacingAStringRepacksTheStringsAfterIt) {
    fillStrings(3, "12");
    ASSERT_TRUE(store.replace(1, "98765"));
    EXPECT_EQ(store.text(0), "12");
    EXPECT_EQ(store.text(1), "98765");
    EXPECT_EQ(store.text(2), "12");
    EXPECT_EQ(store.packedLength(1), 3);
    // The strings lie as 12 FF, then 98 76 5F, then 12 FF. The middle one grew from two bytes to
    // three, so the third string now starts at byte 5 instead of 4.
    const auto bytes = storeBytes();
    EXPECT_EQ(bytes[0], 0x12);
    EXPECT_EQ(bytes[2], 0x98);
    EXPECT_EQ(bytes[4], 0x5F);
    EXPECT_EQ(bytes[5], 0x12);
}

TEST_F(ShortformDiallingTableTest, AFullStoreRefusesTheStringAndStaysUnchanged) {
    // Six strings of 32 digits take 6 x 17 bytes; with eleven empty strings
    // that leaves nothing for more.
    fillStrings(6, std::string(32, '5'));
    EXPECT_EQ(store.usedBytes(), 113);
    EXPECT_EQ(table.digitSpaceUsedPercent(), 100);
    const auto before = storeBytes();
    // An empty string takes one byte and "12" takes two, so this would need 114 bytes where 113
    // are in use and none is free.
    EXPECT_EQ(table.checkTextAt("12", 6, 0, 1), ResultInvalid);
    EXPECT_EQ(lastBox(), "message 123");
    EXPECT_FALSE(store.replace(6, "12"));
    table.setTextAt("12", 6, 0);
    EXPECT_EQ(storeBytes(), before);
    EXPECT_EQ(plug.image()->bytes[ShortFormDigitStore::kLastByte + 1], 0x00);  // the checksum byte after the store
}

TEST_F(ShortformDiallingTableTest, TextsLongerThan32DigitsAreRefused) {
    EXPECT_EQ(table.checkTextAt(std::string(33, '1').c_str(), 0, 0, 0), ResultInvalid);
    const auto before = storeBytes();
    table.setTextAt(std::string(40, '1').c_str(), 0, 0);
    EXPECT_EQ(storeBytes(), before);
}

TEST_F(ShortformDiallingTableTest, AStringWithoutItsEndCodeIsReadAsDamaged) {
    // A cleared image has 0x00 in byte 952 and 0xFF before it; put 17 bytes
    // without an end nibble at the start.
    std::memset(plug.image()->bytes + ShortFormDigitStore::kFirstByte, 0x11, 17);
    // Seventeen bytes hold 34 codes without an end. Reading gives up after 17 bytes, the longest a
    // sound string can be, keeps the first 32 characters and marks the string as damaged. The next
    // string then starts at byte 17, so one damaged string does not spoil those behind it.
    const auto strings = store.readStrings();
    EXPECT_FALSE(strings[0].intact);
    EXPECT_EQ(strings[0].length, 17);
    EXPECT_EQ(strings[0].text.size(), 32u);
    EXPECT_TRUE(strings[1].intact);
    EXPECT_EQ(strings[1].start, 17);
    EXPECT_EQ(table.isValid(0), 0);
    // Codes 14 (0x00) and a 33rd character also damage a string.
    std::memset(plug.image()->bytes + ShortFormDigitStore::kFirstByte, 0xFF, ShortFormDigitStore::kSize);
    plug.image()->bytes[ShortFormDigitStore::kFirstByte] = 0x1E;
    plug.image()->bytes[ShortFormDigitStore::kFirstByte + 1] = 0x2F;
    // Code 14 stands for no character, so the text stops at "1". The end code in the second byte
    // does not make the string sound again.
    EXPECT_FALSE(store.isIntact(0));
    EXPECT_EQ(store.text(0), "1");
}

TEST_F(ShortformDiallingTableTest, ReadingStopsAtTheEndOfTheStore) {
    std::memset(plug.image()->bytes + ShortFormDigitStore::kFirstByte, 0x12, ShortFormDigitStore::kSize);
    const auto strings = store.readStrings();
    std::uint16_t total = 0;
    // No end code occurs anywhere, so each string takes 17 bytes while they last: six strings take
    // 102, the seventh the remaining 11, and the later ones have length 0.
    for (const auto& s : strings) total = static_cast<std::uint16_t>(total + s.length);
    EXPECT_EQ(total, ShortFormDigitStore::kSize);
    EXPECT_EQ(strings[16].length, 0);
    // Repacking writes every string in its sound form, inside the store.
    ASSERT_TRUE(store.replace(0, "1"));
    EXPECT_TRUE(store.isIntact(16));
    EXPECT_EQ(plug.image()->bytes[ShortFormDigitStore::kLastByte + 1], 0x00);
}

TEST_F(ShortformDiallingTableTest, StringsMustRunWithoutGaps) {
    fillStrings(2, "1");
    // Strings 0 and 1 are set, so 2 is the next that may be filled; setting 3 would leave 2 empty
    // in between. For the same reason only the last string in use may be emptied.
    EXPECT_EQ(table.checkTextAt("5", 3, 0, 1), ResultInvalid);
    EXPECT_EQ(lastBox(), "message 124");
    EXPECT_EQ(table.checkTextAt("", 0, 0, 0), ResultInvalid);  // string 1 still set
    EXPECT_EQ(table.checkTextAt("5", 2, 0, 0), ResultValid);
    EXPECT_EQ(table.checkTextAt("", 1, 0, 0), ResultValid);
    EXPECT_EQ(table.checkTextAt("1A", 2, 0, 0), ResultInvalid);
}

TEST_F(ShortformDiallingTableTest, ConventionalPersonalitiesTakeTheLastStrings) {
    // Fills strings 0 to 14, so that setting 15 leaves no gap and the conflict can come only from
    // the personalities.
    fillStrings(15, "1");
    personalityTables.conventionalPersonalities.setRowCount(2);
    EXPECT_EQ(table.checkTextAt("5", 15, 0, 1), ResultConflict);
    EXPECT_TRUE(blamed(CONVENTIONAL_PERSONALITIES));
    // This would also leave string 15 empty, yet the result is a conflict and not invalid: the
    // claim of the personalities takes precedence over the gap rule.
    EXPECT_EQ(table.checkTextAt("5", 16, 0, 0), ResultConflict);
    EXPECT_EQ(table.checkTextAt("5", 14, 0, 0), ResultValid);
}

TEST_F(ShortformDiallingTableTest, BaseCallStringReportsAsTheHelpCallWhenThatIsEnabled) {
    // Called for its message box only. The text is bad in both calls, so the field named in the
    // box is what changes with the help call setting.
    table.checkTextAt("1X", 0, 0, 1);
    EXPECT_TRUE(reportedAs(BASE_CALL_STR));
    set(HELP_CALL_ENABLE, 1);
    table.checkTextAt("1X", 0, 0, 1);
    EXPECT_TRUE(reportedAs(HELP_CALL_ID));
}

TEST_F(ShortformDiallingTableTest, AnUnknownModelMakesTheStringsInvalidNotFatal) {
    set(MODEL_NUMBER_IDENTIFIER, 0x0430);
    EXPECT_EQ(table.checkTextAt("1", 0, 0, 0), ResultInvalid);
    // The row count does not depend on knowing the model, so the table can still be shown.
    EXPECT_EQ(table.rowCount(), 16);
}

TEST_F(ShortformDiallingTableTest, EveryModelOfTheTableOffersSixteenEntries) {
    for (std::uint16_t code : {0x0066, 0x0401, 0x042C, 0x0639}) {
        set(MODEL_NUMBER_IDENTIFIER, code);
        EXPECT_EQ(table.rowCount(), 16) << code;
    }
}

struct AddressCase {
    std::int32_t plan;
    std::int32_t prefix, ident, unit;
    const char* text;
};

class ShortformAddressTextTest : public ShortformDiallingTableTest,
                                 public ::testing::WithParamInterface<AddressCase> {};

TEST_P(ShortformAddressTextTest, ShowsTheEntryDigitsByPlanAndParsesThemBack) {
    const AddressCase& c = GetParam();
    set(NETWORK_DIALLING_PLAN, c.plan);
    set(TWO_THREE_DIGIT_GROUP_DIAL, c.unit >= 900 ? 1 : 0);
    table.setValueAt(1, 0, 1);
    table.setTextAt(c.text, 0, 2);
    EXPECT_EQ(text(0, 2), c.text);
    EXPECT_EQ(table.checkTextAt(c.text, 0, 2, 0), ResultValid);
    // The parts went through their codecs.
    EXPECT_EQ(table.addressText(0), c.text);
}

// Plan 0 joins three prefix digits, four ident digits and two unit digits: 200, 2001, 95. Plan 4
// shortens the ident to two digits and widens the unit to three: 201, 20, 905. Plan 3 shows only
// the ident, filled with zeros to seven digits, so 17 reads 0000017.
INSTANTIATE_TEST_SUITE_P(Plans, ShortformAddressTextTest,
                         ::testing::Values(AddressCase{0, 200, 2001, 95, "200200195"},
                                           AddressCase{4, 201, 20, 905, "20120905"},
                                           AddressCase{3, 0, 17, 0, "0000017"}));

TEST_F(ShortformDiallingTableTest, StoredEntriesShowTheirDigitsRunTogether) {
    // Prefix 200 (stored 0), fleet 2001, unit 25 as the bytes hold them.
    const std::uint16_t at = ShortformDiallingTable::kFirstEntryByte;
    byte(at) = 0x00;
    // The ident is stored high byte first: 07 D1 is 2001.
    byte(at + 1) = 0x07;
    byte(at + 2) = 0xD1;
    byte(at + 3) = 25;
    EXPECT_EQ(text(0, 2), "200200125");
    set(NETWORK_DIALLING_PLAN, 3);
    // The ident becomes 17. The unit byte still holds 25, but plan 3 leaves it out of the text.
    byte(at + 1) = 0;
    byte(at + 2) = 17;
    EXPECT_EQ(text(0, 2), "0000017");
}

TEST_F(ShortformDiallingTableTest, ShortAddressTextsTakeTheOwnPrefixAndFleet) {
    set(NETWORK_DIALLING_PLAN, 0);
    set(OWN_PREFIX, 205);
    set(OWN_FLEET_GROUP_NUMBER, 3000);
    // Two digits give only the unit; the own prefix 205 and own fleet 3000 supply the rest, which
    // makes 205300095.
    EXPECT_EQ(table.checkTextAt("95", 0, 2, 0), ResultValid);
    table.setTextAt("95", 0, 2);
    EXPECT_EQ(text(0, 2), "205300095");
    // Only the unit is taken from "1234", and it lies in no unit range.
    EXPECT_EQ(table.checkTextAt("1234", 0, 2, 0), ResultInvalid);
}

TEST_F(ShortformDiallingTableTest, AddressPartsOutOfRangeAreRefusedWhole) {
    set(NETWORK_DIALLING_PLAN, 0);
    table.setTextAt("200200195", 0, 2);
    const std::string before = text(0, 2);
    ASSERT_EQ(before, "200200195");
    struct Case {
        const char* text;
        const char* why;
    } cases[] = {
        {"200200150", "unit 50 in no unit range"},
        {"200200125", "unit 25 in no unit range"},
        {"200900025", "fleet 9000 beyond every ident"},
        {"999200125", "prefix 999"},
        {"1234", "unit 1234"},
        {"20020012x", "not a digit"},
        {"2002001250000", "unit of 7 digits"},
    };
    // The entry is read back after each refusal. No part of a bad address may be stored, even when
    // its other parts are in range, and each case must start from the same entry.
    for (const Case& c : cases) {
        EXPECT_EQ(table.checkTextAt(c.text, 0, 2, 0), ResultInvalid) << c.why;
        table.setTextAt(c.text, 0, 2);
        EXPECT_EQ(text(0, 2), before) << c.why;
    }
    // Also without a network part, where the plan's limits do not apply.
    setPartPresent(0, &network);
    EXPECT_EQ(table.checkTextAt("200200150", 0, 2, 0), ResultInvalid);
    table.setTextAt("200200150", 0, 2);
    EXPECT_EQ(text(0, 2), before);
    // The refusal is shown, not passed over in silence.
    presenter.boxes.clear();
    // The boxes were emptied just before, so the box found below must come from this call.
    EXPECT_EQ(table.checkTextAt("200200150", 0, 2, 1), ResultInvalid);
    EXPECT_TRUE(reportedAs(SHORTFORM_DIALLING));
}

TEST_F(ShortformDiallingTableTest, BlockPlanShortTextChecksTheGroup) {
    set(NETWORK_DIALLING_PLAN, 4);
    set(TWO_THREE_DIGIT_GROUP_DIAL, 1);
    EXPECT_EQ(table.checkTextAt("123", 0, 2, 0), ResultInvalid);
    EXPECT_EQ(table.checkTextAt("905", 0, 2, 0), ResultValid);
}

TEST_F(ShortformDiallingTableTest, AnEmptyEntryTakesTheStoredFormOfItsFlag) {
    const std::uint16_t at = ShortformDiallingTable::kFirstEntryByte;
    // The top bit of the first byte carries the flag. An empty entry with flag 1 has its other
    // tested bits at 0, giving 80 00; with flag 0 they are all 1, giving 7F FF FF FF.
    table.setValueAt(1, 0, 1);
    EXPECT_EQ(byte(at), 0x80);
    EXPECT_EQ(byte(at + 1), 0x00);
    EXPECT_EQ(byte(at + 3), 0x00);
    table.setValueAt(0, 0, 1);
    EXPECT_EQ(byte(at), 0x7F);
    EXPECT_EQ(byte(at + 1), 0xFF);
    EXPECT_EQ(byte(at + 2), 0xFF);
    EXPECT_EQ(byte(at + 3), 0xFF);
    EXPECT_EQ(text(0, 2), "");
}

TEST_F(ShortformDiallingTableTest, ColumnDefaultsEraseEveryEntry) {
    set(NETWORK_DIALLING_PLAN, 0);
    table.setTextAt("200200195", 3, 2);
    ASSERT_EQ(text(3, 2), "200200195");
    table.setColumnDefaults(2);
    for (int e = 0; e < ShortformDiallingTable::kEntries; ++e) EXPECT_EQ(text(e, 2), "") << e;
    // Entries take four bytes each, so entry 3 starts 12 bytes in; 7F is the first byte of an
    // empty entry with flag 0.
    EXPECT_EQ(byte(ShortformDiallingTable::kFirstEntryByte + 12), 0x7F);
    EXPECT_THROW(table.setColumnDefaults(0), FatalErrorRaised);
}

TEST_F(ShortformDiallingTableTest, MisusedRowsAndColumnsAreInternalErrors) {
    const char* out = nullptr;
    std::int32_t value = 0;
    // Returns the line number carried by the error, or 0 when none is raised, so a missing error
    // shows up as a mismatch. Both returns must have the same type for the lambda to compile.
    auto line = [](auto&& call) {
        try {
            call();
        } catch (const FatalErrorRaised& raised) {
            return raised.line;
        }
        return 0;
    };
    // Row 17 is the first past the 17 strings. Text exists in columns 0 and 2 and values in column
    // 1 only, and a wrong row is told apart from a wrong column by its number.
    EXPECT_EQ(line([&] { table.getTextAt(17, 0, out); }), 1080);
    EXPECT_EQ(line([&] { table.getTextAt(0, 1, out); }), 1081);
    EXPECT_EQ(line([&] { table.getValueAt(value, 17, 1); }), 1068);
    EXPECT_EQ(line([&] { table.getValueAt(value, 0, 0); }), 1069);
    EXPECT_EQ(line([&] { table.setValueAt(1, 0, 2); }), 1157);
    EXPECT_EQ(line([&] { table.checkValueAt(1, 0, 0, 0); }), 1401);
    EXPECT_EQ(line([&] { table.packedLength(17); }), 1365);
}

TEST_F(ShortformDiallingTableTest, EntryCodecsReadAndStoreTheEntryAsItStands) {
    set(NETWORK_DIALLING_PLAN, 0);
    table.setTextAt("201300195", 3, 2);
    ShortformDiallingTable::EntryCodecs codecs = table.entryCodecs(3);
    // Compares addresses: the codec handed out must be the very object the table uses for the
    // cell, not a second one over the same byte.
    EXPECT_EQ(&codecs.flag, table.element(3, 1)) << "one codec for the flag cell";
    std::int32_t prefix = 0, ident = 0, unit = 0;
    codecs.prefix.getValue(prefix);
    codecs.ident.getValue(ident);
    codecs.unit.getValue(unit);
    EXPECT_EQ(prefix, 201);
    EXPECT_EQ(ident, 3001);
    EXPECT_EQ(unit, 95);
    // Stored as given: an empty entry with flag 1 keeps its erased bytes,
    // where setValueAt would store the empty form of the new flag.
    const std::uint16_t at = ShortformDiallingTable::kFirstEntryByte;
    table.setTextAt("", 0, 2);
    ASSERT_EQ(byte(at + 1), 0xFF);
    table.entryCodecs(0).flag.setValue(1);
    // Setting the flag turns on only the top bit, so 7F becomes FF and the rest of the entry is
    // untouched.
    EXPECT_EQ(byte(at), 0xFF);
    EXPECT_EQ(byte(at + 1), 0xFF);
    // One below the first entry and one past the last, so both ends of the range are guarded.
    for (std::int32_t entry : {-1, ShortformDiallingTable::kEntries}) {
        try {
            table.entryCodecs(entry);
            ADD_FAILURE() << entry;
        } catch (const FatalErrorRaised& raised) {
            EXPECT_EQ(raised.line, 1070);
        }
    }
}

TEST_F(ShortformDiallingTableTest, ValidTableOfAStoredSetOfEntries) {
    set(NETWORK_DIALLING_PLAN, 0);
    set(TWO_THREE_DIGIT_GROUP_DIAL, 0);
    // Empties every entry first, so that entry 0 alone decides the verdicts below.
    table.setColumnDefaults(2);
    fillStrings(3, "12");
    table.setValueAt(1, 0, 1);
    table.setTextAt("200200195", 0, 2);
    ASSERT_EQ(text(0, 2), "200200195");
    EXPECT_EQ(table.isValid(0), 1);
    // Written straight into the byte because setTextAt would refuse a unit of 50.
    byte(ShortformDiallingTable::kFirstEntryByte + 3) = 50;  // a unit in no range
    EXPECT_EQ(table.isValid(1), 0);
    EXPECT_TRUE(reportedAs(SHORTFORM_DIALLING));
}

}  // namespace

namespace {

TEST_F(ShortformDiallingTableTest, CellTestsReadTheStoredStringsFlagsAndAddresses) {
    fillStrings(2, "12");
    EXPECT_EQ(table.isValidAt(1, 0, 0), 1);
    // String 16 is empty and lies beyond the 16 entries, but it is still a cell of column 0 and an
    // empty string is valid there.
    EXPECT_EQ(table.isValidAt(16, 0, 0), 1);
    EXPECT_EQ(table.isValidAt(16, 1, 0), 0);  // strings only beyond the entries
    byte(ShortformDiallingTable::kFirstEntryByte + 3) = 50;
    byte(ShortformDiallingTable::kFirstEntryByte + 1) = 0x07;
    byte(ShortformDiallingTable::kFirstEntryByte + 2) = 0xD1;
    EXPECT_EQ(table.isValidAt(0, 2, 0), 0);
    // Only the address column fails; the strings and flags of the same rows are judged on their
    // own.
    EXPECT_EQ(table.isColumnValid(2, 0), 0);
    EXPECT_EQ(table.isColumnValid(0, 0), 1);
    EXPECT_EQ(table.isColumnValid(1, 0), 1);
    // The table control's generic row operations refuse without touching the store.
    EXPECT_EQ(table.insertRow(), 0);
    EXPECT_EQ(table.deleteRow(0), 0);
    EXPECT_EQ(store.text(1), "12");
}

}  // namespace
