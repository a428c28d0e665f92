/*
 * Gives each test a headless screen with a main window on it, window definitions compiled from the
 * text below, and two code plugs that start out equal. A test opens a window by its command id,
 * drives it through the screen by control names and keys, and then compares the working copy with
 * the document copy to see what an edit or a commit reached. Message boxes collect in the
 * presenter, where tests count and read them. The code plugs, the command table and the message
 * table in force live outside the fixture, so setup refills the plugs for every test and teardown
 * closes the windows that are still open.
 */
#pragma once
// A main window of the dealer edition over a small data file of edit
// windows, and a working copy that holds a valid code plug of a known
// model: the bench on which the edit window tests open, edit and commit
// windows as a technician would.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/CommandTable.h"
#include "files/Templates.h"
#include "model/CodePlug.h"
#include "model/CodePlugParts.h"
#include "model/CodePlugTable.h"
#include "model/FieldCodec.h"
#include "model/FieldTable.h"
#include "model/LayoutVersion.h"
#include "shell/MainWindow.h"
#include "shell/forms/EditWindow.h"
#include "platform/ProgramDirectory.h"
#include "tests/shell/ProgramFolder.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/ui/UiTestStorage.h"
#include "ui/HeadlessScreen.h"

namespace forms_testing {

// Commands of the dealer edition whose windows the data file below gives.
inline constexpr int kCallTimersCommand = 20008;
inline constexpr int kConventionalCommand = 20012;
inline constexpr int kShortformCommand = 20011;
inline constexpr int kCommonParametersCommand = 20013;
// HT-403N-M20A of family 5.
inline constexpr std::uint16_t kTestModel = 0x0520;

// The tests find controls by the names given here and look for parts of the message texts, such as
// "outside its range" in 27 and "raster" in 28, so a change of wording can fail them. The
// personalities table is 4 lines high and shows three rows below its column header; the scrolling
// test relies on a fourth row not fitting.
inline constexpr const char* kEditWindowsSource = R"storage(
UIW_WINDOW W_MAIN_RESTRICT
    text: "Heron"
    size: 120 40

UI_MESSAGE_TABLE VRQ_MSG_TABLE
    26: "A field of this window cannot be edited by the program. The program ends."
    27: "The value of %s is outside its range or not on its step."
    28: "The frequency is on neither the 5 kHz nor the 6.25 kHz channel raster."
    107: "(conventional)"
    114: "The table is full. No row can be added."
    115: "This row cannot be deleted: the table needs at least one row."
    118: " (read only)"
    121: "Press OK for the next one or Cancel to stop."
    123: "The short-form digit store is full."
    124: "The short-form numbers must follow each other without gaps."
    139: "(none)"

UIW_WINDOW W_CALL_TIMERS
    text: "Call Timers"
    size: 60 12
    UIW_CHECK_BOX WFI_CLIM_ENABLE
        at: 2 1
        text: "&Call limit"
        function: callback
    UIW_SPIN_CONTROL WFI_CLIM
        at: 30 1
        size: 10 1
        function: callback
    UIW_PROMPT WFP_ALERT_TONE_VOLUME_OFFSET
        at: 2 3
        text: "&Alert tone offset"
    UIW_INTEGER WFI_ALERT_TONE_VOLUME_OFFSET
        at: 30 3
        size: 6 1
        function: callback
    UIW_PROMPT WFP_EMERGENCY_CALL_KEY_DELAY
        at: 2 4
        text: "&Emergency key delay"
    UIW_SPIN_CONTROL WFI_EMERGENCY_CALL_KEY_DELAY
        at: 30 4
        size: 10 1
        function: callback
    UIW_PROMPT WFP_MIN
        at: 2 8
        size: 14 1
    UIW_PROMPT WFP_MAX
        at: 18 8
        size: 14 1
    UIW_PROMPT WFP_STEP
        at: 34 8
        size: 14 1
    UIW_BUTTON BTN_OK
        at: 2 10
        text: "OK"
        value: 10000
        default: yes
    UIW_BUTTON BTN_CANCEL
        at: 12 10
        text: "Cancel"
        value: 10001

UIW_WINDOW W_CONVENTIONAL_PERSONALITY
    text: "Conventional Personalities"
    size: 60 12
    UIW_TABLE WFI_CONVENTIONAL_PERSONALITIES
        at: 1 1
        size: 40 4
        function: callback
        UIW_TABLE_HEADER
            kind: column
            UIW_PROMPT
                text: "Receive MHz"
            UIW_PROMPT
                text: "Transmit MHz"
        UIW_TABLE_HEADER
            kind: row
            UIW_PROMPT
                size: 3 1
        UIW_TABLE_RECORD
            UIW_REAL WFI_CONV_PERS_RX
                at: 0 0
                size: 12 1
            UIW_REAL WFI_CONV_PERS_TX
                at: 14 0
                size: 12 1
    UIW_PROMPT WFP_MIN
        at: 2 8
        size: 14 1
    UIW_PROMPT WFP_MAX
        at: 18 8
        size: 14 1
    UIW_BUTTON BTN_OK
        at: 2 10
        text: "OK"
        value: 10000
    UIW_BUTTON BTN_CANCEL
        at: 10 10
        text: "Cancel"
        value: 10001
    UIW_BUTTON BTN_ADD
        at: 22 10
        text: "&Add"
        value: 10002
    UIW_BUTTON BTN_DELETE
        at: 30 10
        text: "&Delete"
        value: 10003
)storage";

class EditWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        installFormClasses();
        // The cascade position outlives a single window and a single test. Starting it afresh
        // keeps the placement of a test's windows independent of the tests that ran before.
        EditWindow::resetCascade();
        screen.useStorage(ui::testing::compileStorage(kEditWindowsSource));
        prepareCodePlug();
        auto built = std::make_unique<MainWindow>("W_MAIN_RESTRICT", "en");
        ASSERT_FALSE(built->storageError());
        main = static_cast<MainWindow*>(&screen.windows().add(std::move(built)));
        screen.settle();
    }

    void TearDown() override {
        // main is still null when an assertion ended SetUp early. The child windows go here, while
        // the screen and the presenter still exist.
        if (main) main->closeChildWindows();
    }

    // The templates of the build: a valid code plug of a known model in
    // both copies, every part present.
    void prepareCodePlug(std::uint16_t model = kTestModel) {
        attachProgramCodePlugParts();
        // The last argument 0 keeps a program directory that the environment already sets; the
        // build's own directory is only the fallback.
        setenv(platform::kProgramDirectoryVariable, (startup_testing::builtProgramDirectory().string() + "/").c_str(), 0);
        // These hooks report no unsaved changes and ignore both notices, so the loads can run
        // before there is a main window.
        struct QuietHooks : TemplateLoadHooks {
            bool modified() const override { return false; }
            void clearModified() override {}
            void codePlugLoaded(int, const std::string&) override {}
        } hooks;
        // The loads ask before they replace anything: any table answers.
        const MessageTable* inForce = messageTable();
        bool loaded = false;
        {
            NumberedMessageTable anyTexts;
            WorkingCopy.clear();
            // The network comes first, and if it fails the code plug is not tried. The working
            // copy was cleared just before, so nothing of an earlier test's model remains in it.
            loaded = newNetworkFromTemplate(WorkingCopy, EditionMode::Dealer, hooks) &&
                     newCodePlugFromTemplate(WorkingCopy, model, EditionMode::Dealer, hooks);
        }
        // The table saved before the loads is put back on success and on failure alike, ahead of
        // the assertion that could leave the function.
        setMessageTable(inForce);
        ASSERT_TRUE(loaded) << "model " << model;
        // Both copies now hold the same values, so a later difference between them comes from the
        // test's own edits.
        DocumentCopy.copyFrom(WorkingCopy);
        recomputeRestrictionMask();
        presenter.boxes.clear();
    }

    // Opens the command's edit window as the dispatch does: built, then
    // added to the main window.
    EditWindow& open(int commandId) {
        auto window = std::make_unique<EditWindow>(*main, commandId);
        EXPECT_FALSE(window->loadFailed());
        // The main window takes ownership. The returned reference is good only until the window is
        // closed or removed and deleted.
        auto& added = static_cast<EditWindow&>(main->add(std::move(window)));
        screen.settle();
        return added;
    }

    // Clicks the field, takes out what it shows and types text, then Tab.
    void retype(const std::string& field, const std::string& text) {
        ASSERT_TRUE(screen.click(field)) << field;
        screen.press(ui::Key::end);
        // Twelve backspaces from the end clear a text of up to twelve characters: for "120" three
        // do the work and nine find nothing left. The Tab that follows leaves the field, which is
        // what brings the entry into the working copy.
        for (int i = 0; i < 12; ++i) screen.press(ui::Key::backspace);
        screen.type(text);
        screen.press(ui::Key::tab);
    }

    static std::int32_t working(FieldId id) { return value(WorkingCopy, id); }
    static std::int32_t document(FieldId id) { return value(DocumentCopy, id); }
    static std::int32_t value(CodePlug& plug, FieldId id) {
        // A field without a codec reads as 0, so a result of 0 does not prove that the field
        // exists.
        std::int32_t shown = 0;
        if (FieldCodec* codec = findFieldCodec(plug, id)) codec->getValue(shown);
        return shown;
    }
    static CodePlugTable& table(CodePlug& plug, FieldId id) {
        // The id must be that of a table field present in the plug, because the cast result is
        // dereferenced without a check.
        return *dynamic_cast<CodePlugTable*>(findFieldCodec(plug, id));
    }

    // Members are destroyed in reverse order, so the presenter outlives the screen and the windows
    // the screen owns. main only points at a window owned by the screen.
    RecordingPresenter presenter;
    ui::HeadlessScreen screen;
    MainWindow* main = nullptr;
};

}  // namespace forms_testing
