// Changing the language of the running program: all or nothing.

#include <gtest/gtest.h>

#include "base/ProgramEvents.h"
#include "shell/MainWindow.h"
#include "shell/Version.h"
#include "tests/shell/ProgramFolder.h"
#include "tests/support/RecordingPresenter.h"
#include "ui/HeadlessScreen.h"

namespace {

using startup_testing::englishMessage;
using startup_testing::ProgramFolder;

// Each test starts from a running English window whose state differs from a fresh one, calls
// switchLanguage, then compares the globals, the application and the window manager with what
// SetUp noted. A result of 0 must leave all of these as they were; a result of 1 does not by
// itself mean that the window changed.
class LanguageChangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(switchLanguage("en"), 1);
        english = CurrentMainWindow;
        ASSERT_NE(english, nullptr);
        englishStorage = screen.application().defaultStorage();
        // Set before any switch, so that a new window can show these values only by taking them
        // over.
        english->modified = 1;
        english->setNetworkSourceDisplay("fleet.net");
        english->setPersonalitySourceDisplay(englishMessage(110));
        // The tests count boxes, so any shown while starting in English must not be included.
        presenter.boxes.clear();
    }

    // A second language "de" made of copies of the English files.
    void provideGerman() {
        // copy_file throws if the target exists, so call this once per test and before writing a
        // changed .de file.
        for (const char* name : {"heronset", "vrqhlp_d", "vrqumd"}) {
            std::filesystem::copy_file(folder / (std::string(name) + ".en"), folder / (std::string(name) + ".de"));
        }
    }

    void expectEnglishStays() {
        EXPECT_EQ(CurrentMainWindow, english);
        EXPECT_EQ(CurrentLanguage, "en");
        EXPECT_EQ(screen.application().language(), "en");
        EXPECT_EQ(messageTable(), english->messageTable());
        EXPECT_EQ(screen.application().defaultStorage(), englishStorage);
        EXPECT_EQ(screen.windows().screenWindow(), english);
        EXPECT_TRUE(screen.windows().isManaged(english));
    }

    ProgramFolder folder;
    ui::HeadlessScreen screen;
    RecordingPresenter presenter;
    // Not owned. After a successful switch and settle() the window is deleted, and this pointer
    // may then no longer be dereferenced.
    MainWindow* english = nullptr;
    const ui::StorageFile* englishStorage = nullptr;
};

TEST_F(LanguageChangeTest, NullCodeChangesNothing) {
    EXPECT_EQ(switchLanguage(nullptr), 1);
    expectEnglishStays();
    EXPECT_TRUE(presenter.boxes.empty());
}

TEST_F(LanguageChangeTest, NewMainWindowTakesOverTheOldOnesState) {
    provideGerman();
    ASSERT_EQ(switchLanguage("de"), 1);
    MainWindow* german = CurrentMainWindow;
    ASSERT_NE(german, english);
    EXPECT_EQ(CurrentLanguage, "de");
    EXPECT_EQ(screen.application().language(), "de") << "the framework names the language in use";
    EXPECT_EQ(german->modified, 1);
    EXPECT_EQ(german->sourceIsRadio, 1);
    EXPECT_EQ(german->find("WFD_NETWORK_SOURCE")->text(), "fleet.net");
    EXPECT_EQ(screen.windows().screenWindow(), german);
    EXPECT_EQ(messageTable(), german->messageTable());
    EXPECT_FALSE(screen.windows().isManaged(english));
    EXPECT_TRUE(presenter.boxes.empty());

    // The old window goes when the queued event is handled.
    screen.settle();
    EXPECT_EQ(CurrentMainWindow, german);
    EXPECT_EQ(messageTable(), german->messageTable()) << "deleting the old window kept the new table";
}

TEST_F(LanguageChangeTest, HelpFileOfAnotherVersionLeavesTheRunningWindow) {
    provideGerman();
    // Replaces the good copy; the other two .de files stay valid, so only the help file can make
    // the switch fail.
    folder.writeLanguageFile("vrqhlp_d.de", "Heron 0.9");
    EXPECT_EQ(switchLanguage("de"), 0);
    expectEnglishStays();
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].text, englishMessage(14)) << "message 14 of the language in use";
}

TEST_F(LanguageChangeTest, DataFileWithoutTheMainWindowLeavesTheRunningWindow) {
    provideGerman();
    // The version text alone passes the version check, so the failure comes from the main window
    // missing in the file.
    folder.writeLanguageFile("heronset.de", programVersionText);
    EXPECT_EQ(switchLanguage("de"), 0);
    expectEnglishStays();
    EXPECT_EQ(english->modified, 1);
    // A deletion queued by the failed switch would take effect only here, after the checks above
    // had passed.
    screen.settle();
    EXPECT_TRUE(screen.windows().isManaged(english)) << "nothing deletes the running window later";
}

TEST_F(LanguageChangeTest, MissingDataFileFallsBackToEnglish) {
    // No .de files were provided. Unlike the failures above, this returns 1: English is loaded
    // instead and one box tells of it.
    ASSERT_EQ(switchLanguage("de"), 1);
    EXPECT_EQ(CurrentLanguage, "en");
    EXPECT_EQ(screen.application().language(), "en");
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].text, englishMessage(119));
}

}  // namespace
