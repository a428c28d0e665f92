// The English language files as the build makes them: each carries the
// program's version, and the data file a text for every message number the
// program uses. The windows and the objects the code finds in them are
// checked in DataFileLookupsTest.cpp.

#include <gtest/gtest.h>

#include <string>

#include "shell/Version.h"
#include "tests/shell/ProgramFolder.h"
#include "ui/storage/StorageFile.h"

namespace {

using startup_testing::builtProgramDirectory;

ui::StorageFile openBuilt(const std::string& name) { return ui::StorageFile((builtProgramDirectory() / name).string()); }

TEST(LanguageFiles, EachCarriesTheProgramVersion) {
    for (const char* name : startup_testing::kLanguageFiles) {
        ui::StorageFile file = openBuilt(name);
        ASSERT_FALSE(file.hasError()) << name << ": " << file.error();
        EXPECT_TRUE(carriesProgramVersion(file)) << name;
    }
}

TEST(LanguageFiles, MessageTableHoldsEveryMessageTheProgramUses) {
    // The numbers the program's windows, checks and reports show.
    const int used[] = {0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  16,  21,  22,
                        23,  25,  26,  27,  28,  29,  30,  31,  32,  33,  34,  35,  36,  37,  38,  39,  40,  41,
                        42,  43,  44,  45,  46,  47,  48,  49,  50,  51,  52,  53,  54,  55,  56,  57,  58,  59,
                        60,  61,  62,  63,  64,  65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  75,  76,  77,
                        78,  79,  80,  81,  82,  83,  84,  85,  86,  87,  88,  89,  90,  91,  92,  93,  94,  95,
                        96,  97,  98,  99,  100, 101, 102, 104, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115,
                        116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133,
                        134, 137, 138, 139, 142, 143};
    const std::map<int, std::string>& texts = startup_testing::englishMessages();
    for (int number : used) {
        auto found = texts.find(number);
        ASSERT_NE(found, texts.end()) << "message " << number;
        EXPECT_FALSE(found->second.empty()) << "message " << number;
    }
    EXPECT_EQ(texts.at(14), kNoLanguageText);
}

TEST(LanguageFiles, OnlyTheFormatMessagesHoldPlaceholders) {
    // Formats and how many texts they take.
    const std::map<int, int> formats = {{27, 1}, {30, 1}, {31, 5}, {133, 5}, {134, 1}, {143, 1}};
    for (const auto& [number, text] : startup_testing::englishMessages()) {
        int placeholders = 0;
        for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1)) {
            EXPECT_EQ(text.compare(at, 2, "%s"), 0) << "message " << number << ": " << text;
            ++placeholders;
        }
        auto format = formats.find(number);
        EXPECT_EQ(placeholders, format == formats.end() ? 0 : format->second) << "message " << number;
    }
}

}  // namespace
