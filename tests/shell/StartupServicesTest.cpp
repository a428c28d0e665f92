// The start-up services the running program calls again: the version
// check of a language file and the serial port probe.

#include <gtest/gtest.h>

#include "shell/Version.h"
#include "tests/shell/ProgramFolder.h"
#include "tests/support/RecordingPresenter.h"
#include "ui/HeadlessScreen.h"

namespace {

using startup_testing::FakeSerialDevice;
using startup_testing::ProgramFolder;

struct VersionCase {
    const char* name;
    std::string source;  // empty: no file at all
    int result;
};

class CheckFileVersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(CheckFileVersionTest, PassesOnlyTheProgramsOwnVersionText) {
    ProgramFolder folder;
    ui::HeadlessScreen screen;
    RecordingPresenter presenter;
    const VersionCase& c = GetParam();
    if (!c.source.empty()) folder.writeStorage("vrqtest.en", c.source);
    EXPECT_EQ(checkFileVersion("vrqtest.en"), c.result);
    if (c.result == 1) {
        EXPECT_TRUE(presenter.boxes.empty());
    } else {
        ASSERT_EQ(presenter.boxes.size(), 1u);
        EXPECT_EQ(presenter.boxes[0].text, kNoLanguageText) << "message 14 without a table";
    }
}

std::string versionWindow(const std::string& promptName, const std::string& text) {
    return "UIW_WINDOW W_VERSION\n    size: 40 3\n    UIW_PROMPT " + promptName + "\n        text: \"" + text + "\"\n";
}

INSTANTIATE_TEST_SUITE_P(
    Files, CheckFileVersionTest,
    ::testing::Values(VersionCase{"Exact", versionWindow("WFP_VERSION", programVersionText), 1},
                      VersionCase{"Missing", "", 0},
                      VersionCase{"OtherVersion", versionWindow("WFP_VERSION", "Heron 0.9"), 0},
                      VersionCase{"TrailingBlank", versionWindow("WFP_VERSION", std::string(programVersionText) + " "), 0},
                      VersionCase{"NoVersionPrompt", versionWindow("WFP_OTHER", programVersionText), 0},
                      VersionCase{"NoVersionWindow",
                                  "UI_MESSAGE_TABLE VRQ_MSG_TABLE\n    14: \"" + std::string(programVersionText) + "\"\n",
                                  0}),
    [](const auto& info) { return std::string(info.param.name); });

class ComPortProbeTest : public ::testing::Test {
protected:
    ProgramFolder folder;
    FakeSerialDevice device;
    ui::HeadlessScreen screen;
    RecordingPresenter presenter;
    NumberedMessageTable table;
};

TEST_F(ComPortProbeTest, IndexOutsideTheFourPortsIsRefusedSilently) {
    folder.connectPort(0, device.path());
    ASSERT_EQ(probeComPort(0), 1);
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
}

TEST_F(ComPortProbeTest, PortThatOpensReplacesThePortInUse) {
    folder.connectPort(0, device.path());
    ASSERT_EQ(probeComPort(0), 1);
    FakeSerialDevice other;
    folder.connectPort(1, other.path());
    ASSERT_EQ(probeComPort(1), 1);
    ASSERT_NE(ActivePort, nullptr);
    EXPECT_EQ(ActivePort->comIndex(), 1);
    EXPECT_TRUE(presenter.boxes.empty());
}

}  // namespace
