/*
 * Pins the table of field names and the ids that go with it. An id is the position of its name in
 * kFieldNames, so a name added in the middle shifts the ids behind it and the positions expected
 * here.
 */
#include "model/FieldId.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// The strict comparison rules out duplicates as well as misplaced names.
TEST(FieldId, NamesStandInStrictlyAscendingByteOrder) {
    for (std::uint16_t id = 1; id < kNamedFieldCount; ++id)
        EXPECT_LT(std::strcmp(kFieldNames[id - 1], kFieldNames[id]), 0)
            << kFieldNames[id - 1] << " before " << kFieldNames[id];
}

TEST(FieldId, EveryNameFindsItsOwnId) {
    for (std::uint16_t id = 0; id < kNamedFieldCount; ++id) {
        EXPECT_EQ(findFieldId(kFieldNames[id]), id) << kFieldNames[id];
        EXPECT_STREQ(fieldName(id), kFieldNames[id]);
    }
}

TEST(FieldId, EnumeratorsMatchTheirNames) {
    struct Case {
        FieldId id;
        const char* name;
        int position;
    };
    const Case cases[] = {
        {ACCESS_AUTHORISATION, "ACCESS_AUTHORISATION", 0},
        {CONV_PERS_RX, "CONV_PERS_RX", 48},
        {CONV_PERS_TX, "CONV_PERS_TX", 50},
        {MODEL_NUMBER_IDENTIFIER, "MODEL_NUMBER_IDENTIFIER", 113},
        {RADIO_FREQUENCY_BASE, "RADIO_FREQUENCY_BASE", 174},
        {STANDARD_MPT1343_TONE, "STANDARD_MPT1343_TONE", 199},
        {VCO_ATTENUATION, "VCO_ATTENUATION", 228},
        // Underscore sorts after the letters: CLIM, CLIME, CLIME_ENABLE, CLIMP, ...
        {CLIM_ENABLE, "CLIM_ENABLE", CLIMP_ENABLE + 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(c.id), c.position) << c.name;
        EXPECT_STREQ(fieldName(c.id), c.name);
    }
    // The run-time ids 32000 to 32019 leave room for 20 records, far above the named ids, which
    // end at 228.
    EXPECT_EQ(static_cast<int>(NO_FIELD), 229);
    EXPECT_EQ(static_cast<int>(FIRST_RUNTIME_FIELD), 32000);
    EXPECT_EQ(static_cast<int>(LAST_RUNTIME_FIELD), 32019);
}

// A name must match whole and in its case, and the control prefix is not stripped here: "WFI_TA"
// misses although TA exists.
TEST(FieldId, UnknownNamesAndIdsFindNothing) {
    for (const char* name : {"", "TA ", "ta", "WFI_TA", "AAA", "ZZZ", "CLIM_"})
        EXPECT_EQ(findFieldId(name), NO_FIELD) << name;
    EXPECT_EQ(findFieldId(nullptr), NO_FIELD);
    EXPECT_EQ(fieldName(NO_FIELD), nullptr);
    EXPECT_EQ(fieldName(FIRST_RUNTIME_FIELD), nullptr);
}
