// The program's start and end as a new user meets them, on the headless
// display: configuration, language files and their version check, the
// serial port, the about window, the start-up password and the exit
// question, with the exit codes.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "shell/AboutWindow.h"
#include "shell/MainWindow.h"
#include "shell/Version.h"
#include "tests/shell/ProgramFolder.h"
#include "ui/HeadlessScreen.h"

namespace {

using startup_testing::englishMessage;
using startup_testing::FakeSerialDevice;
using startup_testing::ProgramFolder;
using ui::BoxAnswer;
using ui::Event;
using ui::Key;

// Plays whole program runs on a headless screen. Key events and box answers are queued first,
// because applicationMain returns only when the program has ended; then exit code, boxes, windows,
// port and the last frame are examined. The small functions at the top join event lists into
// scripts. StartupTest runs a table of cases, each with its folder, script and expected end, while
// the later tests need several runs or a look at the screen. A script that runs out while the
// password is asked ends the run with exit code 1.
std::vector<Event> typed(const std::string& text) {
    std::vector<Event> events;
    for (char c : text) events.push_back(Event::typed(c));
    return events;
}

// Joins two scripts in order. The first is taken by value, so it can be extended without changing
// shared constants such as kEnter.
std::vector<Event> operator+(std::vector<Event> a, const std::vector<Event>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<Event> kEnter = {Event::keyDown(Key::enter)};
const std::vector<Event> kEscape = {Event::keyDown(Key::escape)};
// File > Exit on the main window.
const std::vector<Event> kExitByMenu = {Event::typed('f', ui::modifier::alt), Event::typed('x')};

// Types the text and confirms it. An empty text leaves just the Enter, which submits an empty
// entry.
std::vector<Event> password(const std::string& text) { return typed(text) + kEnter; }
// The password, then OK of the about window, then File > Exit.
std::vector<Event> logInAndExit(const std::string& text) { return password(text) + kEnter + kExitByMenu; }

// The cast to unsigned char is needed because std::toupper is undefined for negative values, which
// a plain char can hold.
std::string upperCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// One run of the program: the state of the folder before it, the keys and answers given to it, and
// what must be true after it.
struct StartupCase {
    std::string name;
    // Runs before the program starts. It also receives the fake device, so that a case can put it
    // behind a port.
    std::function<void(ProgramFolder&, FakeSerialDevice&)> prepare;
    std::vector<Event> input;
    // Taken by the boxes, not by the windows, which read the keys. A box can also appear with no
    // answer queued: the refused starts expect one with this list empty.
    std::vector<BoxAnswer> answers;
    int exitCode;
    // Compared as a whole, so it fixes the number and the order of the boxes as well as their
    // texts.
    std::vector<std::string> boxTexts;
    std::string mainWindow;  // empty: none was ever built
    bool portOpen;
};

// GoogleTest finds this function by its name and prints the case with it; otherwise a failure
// would show the raw bytes of the struct.
void PrintTo(const StartupCase& c, std::ostream* os) { *os << c.name; }

// Index 4 is one past the last port, so no port is tried and message 13 does not mix with the
// boxes a case is about.
void noPortPassword(ProgramFolder& folder, const std::string& language, const std::string& password) {
    folder.configure(4, language, password);
}

// The cases end in one of three ways. A refused language file gives -1 before a main window is
// built, a refused password gives 1 with the main window already there, and an exit question
// answered OK gives 0. The entries "secret " and "Secret" are both wrong for "secret", so a blank
// or a capital letter matters. Where the exit question is cancelled the program goes on, and the
// script has to ask for the exit a second time.
std::vector<StartupCase> startupCases() {
    // The lambda that needs this text captures a copy, because it runs after this function has
    // returned.
    const std::string version = programVersionText;
    return {
        {"NoConfigurationFile",
         [](ProgramFolder&, FakeSerialDevice&) {},
         logInAndExit(HERON_DEFAULT_PASSWORD), {BoxAnswer::ok, BoxAnswer::ok}, 0,
         {englishMessage(13), englishMessage(9)}, "W_MAIN_RESTRICT", false},
        {"MissingDataFileFallsBackToEnglish",
         [](ProgramFolder& f, FakeSerialDevice&) { noPortPassword(f, "fr", "pw"); },
         logInAndExit("pw"), {BoxAnswer::ok, BoxAnswer::ok}, 0,
         {englishMessage(119), englishMessage(9)}, "W_MAIN_RESTRICT", false},
        {"HelpFileOfAnotherVersion",
         [](ProgramFolder& f, FakeSerialDevice&) {
             noPortPassword(f, "en", "pw");
             // Only the help file gets another version here, which shows that a good data file
             // alone does not let the program start.
             f.writeLanguageFile("vrqhlp_d.en", "Heron 0.9");
         },
         {}, {}, -1, {kNoLanguageText}, "", false},
        {"ManualVersionDiffersOnlyInLetterCase",
         [version](ProgramFolder& f, FakeSerialDevice&) {
             noPortPassword(f, "en", "pw");
             // The text is the program's own version in capitals, and it is refused, so the
             // comparison heeds letter case.
             f.writeLanguageFile("vrqumd.en", upperCase(version));
         },
         {}, {}, -1, {kNoLanguageText}, "", false},
        {"HelpFileMissing",
         [](ProgramFolder& f, FakeSerialDevice&) {
             noPortPassword(f, "en", "pw");
             // A missing help file ends the start just as one of another version does, with the
             // same box and exit code.
             f.remove("vrqhlp_d.en");
         },
         {}, {}, -1, {kNoLanguageText}, "", false},
        {"NoDataFileAtAll",
         [](ProgramFolder& f, FakeSerialDevice&) {
             noPortPassword(f, "fr", "pw");
             // French is configured but has no data file, and now the English one is gone too, so
             // nothing is left to fall back to. In MissingDataFileFallsBackToEnglish it is still
             // there, and the start goes on with message 119.
             f.remove("heronset.en");
         },
         {}, {}, -1, {kNoLanguageText}, "", false},
        {"ComPortIndex4OpensNoPortAndSaysNothing",
         [](ProgramFolder& f, FakeSerialDevice&) { noPortPassword(f, "en", "pw"); },
         logInAndExit("pw"), {BoxAnswer::ok}, 0, {englishMessage(9)}, "W_MAIN_RESTRICT", false},
        {"ConfiguredPortOpens",
         [](ProgramFolder& f, FakeSerialDevice& device) {
             // Index 0 is COM1, and the next line puts the fake device behind it. The port opens,
             // so message 13 does not appear and ActivePort is still set at the end.
             f.configure(0, "en", "pw");
             f.connectPort(0, device.path());
         },
         logInAndExit("pw"), {BoxAnswer::ok}, 0, {englishMessage(9)}, "W_MAIN_RESTRICT", true},
        {"PasswordWrongThreeTimes",
         [](ProgramFolder& f, FakeSerialDevice&) { noPortPassword(f, "en", "secret"); },
         password("a") + password("secret ") + password("Secret"), {}, 1,
         {englishMessage(137), englishMessage(137), englishMessage(138)}, "W_MAIN_RESTRICT", false},
        {"PasswordWrongThenRight",
         [](ProgramFolder& f, FakeSerialDevice&) { noPortPassword(f, "en", "secret"); },
         password("secrets") + logInAndExit("secret"), {BoxAnswer::ok, BoxAnswer::ok}, 0,
         {englishMessage(137), englishMessage(9)}, "W_MAIN_RESTRICT", false},
        {"PasswordCancelled",
         [](ProgramFolder& f, FakeSerialDevice&) { noPortPassword(f, "en", "secret"); },
         typed("sec") + kEscape, {}, 1, {}, "W_MAIN_RESTRICT", false},
        {"EmptyPasswordMatchesAnEmptyEntry",
         [](ProgramFolder& f, FakeSerialDevice&) { noPortPassword(f, "en", ""); },
         logInAndExit(""), {BoxAnswer::ok}, 0, {englishMessage(9)}, "W_MAIN_RESTRICT", false},
        {"ExitQuestionAnsweredNoThenYes",
         [](ProgramFolder& f, FakeSerialDevice&) { noPortPassword(f, "en", "pw"); },
         logInAndExit("pw") + kExitByMenu, {BoxAnswer::cancel, BoxAnswer::ok}, 0,
         {englishMessage(9), englishMessage(9)}, "W_MAIN_RESTRICT", false},
    };
}

class StartupTest : public ::testing::TestWithParam<StartupCase> {};

TEST_P(StartupTest, StartsAndEndsAsTheUserMeetsIt) {
    const StartupCase& c = GetParam();
    ProgramFolder folder;
    FakeSerialDevice device;
    // The folder has to be complete before applicationMain runs, as the configuration and the
    // language files are read during the start.
    c.prepare(folder, device);

    ui::HeadlessScreen screen;
    for (const Event& e : c.input) screen.display().queueInput(e);
    for (BoxAnswer answer : c.answers) screen.display().queueBoxAnswer(answer);
    int exitCode = applicationMain(screen.application());

    EXPECT_EQ(exitCode, c.exitCode);
    std::vector<std::string> texts;
    for (const ui::RecordedBox& box : screen.boxes()) texts.push_back(box.text);
    EXPECT_EQ(texts, c.boxTexts);
    // The main window can still be asked for its name after applicationMain has returned. A null
    // pointer becomes an empty name, which is how a case says that no main window was built.
    EXPECT_EQ(CurrentMainWindow ? CurrentMainWindow->name() : std::string(), c.mainWindow);
    if (c.mainWindow.empty()) {
        EXPECT_TRUE(screen.windows().empty()) << "a window opened before the version check";
    }
    EXPECT_EQ(ActivePort != nullptr, c.portOpen);
    // Keys left in the queue show that the program ended too early, even if exit code and boxes
    // happen to match.
    EXPECT_FALSE(screen.display().hasInput()) << "the program ended before the script did";
}

INSTANTIATE_TEST_SUITE_P(Cases, StartupTest, ::testing::ValuesIn(startupCases()),
                         [](const auto& info) { return info.param.name; });

TEST(Startup, ANewUserGetsAConfigurationFileWithTheDefaults) {
    ProgramFolder folder;
    ui::HeadlessScreen screen;
    for (const Event& e : logInAndExit(HERON_DEFAULT_PASSWORD)) screen.display().queueInput(e);
    // The two answers are for message 13, as no device is behind the default port, and for the
    // exit question.
    screen.answerBoxes({BoxAnswer::ok, BoxAnswer::ok});
    ASSERT_EQ(applicationMain(screen.application()), 0);

    ConfigRecord record;
    openConfig(folder.path().string() + "/", record);
    // The checks below read fields of the record, which are of use only if the file was found and
    // opened.
    ASSERT_TRUE(record.file.has_value());
    EXPECT_EQ(record.comPortIndex, kDefaultComPortIndex);
    EXPECT_STREQ(record.languageCode.data(), "en");
    EXPECT_TRUE(isHashedPassword(record.startupPassword)) << "the password must not be stored in the clear";
    closeConfig(record);
}

TEST(Startup, AnUnreadableConfigurationIsKeptAndTheResetToldOnce) {
    ProgramFolder folder;
    std::string damaged(1092, 'Z');   // far longer than a configuration
    writeWholeFile(folder / "settings.bin", damaged);
    // The configuration name is a link to the damaged file. Keeping the file means moving the link
    // itself to vrq.cfg.bad, while settings.bin stays where it is.
    std::filesystem::create_symlink(folder / "settings.bin", folder / kConfigFileName);
    std::string told = englishMessage(143);
    // Puts the new file name in place of the message's "%s". The message must contain one, since
    // replace throws when find has returned npos.
    told.replace(told.find("%s"), 2, "vrq.cfg.bad");

    // Counts the boxes with this text instead of comparing the whole list, because the same run
    // also shows other boxes.
    auto countTold = [&](const ui::HeadlessScreen& screen) {
        int count = 0;
        for (const ui::RecordedBox& box : screen.boxes()) count += box.text == told;
        return count;
    };
    {
        // Each start has its own screen in its own scope, so the boxes of the first start are not
        // counted with those of the second.
        ui::HeadlessScreen screen;
        for (const Event& e : logInAndExit(HERON_DEFAULT_PASSWORD)) screen.display().queueInput(e);
        // One answer more than an ordinary first start needs, for the box that tells of the reset.
        screen.answerBoxes({BoxAnswer::ok, BoxAnswer::ok, BoxAnswer::ok});
        ASSERT_EQ(applicationMain(screen.application()), 0);
        EXPECT_EQ(countTold(screen), 1);
    }
    // If the new configuration had been written through the link, the damaged bytes would be gone.
    EXPECT_EQ(readWholeFile(folder / "settings.bin"), damaged);
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "vrq.cfg.bad"));
    {
        // The next start finds the new configuration and says nothing more.
        ui::HeadlessScreen screen;
        for (const Event& e : logInAndExit(HERON_DEFAULT_PASSWORD)) screen.display().queueInput(e);
        // The third answer is queued again although the box must not come back. If it did, the
        // count below would show it.
        screen.answerBoxes({BoxAnswer::ok, BoxAnswer::ok, BoxAnswer::ok});
        ASSERT_EQ(applicationMain(screen.application()), 0);
        EXPECT_EQ(countTold(screen), 0);
    }
}

TEST(Startup, FallbackMessageNamesEnglishOnceTheMainWindowExists) {
    ProgramFolder folder;
    // No French data file is in the folder, so the start falls back to English and reports it with
    // message 119.
    folder.configure(4, "fr", "pw");
    ui::HeadlessScreen screen;
    for (const Event& e : logInAndExit("pw")) screen.display().queueInput(e);
    screen.answerBoxes({BoxAnswer::ok, BoxAnswer::ok});
    ASSERT_EQ(applicationMain(screen.application()), 0);
    EXPECT_EQ(CurrentLanguage, "en");
    // front() needs at least one box, so the test stops here if there is none.
    ASSERT_FALSE(screen.boxes().empty());
    // Shown through the English table, so the main window and its table were there.
    EXPECT_EQ(screen.boxes().front().text, englishMessage(119));
}

// Stops the script at the password window to look at the first screen.
class FirstScreenTest : public ::testing::Test {
protected:
    // Index 4 keeps the box about the port off the first screen. No keys are queued here, so
    // without input of its own a test stops at the password window.
    void SetUp() override { folder.configure(4, "en", "pw"); }
    ProgramFolder folder;
    ui::HeadlessScreen screen;
};

TEST_F(FirstScreenTest, ShowsMainWindowAboutWindowAndPasswordWindow) {
    // The first frame is drawn when the password loop waits for input; the
    // script ends there and the check counts as refused.
    EXPECT_EQ(applicationMain(screen.application()), 1);
    // The last frame can be read after the program has ended, and it still shows the password
    // window.
    std::string frame = screen.display().lastFrame().text();
    EXPECT_NE(frame.find("Heron - dealer edition"), std::string::npos) << frame;
    EXPECT_NE(frame.find("Start-up password"), std::string::npos) << frame;
    EXPECT_NE(frame.find("About Heron"), std::string::npos) << frame;
    // The about window's facts stay readable beside the password window.
    EXPECT_NE(frame.find("R 03.00.01"), std::string::npos) << frame;
    EXPECT_NE(frame.find("18 Nov 1998"), std::string::npos) << frame;
    EXPECT_NE(frame.find("QXTR5188A"), std::string::npos) << frame;
}

TEST_F(FirstScreenTest, AboutWindowLeavesTheStatusDisplaysInView) {
    EXPECT_EQ(applicationMain(screen.application()), 1);
    ui::Object* about = screen.find("W_STARTUP");
    ASSERT_NE(about, nullptr);
    // The about window is still in place after the refused start, so the area it covered can be
    // read from it.
    ui::Rect covered = about->screenArea();
    std::string frame = screen.display().lastFrame().text();
    for (const char* name : {"WFD_MODEL_NUMBER", "WFD_SERIAL_NUMBER", "WFD_NETWORK_SOURCE", "WFD_PERSONALITY_SOURCE"}) {
        ui::Object* display = CurrentMainWindow->find(name);
        ASSERT_NE(display, nullptr) << name;
        ui::Rect shown = display->screenArea();
        // Two areas overlap only if they do so both across and down. The comparisons are strict:
        // with covered.right() at 30, a display at x 30 gives 30 < 30, which is false, so areas
        // that merely meet at the edge pass.
        bool overlaps = shown.x < covered.right() && covered.x < shown.right() && shown.y < covered.bottom() &&
                        covered.y < shown.bottom();
        EXPECT_FALSE(overlaps) << name << " lies under the about window";
    }
    // The frame holds the text as drawn, so a label hidden under another window would not be found
    // in it.
    for (const char* label : {"Radio model:", "Serial number:", "Network from:", "Personality from:"}) {
        EXPECT_NE(frame.find(label), std::string::npos) << label << "\n" << frame;
    }
}

TEST(Startup, AboutWindowStaysOpenAfterTheCheckAndClosesOnItsOkOrEsc) {
    // Each closing key gets a fresh folder and screen, so the second turn starts with the about
    // window open again.
    for (const std::vector<Event>& closing : {kEnter, kEscape}) {
        ProgramFolder folder;
        folder.configure(4, "en", "pw");
        ui::HeadlessScreen screen;
        // The Enter at the end of the password confirms only the password; the about window waits
        // for a key of its own.
        for (const Event& e : password("pw")) screen.display().queueInput(e);
        // Closing the about window, then File > Exit, answered OK.
        for (const Event& e : closing + kExitByMenu) screen.display().queueInput(e);
        screen.answerBoxes({BoxAnswer::ok});
        EXPECT_EQ(applicationMain(screen.application()), 0);
        EXPECT_EQ(screen.find("W_STARTUP"), nullptr) << ui::keyName(static_cast<Key>(closing[0].key));
        // The one box is the exit question, so closing the about window has asked nothing.
        EXPECT_EQ(screen.boxes().size(), 1u);
    }
}

TEST(Startup, TheMainMenuAndAltXWorkWhileTheAboutWindowIsOpen) {
    const struct {
        const char* way;
        std::vector<Event> keys;
    } ways[] = {
        {"F10, then the letter", {Event::keyDown(Key::f10), Event::typed('x')}},
        {"Alt+F, then the letter", kExitByMenu},
        {"Alt+X", {Event::typed('x', ui::modifier::alt)}},
    };
    for (const auto& way : ways) {
        ProgramFolder folder;
        folder.configure(4, "en", "pw");
        ui::HeadlessScreen screen;
        // Unlike logInAndExit, this script has no Enter for the about window, so that window is
        // still open when the menu keys arrive.
        for (const Event& e : password("pw") + way.keys) screen.display().queueInput(e);
        screen.answerBoxes({BoxAnswer::ok});
        EXPECT_EQ(applicationMain(screen.application()), 0) << way.way;
        ASSERT_EQ(screen.boxes().size(), 1u) << way.way;
        // The three ways must lead to the same exit question; an information box would not count
        // as one.
        EXPECT_TRUE(screen.boxes()[0].question()) << way.way << ": the exit question";
        EXPECT_NE(screen.find("W_STARTUP"), nullptr) << way.way << ": the about window stayed open";
    }
}

TEST_F(FirstScreenTest, MenusOfTheMainWindowDoNotOpenWhileThePasswordIsAsked) {
    // Alt+F and F10 would open the File menu, "c" its Configure item.
    std::vector<Event> tries = {Event::typed('f', ui::modifier::alt), Event::typed('c'), Event::keyDown(Key::f10),
                                Event::keyDown(Key::enter)};
    for (const Event& e : tries) screen.display().queueInput(e);
    // The keys do not get past the password check, so the run ends as refused.
    EXPECT_EQ(applicationMain(screen.application()), 1);
    // The main window exists although the start was refused, and the next lines need it to look at
    // its menus.
    ASSERT_NE(CurrentMainWindow, nullptr);
    EXPECT_EQ(CurrentMainWindow->openMenuItem(), nullptr);
    EXPECT_EQ(CurrentMainWindow->windowMenuCount(), 0);
    // The password window is gone by now, so a window opened through the menu would show up as a
    // third.
    EXPECT_EQ(screen.windows().windows().size(), 2u) << "only the main and the about window may be left";
}

}  // namespace
