// The help files and manuals the build writes: every window of the data file
// and every radio group that is a field of its own has its topic, so that
// F1 and the dialogs' Help buttons never land on an empty index; titles are
// unique (the index searches by title); the manuals walk through a job.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "shell/HelpIndexWindow.h"
#include "tests/shell/ProgramFolder.h"
#include "ui/storage/ClassTable.h"
#include "ui/storage/StorageFile.h"

namespace {

using startup_testing::builtProgramDirectory;

ui::StorageFile builtFile(const char* name) { return ui::StorageFile((builtProgramDirectory() / name).string()); }

// The topics a help file needs: one per window, one per named field group.
void collectNeededTopics(const ui::ObjectDescription& object, std::vector<std::string>& topics) {
    if (object.className == "UIW_GROUP") {
        std::string topic = fieldTopicName(object.name);
        if (!topic.empty()) topics.push_back(topic);
    }
    for (const ui::ObjectDescription& child : object.children) collectNeededTopics(child, topics);
}

TEST(HelpFiles, EveryWindowAndFieldGroupOfTheDataFileHasATopicInAnEditionsHelpFile) {
    ui::StorageFile data = builtFile("heronset.en");
    ui::StorageFile dealer = builtFile("vrqhlp_d.en");
    ui::StorageFile network = builtFile("vrqhlp_n.en");
    for (const ui::StorageFile* file : {&data, &dealer, &network}) ASSERT_FALSE(file->hasError()) << file->error();
    int windows = 0;
    for (const ui::StorageEntry* entry : data.list("*", ui::kDefaultDirectory)) {
        // The version check and the caption window are never shown.
        if (entry->classId != ui::kWindowClassId || entry->name == "W_VERSION" || entry->name == "W_DATA_WINDOW")
            continue;
        ++windows;
        std::vector<std::string> topics{windowTopicName(entry->name)};
        std::optional<ui::ObjectDescription> window = data.readObject(entry->name);
        ASSERT_TRUE(window) << entry->name;
        collectNeededTopics(*window, topics);
        for (const std::string& topic : topics) {
            EXPECT_TRUE(dealer.readHelpTopic(topic) || network.readHelpTopic(topic))
                << entry->name << " needs the topic " << topic
                << " in editions/data/en/help/ (shared/, or dealer/ or network/ for one edition's window)";
        }
    }
    EXPECT_GT(windows, 20);
}

class HelpFileTitles : public ::testing::TestWithParam<const char*> {};

TEST_P(HelpFileTitles, AreUniqueAndEveryTopicHasText) {
    ui::StorageFile help = builtFile(GetParam());
    ASSERT_FALSE(help.hasError()) << help.error();
    std::set<std::string> titles;
    for (const ui::StorageEntry* entry : help.list("*", ui::kHelpDirectory)) {
        std::optional<ui::HelpTopic> topic = help.readHelpTopic(entry->name);
        ASSERT_TRUE(topic) << entry->name;
        EXPECT_TRUE(titles.insert(topic->title).second) << "title used twice: " << topic->title;
        EXPECT_FALSE(topic->text.empty()) << entry->name;
        EXPECT_GT(topic->number, 0) << entry->name;
    }
}

INSTANTIATE_TEST_SUITE_P(English, HelpFileTitles, ::testing::Values("vrqhlp_d.en", "vrqhlp_n.en"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return info.param[7] == 'd' ? std::string("Dealer") : std::string("Network");
                         });

// The chapters of a manual in the order its index lists them.
std::vector<std::string> chapterTitles(const char* manual) {
    ui::StorageFile file = builtFile(manual);
    std::vector<std::string> titles;
    for (const ui::StorageEntry* entry : file.list("*", ui::kHelpDirectory))
        if (std::optional<ui::HelpTopic> topic = file.readHelpTopic(entry->name)) titles.push_back(topic->title);
    return titles;
}

TEST(Manuals, WalkANewUserThroughAJobInOrder) {
    using ::testing::ElementsAre;
    using ::testing::StartsWith;
    EXPECT_THAT(chapterTitles("vrqumd.en"),
                ElementsAre(StartsWith("1. Starting"), StartsWith("2. Reading"), StartsWith("3. Editing"),
                            StartsWith("4. Saving"), StartsWith("5. Writing"), StartsWith("6. Tuning"),
                            StartsWith("7. Printing")));
    EXPECT_THAT(chapterTitles("vrqumn.en"), ElementsAre(StartsWith("1. Starting"), StartsWith("2. A new network"),
                                                        StartsWith("3. Editing"), StartsWith("4. Saving"),
                                                        StartsWith("5. Printing")));
}

}  // namespace
