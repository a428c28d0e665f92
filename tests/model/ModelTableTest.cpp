/*
 * Checks the table of radio models and the ways into it: by code, by model number, by stepping
 * through it, and by the template path built from a code. Lookups return a reference, and a failed
 * one refers to the single DefaultModelRecord, so callers tell success by isKnownModel or by
 * address. rewindModels and nextModel share one position, so a walk has to begin with a rewind.
 * Records of different families may carry the same text, and a search by number then gives the
 * earliest family.
 */
#include "model/ModelTable.h"

#include "platform/ProgramDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

namespace {

TEST(ModelTable, LooksUpByCode)
{
    const ModelRecord& narrow = findModelByCode(0x0401);
    EXPECT_EQ(narrow.modelCode, 0x0401);
    EXPECT_EQ(narrow.transmitLow, 336'000'000);
    EXPECT_EQ(narrow.transmitHigh, 368'000'000);
    EXPECT_EQ(narrow.channelSpacing, 12500);
    EXPECT_EQ(narrow.flagB, 1);
    EXPECT_EQ(narrow.flagC, 1);
    EXPECT_EQ(findModelByCode(0x0400).flagB, 0);

    const ModelRecord& wideBand = findModelByCode(0x042C);
    EXPECT_EQ(wideBand.transmitLow, 806'000'000);
    EXPECT_EQ(wideBand.receiveLow, 851'000'000);
    EXPECT_EQ(wideBand.receiveHigh, 870'000'000);
    EXPECT_EQ(wideBand.powerLow, 3);
    EXPECT_EQ(wideBand.powerHigh, 3);

    // The transmit and receive bands end at different frequencies here, so neither limit can be
    // derived from the other.
    const ModelRecord& uhf = findModelByCode(0x0418);
    EXPECT_EQ(uhf.transmitHigh, 470'000'000);
    EXPECT_EQ(uhf.receiveHigh, 447'000'000);
}

TEST(ModelTable, CodesWithoutRecordGiveTheDefault)
{
    // The codes include gaps inside family 4: 0x0430 has no record although 0x0530 has one, so a
    // known low byte does not make a code known.
    for (std::uint16_t code : {0x0000, 0x0430, 0x0410, 0x0417, 0x0436, 0x0500, 0xFFFF}) {
        const ModelRecord& record = findModelByCode(code);
        EXPECT_EQ(&record, &DefaultModelRecord) << std::hex << code;
        EXPECT_FALSE(isKnownModel(record));
        EXPECT_STREQ(record.modelNumber, "");
        EXPECT_EQ(record.transmitLow, 0);
        EXPECT_EQ(record.flagC, 0);
    }
}

// Invariants the rest of the system relies on, checked over every record.
TEST(ModelTable, EveryRecordIsConsistent)
{
    std::set<std::uint16_t> codes;
    for (const ModelRecord& record : modelRecords()) {
        SCOPED_TRACE(record.modelNumber);
        // insert reports false in second when the code is already in the set, which exposes
        // duplicates.
        EXPECT_TRUE(codes.insert(record.modelCode).second) << "code twice";
        EXPECT_EQ(record.flagA, 0);
        EXPECT_LE(record.transmitLow, record.transmitHigh);
        EXPECT_LE(record.receiveLow, record.receiveHigh);
        EXPECT_TRUE(record.channelSpacing == 12500 || record.channelSpacing == 25000);
        EXPECT_LE(record.powerLow, record.powerHigh);
        const std::string text = record.modelNumber;
        // The development model has family byte 0 and its own text, so it leaves before the rules
        // on family, length and flags.
        if (record.modelCode == 0x0066) {
            EXPECT_EQ(text, "Development");
            continue;
        }
        const unsigned family = record.modelCode >> 8;
        EXPECT_TRUE(family == 4 || family == 5 || family == 6);
        const unsigned low = record.modelCode & 0xFF;
        // Low bytes 0x38 and 0x39 carry a two-character suffix, as in HT-367N-M38A-2, which makes
        // 14 characters instead of 12.
        EXPECT_EQ(text.size(), (low == 0x38 || low == 0x39) ? 14u : 12u);
        EXPECT_EQ(record.flagB, record.modelCode & 1);
        EXPECT_EQ(record.flagC, record.modelCode & 1);
        // Later families repeat the text of the earliest family's record.
        for (unsigned earlier = 4; earlier < family; ++earlier) {
            // Families are tried upwards and the search stops at the first known twin. For 0x0638
            // that means 0x0438, then 0x0538. Family 4 has no earlier one and skips the loop.
            const ModelRecord& twin = findModelByCode(static_cast<std::uint16_t>(earlier << 8 | low));
            if (isKnownModel(twin)) {
                EXPECT_EQ(text, twin.modelNumber);
                break;
            }
        }
    }
    // These fixed pairs make sure that twins exist, since the loop above would also pass if it
    // found none. The std::string on the left makes this a comparison of text and not of pointers.
    EXPECT_EQ(std::string(findModelByCode(0x0504).modelNumber), findModelByCode(0x0404).modelNumber);
    EXPECT_EQ(std::string(findModelByCode(0x0638).modelNumber), findModelByCode(0x0538).modelNumber);
}

TEST(ModelTable, IterationReturnsTheTableThenTheDefault)
{
    rewindModels();
    EXPECT_EQ(nextModel().modelCode, 0x0066);
    // One call came before and the loop makes 67 more, so the next call returns the 69th and last
    // record. Further calls keep giving the default until a rewind.
    for (int i = 2; i < 69; ++i)
        nextModel();
    EXPECT_EQ(nextModel().modelCode, 0x0639);
    EXPECT_EQ(&nextModel(), &DefaultModelRecord);
    EXPECT_EQ(&nextModel(), &DefaultModelRecord);
    rewindModels();
    EXPECT_EQ(nextModel().modelCode, 0x0066);
}

TEST(ModelTable, IterationFollowsTheGroupsInAscendingOrder)
{
    rewindModels();
    nextModel();  // the development model stands first
    unsigned previous = 0;
    int count = 0;
    // The walk ends at the default record, whose model number has no characters. The 68 records
    // counted and the development model make up the 69 of the test above.
    for (const ModelRecord* r = &nextModel(); *r->modelNumber; r = &nextModel()) {
        EXPECT_GT(r->modelCode, previous);
        previous = r->modelCode;
        ++count;
    }
    EXPECT_EQ(count, 68);
}

struct NumberCase {
    const char* text;
    std::uint16_t expectedCode;  // 0: no model
};

TEST(ModelTable, FindsModelsByNumber)
{
    // The first 12 characters decide, so longer input may end in anything. Development is shorter
    // than that and still matches in full, while Develop does not.
    const NumberCase cases[] = {
        {"Development", 0x0066},
        {"HT-336W-M04A", 0x0404},       // not its family 5 twin 0x0504
        {"HT-440N-M19K", 0x0419},
        {"HT-497N-M30A", 0x0530},       // family 5 only
        {"HT-367N-M38A-2", 0x0538},     // 14 characters, not the family 6 twin
        {"HT-367N-M38A-9", 0x0538},     // only 12 characters are compared
        {"HT-367N-M38A", 0x0538},
        {"HT-336W-M04AXYZ", 0x0404},
        {"HT-336W-M04B", 0},            // differs in character 12
        {"HT-336W-M0", 0},              // too short for a 12-character match
        {"Develop", 0},
        {"", 0},
        {"ht-336w-m04a", 0},            // letter case counts
    };
    for (const NumberCase& c : cases) {
        const ModelRecord& record = findModelByNumber(c.text);
        EXPECT_EQ(record.modelCode, c.expectedCode) << c.text;
    }
    EXPECT_EQ(&findModelByNumber({}), &DefaultModelRecord);
}

TEST(ModelTable, EveryReportedTextFindsItsEarliestRecord)
{
    for (const ModelRecord& record : modelRecords()) {
        // Searching for the text of 0x0504 gives 0x0404: the same low byte and an equal or lower
        // code.
        const ModelRecord& found = findModelByNumber(record.modelNumber);
        EXPECT_STREQ(found.modelNumber, record.modelNumber);
        EXPECT_LE(found.modelCode, record.modelCode);
        EXPECT_EQ(found.modelCode & 0xFF, record.modelCode & 0xFF);
    }
}

TEST(ModelTable, TemplatePathNamesTheModelCode)
{
    const std::optional<std::string> path = modelTemplatePath(0x0420);
    ASSERT_TRUE(path.has_value());
    const std::string name = "0420.per";
    // Without this guard a shorter path would wrap the unsigned subtraction below and make substr
    // throw.
    ASSERT_GE(path->size(), name.size());
    EXPECT_EQ(path->substr(path->size() - name.size()), name);
    // The path is the program directory followed directly by the file name, with nothing inserted
    // between them.
    EXPECT_EQ(path->substr(0, path->size() - name.size()), platform::programDirectory());

    const std::optional<std::string> hex = modelTemplatePath(0x042C);
    ASSERT_TRUE(hex.has_value());
    // The code is written as four upper-case hexadecimal digits with leading zeros.
    EXPECT_EQ(hex->substr(hex->size() - 8), "042C.per");

    EXPECT_FALSE(modelTemplatePath(0x0430).has_value());
    EXPECT_FALSE(modelTemplatePath(0).has_value());
}

}  // namespace
