// The storage compiler: what it builds from a source, and every kind of
// source it refuses, each with the file and line of the fault.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>

#include "ui/storage/ClassTable.h"
#include "ui/storage/StorageCompiler.h"
#include "ui/storage/StorageFile.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The tests feed storage sources to the compiler as strings and check either the file it builds or
// the formatted errors it collects. A good source runs through addSource, build and openBytes, and
// is then read back through StorageFile, so these tests cover the writer and the reader as well.
// Refused sources come from a table that drives one parameterized test, where each row names the
// expected line and message. Errors stay in the compiler after addSource or addFile, and build
// refuses to write once there are some.
std::vector<std::string> formatted(const ui::StorageCompiler& compiler) {
    std::vector<std::string> lines;
    for (const ui::SourceError& error : compiler.errors()) lines.push_back(error.format());
    return lines;
}

// Compiles one source and opens the result.
ui::StorageFile compile(const std::string& source, ui::StorageCompiler& compiler) {
    // The file stays unopened when addSource or build fails, so callers check isOpen first and
    // print the errors of the compiler they passed in.
    ui::StorageFile file;
    ui::StorageWriter writer;
    if (compiler.addSource(source, "good.storage") && compiler.build(writer)) file.openBytes(writer.bytes());
    return file;
}

TEST(StorageCompilerTest, BuildsWhatTheSourceSays) {
    ui::StorageCompiler compiler;
    // The definition has to be made before the source is added, because the text of the window
    // refers to it.
    compiler.define("TITLE", "Dial");
    // The two texts show both forms of a value. Inside quotes, \" and \t are escapes; without
    // quotes the rest of the line is taken as it stands, so the # after the price starts no
    // comment. In both, a dollar sign is special: ${TITLE} becomes Dial, and $$5 becomes $5.
    ui::StorageFile file = compile(R"(UIW_WINDOW W_DIAL
    text: "${TITLE} \"now\"\tplease"
    at: 3 4
    size: 30 8
    number: 7
    UIW_STRING WFI_NUMBER
        max_length: 16
        text: Costs $$5 # not a comment
        masked: no
)",
                                   compiler);
    ASSERT_TRUE(file.isOpen()) << ::testing::PrintToString(formatted(compiler));
    std::optional<ui::ObjectDescription> window = file.readObject("W_DIAL");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->text, "Dial \"now\"\tplease");
    EXPECT_EQ(window->x, 3);
    EXPECT_EQ(window->height, 8);
    EXPECT_EQ(window->number, 7);
    // The number is kept twice, in the description and in the directory entry, and both must
    // agree.
    EXPECT_EQ(file.find("W_DIAL")->number, 7);
    const ui::ObjectDescription& field = window->children.at(0);
    EXPECT_EQ(field.text, "Costs $5 # not a comment");
    // A yes or no value is stored as the string "1" or "0", whatever word the source used.
    EXPECT_EQ(field.property("masked"), "0");
    // Only max_length and masked count here, since text has a field of its own in the description
    // and is not among the properties.
    EXPECT_EQ(field.properties.size(), 2u);
}

// Topic B claims number 1, though it comes after A in the source. The topics without a number then
// take the free ones in source order, skipping 1: A gets 2 and C gets 3. Numbering can therefore
// not be done while the topics are being read one by one.
TEST(StorageCompilerTest, NumbersHelpTopicsThatHaveNoneAroundTheGivenOnes) {
    ui::StorageCompiler compiler;
    ui::StorageFile file = compile(R"(UI_HELP_CONTEXT HLP_A
    title: A
UI_HELP_CONTEXT HLP_B
    title: B
    number: 1
UI_HELP_CONTEXT HLP_C
    title: C
)",
                                   compiler);
    ASSERT_TRUE(file.isOpen()) << ::testing::PrintToString(formatted(compiler));
    EXPECT_EQ(file.readHelpTopic("HLP_A")->number, 2);
    EXPECT_EQ(file.readHelpTopic("HLP_B")->number, 1);
    EXPECT_EQ(file.readHelpTopic("HLP_C")->number, 3);
    // A topic needs a title but no text; leaving the text out gives an empty string and no error.
    EXPECT_EQ(file.readHelpTopic("HLP_C")->text, "");
}

TEST(StorageCompilerTest, ReportsEveryFaultOfARunAndWritesNothing) {
    ui::StorageCompiler compiler;
    EXPECT_TRUE(compiler.addSource("UIW_WINDOW W_GOOD\n    size: 10 3\n", "first.storage"));
    EXPECT_FALSE(compiler.addSource("UIW_WINDOW W_GOOD\n    size: 10 3\nUIW_THING\n", "second.storage"));
    EXPECT_THAT(formatted(compiler),
                ElementsAre("second.storage:3: unknown class \"UIW_THING\"",
                            "second.storage:1: duplicate name \"W_GOOD\" (first at first.storage:1)"));
    ui::StorageWriter writer;
    // The first source was good on its own, yet the fault in the second stops the whole build.
    EXPECT_FALSE(compiler.build(writer));
    ui::StorageFile file;
    // The refused build left the writer as it was. Its bytes still make a valid file, only one
    // without directories, so opening succeeds and the list is empty.
    ASSERT_TRUE(file.openBytes(writer.bytes()));
    EXPECT_TRUE(file.directories().empty());
}

// Names must differ only among objects kept in the same directory. Windows and help topics go to
// different ones, so X may stand for both.
TEST(StorageCompilerTest, SameNameMayServeAWindowAndAHelpTopic) {
    ui::StorageCompiler compiler;
    ui::StorageFile file = compile("UIW_WINDOW X\n    size: 1 1\nUI_HELP_CONTEXT X\n    title: t\n", compiler);
    EXPECT_TRUE(file.isOpen()) << ::testing::PrintToString(formatted(compiler));
}

struct Refusal {
    // This text also becomes the name of the test, with each blank or sign turned into an
    // underscore, so two rows must not end up with the same name.
    const char* what;
    const char* source;
    const char* message;  // expected "line: text" after the file name
};

class StorageCompilerRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(StorageCompilerRefusalTest, RefusesWithFileAndLine) {
    const Refusal& refusal = GetParam();
    ui::StorageCompiler compiler;
    // The result is not checked here, as the test asks only that build refuses and that the error
    // is listed.
    compiler.addSource(refusal.source, "bad.storage");
    ui::StorageWriter writer;
    EXPECT_FALSE(compiler.build(writer));
    // The expected message has to be among the errors but need not be the only one, since one
    // source may break several rules at once.
    EXPECT_THAT(formatted(compiler), ::testing::Contains(std::string("bad.storage:") + refusal.message))
        << ::testing::PrintToString(formatted(compiler));
}

const Refusal kRefusals[] = {
    {"unknown class", "UIW_WINDOW W\n    size: 9 9\n    UIW_LABEL L\n", "3: unknown class \"UIW_LABEL\""},
    {"children of an unknown class are skipped",
     "UIW_WINDOW W\n    size: 9 9\n    UIW_LABEL L\n        bogus: 1\n    UIW_NONE\n",
     "5: unknown class \"UIW_NONE\""},
    {"field at the top", "UIW_PROMPT P\n",
     "1: UIW_PROMPT cannot stand at the top level; put it inside a UIW_WINDOW"},
    {"window in a window", "UIW_WINDOW W\n    size: 9 9\n    UIW_WINDOW V\n",
     "3: UIW_WINDOW cannot stand inside another object"},
    {"child of a prompt", "UIW_WINDOW W\n    size: 9 9\n    UIW_PROMPT P\n        UIW_PROMPT Q\n",
     "4: UIW_PROMPT holds no objects; UIW_PROMPT cannot stand inside it"},
    {"item outside a menu", "UIW_WINDOW W\n    size: 9 9\n    UIW_PULL_DOWN_ITEM WFM_A\n",
     "3: UIW_PULL_DOWN_ITEM can only stand inside UIW_PULL_DOWN_MENU"},
    {"field in a menu", "UIW_WINDOW W\n    size: 9 9\n    UIW_PULL_DOWN_MENU\n        UIW_PROMPT P\n",
     "4: UIW_PROMPT cannot stand inside UIW_PULL_DOWN_MENU (it holds UIW_PULL_DOWN_ITEM)"},
    {"anonymous window", "UIW_WINDOW\n    size: 9 9\n", "1: UIW_WINDOW needs a name"},
    {"dot name", "UIW_WINDOW W\n    size: 9 9\n    UIW_PROMPT ..\n", "3: \"..\" cannot be a name"},
    {"words after the name", "UIW_WINDOW W extra\n", "1: unexpected \"extra\" after the name of UIW_WINDOW"},
    {"duplicate in a window",
     "UIW_WINDOW W\n    size: 9 9\n    UIW_PROMPT WFP_A\n    UIW_GROUP G\n        UIW_PROMPT WFP_A\n",
     "5: duplicate name \"WFP_A\" in UIW_WINDOW \"W\" (first at line 3)"},
    {"duplicate button in one choice",
     "UIW_WINDOW W\n    size: 9 9\n    UIW_GROUP G\n        UIW_RADIO_BUTTON WFB_1\n        UIW_RADIO_BUTTON WFB_1\n",
     "5: duplicate name \"WFB_1\" in UIW_WINDOW \"W\" (first at line 4)"},
    {"duplicate window", "UIW_WINDOW W\n    size: 9 9\nUIW_WINDOW W\n    size: 9 9\n",
     "3: duplicate name \"W\" (first at bad.storage:1)"},
    {"window without size", "UIW_WINDOW W\n    text: t\n", "1: UIW_WINDOW \"W\" lacks \"size\""},
    {"string without length", "UIW_WINDOW W\n    size: 9 9\n    UIW_STRING WFI_S\n",
     "3: UIW_STRING \"WFI_S\" lacks \"max_length\""},
    {"item without value",
     "UIW_WINDOW W\n    size: 9 9\n    UIW_PULL_DOWN_MENU\n        UIW_PULL_DOWN_ITEM WFM_F\n"
     "            UIW_POP_UP_ITEM WFM_O\n                text: Open\n",
     "5: UIW_POP_UP_ITEM \"WFM_O\" lacks \"value\""},
    {"header without kind",
     "UIW_WINDOW W\n    size: 9 9\n    UIW_TABLE T\n        UIW_TABLE_HEADER\n        UIW_TABLE_RECORD\n",
     "4: UIW_TABLE_HEADER lacks \"kind\""},
    {"table without record", "UIW_WINDOW W\n    size: 9 9\n    UIW_TABLE T\n",
     "3: UIW_TABLE \"T\" needs exactly one UIW_TABLE_RECORD, the row template"},
    {"two column headers",
     "UIW_WINDOW W\n    size: 9 9\n    UIW_TABLE T\n        UIW_TABLE_RECORD\n        UIW_TABLE_HEADER\n"
     "            kind: column\n        UIW_TABLE_HEADER\n            kind: column\n",
     "7: UIW_TABLE \"T\" has two column headers"},
    {"topic without title", "UI_HELP_CONTEXT HLP_X\n    text: t\n", "1: UI_HELP_CONTEXT \"HLP_X\" lacks \"title\""},
    {"unknown property", "UIW_WINDOW W\n    size: 9 9\n    UIW_PROMPT P\n        max_length: 3\n",
     "4: unknown property \"max_length\" for UIW_PROMPT"},
    {"property given twice", "UIW_WINDOW W\n    size: 9 9\n    size: 9 9\n", "3: UIW_WINDOW \"W\" has \"size\" twice"},
    {"bad whole number", "UIW_WINDOW W\n    size: 9 9\n    UIW_STRING S\n        max_length: 1O\n",
     "4: \"max_length\" takes a whole number, not \"1O\""},
    {"bad yes or no", "UIW_WINDOW W\n    size: 9 9\n    modal: true\n", "3: \"modal\" takes yes or no, not \"true\""},
    {"reversed range", "UIW_WINDOW W\n    size: 9 9\n    UIW_INTEGER I\n        range: 5..1\n",
     "4: \"range\" takes \"min..max\" with min not above max, not \"5..1\""},
    {"range of words", "UIW_WINDOW W\n    size: 9 9\n    UIW_REAL R\n        range: low..high\n",
     "4: \"range\" takes \"min..max\" with min not above max, not \"low..high\""},
    {"bad choice", "UIW_WINDOW W\n    size: 9 9\n    UIW_SCROLL_BAR B\n        orientation: up\n",
     "4: \"orientation\" takes one of vertical horizontal, not \"up\""},
    {"unknown flag", "UIW_WINDOW W\n    size: 9 9\n    flags: border shiny\n", "3: unknown flag \"shiny\""},
    {"bad position", "UIW_WINDOW W\n    size: 9 9\n    at: -1 2\n",
     "3: \"at\" takes two whole numbers of cells, not \"-1 2\""},
    {"size of one number", "UIW_WINDOW W\n    size: 9\n", "2: \"size\" takes two whole numbers of cells, not \"9\""},
    {"huge window", "UIW_WINDOW W\n    size: 100000 100000\n",
     "2: \"size\" of \"100000 100000\" is beyond 1000 cells"},
    {"field far away", "UIW_WINDOW W\n    size: 9 9\n    UIW_PROMPT P\n        at: 2147483647 1\n",
     "4: \"at\" of \"2147483647 1\" is beyond 1000 cells"},
    {"tab indentation", "UIW_WINDOW W\n\tsize: 9 9\n", "2: tab in the indentation; indent with blanks"},
    {"open quote", "UIW_WINDOW W\n    size: 9 9\n    text: \"half\n", "3: text not closed by a quote"},
    {"text after quote", "UIW_WINDOW W\n    size: 9 9\n    text: \"a\" b\n", "3: unexpected text after the closing quote"},
    {"unknown escape", "UIW_WINDOW W\n    size: 9 9\n    text: \"a\\qb\"\n", "3: unknown escape \"\\q\""},
    {"undefined name", "UIW_WINDOW W\n    size: 9 9\n    text: ${VERSION}\n", "3: \"${VERSION}\" is not defined"},
    {"open substitution", "UIW_WINDOW W\n    size: 9 9\n    text: ${VERSION\n", "3: \"${\" not closed by \"}\""},
    {"property outside objects", "# nothing open yet\ntext: t\n", "2: property \"text\" outside any object"},
    {"message without number", "UI_MESSAGE_TABLE M\n    nine: t\n",
     "2: a message table holds only numbered messages (\"12: text\"), not \"nine\""},
    {"message given twice", "UI_MESSAGE_TABLE M\n    9: a\n    09: b\n", "3: UI_MESSAGE_TABLE \"M\" has message 9 twice"},
    {"forgotten colon", "UIW_WINDOW W\n    size: 9 9\n    text \"Title\"\n", "3: \"text\" needs a colon: \"text: value\""},
    {"topic number zero", "UI_HELP_CONTEXT H\n    title: t\n    number: 0\n", "3: a help topic's number must be above 0"},
    {"topic position", "UI_HELP_CONTEXT H\n    title: t\n    at: 1 1\n",
     "3: unknown property \"at\" for UI_HELP_CONTEXT"},
    {"topic number taken",
     "UI_HELP_CONTEXT H\n    title: t\n    number: 4\nUI_HELP_CONTEXT I\n    title: u\n    number: 4\n",
     "4: help topic number 4 is taken by \"H\" (bad.storage:1)"},
};

// Each row runs as a test of its own, so one failing row does not hide the others.
INSTANTIATE_TEST_SUITE_P(Sources, StorageCompilerRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c != '\0'; ++c) {
                                 // GoogleTest accepts only letters, digits and underscores in
                                 // these names, so "unknown class" becomes unknown_class. The cast
                                 // is needed because isalnum is undefined for a negative char.
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             }
                             return name;
                         });

TEST(StorageCompilerTest, UnreadableSourceIsRefused) {
    // The first path does not exist, while the second exists but is a directory, so the two may
    // fail at different steps.
    for (const char* path : {"/nonexistent/windows.storage", "/"}) {
        ui::StorageCompiler compiler;
        EXPECT_FALSE(compiler.addFile(path)) << path;
        // The error is read by index below, so the test must stop here if the list is empty.
        ASSERT_EQ(compiler.errors().size(), 1u) << path;
        // The fault belongs to no line of the source, so the line is given as 0. Only the start of
        // the message is compared, which leaves room for a different reason for each path.
        EXPECT_THAT(compiler.errors()[0].format(), HasSubstr(std::string(path) + ":0: cannot ")) << path;
        ui::StorageWriter writer;
        EXPECT_FALSE(compiler.build(writer)) << path;
    }
}

}  // namespace
