// The start-up services the running program calls again: the version
// check of a language file and the serial port probe.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shell/ClosingNotes.h"

#include "shell/Version.h"
#include "tests/shell/ProgramFolder.h"
#include "tests/support/RecordingPresenter.h"
#include "ui/HeadlessScreen.h"

namespace {

using startup_testing::FakeSerialDevice;
using startup_testing::ProgramFolder;

// Sources that are no storage source: the file is made otherwise.
constexpr const char* kGarbageFile = "!garbage";
constexpr const char* kDirectoryInstead = "!directory";

struct VersionCase {
    const char* name;
    std::string source;  // empty: no file at all
    int result;
    const char* reason;  // what standard error says of a refused file
};

class CheckFileVersionTest : public ::testing::TestWithParam<VersionCase> {};

// Each case puts its own vrqtest.en, or none, into a fresh folder. A passed file gives 1 with no
// box and no note; a refused one gives 0 with one box and one closing note. The box text is the
// same for every refusal, so only the note tells the cases apart.
TEST_P(CheckFileVersionTest, PassesOnlyTheProgramsOwnVersionText) {
    ProgramFolder folder;
    ui::HeadlessScreen screen;
    RecordingPresenter presenter;
    // The notes are kept outside the test's own objects, so they are emptied before and after. A
    // note left by another case would break the counts below.
    clearClosingNotes();
    const VersionCase& c = GetParam();
    // source is a std::string, so this compares the text and not two pointers.
    if (c.source == kGarbageFile) {
        std::ofstream(folder / "vrqtest.en") << "not a storage file at all";
    } else if (c.source == kDirectoryInstead) {
        // The name exists but is no regular file, so the expected reason is "unreadable" and not
        // "missing".
        std::filesystem::create_directory(folder / "vrqtest.en");
    } else if (!c.source.empty()) {
        folder.writeStorage("vrqtest.en", c.source);
    }
    EXPECT_EQ(checkFileVersion("vrqtest.en"), c.result);
    if (c.result == 1) {
        EXPECT_TRUE(presenter.boxes.empty());
        EXPECT_TRUE(closingNotes().empty());
    } else {
        ASSERT_EQ(presenter.boxes.size(), 1u);
        EXPECT_EQ(presenter.boxes[0].text, kNoLanguageText) << "message 14 without a table";
        // After the program ends, standard error names the file and why.
        ASSERT_EQ(closingNotes().size(), 1u);
        // The quote after the name means that the name ends the quoted path, whatever folder
        // stands before it.
        EXPECT_THAT(closingNotes()[0], ::testing::HasSubstr("vrqtest.en\""));
        EXPECT_THAT(closingNotes()[0], ::testing::HasSubstr(c.reason));
    }
    clearClosingNotes();
}

// Builds the source of a W_VERSION window with one prompt. Name and text vary separately: the
// right text under WFP_OTHER counts as damaged, while "Heron 0.9" under WFP_VERSION counts as
// another version.
std::string versionWindow(const std::string& promptName, const std::string& text) {
    return "UIW_WINDOW W_VERSION\n    size: 40 3\n    UIW_PROMPT " + promptName + "\n        text: \"" + text + "\"\n";
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores. TrailingBlank shows that one extra blank is enough for a refusal.
INSTANTIATE_TEST_SUITE_P(
    Files, CheckFileVersionTest,
    ::testing::Values(VersionCase{"Exact", versionWindow("WFP_VERSION", programVersionText), 1, ""},
                      VersionCase{"Missing", "", 0, "is missing"},
                      VersionCase{"OtherVersion", versionWindow("WFP_VERSION", "Heron 0.9"), 0,
                                  "is of another version (\"Heron 0.9\""},
                      VersionCase{"TrailingBlank", versionWindow("WFP_VERSION", std::string(programVersionText) + " "), 0,
                                  "is of another version"},
                      VersionCase{"NoVersionPrompt", versionWindow("WFP_OTHER", programVersionText), 0, "is damaged"},
                      VersionCase{"NoVersionWindow",
                                  "UI_MESSAGE_TABLE VRQ_MSG_TABLE\n    14: \"" + std::string(programVersionText) + "\"\n",
                                  0, "is damaged"},
                      VersionCase{"Garbage", kGarbageFile, 0, "is damaged: not a storage file"},
                      VersionCase{"Directory", kDirectoryInstead, 0, "is unreadable: not a regular file"}),
    [](const auto& info) { return std::string(info.param.name); });

class ComPortProbeTest : public ::testing::Test {
protected:
    ProgramFolder folder;
    FakeSerialDevice device;
    ui::HeadlessScreen screen;
    RecordingPresenter presenter;
    // With this table a box shows its message number, as in "message 13", so the tests depend on
    // no language file.
    NumberedMessageTable table;
};

// Indexes count from zero: 0 is COM1 and 3 is COM4, so -1 and 4 are the nearest values outside the
// range.
TEST_F(ComPortProbeTest, IndexOutsideTheFourPortsIsRefusedSilently) {
    folder.connectPort(0, device.path());
    ASSERT_EQ(probeComPort(0), 1);
    // The address is kept only for comparison, to show that the same port object is still in use
    // after the refused probes.
    SerialPort* open = ActivePort.get();
    for (int index : {-1, 4, 9}) EXPECT_EQ(probeComPort(index), 0) << index;
    EXPECT_EQ(ActivePort.get(), open) << "the port in use stays";
    EXPECT_TRUE(presenter.boxes.empty());
}

TEST_F(ComPortProbeTest, PortThatDoesNotOpenShowsMessage13AndKeepsThePortInUse) {
    folder.connectPort(0, device.path());
    ASSERT_EQ(probeComPort(0), 1);
    SerialPort* open = ActivePort.get();
    EXPECT_EQ(probeComPort(2), 0);  // points at no device
    EXPECT_EQ(ActivePort.get(), open);
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].text, "message 13");
    // The status line keeps naming the port in use.
    EXPECT_EQ(screen.application().statusNote(), "COM1 (" + device.path() + ")");
}

// No port is open beforehand, so the status note names the port that failed. In the test above it
// goes on naming the open one.
TEST_F(ComPortProbeTest, PortThatDoesNotOpenIsNamedWithItsDevice) {
    clearClosingNotes();
    // This local hides the fixture's device. It is the path that index 1 leads to, and no
    // connectPort call has put a device behind it.
    std::string device = serialDevicePath(1);
    EXPECT_EQ(probeComPort(1), 0);
    EXPECT_EQ(screen.application().statusNote(), "COM2 (" + device + ") not open");
    // Only the first 20 characters of the path are looked for, so the check still holds where the
    // screen line cuts a long path.
    EXPECT_THAT(screen.line(24), ::testing::HasSubstr("COM2 (" + device.substr(0, 20)));
    ASSERT_EQ(closingNotes().size(), 1u);
    EXPECT_EQ(closingNotes()[0], "the serial port COM2 (" + device + ") could not be opened: cannot open \"" +
                                     device + "\": No such file or directory");
    clearClosingNotes();
}

// A character device, a plain file and a folder all exist, yet none is a terminal, so each must
// give the same reason instead of "No such file or directory".
TEST_F(ComPortProbeTest, DeviceThatIsNoSerialPortIsRefusedWithTheReason) {
    writeWholeFile(folder / "plain-file", "x");
    for (std::string device : {std::string("/dev/null"), (folder / "plain-file").string(), folder.path().string()}) {
        SCOPED_TRACE(device);
        // Notes and boxes add up over the turns of the loop, so both are emptied for the counts of
        // one to hold.
        clearClosingNotes();
        presenter.boxes.clear();
        folder.connectPort(3, device);
        EXPECT_EQ(probeComPort(3), 0);
        EXPECT_EQ(ActivePort, nullptr);
        ASSERT_EQ(presenter.boxes.size(), 1u);
        EXPECT_EQ(presenter.boxes[0].text, "message 13");
        ASSERT_EQ(closingNotes().size(), 1u);
        EXPECT_EQ(closingNotes()[0], "the serial port COM4 (" + device + ") could not be opened: \"" + device +
                                         "\" is not a terminal device");
    }
    clearClosingNotes();
}

TEST_F(ComPortProbeTest, PortThatOpensReplacesThePortInUse) {
    folder.connectPort(0, device.path());
    ASSERT_EQ(probeComPort(0), 1);
    FakeSerialDevice other;
    folder.connectPort(1, other.path());
    ASSERT_EQ(probeComPort(1), 1);
    ASSERT_NE(ActivePort, nullptr);
    // comIndex gives the index counted from zero, so 1 here matches the COM2 of the status note.
    EXPECT_EQ(ActivePort->comIndex(), 1);
    EXPECT_TRUE(presenter.boxes.empty());
    EXPECT_EQ(screen.application().statusNote(), "COM2 (" + other.path() + ")");
    EXPECT_THAT(screen.line(24), ::testing::HasSubstr("COM2 (" + other.path() + ")"));
}

}  // namespace
