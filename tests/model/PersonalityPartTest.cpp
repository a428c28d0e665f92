/*
 * Puts a personality part over the fixture's image into good and bad states and checks what its
 * validation, state, copy, encode, decode and lookup answer. A test writes through the codecs, the
 * tables or the raw image bytes, then reads back the error list, the result, the present and valid
 * words or the checksum. Raw writes get values past the setters. The model flags are globals that
 * the part sees through its model lookup, so a test changes them between calls without building a
 * new part.
 */
#include "model/PersonalityPart.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "model/CodePlugImage.h"
#include "model/ErrorList.h"
#include "model/FrequencyCodecs.h"
#include "tests/model/PersonalityFixture.h"

namespace {

using namespace personality_test;

constexpr std::int32_t k420MHz = 420'000'000;
constexpr std::int32_t k425MHz = 425'000'000;
constexpr std::uint16_t kFrequencyBaseByte = 85;  // the common part's base word, in 25 kHz

// An error item cut down to the three values the tests compare. Row and column are -1 when the
// item stands for a whole field or table and not for one cell.
struct Item {
    std::uint16_t fieldId;
    std::int32_t row;
    std::int32_t column;
    bool operator==(const Item&) const = default;
};
using Items = std::vector<Item>;

Items itemsOf(const ErrorList& list) {
    Items items;
    for (const ErrorItem& item : list.items()) items.push_back({item.fieldId, item.row, item.column});
    return items;
}

// Found by argument-dependent lookup, so a failed comparison prints field, row and column instead
// of raw bytes.
std::ostream& operator<<(std::ostream& out, const Item& item) {
    return out << "{" << item.fieldId << ", " << item.row << ", " << item.column << "}";
}

// The word is stored high byte first and the division drops any remainder below 25 kHz. 400 MHz
// gives 16000, or 0x3E80, so byte 85 gets 0x3E and byte 86 gets 0x80.
void setFrequencyBase(PersonalityPlug& plug, std::int32_t hz) {
    const auto word = static_cast<std::uint16_t>(hz / 25000);
    plug.byte(kFrequencyBaseByte) = static_cast<std::uint8_t>(word >> 8);
    plug.byte(kFrequencyBaseByte + 1) = static_cast<std::uint8_t>(word);
}

class PersonalityPartTest : public PersonalityFixture {
protected:
    // The encoded frequencies count from this base, so the expected words 4000 and 5000 further
    // down hold only for 400 MHz.
    PersonalityPartTest() { setFrequencyBase(radio, 400'000'000); }

    PersonalityPart& part() { return radio.part; }

    // Each call starts with an empty list and keeps the part's answer in lastResult, so one
    // validation serves both checks. Read lastResult only after this call.
    Items validateItems() {
        ErrorList list;
        lastResult = part().validate(&list);
        return itemsOf(list);
    }

    // Conventional personalities at 420 MHz both ways, every other column 0.
    void addConventionalPersonalities(std::int32_t count) {
        // Only columns 0 and 1 of the used rows are written. A later call with a smaller count
        // lowers the count but leaves the old values in the rows beyond it.
        ConventionalPersonalitiesTable& table = part().conventionalPersonalities();
        part().options().member(OptionsRecord::conventionalPersonalitiesCount).setValue(count);
        for (std::int32_t row = 0; row < count; ++row) {
            table.setValueAt(k420MHz, row, 0);
            table.setValueAt(k420MHz, row, 1);
        }
    }

    // Starts at a value validate does not answer, so a test that forgets to validate fails against
    // both 0 and 1.
    int lastResult = -1;
};

TEST_F(PersonalityPartTest, ConstructionLeavesBothWordsZero) {
    CodePlug plug;
    PersonalityPart fresh(&plug);
    EXPECT_EQ(fresh.present(), 0);
    EXPECT_EQ(fresh.valid(), 0);
}

TEST_F(PersonalityPartTest, ValidPersonalityValidatesWithAFreshChecksum) {
    // The checksum is spoiled first, so the match below can only come from validate writing a new
    // one. It is spoiled again before state, which must still answer valid: a stale checksum is no
    // failure there.
    radio.byte(kPersonalityChecksum.checksumByte) ^= 0x5A;
    EXPECT_EQ(validateItems(), Items{});
    EXPECT_EQ(lastResult, 1);
    EXPECT_EQ(radio.byte(953), stretchChecksum(*radio.plug.image(), 400, 953));
    radio.byte(953) ^= 0x5A;
    EXPECT_EQ(part().state(), ResultValid);
    EXPECT_TRUE(presenter.boxes.empty());
}

TEST_F(PersonalityPartTest, UnknownModelFailsAtOnceAndClearsTheValidWord) {
    radio.setModel(0x1234);
    // A timer of 3 would be listed for a known model. The empty list shows that an unknown model
    // stops validation before the members are looked at.
    radio.set(CALL_IN_ABSENCE_TIMER, 3);
    part().setValid(1);
    EXPECT_EQ(validateItems(), Items{});
    EXPECT_EQ(lastResult, 0);
    EXPECT_EQ(part().valid(), 0);
    // The failed validate has just cleared the word, so it is set again to show that state clears
    // it too.
    part().setValid(1);
    EXPECT_EQ(part().state(), ResultInvalid);
    EXPECT_EQ(part().valid(), 0);
    EXPECT_TRUE(presenter.boxes.empty());
}

TEST_F(PersonalityPartTest, ValidateLeavesTheValidWordAlone) {
    // An ordinary field failure gives result 0 but keeps the valid word, unlike an unknown model,
    // which clears it.
    part().setValid(1);
    radio.set(CALL_IN_ABSENCE_TIMER, 3);
    EXPECT_EQ(validateItems(), (Items{{CALL_IN_ABSENCE_TIMER, -1, -1}}));
    EXPECT_EQ(lastResult, 0);
    EXPECT_EQ(part().valid(), 1);
}

TEST_F(PersonalityPartTest, FlagAOfTheModelIsTheRecordsVariant) {
    radio.byte(422) = 0;  // LOW_POWER_LEVEL 0
    EXPECT_EQ(validateItems(), Items{});
    // The lookup copies this global into the record it returns, so the next validate sees the new
    // flag with the same part and the same bytes. The low power level of 0, ignored until now,
    // then counts.
    testFlagA = 1;
    EXPECT_EQ(validateItems(), (Items{{LOW_POWER_LEVEL, -1, -1}}));
    EXPECT_EQ(part().state(), ResultInvalid);
}

TEST_F(PersonalityPartTest, StateOfARecordConflictIsFourNotInvalid) {
    // The low level above the high one, checked in the view of a flag-A model.
    testFlagA = 1;
    radio.set(LOW_POWER_LEVEL, 20);
    radio.set(HIGH_POWER_LEVEL, 10);
    // With a stale checksum as well, state must still report the conflict. Validate has no such
    // third answer: it gives 0 and lists both power levels.
    radio.byte(kPersonalityChecksum.checksumByte) ^= 0x5A;
    EXPECT_EQ(part().state(), ResultConflict);
    EXPECT_EQ(validateItems(), (Items{{LOW_POWER_LEVEL, -1, -1}, {HIGH_POWER_LEVEL, -1, -1}}));
    EXPECT_EQ(lastResult, 0);
}

TEST_F(PersonalityPartTest, ConventionalTableIsListedWholeWhenItsCountBreaksTheRules) {
    struct Case {
        std::int32_t mode;
        std::int32_t count;
        std::uint16_t flagA;
        std::uint16_t flagC;
        Item item;
    } cases[] = {
        {3, 2, 0, 0, {CONVENTIONAL_PERSONALITIES, -1, -1}},
        {0, 2, 0, 0, {CONVENTIONAL_PERSONALITIES, -1, -1}},
        {1, 2, 0, 0, {CONVENTIONAL_PERSONALITIES, 1, 4}},
        {2, 2, 0, 0, {CONVENTIONAL_PERSONALITIES, 1, 4}},
        {3, 1, 0, 0, {CONVENTIONAL_PERSONALITIES, 0, 4}},
        {1, 2, 1, 0, {CONVENTIONAL_PERSONALITIES, -1, -1}},
        {1, 2, 1, 1, {CONVENTIONAL_PERSONALITIES, 1, 4}},
    };
    // The cell written below is bad in each case, so the cases differ only in whether mode, count
    // and flags fit together. If they don't, one item with row and column -1 stands for the table
    // and the cell is not listed. Mode 3 rejects two rows but takes one, and then the item is row
    // 0, column 4. Flag A alone rejects two rows in mode 1, while flags A and C together accept
    // them.
    for (const Case& c : cases) {
        radio.setConventionalMode(c.mode);
        testFlagA = c.flagA;
        testFlagC = c.flagC;
        addConventionalPersonalities(c.count);
        // CONV_PERS_RX_PL above 41 in the last used row.
        part().conventionalPersonalities().setValueAt(42, c.count - 1, 4);
        EXPECT_EQ(validateItems(), Items{c.item}) << c.mode << " " << c.count << " " << c.flagA << c.flagC;
        EXPECT_EQ(lastResult, 0);
        // Puts the cell right for the next case. Without this, the 42 left in row 0 by the case
        // with one row would still be in a used row when the last case expects an item for row 1
        // only.
        part().conventionalPersonalities().setValueAt(0, c.count - 1, 4);
    }
}

TEST_F(PersonalityPartTest, OwnGroupNumbersAreListedCellByCell) {
    OwnGroupNumbersTable& table = part().ownGroupNumbers();
    part().identity().member(IdentityRecord::ownGroupNumbersCount).setValue(2);
    for (std::int32_t row = 0; row < 2; ++row) {
        table.setValueAt(200, row, 0);
        table.setValueAt(2001, row, 1);
        table.setValueAt(90 + row, row, 2);
    }
    // The table must be valid before the byte is spoiled, so that the one item expected below can
    // only come from that byte.
    ASSERT_EQ(table.isValid(0), 1);
    // Written as a raw byte to get a bad prefix in behind the setter. The prefix is stored as its
    // distance from 200, so 150 reads as 350. The offset is one stride, which is row 1, and row 0
    // stays unlisted.
    radio.byte(OwnGroupNumbersTable::kFirstByte + OwnGroupNumbersTable::kStride) = 150;  // prefix 350
    EXPECT_EQ(validateItems(), (Items{{OWN_GROUP_NUMBERS, 1, 0}}));
    EXPECT_EQ(lastResult, 0);
    EXPECT_EQ(part().state(), ResultInvalid);
}

TEST_F(PersonalityPartTest, ShortformTableIsListedWhole) {
    // Unlike the own group numbers, a bad byte here gives one item for the table, without a row or
    // column to point at.
    radio.byte(840) = 0xEE;  // codes that are never dialled
    ASSERT_EQ(part().shortformDialling().isValid(0), 0);
    EXPECT_EQ(validateItems(), (Items{{SHORTFORM_DIALLING, -1, -1}}));
    EXPECT_EQ(part().state(), ResultInvalid);
}

TEST_F(PersonalityPartTest, FiveDigitLookupIsNotValidated) {
    part().fiveDigitLookup().setValueAt(500, 0, 0);  // a routing code in no range
    // The cell does fail its own check, yet the part passes. A caller that needs good routing
    // codes has to ask the table itself.
    ASSERT_EQ(part().fiveDigitLookup().isValidAt(0, 0, 0), 0);
    EXPECT_EQ(validateItems(), Items{});
    EXPECT_EQ(lastResult, 1);
}

TEST_F(PersonalityPartTest, WithoutAListOnlyTheResultChanges) {
    radio.set(CALL_IN_ABSENCE_TIMER, 3);
    radio.byte(840) = 0xEE;
    EXPECT_EQ(part().validate(nullptr), 0);
}

TEST_F(PersonalityPartTest, CopyMovesEveryStoredByteAndTheCachedFrequencies) {
    PersonalityPlug source;
    // The fixed seed gives the same bytes on each run. The random fill comes before the table
    // writes below, which it would otherwise overwrite, and it stops short of the checksum, which
    // the copy works out anew for the target.
    std::mt19937 random(7);
    for (std::uint16_t at = kPersonalityPartFirst; at < kPersonalityChecksum.checksumByte; ++at)
        source.byte(at) = static_cast<std::uint8_t>(random());
    // A gap in the routing codes: rows after it are copied too.
    source.part.fiveDigitLookup().setValueAt(0, 3, 0);
    source.part.fiveDigitLookup().setValueAt(20, 39, 0);
    // A cached frequency that was never encoded.
    source.part.conventionalPersonalities().setValueAt(k425MHz, 15, 1);
    // The target's present word is already 1 from its constructor, so 2 shows that the word itself
    // was copied.
    setPartPresent(2, &source.part);
    source.part.setValid(1);

    part().copyFrom(source.part);
    for (std::uint16_t at = kPersonalityPartFirst; at < kPersonalityChecksum.checksumByte; ++at)
        ASSERT_EQ(radio.byte(at), source.byte(at)) << at;
    EXPECT_EQ(radio.byte(953), stretchChecksum(*radio.plug.image(), 400, 953));
    EXPECT_EQ(part().present(), 2);
    EXPECT_EQ(part().valid(), 1);
    std::int32_t routing = 0;
    // Row 3 holds 0, so finding 20 in row 39 proves that the copy does not stop at the first empty
    // routing code.
    part().fiveDigitLookup().getValueAt(routing, 39, 0);
    EXPECT_EQ(routing, 20);
    std::int32_t cached = 0;
    // The value was set but not encoded, so the image bytes don't hold it. It can only arrive if
    // the copy takes the cached frequencies as well as the bytes.
    part().conventionalPersonalities().getValueAt(cached, 15, 1);
    EXPECT_EQ(cached, k425MHz);
}

TEST_F(PersonalityPartTest, CopyFromAnotherKindOfPartCopiesNothing) {
    PersonalityPlug source;
    source.byte(430) = 0x77;
    part().copyFrom(source.common);
    // Copying a part onto itself must also leave the bytes as they were.
    part().copyFrom(part());
    EXPECT_EQ(radio.byte(430), 0);
}

TEST_F(PersonalityPartTest, EncodeAndDecodeMoveTheConventionalFrequencies) {
    // Only the used rows are converted.
    part().options().member(OptionsRecord::conventionalPersonalitiesCount).setValue(3);
    ConventionalPersonalitiesTable& table = part().conventionalPersonalities();
    table.setValueAt(k420MHz, 0, 0);
    // Row 3 lies just past the count of 3, so encode must skip it and its word stays 0.
    table.setValueAt(k420MHz, 3, 0);
    table.setValueAt(k425MHz, 2, 1);
    part().encode();
    const std::uint16_t rx = ConventionalPersonalitiesTable::kFirstByte;
    // Row 2, two bytes in: the transmit word follows the receive word. 425 MHz is 25 MHz above the
    // base, which makes 5000 steps of 5 kHz.
    const std::uint16_t tx = ConventionalPersonalitiesTable::kFirstByte + 2 * ConventionalPersonalitiesTable::kStride + 2;
    EXPECT_EQ(radio.byte(rx) << 8 | radio.byte(rx + 1), 4000);  // 20 MHz above the base in 5 kHz
    EXPECT_EQ(radio.byte(tx) << 8 | radio.byte(tx + 1), 5000);
    const std::uint16_t unused = ConventionalPersonalitiesTable::kFirstByte + 3 * ConventionalPersonalitiesTable::kStride;
    EXPECT_EQ(radio.byte(unused) << 8 | radio.byte(unused + 1), 0);
    EXPECT_EQ(radio.byte(953), stretchChecksum(*radio.plug.image(), 400, 953));

    PersonalityPlug other;
    // The base lies outside the personality bytes copied below, so the second plug needs its own
    // before it decodes. Copying raw bytes does not fill the cached frequencies; decode does.
    setFrequencyBase(other, 400'000'000);
    for (std::uint16_t at = kPersonalityPartFirst; at < kPersonalityPartEnd; ++at) other.byte(at) = radio.byte(at);
    other.part.decode();
    std::int32_t value = 0;
    other.part.conventionalPersonalities().getValueAt(value, 0, 0);
    EXPECT_EQ(value, k420MHz);
    other.part.conventionalPersonalities().getValueAt(value, 2, 1);
    EXPECT_EQ(value, k425MHz);
}

TEST_F(PersonalityPartTest, FindCodecGivesMembersAndTables) {
    // Addresses are compared, since a caller that writes through the codec must reach the part's
    // own object and not an equal one.
    EXPECT_EQ(part().findCodec(OWN_GROUP_NUMBERS), &part().ownGroupNumbers());
    EXPECT_EQ(part().findCodec(FIVE_DIGIT_LOOKUP), &part().fiveDigitLookup());
    EXPECT_EQ(part().findCodec(CONVENTIONAL_PERSONALITIES), &part().conventionalPersonalities());
    EXPECT_EQ(part().findCodec(SHORTFORM_DIALLING), &part().shortformDialling());
    EXPECT_EQ(part().findCodec(OWN_PREFIX), &part().identity().member(IdentityRecord::ownPrefix));
    EXPECT_EQ(part().findCodec(ACOUSTIC_VOLUME_OFFSET),
              &part().options().member(OptionsRecord::acousticVolumeOffset));
    // Ids the part has no codec for give null, so the fixture's codec(), which dereferences the
    // answer, is only for ids known to be here.
    for (FieldId none : {NO_FIELD, CONV_PERS_RX, ROUTING_CODE, NETWORK_DIALLING_PLAN, MODEL_NUMBER_IDENTIFIER})
        EXPECT_EQ(part().findCodec(none), nullptr) << none;
    EXPECT_EQ(findPersonalityPart(radio.plug), &part());
    CodePlug bare;
    EXPECT_EQ(findPersonalityPart(bare), nullptr);
}

// Whatever the 970 bytes hold, validate and state of the part and of its
// records answer one of their results and never end the program.
TEST_F(PersonalityPartTest, AnyImageGivesAResult) {
    std::mt19937 random(1993);
    const std::uint16_t models[] = {0x0000, kLayout0Model, kLayout5Model, 0x0066, 0xFFFF};
    // Runs one image under both values of flag A, with flag C taken from the lowest bit of the
    // round number. The second validate, without a list, must agree with the first, so neither the
    // list nor what the first run wrote may sway the result.
    auto checkImage = [&](const char* what, int round) {
        SCOPED_TRACE(testing::Message() << what << " " << round);
        for (std::uint16_t flagA : {0, 1}) {
            testFlagA = flagA;
            testFlagC = static_cast<std::uint16_t>(round & 1);
            ErrorList list;
            const int validated = part().validate(&list);
            EXPECT_TRUE(validated == 0 || validated == 1);
            if (validated == 1) {
                EXPECT_TRUE(list.empty());
            }
            EXPECT_EQ(part().validate(nullptr), validated);
            const ValidationResult state = part().state();
            EXPECT_TRUE(state == ResultInvalid || state == ResultValid || state == ResultConflict);
            for (std::uint16_t variant : {0, 1}) {
                EXPECT_LE(part().identity().validate(variant, &list), 1);
                EXPECT_LE(part().options().validate(variant, nullptr), 1);
                const ValidationResult identity = part().identity().state(variant);
                const ValidationResult options = part().options().state(variant);
                EXPECT_TRUE(identity == ResultInvalid || identity == ResultValid || identity == ResultConflict);
                EXPECT_TRUE(options == ResultInvalid || options == ResultValid || options == ResultConflict);
            }
            presenter.boxes.clear();
        }
    };
    for (std::uint8_t fill : {0x00, 0xFF}) {
        // Filling the raw bytes goes past the codecs, so unpack follows to bring the parts in line
        // with the new image.
        std::fill(std::begin(radio.plug.image()->bytes), std::end(radio.plug.image()->bytes), fill);
        radio.plug.unpack();
        checkImage("filled", fill);
        for (std::uint16_t model : models) {
            radio.setModel(model, fill);
            checkImage("filled with model", model);
        }
    }
    for (int round = 0; round < 60; ++round) {
        for (std::uint8_t& byte : radio.plug.image()->bytes) byte = static_cast<std::uint8_t>(random());
        // Two rounds in three get a listed model, the rest keep random model bytes. Round 4 takes
        // entry 4, 0xFFFF, while round 3 stays random.
        if (round % 3 != 0) radio.setModel(models[round % std::size(models)], static_cast<std::uint8_t>(random()));
        radio.plug.unpack();
        checkImage("random", round);
    }
}

}  // namespace
