// The file windows of the network edition: network files of every layout
// and the QLN file open into the network part, personality files are
// refused, and a save writes the file kind chosen among those the edition
// offers.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/shell/files/FileWindowFixture.h"
#include "ui/Buttons.h"

namespace {

using namespace file_window_testing;

class NetworkFileWindowsTest : public FileWindowFixture {
protected:
    // The ASSERT leaves only this helper when the button is missing; the calling test carries on.
    // Settling the screen lets the selection take effect before the caller looks at other
    // controls.
    void chooseKind(const char* item) {
        auto* button = screen.findAs<ui::RadioButton>(item);
        ASSERT_NE(button, nullptr);
        button->select();
        screen.settle();
    }
};

// Each file is opened over a cleared working copy that is marked as modified. Clearing proves that
// the network part found afterwards came from this file, and the mark brings up question 4, which
// is answered yes. A successful open closes the window, shows the file name as the source and
// resets the mark to 0.
TEST_F(NetworkFileWindowsTest, NetworkAndQlnFilesOpenIntoTheNetworkPartAfterTheQuestion) {
    loadValidCodePlug();
    writeNetworkFile("old.net", NetworkLayout::Layout01);
    writeNetworkFile("site.net", NetworkLayout::Layout3);
    writeQlnFile("qln.net");
    for (const char* name : {"old.net", "site.net", "qln.net"}) {
        SCOPED_TRACE(name);
        WorkingCopy.clear();
        main->modified = 1;
        presenter.answer(true);
        ASSERT_NE(open(command_id::OpenFile), nullptr);
        enterName(name);
        EXPECT_EQ(boxTexts(presenter), std::vector<std::string>{message(4)});
        EXPECT_EQ(fileWindow(command_id::OpenFile), nullptr);
        EXPECT_TRUE(WorkingCopy.networkPart()->present());
        EXPECT_EQ(displayText("WFD_NETWORK_SOURCE"), name);
        EXPECT_EQ(main->modified, 0);
        EXPECT_TRUE(enabled("WFM_TIMERS"));
    }
}

// A refused file brings up message 40 and leaves the open window standing, so that another name
// can be entered; after a successful open the window is gone.
TEST_F(NetworkFileWindowsTest, APersonalityFileIsRefusedAndTheNetworkFilterIsTheStart) {
    loadValidCodePlug();
    writePersonalityFile("radio.per");
    SelectWindow* window = open(command_id::OpenFile);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->filterText(), "*.net");
    EXPECT_EQ(screen.find("WFB_FILTER_P"), nullptr) << "no personality filter in this edition";
    enterName("radio.per");
    EXPECT_EQ(boxTexts(presenter), std::vector<std::string>{message(40)});
    EXPECT_NE(fileWindow(command_id::OpenFile), nullptr);
}

// Runs two saves and one open in sequence: a network file, then a QLN file that is declined once
// and accepted on the second try, then that QLN file read back.
TEST_F(NetworkFileWindowsTest, SaveOffersNetworkAndQlnFilesAndWritesEachThatReadsBack) {
    loadValidCodePlug();  // layout version 6: the newest network layout
    setParts(WorkingCopy, false, true, false);
    ASSERT_NE(open(command_id::SaveAs), nullptr);
    EXPECT_EQ(screen.find("WFI_FILE_FORMAT_P"), nullptr);
    ASSERT_NE(screen.find("WFI_FILE_FORMAT_O"), nullptr);
    screen.find("WFI_DESCRIPTION")->setText("our site");
    main->modified = 1;
    enterName("site.net");
    // The text after << is evaluated only if the check fails, so boxes[0] is not touched while the
    // list is empty.
    EXPECT_TRUE(presenter.boxes.empty()) << presenter.boxes[0].text;
    EXPECT_EQ(fileWindow(command_id::SaveAs), nullptr);
    EXPECT_EQ(main->modified, 0);
    // The size has to match the block size of Layout3 exactly, which shows that the newest network
    // layout was chosen for the file.
    EXPECT_EQ(fileBytes(folder / "site.net").size(), networkLayoutShape(NetworkLayout::Layout3).blockSize);
    {
        // The inner block ends the stream's life before the next save begins. The probe must
        // recognise the format, and the description typed into the window must come back
        // unchanged.
        FileStream stream(folder / "site.net", false);
        EXPECT_EQ(NetworkFormat3::probe(stream), 1);
        std::string description;
        NetworkFormat3(stream).readDescription(stream, description);
        EXPECT_EQ(description, "our site");
    }

    // The first save closed its window, so the second kind needs a new one.
    ASSERT_NE(open(command_id::SaveAs), nullptr);
    chooseKind("WFI_FILE_FORMAT_O");
    EXPECT_FALSE(screen.find("WFI_DESCRIPTION")->isSelectable()) << "a QLN file has no description";
    // Answering no to question 5 must write nothing and keep the window open.
    presenter.answer(false);
    enterName("qln.net");
    EXPECT_EQ(boxTexts(presenter), std::vector<std::string>{message(5)});
    EXPECT_FALSE(std::filesystem::exists(folder / "qln.net"));
    // The recorded question is cleared, then OK is clicked in the same window without entering the
    // name again. This time the file is written at its fixed size and the window closes.
    presenter.boxes.clear();
    screen.click("BTN_OK");
    EXPECT_EQ(fileBytes(folder / "qln.net").size(), kQlnFileSize);
    EXPECT_EQ(fileWindow(command_id::SaveAs), nullptr);

    // Emptying the working copy first means the network part can only come from the file just
    // saved.
    WorkingCopy.clear();
    ASSERT_NE(open(command_id::OpenFile), nullptr);
    enterName("qln.net");
    EXPECT_TRUE(WorkingCopy.networkPart()->present());
    EXPECT_EQ(displayText("WFD_NETWORK_SOURCE"), "qln.net");
}

// The save window opens in spite of the invalid value; question 21 appears once a name has been
// entered. Answering no leaves no file behind, not even an empty one.
TEST_F(NetworkFileWindowsTest, AnInvalidNetworkPartIsAskedAboutAndNothingIsSaved) {
    loadValidCodePlug();
    setParts(WorkingCopy, false, true, false);
    (*WorkingCopy.image())[153] = 17;  // NV_CONTINUOUS beyond its range
    ASSERT_NE(open(command_id::SaveAs), nullptr);
    presenter.answer(false);
    enterName("bad.net");
    EXPECT_EQ(boxTexts(presenter), std::vector<std::string>{message(21)});
    EXPECT_FALSE(std::filesystem::exists(folder / "bad.net"));
}

}  // namespace
