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

struct HelpFile {
    const char* name;
    // The main window of the other edition, which this file does not explain.
    const char* otherMainWindow;
};

class HelpFileTopics : public ::testing::TestWithParam<HelpFile> {};

TEST_P(HelpFileTopics, EveryWindowAndFieldGroupOfTheDataFileHasItsTopic) {
    ui::StorageFile data = builtFile("heronset.en");
    ui::StorageFile help = builtFile(GetParam().name);
    ASSERT_FALSE(data.hasError()) << data.error();
    ASSERT_FALSE(help.hasError()) << help.error();
    int windows = 0;
    for (const ui::StorageEntry* entry : data.list("*", ui::kDefaultDirectory)) {
        // The version check is no window a user sees.
        if (entry->classId != ui::kWindowClassId || entry->name == "W_VERSION" ||
            entry->name == GetParam().otherMainWindow)
            continue;
        ++windows;
        std::vector<std::string> topics{windowTopicName(entry->name)};
        std::optional<ui::ObjectDescription> window = data.readObject(entry->name);
        ASSERT_TRUE(window) << entry->name;
        collectNeededTopics(*window, topics);
        for (const std::string& topic : topics) {
            std::optional<ui::HelpTopic> found = help.readHelpTopic(topic);
            EXPECT_TRUE(found && !found->title.empty() && !found->text.empty())
                << entry->name << " needs the topic " << topic << " in " << GetParam().name
                << " (editions/data/en/help/shared/)";
        }
    }
    EXPECT_GT(windows, 20);
}

TEST_P(HelpFileTopics, TitlesAreUniqueAndEveryTopicHasText) {
    ui::StorageFile help = builtFile(GetParam().name);
    std::set<std::string> titles;
    for (const ui::StorageEntry* entry : help.list("*", ui::kHelpDirectory)) {
        std::optional<ui::HelpTopic> topic = help.readHelpTopic(entry->name);
        ASSERT_TRUE(topic) << entry->name;
        EXPECT_TRUE(titles.insert(topic->title).second) << "title used twice: " << topic->title;
        EXPECT_FALSE(topic->text.empty()) << entry->name;
        EXPECT_GT(topic->number, 0) << entry->name;
    }
}

INSTANTIATE_TEST_SUITE_P(English, HelpFileTopics,
                         ::testing::Values(HelpFile{"vrqhlp_d.en", "W_MAIN_NETWORK"},
                                           HelpFile{"vrqhlp_n.en", "W_MAIN_RESTRICT"}),
                         [](const ::testing::TestParamInfo<HelpFile>& info) {
                             return info.param.name[7] == 'd' ? std::string("Dealer") : std::string("Network");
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
