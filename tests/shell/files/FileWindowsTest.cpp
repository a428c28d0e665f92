// The file windows of the dealer edition on the headless screen: opening
// every layout it reads, saving in the layout of the code plug and reading
// it back, the questions on the way, and what is refused.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>

#include <sys/resource.h>

#include "model/ModelTable.h"
#include "shell/ContextHelpWindow.h"
#include "shell/MenuState.h"
#include "shell/files/NewCodePlugWindow.h"
#include "tests/shell/files/FileWindowFixture.h"

namespace {

using namespace file_window_testing;
using ::testing::HasSubstr;

// The empty class only gives these tests their own suite. The fixture empties the remembered
// directory and file name around each test, so no test starts where another one ended.
class FileWindowsTest : public FileWindowFixture {};

// Runs once for each entry of kLayoutCases. The fixture already brings in the test base class, so
// the parameter comes through WithParamInterface; TestWithParam would add that base a second time.
class OpenEveryLayoutTest : public FileWindowFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(OpenEveryLayoutTest, OpenLoadsThePersonalityAndTheMainWindowFollows) {
    const LayoutCase& layout = GetParam();
    loadCodePlugOf(layout);
    // writePersonalityFile picks its layout from codePlugLayoutVersion(), so a wrong version here
    // would write another layout and the case would pass without testing its own.
    ASSERT_EQ(codePlugLayoutVersion(), layout.layoutVersion);
    writePersonalityFile("radio.per");
    // Another model before: the file's personality goes with the network there.
    loadValidCodePlug(layout.model == kFamily5Model ? kLayout0Model : kFamily5Model);
    // Leaves a network but no personality, so the menu item is disabled beforehand and a
    // personality found after the load can only come from the file.
    setParts(WorkingCopy, false, true, false);
    updateMenuState(*main);
    ASSERT_FALSE(enabled("WFM_MPT_PERSONALITY"));

    // open() clears the recorded boxes, chooses the command and returns the window held in the
    // command's table entry. A later null from fileWindow() therefore means that the window has
    // closed.
    ASSERT_NE(open(command_id::OpenFile), nullptr);
    enterName("radio.per");

    EXPECT_EQ(fileWindow(command_id::OpenFile), nullptr) << "the window closes after the load";
    // The streamed text is evaluated only when the expectation fails, so boxes[0] is not touched
    // while the list is empty.
    EXPECT_TRUE(presenter.boxes.empty()) << presenter.boxes[0].text;
    EXPECT_EQ(valueOf(WorkingCopy, MODEL_NUMBER_IDENTIFIER), layout.model);
    EXPECT_EQ(codePlugLayoutVersion(), layout.layoutVersion);
    EXPECT_TRUE(WorkingCopy.personalityPart()->present());
    EXPECT_EQ(displayText("WFD_PERSONALITY_SOURCE"), "radio.per");
    EXPECT_EQ(displayText("WFD_MODEL_NUMBER"), findModelByCode(layout.model).modelNumber);
    EXPECT_TRUE(enabled("WFM_MPT_PERSONALITY"));
    // Both values are static members of SelectWindow and outlive the window; the next file window
    // starts from them.
    EXPECT_EQ(SelectWindow::lastDirectory, folder.path().string());
    EXPECT_EQ(SelectWindow::lastFileName, "radio.per");
}

// The suffix comes from the layout version and must be unique within the suite. The table gives
// Version0 to Version4 and Version6; there is no Version5 because version 6 stands for the layout
// the two share.
INSTANTIATE_TEST_SUITE_P(Layouts, OpenEveryLayoutTest, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return "Version" + std::to_string(info.param.layoutVersion); });

TEST_F(FileWindowsTest, NetworkFilesOfEveryLayoutLoadTheNetworkWithoutTouchingTheModifiedFlag) {
    for (NetworkLayout layout : {NetworkLayout::Layout01, NetworkLayout::Layout2, NetworkLayout::Layout3}) {
        SCOPED_TRACE(static_cast<int>(layout));
        // Each round needs a full code plug again, because the previous round cleared the working
        // copy and loaded only a network into it.
        loadValidCodePlug();
        const std::string name = "net" + std::to_string(static_cast<int>(layout)) + ".net";
        writeNetworkFile(name, layout);
        // Emptied after the file is written, so the network part found below must have been read
        // from the file, and a personality part would show that too much was loaded.
        WorkingCopy.clear();
        // Set by hand to act as unsaved personality changes. A network load must neither ask about
        // them nor reset the flag, since it does not replace the personality.
        main->modified = 1;
        ASSERT_NE(open(command_id::OpenFile), nullptr);
        enterName(name);
        EXPECT_EQ(fileWindow(command_id::OpenFile), nullptr);
        EXPECT_TRUE(presenter.boxes.empty()) << "no question about unsaved personality changes";
        EXPECT_TRUE(WorkingCopy.networkPart()->present());
        EXPECT_FALSE(WorkingCopy.personalityPart()->present());
        EXPECT_EQ(displayText("WFD_NETWORK_SOURCE"), name);
        EXPECT_EQ(main->modified, 1);
    }
}

TEST_F(FileWindowsTest, UnsavedChangesAreAskedAboutBeforeAPersonalityReplacesThem) {
    loadValidCodePlug();
    writePersonalityFile("radio.per");
    // Makes the working copy differ from the file just written, which holds kFamily5Model. The
    // model number then tells whether the file was read.
    setValue(WorkingCopy, MODEL_NUMBER_IDENTIFIER, kLayout0Model);
    main->modified = 1;
    ASSERT_NE(open(command_id::OpenFile), nullptr);
    // Queues one refusal, which the first Enter uses up. The second Enter finds no queued answer,
    // and the presenter then accepts the question.
    presenter.answer(false);
    enterName("radio.per");
    ASSERT_EQ(boxTexts(presenter), std::vector<std::string>{message(4)});
    EXPECT_EQ(valueOf(WorkingCopy, MODEL_NUMBER_IDENTIFIER), kLayout0Model) << "nothing read";
    ASSERT_NE(fileWindow(command_id::OpenFile), nullptr) << "the window stays open";

    presenter.boxes.clear();
    // The field still holds the name after the refusal, so Enter alone repeats the same OK. This
    // time the load goes through and also resets the modified flag.
    screen.press(ui::Key::enter);
    EXPECT_EQ(boxTexts(presenter), std::vector<std::string>{message(4)});
    EXPECT_EQ(valueOf(WorkingCopy, MODEL_NUMBER_IDENTIFIER), kFamily5Model);
    EXPECT_EQ(main->modified, 0);
    EXPECT_EQ(fileWindow(command_id::OpenFile), nullptr);
}

// Files the dealer edition does not load: each leaves the working copy and
// the window as they were and says why.
TEST_F(FileWindowsTest, FilesThatAreNotLoadedSayWhyAndKeepTheWindowOpen) {
    loadValidCodePlug();
    writeQlnFile("other.net");
    // A long file of meaningless text and one of three bytes take the same way out: both must end
    // in message 56, whatever their length.
    writeBytes(folder / "notes.txt", std::string(3000, 'x'));
    writeBytes(folder / "short.per", "abc");
    struct Case {
        const char* name;
        int textMessage;
    };
    const Case cases[] = {
        {"other.net", 132},
        {"notes.txt", 56},
        {"short.per", 56},
        {"missing.per", 16},
    };
    ASSERT_NE(open(command_id::OpenFile), nullptr);
    // One snapshot of the whole image serves all the cases, so a change made by an earlier refusal
    // would also show up in the later ones.
    const std::vector<std::uint8_t> before(WorkingCopy.image()->bytes, WorkingCopy.image()->bytes + kImageSize);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter.boxes.clear();
        // All the cases type into the same window. This works only because each refusal leaves it
        // open and enterName empties the field before typing.
        enterName(c.name);
        ASSERT_EQ(presenter.boxes.size(), 1u);
        // Compared as a substring, so the box may show more than the message itself.
        EXPECT_THAT(presenter.boxes[0].text, HasSubstr(message(c.textMessage)));
        EXPECT_NE(fileWindow(command_id::OpenFile), nullptr);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), WorkingCopy.image()->bytes));
    }
}

TEST_F(FileWindowsTest, AnOverLongNameIsRefusedWithAMessageAndNothingIsPosted) {
    ASSERT_NE(open(command_id::OpenFile), nullptr);
    const std::string directoryBefore = fileWindow(command_id::OpenFile)->currentDirectory();
    // The first name is too long by itself: kMaxNameLength + 1 letters and the extension make
    // kMaxNameLength + 5 characters. The second has a directory in front, which must not be
    // entered before the refusal.
    for (const std::string& name : {std::string(SelectWindow::kMaxNameLength + 1, 'a') + ".per",
                                    std::string(20, 'd') + "/" + std::string(SelectWindow::kMaxNameLength + 5, 'b')}) {
        presenter.boxes.clear();
        enterName(name);
        EXPECT_EQ(boxTexts(presenter), std::vector<std::string>{message(128)});
        EXPECT_NE(fileWindow(command_id::OpenFile), nullptr);
        EXPECT_EQ(fileWindow(command_id::OpenFile)->currentDirectory(), directoryBefore);
    }
    // A name just inside the limit is only a file that does not exist.
    presenter.boxes.clear();
    // Exactly kMaxNameLength characters pass the length check, so the refusal is message 16, the
    // one a missing file gets, and not message 128.
    enterName(std::string(SelectWindow::kMaxNameLength, 'a'));
    EXPECT_EQ(boxTexts(presenter), std::vector<std::string>{message(16)});
}

TEST_F(FileWindowsTest, TheListsFollowTheDirectoryTheFilterAndTheTypedNames) {
    // The tree is work/deeper, with two personality files, one network file and a hidden file in
    // work. The start directory itself holds no files, so the names listed later must come from
    // work.
    std::filesystem::create_directory(folder / "work");
    std::filesystem::create_directory(folder / "work" / "deeper");
    loadValidCodePlug();
    writePersonalityFile("work/Radio1.PER", "first radio");
    writePersonalityFile("work/radio2.per");
    writeNetworkFile("work/site.net", NetworkLayout::Layout3);
    // The name ends in .per and would match the filter, so only the rule for hidden files can keep
    // it out of the list.
    writeBytes(folder / "work" / ".hidden.per", "x");

    SelectWindow* window = open(command_id::OpenFile);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->currentDirectory(), folder.path().string());
    EXPECT_EQ(screen.find("WFI_FILENAME")->text(), "*.per") << "the edition's filter";
    // The remembered name already holds the filter when the window opens, before anything is typed
    // or chosen.
    EXPECT_EQ(SelectWindow::lastFileName, "*.per");

    enterName("work");
    EXPECT_EQ(window->currentDirectory(), (folder / "work").string());
    EXPECT_EQ(screen.find("WFI_FILENAME")->text(), "*.per") << "a directory puts the filter back";
    EXPECT_EQ(listTexts("WFI_FILE_LIST"), (std::vector<std::string>{"Radio1.PER", "radio2.per"}))
        << "letter case ignored by the filter, hidden files left out";
    // An item is indented by its depth below the root. For /tmp/x the path has three parts, "/",
    // "tmp" and "x"; one more gives four spaces, the depth of /tmp/x/work/deeper. The
    // sub-directory comes last in the list.
    EXPECT_EQ(listTexts("WFI_DIR_LIST").back(), std::string(static_cast<std::size_t>(
                                                    std::distance(folder.path().begin(), folder.path().end()) + 1),
                                                ' ') + "deeper");
    EXPECT_EQ(screen.find("WFP_DIRNAME")->text(), (folder / "work").string());

    // A name with a wildcard replaces the filter and refills the list. It selects no file, so
    // Enter must not close the window here.
    enterName("*.net");
    EXPECT_EQ(window->filterText(), "*.net");
    EXPECT_EQ(listTexts("WFI_FILE_LIST"), std::vector<std::string>{"site.net"});
    EXPECT_NE(fileWindow(command_id::OpenFile), nullptr) << "a filter is no OK";

    // The filter buttons: all files.
    screen.click("WFB_FILTER_A");
    EXPECT_EQ(window->filterText(), "*.*");
    // Even the filter for all files leaves .hidden.per out.
    EXPECT_EQ(listTexts("WFI_FILE_LIST"), (std::vector<std::string>{"Radio1.PER", "radio2.per", "site.net"}));

    // Choosing a file shows its description; OK opens it.
    window->focus(*screen.find("WFI_FILE_LIST"));
    // Down and then up ends on the first item by real moves of the selection, and such a move is
    // what fills in the file name and the description.
    screen.press(ui::Key::down);
    screen.press(ui::Key::up);
    EXPECT_EQ(screen.find("WFI_FILENAME")->text(), "Radio1.PER");
    EXPECT_EQ(screen.find("WFI_DESCRIPTION")->text(), "first radio");
    // Removes the personality, so finding one after OK proves that the chosen file was loaded.
    setParts(WorkingCopy, false, true, false);
    screen.click("BTN_OK");
    EXPECT_EQ(fileWindow(command_id::OpenFile), nullptr);
    EXPECT_TRUE(WorkingCopy.personalityPart()->present());
    EXPECT_TRUE(presenter.boxes.empty()) << presenter.boxes[0].text;

    // The next window opens where this one ended and highlights the file.
    window = open(command_id::OpenFile);
    ASSERT_NE(window, nullptr);
    // The window starts in work and not in the fixture's folder, because the last load left its
    // directory and file name in the static members.
    EXPECT_EQ(window->currentDirectory(), (folder / "work").string());
    EXPECT_EQ(currentItem("WFI_FILE_LIST"), "Radio1.PER");
    screen.press(ui::Key::escape);
    EXPECT_EQ(fileWindow(command_id::OpenFile), nullptr);

    // A directory removed meanwhile: the next window starts at the root.
    std::filesystem::remove_all(folder / "work");
    window = open(command_id::OpenFile);
    ASSERT_NE(window, nullptr);
    // The remembered directory no longer exists, so the window falls back to the root, and the
    // remembered file name gives way to the filter.
    EXPECT_EQ(window->currentDirectory(), "/");
    EXPECT_EQ(SelectWindow::lastFileName, "*.per");
}

TEST_F(FileWindowsTest, ADirectoryItemOpensOnEnterAndArrowsOnlyMove) {
    std::filesystem::create_directory(folder / "alpha");
    std::filesystem::create_directory(folder / "beta");
    SelectWindow* window = open(command_id::OpenFile);
    ASSERT_NE(window, nullptr);
    ui::Object* list = screen.find("WFI_DIR_LIST");
    window->focus(*list);
    // One step down from the current item reaches alpha, the first sub-directory. Only the
    // selection may move; the current directory changes with Enter.
    screen.press(ui::Key::down);
    EXPECT_EQ(window->currentDirectory(), folder.path().string()) << "moving selects without opening";
    EXPECT_THAT(currentItem("WFI_DIR_LIST"), HasSubstr("alpha"));
    screen.press(ui::Key::enter);
    EXPECT_EQ(window->currentDirectory(), (folder / "alpha").string());
}

TEST_F(FileWindowsTest, DirectoriesNestedDeeperThan19LevelsAreNotListed) {
    // /tmp/heron-test-X is two levels deep; nest down to level 21.
    std::filesystem::path deepest = folder.path();
    // Levels 3 to 21 add d3 to d21 below the temporary directory. The numbers hold only while that
    // directory lies two levels below the root.
    for (int level = 3; level <= 21; ++level) deepest /= "d" + std::to_string(level);
    std::filesystem::create_directories(deepest);
    SelectWindow* window = open(command_id::OpenFile);
    ASSERT_NE(window, nullptr);
    struct Case {
        int level;         // of the directory entered
        bool childListed;  // its sub-directory, one level deeper
    };
    // The two cases stand on either side of the limit: from level 18 the child d19 is still
    // listed, from level 19 the child d20 is not, although it exists.
    for (const Case& c : {Case{18, true}, Case{19, false}}) {
        SCOPED_TRACE(c.level);
        std::filesystem::path entered = folder.path();
        for (int level = 3; level <= c.level; ++level) entered /= "d" + std::to_string(level);
        // The full path is typed, so the test does not depend on the list to get there. The
        // directory at level 19 can be entered even though its child is not shown.
        enterName(entered.string());
        ASSERT_EQ(window->currentDirectory(), entered.string());
        const std::string child = "d" + std::to_string(c.level + 1);
        const std::vector<std::string> items = listTexts("WFI_DIR_LIST");
        // Items begin with spaces for their depth, so only the end of the text is compared with
        // the directory's name.
        EXPECT_EQ(std::ranges::any_of(items, [&](const std::string& text) { return text.ends_with(child); }),
                  c.childListed);
    }
}

TEST_F(FileWindowsTest, NamesTheDisplayCannotDrawAreShownWithAStandInAndStillOpen) {
    loadValidCodePlug();
    const std::string name = "caf\xc3\xa9\x01.per";
    writePersonalityFile(name);
    setParts(WorkingCopy, false, true, false);
    ASSERT_NE(open(command_id::OpenFile), nullptr);
    ASSERT_EQ(listTexts("WFI_FILE_LIST"), std::vector<std::string>{"caf???.per"});
    ui::Object* item = screen.find("WFI_FILE_LIST")->firstChild();
    screen.click(item->name());  // the current item: a click activates it
    EXPECT_EQ(fileWindow(command_id::OpenFile), nullptr);
    EXPECT_TRUE(WorkingCopy.personalityPart()->present());
}

// Runs the check as a user whom the system holds to permissions (root
// reads every directory), in a child process when the test runs as root.
template <typename Check>
void asUnprivilegedUser(Check check) {
    // Permissions already apply to an ordinary user, so the check runs directly and its failures
    // count in this process.
    if (::geteuid() != 0) {
        check();
        return;
    }
    // The child gives up the group before the user, because without root it could no longer change
    // the group; status 2 reports that this step failed. Expectations that fail in the child do
    // not reach the parent's results, so they are turned into exit status 1. The parent keeps its
    // own rights.
    EXPECT_EXIT(
        {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) std::_Exit(2);
            check();
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(FileWindowsTest, ADirectoryWithoutReadAccessIsRefusedAndTheWindowStays) {
    // In this style the child starts the test program again and repeats the test up to the
    // EXPECT_EXIT, so the directories and the window are built anew there, still as root, before
    // the rights are dropped.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::filesystem::path locked = folder / "locked";
    std::filesystem::create_directory(locked);
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    // The folder itself must be open to everyone, or the unprivileged user would already fail
    // there and not at "locked".
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    SelectWindow* window = open(command_id::OpenFile);
    ASSERT_NE(window, nullptr);
    asUnprivilegedUser([&] {
        presenter.boxes.clear();
        enterName("locked");
        // The refusal must come before anything is changed: the current directory and the lists
        // still belong to the folder, with "locked" as the last entry.
        EXPECT_EQ(boxTexts(presenter), std::vector<std::string>{message(170)});
        EXPECT_EQ(window->currentDirectory(), folder.path().string());
        EXPECT_THAT(listTexts("WFI_DIR_LIST").back(), HasSubstr("locked")) << "the lists stay";
    });
}

// Takes the same table as the open tests, so each layout is written through the window and then
// read back through it.
class SaveEveryLayoutTest : public FileWindowFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(SaveEveryLayoutTest, SaveWritesThePersonalityInTheCodePlugsLayoutAndItReadsBack) {
    const LayoutCase& layout = GetParam();
    loadCodePlugOf(layout);
    // Set so that the zero expected after the save shows that a successful save resets the flag.
    main->modified = 1;
    ASSERT_NE(open(command_id::SaveAs), nullptr);
    // The description has to be in place before the name, because Enter in the name field counts
    // as OK and saves at once.
    screen.find("WFI_DESCRIPTION")->setText("saved by test");
    enterName("saved.PER");
    EXPECT_TRUE(presenter.boxes.empty()) << presenter.boxes[0].text;
    EXPECT_EQ(fileWindow(command_id::SaveAs), nullptr);
    EXPECT_EQ(main->modified, 0);

    const PersonalityLayout written = personalityLayoutForVersion(layout.layoutVersion);
    // The file must be exactly one block of its layout, so both a short write and surplus bytes at
    // the end would show.
    EXPECT_EQ(fileBytes(folder / "saved.PER").size(), personalityLayoutShape(written).blockSize);
    FileStream stream(folder / "saved.PER", false);
    EXPECT_EQ(PersonalityFormat::probe(stream, written), 1);
    std::string description;
    // One reader serves every case, so the description has to be readable in the same way
    // whichever layout was written.
    PersonalityFormat5(stream).readDescription(stream, description);
    EXPECT_EQ(description, "saved by test");

    // Read back through the open window.
    setParts(WorkingCopy, false, true, false);
    ASSERT_NE(open(command_id::OpenFile), nullptr);
    enterName("saved.PER");
    EXPECT_EQ(valueOf(WorkingCopy, MODEL_NUMBER_IDENTIFIER), layout.model);
    EXPECT_EQ(codePlugLayoutVersion(), layout.layoutVersion);
    EXPECT_TRUE(WorkingCopy.personalityPart()->valid());
}

INSTANTIATE_TEST_SUITE_P(Layouts, SaveEveryLayoutTest, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return "Version" + std::to_string(info.param.layoutVersion); });

TEST_F(FileWindowsTest, AnExistingFileIsReplacedOnlyAfterTheQuestion) {
    loadValidCodePlug();
    writeBytes(folder / "old.per", "the old file");
    ASSERT_NE(open(command_id::SaveAs), nullptr);
    presenter.answer(false);
    enterName("old.per");
    EXPECT_EQ(boxTexts(presenter), std::vector<std::string>{message(7)});
    // "the old file" is 12 characters long; any other size means that the file was touched despite
    // the refusal.
    EXPECT_EQ(fileBytes(folder / "old.per").size(), 12u) << "kept";
    ASSERT_NE(fileWindow(command_id::SaveAs), nullptr);

    presenter.boxes.clear();
    // The click both leaves the name field, which applies the name, and presses OK. Only one of
    // the two may ask about replacing the file.
    screen.click("BTN_OK");
    EXPECT_EQ(boxTexts(presenter), std::vector<std::string>{message(7)}) << "asked once for one OK";
    // The default code plug is saved in Layout5, so the old 12 bytes have given way to one whole
    // block of that layout.
    EXPECT_EQ(fileBytes(folder / "old.per").size(), personalityLayoutShape(PersonalityLayout::Layout5).blockSize);
    EXPECT_EQ(fileWindow(command_id::SaveAs), nullptr);
}

TEST_F(FileWindowsTest, LeavingTheNameWithTabAppliesItAndOnlyOkSaves) {
    loadValidCodePlug();
    std::filesystem::create_directory(folder / "work");
    ASSERT_NE(open(command_id::SaveAs), nullptr);
    auto* field = screen.findAs<ui::EditField>("WFI_FILENAME");
    field->window()->focus(*field);
    screen.type("work/radio.per");
    // Tab applies the typed path: the window moves to the directory part and the field keeps the
    // file name. The save itself waits for OK.
    screen.press(ui::Key::tab);
    EXPECT_FALSE(std::filesystem::exists(folder / "work" / "radio.per")) << "nothing saved yet";
    EXPECT_EQ(fileWindow(command_id::SaveAs)->currentDirectory(), (folder / "work").string());
    EXPECT_EQ(field->text(), "radio.per");
    // This text is entered after the name was applied, so finding it in the file proves that the
    // contents were taken at OK.
    screen.find("WFI_DESCRIPTION")->setText("typed after the name");
    screen.click("BTN_OK");
    EXPECT_TRUE(presenter.boxes.empty()) << presenter.boxes[0].text;
    EXPECT_EQ(fileWindow(command_id::SaveAs), nullptr);
    FileStream stream(folder / "work" / "radio.per", false);
    std::string description;
    PersonalityFormat5(stream).readDescription(stream, description);
    EXPECT_EQ(description, "typed after the name");
}

TEST_F(FileWindowsTest, ExtensionsOtherThanPerAreAskedAboutAndNamesWithoutOneAreNot) {
    loadValidCodePlug();
    struct Case {
        const char* name;
        bool asked;
    };
    // The second and third cases show that a missing extension is accepted as it stands and that
    // the letter case of "per" does not matter.
    for (const Case& c : {Case{"radio.txt", true}, Case{"radio", false}, Case{"radio.Per", false}}) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(open(command_id::SaveAs), nullptr);
        // A refusal is queued in every round. If one of the accepted names did raise a question,
        // the save would be declined and the file would be missing.
        presenter.answer(false);
        enterName(c.name);
        if (c.asked) {
            EXPECT_EQ(boxTexts(presenter), std::vector<std::string>{message(120)});
            EXPECT_FALSE(std::filesystem::exists(folder / c.name));
            screen.press(ui::Key::escape);
        } else {
            EXPECT_TRUE(presenter.boxes.empty()) << presenter.boxes[0].text;
            EXPECT_TRUE(std::filesystem::exists(folder / c.name));
        }
        // A round without a question leaves its refusal in the queue; it is dropped here so that
        // it cannot answer for a later round.
        presenter.answers.clear();
    }
}

TEST_F(FileWindowsTest, AnInvalidPartIsAskedAboutBeforeTheNameAndNothingIsSaved) {
    loadValidCodePlug();
    setValue(WorkingCopy, MODEL_NUMBER_IDENTIFIER, 0x0001);  // no such model: the common part fails
    ASSERT_NE(open(command_id::SaveAs), nullptr);
    presenter.answer(false);
    enterName("bad.per");
    // Only the question about the invalid part may appear. Refusing it ends the save, so no file
    // is created.
    EXPECT_EQ(boxTexts(presenter), std::vector<std::string>{message(22)});
    EXPECT_FALSE(std::filesystem::exists(folder / "bad.per"));
    EXPECT_NE(fileWindow(command_id::SaveAs), nullptr);
    EXPECT_TRUE(WorkingCopy.networkPart()->present()) << "the network part is present again after the check";
}

TEST_F(FileWindowsTest, AFailedWriteKeepsTheOldFileAndSaysSo) {
    loadValidCodePlug();
    writeBytes(folder / "kept.per", "the old file");
    main->modified = 1;
    ASSERT_NE(open(command_id::SaveAs), nullptr);
    // A file-size limit below the file's size makes the write fail.
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. Once it is ignored, the
    // write returns an error, which is the failure wanted here.
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Only the soft limit is lowered; the hard limit stays, so the old value can be set again. The
    // limit holds for the whole process and is lifted before the expectations run.
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    enterName("kept.per");
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    // The question about replacing the file comes first and is accepted, as no answer is queued;
    // then the failure is reported under the title of message 42.
    ASSERT_EQ(presenter.boxes.size(), 2u);
    EXPECT_EQ(presenter.boxes[0].text, message(7));
    EXPECT_EQ(presenter.boxes[1].title, message(42));
    EXPECT_EQ(fileBytes(folder / "kept.per").size(), 12u);
    // The old file must be the only entry left, so whatever the failed save created has to be gone
    // as well.
    EXPECT_EQ(folder.names().size(), 1u) << "no temporary file left";
    EXPECT_NE(fileWindow(command_id::SaveAs), nullptr);
    EXPECT_EQ(main->modified, 1);
}

TEST_F(FileWindowsTest, SaveAsNeedsACodePlugAndAsksWhileEditWindowsAreOpen) {
    choose(command_id::SaveAs);
    EXPECT_EQ(boxTexts(presenter), std::vector<std::string>{message(125)});
    EXPECT_EQ(fileWindow(command_id::SaveAs), nullptr);

    loadValidCodePlug();
    updateMenuState(*main);
    choose(command_id::CallTimers);
    ASSERT_NE(commandTable().findCommandById(command_id::CallTimers).openWindow, nullptr);
    // The refusal from the first half of the test is still recorded; without this the comparison
    // below would find two boxes.
    presenter.boxes.clear();
    presenter.answer(false);
    choose(command_id::SaveAs);
    EXPECT_EQ(boxTexts(presenter), std::vector<std::string>{message(6)});
    EXPECT_EQ(fileWindow(command_id::SaveAs), nullptr);
}

TEST_F(FileWindowsTest, AWindowTheDataFileLacksShowsMessage11AndOpensNothing) {
    CommandEntry& entry = commandTable().findCommandById(command_id::OpenFile);
    const char* name = entry.windowName;
    // The name is changed in the very entry the command uses and put back straight after the
    // choice, before any result is checked.
    entry.windowName = "W_NOT_IN_THE_FILE";
    choose(command_id::OpenFile);
    entry.windowName = name;
    EXPECT_EQ(boxTexts(presenter), std::vector<std::string>{message(11)});
    EXPECT_EQ(entry.openWindow, nullptr);
}

TEST_F(FileWindowsTest, TheHelpButtonShowsTheWindowsTopic) {
    startup_testing::ScopedVariable programDirectory("HERON_PROGRAM_DIR",
                                                     startup_testing::builtProgramDirectory().string() + "/");
    ASSERT_NE(open(command_id::OpenFile), nullptr);
    screen.click("BTN_HELP");
    // The help window must be the front one, and Escape then closes it alone, leaving the file
    // window open beneath it.
    auto* help = dynamic_cast<ContextHelpWindow*>(screen.windows().front());
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->foundTopic()) << "HLP_FILE_OPEN";
    screen.press(ui::Key::escape);
    EXPECT_NE(fileWindow(command_id::OpenFile), nullptr);
}

class NewCodePlugWindowTest : public FileWindowFixture {
protected:
    // The tests choose the NewCodePlug command, but the window is held in the table entry of
    // NewNetwork, so that entry is the one to look in.
    NewCodePlugWindow* window() const {
        return dynamic_cast<NewCodePlugWindow*>(commandTable().findCommandById(command_id::NewNetwork).openWindow);
    }
};

TEST_F(NewCodePlugWindowTest, TheModelMenuItemOpensTheListWithTheFirstModelChosen) {
    choose(command_id::NewCodePlug);
    ASSERT_NE(window(), nullptr);
    ui::Object* list = screen.find("WFI_MODEL_LIST");
    EXPECT_EQ(list->children().size(), kModelCount);
    EXPECT_EQ(list->current()->text(), modelRecords()[0].modelNumber);
}

TEST_F(NewCodePlugWindowTest, OkLoadsTheTemplateOfTheChosenModelAndAMissingOneKeepsTheWindow) {
    // Taken before HERON_PROGRAM_DIR is pointed elsewhere; it is needed again for the second half
    // of the test.
    const std::filesystem::path templates = startup_testing::builtProgramDirectory();
    loadValidCodePlug();
    setParts(WorkingCopy, false, true, false);  // a network for the personality to go with
    // The temporary folder holds no templates, so OK fails with message 16, as for a missing file,
    // and the window stays.
    startup_testing::ScopedVariable empty("HERON_PROGRAM_DIR", folder.path().string() + "/");
    choose(command_id::NewCodePlug);
    ASSERT_NE(window(), nullptr);
    screen.click("BTN_OK");
    EXPECT_EQ(boxTexts(presenter), std::vector<std::string>{message(16)});
    ASSERT_NE(window(), nullptr);

    // The variable changes while the window is open and the next OK succeeds, so the directory is
    // looked up at OK and not when the window opens.
    startup_testing::ScopedVariable built("HERON_PROGRAM_DIR", templates.string() + "/");
    presenter.boxes.clear();
    window()->focus(*screen.find("WFI_MODEL_LIST"));
    // The list starts on record 0, so one step down chooses record 1; the results are compared
    // with that record.
    screen.press(ui::Key::down);
    screen.press(ui::Key::enter);
    EXPECT_EQ(window(), nullptr);
    EXPECT_TRUE(presenter.boxes.empty()) << presenter.boxes[0].text;
    EXPECT_EQ(valueOf(WorkingCopy, MODEL_NUMBER_IDENTIFIER), modelRecords()[1].modelCode);
    // A template has no file name to show as the source, so the main window displays message 78 in
    // its place.
    EXPECT_EQ(displayText("WFD_PERSONALITY_SOURCE"), message(78));
    EXPECT_EQ(displayText("WFD_MODEL_NUMBER"), modelRecords()[1].modelNumber);
}

}  // namespace
