// Reading storage files: the sample file the build compiles from
// tests/ui/data, and damaged files made by hand.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <sys/stat.h>

#include "tests/platform/TemporaryDirectory.h"
#include "ui/Application.h"
#include "ui/storage/ClassTable.h"
#include "ui/storage/StorageFile.h"
#include "ui/storage/StorageWriter.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The tests read storage files from three sides. The first group opens a sample compiled by the
// build and looks at its directories, windows, message table and help topics. The second makes
// small files with StorageWriter, damages bytes or object streams, and expects a refusal with a
// reason. The third deals with paths: which ones may be read at all, and how a file is replaced on
// disk. Damage to the layout is caught when the file is opened, whereas damage inside an object
// stream shows only when that object is read.
std::vector<std::string> names(const std::vector<const ui::StorageEntry*>& entries) {
    std::vector<std::string> result;
    for (const ui::StorageEntry* entry : entries) result.push_back(entry->name);
    return result;
}

// Looks only at the direct children and returns the first with that name, or null. The pointer
// leads into the parent, so the description must outlive it. Tests that use the result unchecked
// rely on the sample having that name.
const ui::ObjectDescription* child(const ui::ObjectDescription& parent, const std::string& name) {
    for (const ui::ObjectDescription& object : parent.children) {
        if (object.name == name) return &object;
    }
    return nullptr;
}

class SampleStorageTest : public ::testing::Test {
protected:
    // The path comes from the build as a macro. A failed assertion in SetUp keeps the test body
    // from running, so no test works on an unopened file.
    void SetUp() override { ASSERT_TRUE(file.open(HERON_STORAGE_SAMPLE)) << file.error(); }
    ui::StorageFile file;
};

TEST_F(SampleStorageTest, ListsDirectoriesAndObjectsInSourceOrder) {
    EXPECT_THAT(file.directories(), ElementsAre("~", "~UI_HELP"));
    EXPECT_EQ(file.currentDirectory(), "~");
    // Without arguments the list covers every entry of the current directory, which is ~ right
    // after opening.
    EXPECT_THAT(names(file.list()), ElementsAre("W_VERSION", "W_SAMPLE_FORM", "W_SAMPLE_MAIN", "VRQ_MSG_TABLE"));
    EXPECT_THAT(names(file.list("W_SAMPLE*")), ElementsAre("W_SAMPLE_FORM", "W_SAMPLE_MAIN"));
    EXPECT_THAT(names(file.list("*", ui::kHelpDirectory)),
                ElementsAre("HLP_SAMPLE_FORM", "HLP_CALL_TIMERS", "HLP_ABOUT"));
    // An unknown directory gives an empty list, the same as a pattern that matches nothing.
    EXPECT_TRUE(file.list("*", "~NO_SUCH_DIRECTORY").empty());
}

TEST_F(SampleStorageTest, VersionPromptCarriesTheDefinedText) {
    std::optional<ui::ObjectDescription> window = file.readObject("W_VERSION");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->classId, ui::kWindowClassId);
    // The child is read by index below, so a wrong count has to end the test.
    ASSERT_EQ(window->children.size(), 1u);
    EXPECT_EQ(window->children[0].name, "WFP_VERSION");
    EXPECT_EQ(window->children[0].className, "UIW_PROMPT");
    // This text was put in by a definition when the sample was compiled; the topic HLP_ABOUT
    // carries the same one.
    EXPECT_EQ(window->children[0].text, "sample-1.0");
}

TEST_F(SampleStorageTest, WindowKeepsGeometryFlagsAndProperties) {
    std::optional<ui::ObjectDescription> window = file.readObject("W_SAMPLE_FORM");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->text, "Sample form");
    EXPECT_EQ((std::vector<int>{window->x, window->y, window->width, window->height}),
              (std::vector<int>{2, 1, 70, 20}));
    EXPECT_EQ(window->flags, ui::objectflag::border);
    // Properties are kept as strings, so a yes reads back as "1" and numbers and ranges are
    // compared as text.
    EXPECT_EQ(window->property("system_button"), "1");
    EXPECT_EQ(window->property("help"), "HLP_SAMPLE_FORM");
    // The anonymous prompt comes first, as in the source.
    EXPECT_EQ(window->children.front().name, "");
    EXPECT_EQ(window->children.front().text, "&Name:");

    const ui::ObjectDescription* password = child(*window, "WFI_PASSWORD");
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(password->property("masked"), "1");
    EXPECT_EQ(password->property("max_length"), "30");
    EXPECT_EQ(password->flags, ui::objectflag::autoClear);
    EXPECT_EQ(child(*window, "WFI_NAME")->property("function"), "callback");
    EXPECT_EQ(child(*window, "WFI_COUNT")->property("range"), "-32768..32767");

    const ui::ObjectDescription* cancel = child(*window, "BTN_CANCEL");
    ASSERT_NE(cancel, nullptr);
    // Flags are bits joined into one number, so this comparison also fails if a further flag is
    // set.
    EXPECT_EQ(cancel->flags, ui::objectflag::nonSelectable | ui::objectflag::noCurrent);
    EXPECT_EQ(cancel->property("value"), "10001");
    EXPECT_EQ(child(*window, "BTN_OK")->property("default"), "1");
}

TEST_F(SampleStorageTest, EveryObjectCarriesTheIdOfItsClass) {
    std::optional<ui::ObjectDescription> window = file.readObject("W_SAMPLE_FORM");
    ASSERT_TRUE(window);
    int checked = 0;
    // A lambda cannot call itself by name, so it is handed to itself as the first argument. The
    // return type is written out as void because the fatal assertion inside returns without a
    // value.
    auto walk = [&](auto&& self, const ui::ObjectDescription& object) -> void {
        const ui::ClassRecord* record = ui::findClassByName(object.className);
        // A failure here leaves only the current call of the walk; the calls above it go on with
        // their other children.
        ASSERT_NE(record, nullptr) << object.className;
        EXPECT_EQ(record->id, object.classId) << object.className;
        ++checked;
        for (const ui::ObjectDescription& inner : object.children) self(self, inner);
    };
    walk(walk, *window);
    // Without this the test would pass even if the walk met hardly any objects.
    EXPECT_GT(checked, 25);
    // The walk only shows that file and class table agree with each other. The fixed numbers here
    // also catch a change made to both, which would make files written earlier unreadable.
    EXPECT_EQ(child(*window, "WFI_CHANNELS")->classId, 3500);
    EXPECT_EQ(child(*window, "WFI_SCROLL")->classId, 3501);
}

// Both groups have a button WFB_0, which the compiler allows for different choices. A lookup must
// therefore start from the group, as searching the whole window by name would be ambiguous.
TEST_F(SampleStorageTest, ChoicesMayReuseButtonNames) {
    std::optional<ui::ObjectDescription> window = file.readObject("W_SAMPLE_FORM");
    ASSERT_TRUE(window);
    const ui::ObjectDescription* mode = child(*window, "WFI_MODE");
    const ui::ObjectDescription* power = child(*window, "WFI_POWER");
    ASSERT_TRUE(mode && power);
    EXPECT_EQ(child(*mode, "WFB_0")->text, "Off");
    EXPECT_EQ(child(*mode, "WFB_0")->property("checked"), "1");
    EXPECT_EQ(child(*power, "WFB_0")->text, "Low");
}

TEST_F(SampleStorageTest, TableHoldsHeadersAndRecordTemplate) {
    std::optional<ui::ObjectDescription> window = file.readObject("W_SAMPLE_FORM");
    ASSERT_TRUE(window);
    const ui::ObjectDescription* table = child(*window, "WFI_CHANNELS");
    ASSERT_NE(table, nullptr);
    // The order is that of the source: column header, row header, then the record that serves as
    // the template for rows.
    ASSERT_EQ(table->children.size(), 3u);
    EXPECT_EQ(table->children[0].classId, ui::kTableHeaderClassId);
    EXPECT_EQ(table->children[0].property("kind"), "column");
    EXPECT_EQ(table->children[0].children[1].text, "Tx frequency");
    EXPECT_EQ(table->children[1].property("kind"), "row");
    const ui::ObjectDescription& record = table->children[2];
    EXPECT_EQ(record.classId, ui::kTableRecordClassId);
    ASSERT_EQ(record.children.size(), 2u);
    EXPECT_EQ(record.children[1].name, "TX_FREQUENCY");
    EXPECT_EQ(record.children[1].flags, ui::objectflag::viewOnly);
}

TEST_F(SampleStorageTest, BlockTextKeepsLinesAndInnerIndentation) {
    std::optional<ui::ObjectDescription> window = file.readObject("W_SAMPLE_FORM");
    ASSERT_TRUE(window);
    // The indentation shared by the block is removed, and only what goes beyond it stays, here two
    // blanks on the second line. The blank line is kept as an empty one, and no newline follows
    // the last line.
    EXPECT_EQ(child(*window, "WFI_NOTES")->text,
              "First line of the notes.\n  An indented second line.\n\nA line after a blank one.");
}

TEST_F(SampleStorageTest, MenusCarryCommandValues) {
    std::optional<ui::ObjectDescription> window = file.readObject("W_SAMPLE_MAIN");
    ASSERT_TRUE(window);
    const ui::ObjectDescription& menu = window->children.at(0);
    EXPECT_EQ(menu.className, "UIW_PULL_DOWN_MENU");
    const ui::ObjectDescription* fileMenu = child(menu, "WFM_FILE");
    ASSERT_NE(fileMenu, nullptr);
    // The command value hangs on an item two levels below the menu bar, so each level is looked up
    // in turn.
    EXPECT_EQ(child(*fileMenu, "WFM_EXIT")->property("value"), "20003");
    EXPECT_EQ(child(*child(menu, "WFM_WINDOW"), "WFM_CASCADE")->text, "&Cascade");
}

TEST_F(SampleStorageTest, MessageTableReadsAsMap) {
    std::optional<std::map<int, std::string>> messages = file.readMessageTable("VRQ_MSG_TABLE");
    ASSERT_TRUE(messages);
    // Message numbers may have gaps: the table has 0, 9, 37 and 139 but no 10, so its size says
    // nothing about the highest number.
    EXPECT_EQ(messages->size(), 6u);
    EXPECT_EQ(messages->at(0), "Sample");
    EXPECT_EQ(messages->at(9), "Do you really want to end the program?");
    // Percent signs come through unchanged; the reader does no formatting of its own.
    EXPECT_EQ(messages->at(37), "100% sure: %s %d");
    EXPECT_EQ(messages->at(139), "<empty>");
    EXPECT_EQ(messages->count(10), 0u);
}

// Each read function gives an empty result for an object of another kind, just as for a missing
// name, so a caller cannot tell the two apart from the result alone.
TEST_F(SampleStorageTest, ObjectsAreReadOnlyAsTheirOwnKind) {
    EXPECT_FALSE(file.readMessageTable("W_VERSION"));
    EXPECT_FALSE(file.readObject("VRQ_MSG_TABLE"));
    EXPECT_FALSE(file.readObject("W_MISSING"));
    EXPECT_FALSE(file.readObject("HLP_ABOUT"));
    EXPECT_FALSE(file.readHelpTopic("W_VERSION"));
}

TEST_F(SampleStorageTest, HelpTopicsByNameAndByNumber) {
    std::optional<ui::HelpTopic> topic = file.readHelpTopic("HLP_SAMPLE_FORM");
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->number, 1);
    EXPECT_EQ(topic->title, "Sample form");
    EXPECT_EQ(topic->text, "The sample form shows one field of each class.\nPress OK to keep the changes.");

    std::optional<ui::HelpTopic> second = file.readHelpTopicByNumber(2);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->name, "HLP_CALL_TIMERS");
    std::optional<ui::HelpTopic> third = file.readHelpTopicByNumber(3);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->name, "HLP_ABOUT");
    // Substitution works in the text of help topics as well as in windows.
    EXPECT_EQ(third->text, "Version sample-1.0");

    // Topic numbers start above 0, so 0 never finds a topic.
    EXPECT_FALSE(file.readHelpTopicByNumber(0));
    EXPECT_FALSE(file.readHelpTopicByNumber(99));
    EXPECT_FALSE(file.readHelpTopic("HLP_MISSING"));
}

TEST_F(SampleStorageTest, CurrentDirectoryServesLookupsWithoutOne) {
    // The topic exists, but not in the directory that is current after opening.
    EXPECT_EQ(file.find("HLP_ABOUT"), nullptr);
    EXPECT_TRUE(file.changeDirectory(ui::kHelpDirectory));
    ASSERT_NE(file.find("HLP_ABOUT"), nullptr);
    EXPECT_EQ(file.findNumber(2)->name, "HLP_CALL_TIMERS");
    // A directory given by the caller wins over the current one, which is now the help directory.
    EXPECT_NE(file.find("W_VERSION", ui::kDefaultDirectory), nullptr);

    EXPECT_FALSE(file.changeDirectory("~NOWHERE"));
    EXPECT_FALSE(file.changeDirectory(""));
    // Both failed changes must leave the earlier choice in place, or later lookups would search
    // the wrong directory.
    EXPECT_EQ(file.currentDirectory(), "~UI_HELP");
}

TEST_F(SampleStorageTest, TitleReadIsBoundedButTheStreamMovesPastTheString) {
    const ui::StorageEntry* entry = file.find("HLP_SAMPLE_FORM", ui::kHelpDirectory);
    ASSERT_NE(entry, nullptr);
    ui::StorageStream stream = file.openStream(*entry);
    std::string title, text;
    // The title "Sample form" has 11 characters, of which 6 are handed over. The other 5 must
    // still be skipped, or the next read would take them for the length of the text.
    EXPECT_TRUE(stream.readString(title, 6));
    EXPECT_EQ(title, "Sample");
    EXPECT_TRUE(stream.readString(text));
    EXPECT_THAT(text, HasSubstr("Press OK"));
    // Title and text make up the whole stream, so nothing may be left after the second read.
    EXPECT_EQ(stream.remaining(), 0u);
}

// A pattern must cover the whole name, and letter case counts. A star takes any number of
// characters, including none, and a question mark exactly one, so a? does not match abc. With
// several stars the matcher must be able to try again further on, as *b* against ab and a*b*c
// against aXbXc show.
TEST(StoragePatternTest, MatchesWildcards) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    const Case cases[] = {
        {"W_MAIN", "*", true},     {"", "*", true},           {"", "", true},
        {"ab", "", false},         {"W_MAIN", "W_*", true},   {"HLP_X", "W_*", false},
        {"abc", "a?c", true},      {"abc", "a?", false},      {"ab", "*b*", true},
        {"aXbXc", "a*b*c", true},  {"aXbX", "a*b*c", false},  {"W_main", "W_MAIN", false},
        {"HLP_ABOUT", "*OUT", true}, {"HLP_ABOUT", "*O?T", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::matchesPattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
    }
}

// A small good file, made with the writer, for the damage cases below.
std::vector<std::uint8_t> goodFile() {
    ui::ObjectDescription window;
    window.className = "UIW_WINDOW";
    window.classId = ui::kWindowClassId;
    window.name = "W_ONE";
    window.width = 10;
    window.height = 4;
    ui::ObjectDescription prompt;
    prompt.className = "UIW_PROMPT";
    // The id has to be the one the class table gives for UIW_PROMPT, because a stream whose name
    // and id disagree is refused when read.
    prompt.classId = 1001;
    prompt.name = "WFP_ONE";
    prompt.text = "one";
    window.children.push_back(prompt);
    ui::StorageWriter writer;
    // This entry must be added first: the damage test works out byte positions from the directory
    // ~ and the name W_ONE at the start of the table.
    writer.add(ui::kDefaultDirectory, "W_ONE", 0, ui::kWindowClassId, ui::encodeObjectDescription(window));
    writer.add(ui::kHelpDirectory, "HLP_ONE", 1, ui::kHelpContextClassId, ui::encodeHelpTopic("One", "Text"));
    return writer.bytes();
}

// Shows that the undamaged file is accepted, so that a refusal in the next test comes from the
// damage and not from the way the file was made.
TEST(StorageDamageTest, GoodFileOpens) {
    ui::StorageFile file;
    ASSERT_TRUE(file.openBytes(goodFile())) << file.error();
    EXPECT_FALSE(file.hasError());
    std::optional<ui::ObjectDescription> window = file.readObject("W_ONE");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->children.at(0).text, "one");
}

TEST(StorageDamageTest, DamagedFilesAreRefusedWithAReason) {
    const std::vector<std::uint8_t> good = goodFile();
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    // Returns a copy with one byte replaced and leaves the good file as it is. A position outside
    // the file throws instead of writing past the end.
    auto changed = [&](std::size_t at, std::uint8_t value) {
        std::vector<std::uint8_t> bytes = good;
        bytes.at(at) = value;
        return bytes;
    };
    std::vector<std::uint8_t> cut(good.begin(), good.end() - 1);
    std::vector<std::uint8_t> longer = good;
    longer.push_back(0);
    std::vector<std::uint8_t> headerOnly(good.begin(), good.begin() + ui::kStorageHeaderSize);
    // Claim the header-only length, so the directory table is what is missing.
    headerOnly[12] = static_cast<std::uint8_t>(ui::kStorageHeaderSize);
    // The length takes four bytes, lowest first. Clearing the upper three leaves just the header
    // size, which has to fit into the one byte set above.
    headerOnly[13] = headerOnly[14] = headerOnly[15] = 0;
    // The first entry's offset lies just after its name: header, directory
    // name "~" (4 + 1), entry count (4), entry name "W_ONE" (4 + 5), number, class id.
    const std::size_t firstOffset = ui::kStorageHeaderSize + 5 + 4 + 9 + 4 + 4;
    // Numbers are stored lowest byte first, so adding 3 to a position reaches the highest byte.
    // 0x7F there moves the offset of the first entry to at least 2130706432, far outside this
    // small file. 0x40 in the entry count turns 1 into 1073741825 entries, which the remaining
    // bytes cannot hold, so the file is reported as truncated.
    const Case cases[] = {
        {"empty", {}, "not a storage file"},
        {"other magic", changed(0, 'X'), "not a storage file"},
        {"later layout", changed(8, 2), "version 2"},
        {"one byte short", cut, "truncated"},
        {"one byte more", longer, "trailing"},
        {"no directory table", headerOnly, "truncated"},
        {"offset outside", changed(firstOffset + 3, 0x7F), "outside the file"},
        {"huge entry count", changed(ui::kStorageHeaderSize + 5 + 3, 0x40), "truncated"},
    };
    for (const Case& c : cases) {
        ui::StorageFile file;
        EXPECT_FALSE(file.openBytes(c.bytes)) << c.what;
        EXPECT_TRUE(file.hasError()) << c.what;
        EXPECT_THAT(file.error(), HasSubstr(c.reason)) << c.what;
        // Some of the faults lie well inside the directory table. Whatever was read before the
        // fault must not stay visible, so the file has to look empty to every lookup.
        EXPECT_TRUE(file.directories().empty()) << c.what;
        EXPECT_EQ(file.find("W_ONE", ui::kDefaultDirectory), nullptr) << c.what;
        EXPECT_FALSE(file.readObject("W_ONE")) << c.what;
    }
}

TEST(StorageDamageTest, UnreadablePathIsReportedWithItsName) {
    // One path is missing and the other is a directory; either way the message must quote the
    // path, so that a user can see which file was meant.
    for (const char* path : {"/nonexistent/heronset.xx", "/"}) {
        ui::StorageFile file(path);
        EXPECT_FALSE(file.isOpen()) << path;
        EXPECT_THAT(file.error(), HasSubstr(std::string("\"") + path + "\"")) << path;
    }
}

// Paths that lead to something other than a plain file of sane size: none of
// them is read, waited on or taken into memory.
class StoragePathTest : public ::testing::Test {
protected:
    TemporaryDirectory dir;
};

TEST_F(StoragePathTest, OnlyRegularFilesOfBoundedSizeAreRead) {
    std::filesystem::path fifo = dir / "fifo.en";
    // Opening a FIFO for reading normally waits until someone writes to it. If the check for the
    // file type were lost, this test would hang rather than fail.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The link leads to a device that never ends, so the type must be judged by the target of the
    // link, and before any reading.
    std::filesystem::create_symlink("/dev/zero", dir / "zero.en");
    std::filesystem::create_directory(dir / "folder.en");
    std::filesystem::path huge = dir / "huge.en";
    // The file has to exist before resize_file can extend it; growing it this way avoids writing
    // all those bytes.
    writeWholeFile(huge, "");
    // One byte above the limit is the smallest size that must be refused.
    std::filesystem::resize_file(huge, ui::kMaxStorageFileSize + 1);
    struct Case {
        std::filesystem::path path;
        const char* reason;
    };
    const Case cases[] = {
        {fifo, "not a regular file"},
        {dir / "zero.en", "not a regular file"},
        {dir / "folder.en", "not a regular file"},
        {huge, "larger than"},
    };
    for (const Case& c : cases) {
        ui::StorageFile file(c.path.string());
        EXPECT_FALSE(file.isOpen()) << c.path;
        EXPECT_THAT(file.error(), HasSubstr(c.reason)) << c.path;
        // The reason alone would not help someone with several storage files, so the path must be
        // part of the message.
        EXPECT_THAT(file.error(), HasSubstr(c.path.string())) << c.path;
    }
}

// Together with the case one byte larger, this fixes the limit as inclusive: a file of exactly the
// greatest size is read, and completely.
TEST_F(StoragePathTest, FileAtTheSizeBoundIsReadWhole) {
    std::filesystem::path largest = dir / "largest.en";
    writeWholeFile(largest, "");
    std::filesystem::resize_file(largest, ui::kMaxStorageFileSize);
    std::vector<std::uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(ui::readWholeFile(largest.string(), bytes, error)) << error;
    EXPECT_EQ(bytes.size(), ui::kMaxStorageFileSize);
}

TEST_F(StoragePathTest, BareNameInTheWorkingDirectoryIsCheckedToo) {
    // Found nowhere on the search path as a regular file, the name is opened
    // as it stands, in the working directory: a FIFO there must not block.
    ASSERT_EQ(::mkfifo((dir / "heronset.zz").c_str(), 0600), 0);
    // The working directory belongs to the whole process. It is put back straight after the file
    // is opened, since later tests with relative paths depend on it.
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    std::unique_ptr<ui::StorageFile> file = ui::Application::openStorage("heronset.zz");
    std::filesystem::current_path(previous);
    // A failed open still returns an object, which carries the error; the test relies on this
    // pointer not being null.
    EXPECT_TRUE(file->hasError());
    EXPECT_THAT(file->error(), HasSubstr("not a regular file"));
}

// Files whose layout is sound but whose object streams are not.
class StorageStreamDamageTest : public ::testing::Test {
protected:
    static ui::ObjectDescription object(const char* className, int classId, const char* name) {
        ui::ObjectDescription result;
        result.className = className;
        result.classId = classId;
        result.name = name;
        return result;
    }
    // Wraps the encoded window in a file whose layout is correct, so opening must succeed and the
    // answer depends only on reading the object. The optional cut removes bytes from the end of
    // the stream before it is stored, and must not be larger than the stream. The entry takes its
    // class id from the window itself, so entry and stream agree even for a wrong object.
    bool readsBack(const ui::ObjectDescription& window, std::size_t cutBytes = 0) {
        std::vector<std::uint8_t> stream = ui::encodeObjectDescription(window);
        stream.resize(stream.size() - cutBytes);
        ui::StorageWriter writer;
        writer.add(ui::kDefaultDirectory, window.name, 0, window.classId, stream);
        ui::StorageFile file;
        EXPECT_TRUE(file.openBytes(writer.bytes()));
        return file.readObject(window.name).has_value();
    }
};

TEST_F(StorageStreamDamageTest, RefusesStreamsThatDoNotDescribeAWindow) {
    ui::ObjectDescription window = object("UIW_WINDOW", ui::kWindowClassId, "W_X");
    window.children.push_back(object("UIW_PROMPT", 1001, "WFP_X"));
    // The plain window is accepted; every variant below changes a single thing in a copy of it, so
    // each refusal has one cause.
    EXPECT_TRUE(readsBack(window));
    // Losing one byte is enough, as the stream must be complete to its last field.
    EXPECT_FALSE(readsBack(window, 1)) << "cut stream";

    ui::ObjectDescription wrongName = window;
    wrongName.className = "UIW_WINDOW_X";
    EXPECT_FALSE(readsBack(wrongName)) << "class name not that of the id";

    EXPECT_FALSE(readsBack(object("UIW_PROMPT", 1001, "WFP_TOP"))) << "field at the top";

    ui::ObjectDescription nestedWindow = window;
    // These are the same nesting rules the compiler applies to sources. The reader has to check
    // them again, because a stream can be made without the compiler.
    nestedWindow.children.push_back(object("UIW_WINDOW", ui::kWindowClassId, "W_INNER"));
    EXPECT_FALSE(readsBack(nestedWindow)) << "window inside a window";

    ui::ObjectDescription promptWithChild = window;
    promptWithChild.children[0].children.push_back(object("UIW_PROMPT", 1001, "WFP_INNER"));
    EXPECT_FALSE(readsBack(promptWithChild)) << "a prompt holds nothing";
}

TEST_F(StorageStreamDamageTest, RefusesNestingBeyondTheLimit) {
    // Builds a window with the given number of groups, each inside the one before. The window
    // itself is not counted, so the deepest accepted object lies kMaxObjectDepth levels below it.
    auto nested = [&](int depth) {
        ui::ObjectDescription window = object("UIW_WINDOW", ui::kWindowClassId, "W_DEEP");
        ui::ObjectDescription* at = &window;
        for (int i = 0; i < depth; ++i) {
            at->children.push_back(object("UIW_GROUP", 1008, ""));
            // The pointer moves down to the group just added. It stays valid because each list of
            // children gets only one element and so never has to move it.
            at = &at->children.back();
        }
        return window;
    };
    EXPECT_TRUE(readsBack(nested(ui::kMaxObjectDepth)));
    EXPECT_FALSE(readsBack(nested(ui::kMaxObjectDepth + 1)));
}

TEST(StorageStreamTest, ReadingPastTheEndFailsForGood) {
    // The first four bytes are the length 1, lowest byte first, followed by the one character.
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 0, 0, 0, 'a', 9});
    ui::StorageStream stream(bytes, 0, 5);  // the last byte is not the stream's
    std::string text;
    EXPECT_TRUE(stream.readString(text));
    EXPECT_EQ(text, "a");
    // The value 7 is there to be overwritten: a failed read must set the result to 0 and not leave
    // the old content.
    std::uint8_t byte = 7;
    // The buffer does hold another byte, 9, but it lies beyond the end of the stream and must not
    // be handed out.
    EXPECT_FALSE(stream.readU8(byte));
    EXPECT_EQ(byte, 0);
    EXPECT_TRUE(stream.failed());

    // The length field claims 4294967295 bytes while one is left. The read must fail without
    // trusting that number.
    ui::StorageStream huge(std::make_shared<const std::vector<std::uint8_t>>(
                               std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 'a'}),
                           0, 5);
    EXPECT_FALSE(huge.readString(text));
    // The string still held "a" from the first stream, so this shows that a failed read empties
    // it.
    EXPECT_EQ(text, "");

    ui::StorageStream beyond(bytes, 4, 100);  // clipped to the buffer
    // The buffer has 6 bytes and the stream starts at 4, so 2 remain of the 100 asked for.
    EXPECT_EQ(beyond.size(), 2u);
}

TEST(StorageWriterTest, WritesThroughATemporaryAndRefusesDuplicates) {
    namespace fs = std::filesystem;
    // The process id keeps runs at the same time from sharing a directory.
    fs::path dir = fs::temp_directory_path() / ("heron-storage-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path target = dir / "heronset.en";
    {
        // An old file has to be in place to show that it is replaced. The inner block closes it
        // before the writer touches the same path.
        std::ofstream old(target);
        old << "old contents";
    }
    ui::StorageWriter writer;
    EXPECT_TRUE(writer.add(ui::kDefaultDirectory, "VRQ_MSG_TABLE", 0, ui::kMessageTableClassId,
                           ui::encodeMessageTable({{1, "one"}})));
    // The second add has the same name and an empty stream. It must be refused without harming the
    // first entry, which is why message 1 is still read below.
    EXPECT_FALSE(writer.add(ui::kDefaultDirectory, "VRQ_MSG_TABLE", 0, ui::kMessageTableClassId, {}));
    std::string error;
    ASSERT_TRUE(writer.writeFile(target.string(), error)) << error;
    // The temporary stands next to the target while writing and must be gone once the write has
    // succeeded.
    EXPECT_FALSE(fs::exists(dir / "heronset.en.tmp"));
    ui::StorageFile file(target.string());
    ASSERT_TRUE(file.isOpen()) << file.error();
    EXPECT_EQ(file.readMessageTable("VRQ_MSG_TABLE")->at(1), "one");

    // The writer does not create missing directories: it reports the failure and leaves nothing
    // behind.
    EXPECT_FALSE(writer.writeFile((dir / "missing" / "heronset.en").string(), error));
    EXPECT_THAT(error, HasSubstr("cannot write"));
    EXPECT_FALSE(fs::exists(dir / "missing"));
    fs::remove_all(dir);
}

}  // namespace
