// The configuration window over the English data file in a program folder of
// its own: what it shows from "vrq.cfg", which languages it offers, what OK
// hands to the main window and what it stores.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "shell/ConfigFile.h"
#include "shell/ConfigWindow.h"
#include "shell/MainRoutine.h"
#include "shell/SettingsChange.h"
#include "tests/shell/DispatchFixture.h"
#include "ui/Buttons.h"

namespace {

using dispatch_testing::boxTexts;

// Drives the configuration window through the main window, as a user would, and checks the events
// it posts and the password left on disk. Each test starts from a program folder holding port 2,
// English and a known password, then opens the window with the Configure command. Closing it by OK
// goes through a helper that empties the event queue, keeps port and language events for the
// assertions and dispatches the rest. Extra languages have to be copied in before the window is
// opened.
class ConfigWindowTest : public dispatch_testing::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        ProgramDirectory = folder.path().string() + "/";
        // The port is stored counting from zero, so 2 is the button WFB_COM3 and 0 is WFB_COM1.
        // The tests below rely on all three values.
        folder.configure(2, "en", "Vellacor");
    }

    // Presses a button of the window (0: none, the queue has the input) and
    // runs what follows, taking the program events it posts to the main
    // window off the queue before the main window acts on them.
    void pressAndTakePosted(ConfigWindow& window, int button) {
        // Goes straight to the window, not through the queue, so the loop below sees just what the
        // window posts and anything already waiting.
        if (button != 0) window.event(ui::Event(button));
        ui::Event e;
        // Dispatching an event can post others, so the loop runs until the queue is empty instead
        // of taking a fixed number.
        while (screen.events().get(e, ui::Wait::no)) {
            if (e.type == program_event::ComPortChosenEvent) {
                ports.push_back(e.value);
            } else if (e.type == program_event::LanguageChosenEvent) {
                languages.push_back(languageOfEvent(e));
            } else {
                screen.windows().dispatch(e);
            }
            // Starts the next read from a blank event, so that no field of the one just handled is
            // carried over.
            e = ui::Event{};
        }
        screen.settle();
    }

    ConfigWindow* open() {
        choose(command_id::Configure);
        // Gives nullptr when another kind of window is in front, which is why the tests assert on
        // the result before using it.
        return dynamic_cast<ConfigWindow*>(screen.windows().front());
    }
    std::vector<std::string> languageButtons(ConfigWindow& window) {
        std::vector<std::string> names;
        // Keeps the order of the group's children, so the comparisons in the tests check the order
        // of the buttons as well as their names.
        for (const auto& child : window.find("WFI_LANGUAGE")->children()) names.push_back(child->name());
        return names;
    }
    std::string checked(ConfigWindow& window, const char* group) {
        // A group with nothing selected gives an empty name, which fails a comparison with a
        // button name instead of crashing the test.
        ui::RadioButton* button = window.findAs<ui::Group>(group)->selected();
        return button != nullptr ? button->name() : "";
    }
    bool storedPasswordIs(std::string_view typed) {
        ConfigRecord config;
        // Reads the configuration again from the folder, so the answer depends on what was stored
        // and not on what the window holds.
        openConfig(ProgramDirectory, config);
        PasswordField stored{};
        getConfigPassword(config, stored);
        closeConfig(config);
        return passwordMatches(stored, typed);
    }
    // Makes a language by copying the English files under another code: "heronset.en" becomes
    // "heronset.de". copy_file throws if the source is missing or the target exists.
    void copyLanguage(const std::string& code, std::initializer_list<const char*> bases) {
        for (const char* base : bases)
            std::filesystem::copy_file(folder / (std::string(base) + ".en"), folder / (std::string(base) + "." + code));
    }

    startup_testing::ProgramFolder folder;
    std::vector<int> ports;
    std::vector<std::string> languages;
};

TEST_F(ConfigWindowTest, ShowsTheStoredPortAndLanguageAndOffersOnlyInstalledLanguages) {
    // German is whole; French lacks its manual.
    copyLanguage("de", {"heronset", "vrqhlp_d", "vrqumd"});
    copyLanguage("fr", {"heronset", "vrqhlp_d"});
    ConfigWindow* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(checked(*window, "WFI_COMPORT"), "WFB_COM3");
    EXPECT_EQ(checked(*window, "WFI_LANGUAGE"), "WFB_EN");
    EXPECT_EQ(languageButtons(*window), (std::vector<std::string>{"WFB_EN", "WFB_DE"}));
    EXPECT_NE(screen.text().find("Configuration"), std::string::npos);
    EXPECT_EQ(screen.text().find("Francais"), std::string::npos);
    EXPECT_TRUE(presenter.boxes.empty());

    // A second choice of the command brings the open window forward.
    choose(command_id::Configure);
    EXPECT_EQ(screen.windows().front(), window);
}

TEST_F(ConfigWindowTest, OnlyEnglishInstalledOffersOnlyEnglish) {
    ConfigWindow* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(languageButtons(*window), std::vector<std::string>{"WFB_EN"});
}

TEST_F(ConfigWindowTest, OkWithoutChangesPostsTheStoredPortAndNoLanguage) {
    ConfigWindow* window = open();
    ASSERT_NE(window, nullptr);
    pressAndTakePosted(*window, button_value::Ok);
    EXPECT_FALSE(screen.windows().isManaged(window));
    // Comparing the whole vector also proves that the port was posted exactly once.
    EXPECT_EQ(ports, std::vector<int>{2});
    EXPECT_TRUE(languages.empty());
    EXPECT_TRUE(storedPasswordIs("Vellacor")) << "an empty password field keeps the stored one";
    EXPECT_TRUE(presenter.boxes.empty());
}

TEST_F(ConfigWindowTest, OkHandsOnTheChosenPortAndLanguageAndStoresANewPassword) {
    copyLanguage("de", {"heronset", "vrqhlp_d", "vrqumd"});
    ConfigWindow* window = open();
    ASSERT_NE(window, nullptr);
    screen.click("WFB_COM1");
    screen.click("WFB_DE");
    screen.click("WFI_PASSWORD");
    screen.type("Kingfisher 7");
    EXPECT_EQ(screen.text().find("Kingfisher"), std::string::npos) << "the password is not shown";
    // Enter in the password field is OK.
    screen.events().put(ui::Event::keyDown(ui::Key::enter));
    // With 0 no button is pressed; the Enter key queued above reaches the window through the
    // dispatch branch of the loop.
    pressAndTakePosted(*window, 0);
    EXPECT_FALSE(screen.windows().isManaged(window));
    EXPECT_EQ(ports, std::vector<int>{0});
    EXPECT_EQ(languages, std::vector<std::string>{"de"});
    EXPECT_TRUE(storedPasswordIs("Kingfisher 7"));
    EXPECT_EQ(boxTexts(presenter), std::vector<std::string>{});
}

TEST_F(ConfigWindowTest, CancelStoresAndPostsNothing) {
    ConfigWindow* window = open();
    ASSERT_NE(window, nullptr);
    screen.click("WFB_COM1");
    screen.click("WFI_PASSWORD");
    screen.type("changed");
    screen.press(ui::Key::escape);
    EXPECT_FALSE(screen.windows().isManaged(window));
    EXPECT_TRUE(ports.empty());
    EXPECT_TRUE(storedPasswordIs("Vellacor"));
}

TEST_F(ConfigWindowTest, ANewPasswordThatCannotBeStoredIsReported) {
    ::chmod((folder / kConfigFileName).c_str(), 0400);
    ConfigWindow* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(presenter.boxes.empty()) << "opening changes nothing, so nothing is reported";
    screen.click("WFI_PASSWORD");
    screen.type("Kingfisher");
    pressAndTakePosted(*window, button_value::Ok);
    // One box with message 12 is expected, and the password check below shows that the old
    // password survived the failed write.
    EXPECT_EQ(boxTexts(presenter), std::vector<std::string>{message(12)});
    ::chmod((folder / kConfigFileName).c_str(), 0600);
    EXPECT_TRUE(storedPasswordIs("Vellacor"));
}

TEST(ConfigWindowNames, LanguageOfAButtonIsItsNameAfterThePrefixInLowerCase) {
    EXPECT_EQ(languageOfButton("WFB_EN"), "en");
    EXPECT_EQ(languageOfButton("WFB_De"), "de");
    // A bare prefix leaves nothing after its four characters, so the code is empty.
    EXPECT_EQ(languageOfButton("WFB_"), "");
}

}  // namespace
