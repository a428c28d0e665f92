// Edit windows used as a technician would: open, change a value, OK or
// Cancel, step a spin field, add and delete table rows, and see what
// reaches the two code plugs.

#include <gmock/gmock.h>

#include "base/ProgramEvents.h"
#include "shell/forms/BoundField.h"
#include "tests/shell/forms/EditWindowFixture.h"
#include "ui/Buttons.h"
#include "ui/NumberFields.h"
#include "ui/Table.h"

using ::testing::HasSubstr;

namespace forms_testing {
namespace {

class EditWindowTest : public EditWindowFixture {
protected:
    bool isOpen(int commandId) { return commandTable().findCommandById(commandId).openWindow != nullptr; }
};

TEST_F(EditWindowTest, OkCommitsTheEditedValueToTheDocumentAndMarksItModified) {
    ASSERT_EQ(working(ALERT_TONE_VOLUME_OFFSET), document(ALERT_TONE_VOLUME_OFFSET));
    EditWindow& window = open(kCallTimersCommand);
    EXPECT_EQ(commandTable().findCommandById(kCallTimersCommand).openWindow, &window);
    retype("WFI_ALERT_TONE_VOLUME_OFFSET", "3");
    EXPECT_EQ(working(ALERT_TONE_VOLUME_OFFSET), 3);
    EXPECT_NE(document(ALERT_TONE_VOLUME_OFFSET), 3);
    // The edit is the window's until OK.
    EXPECT_EQ(window.modified(), 1);
    EXPECT_EQ(main->modified, 0);
    screen.click("BTN_OK");
    EXPECT_EQ(document(ALERT_TONE_VOLUME_OFFSET), 3);
    EXPECT_EQ(main->modified, 1);
    EXPECT_FALSE(isOpen(kCallTimersCommand));
}

TEST_F(EditWindowTest, CancelRestoresTheWorkingCopyAndLeavesTheDocumentUnmodified) {
    const std::int32_t before = document(ALERT_TONE_VOLUME_OFFSET);
    open(kCallTimersCommand);
    retype("WFI_ALERT_TONE_VOLUME_OFFSET", "7");
    ASSERT_EQ(working(ALERT_TONE_VOLUME_OFFSET), 7);
    screen.press(ui::Key::escape);
    EXPECT_EQ(working(ALERT_TONE_VOLUME_OFFSET), before);
    EXPECT_EQ(document(ALERT_TONE_VOLUME_OFFSET), before);
    EXPECT_EQ(main->modified, 0);
    EXPECT_FALSE(isOpen(kCallTimersCommand));
}

TEST_F(EditWindowTest, AnEntryOutOfRangeIsRefusedWithItsMessage) {
    const std::int32_t before = working(EMERGENCY_CALL_KEY_DELAY);
    open(kCallTimersCommand);
    // Not a whole number of quarter seconds.
    retype("WFI_EMERGENCY_CALL_KEY_DELAY", "0.3");
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_THAT(presenter.boxes[0].text, HasSubstr("outside its range"));
    EXPECT_EQ(working(EMERGENCY_CALL_KEY_DELAY), before);
    EXPECT_THAT(screen.text(), HasSubstr(std::to_string(before / 4)));
}

TEST_F(EditWindowTest, AnInvalidFieldKeepsTheWindowOpenOnOkAndCopiesNothing) {
    EditWindow& window = open(kCallTimersCommand);
    retype("WFI_ALERT_TONE_VOLUME_OFFSET", "5");
    // A value the codec refuses, as a damaged file could bring.
    fieldRecordById(CLIM).workingCodec->setValue(5000);
    screen.click("BTN_OK");
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_THAT(presenter.boxes[0].text, HasSubstr("outside its range"));
    EXPECT_TRUE(isOpen(kCallTimersCommand));
    EXPECT_NE(document(ALERT_TONE_VOLUME_OFFSET), 5);
    EXPECT_EQ(main->modified, 0);
    // Corrected, the same OK commits every field of the window.
    fieldRecordById(CLIM).workingCodec->setValue(120);
    screen.click("BTN_OK");
    EXPECT_EQ(document(ALERT_TONE_VOLUME_OFFSET), 5);
    EXPECT_EQ(document(CLIM), 120);
    EXPECT_EQ(main->modified, 1);
    (void)window;
}

TEST_F(EditWindowTest, SpinArrowsStepOnTheCodecGridAndWrap) {
    fieldRecordById(CLIM).workingCodec->setValue(779);
    fieldRecordById(EMERGENCY_CALL_KEY_DELAY).workingCodec->setValue(9);
    open(kCallTimersCommand);
    ui::Object* clim = screen.find("WFI_CLIM");
    ASSERT_NE(clim, nullptr);
    EXPECT_EQ(clim->firstChild()->text(), "12:59");
    ASSERT_TRUE(screen.click("WFI_CLIM"));
    screen.press(ui::Key::up);
    EXPECT_EQ(working(CLIM), 780);
    EXPECT_EQ(clim->firstChild()->text(), "13:00");
    screen.press(ui::Key::up);
    // Past the top the call limit wraps to its lowest time, 1 second (0 is "off").
    EXPECT_EQ(working(CLIM), 1);
    screen.press(ui::Key::down);
    EXPECT_EQ(working(CLIM), 780);

    ASSERT_TRUE(screen.click("WFI_EMERGENCY_CALL_KEY_DELAY"));
    screen.press(ui::Key::up);
    EXPECT_EQ(working(EMERGENCY_CALL_KEY_DELAY), 10);
    EXPECT_EQ(screen.find("WFI_EMERGENCY_CALL_KEY_DELAY")->firstChild()->text(), "2.5");
    EXPECT_TRUE(presenter.boxes.empty());
}

TEST_F(EditWindowTest, SteppingAFieldThatIsNotCurrentMakesItCurrent) {
    EditWindow& window = open(kCallTimersCommand);
    ui::Object* delay = window.find("WFI_EMERGENCY_CALL_KEY_DELAY");
    ASSERT_FALSE(delay->isCurrent());
    delay->firstChild()->information(ui::kStepUpRequest, 0);
    screen.settle();
    EXPECT_TRUE(delay->isCurrent());
}

TEST_F(EditWindowTest, TheFirstFieldShowsItsLimitsAsSoonAsTheWindowOpens) {
    // The first field is a spin control whose field the window file already
    // holds, so it is current from the window's building on; the prompts it
    // shows on opening must be those it shows when entered again.
    EditWindow& window = open(kCommonParametersCommand);
    ui::Object* first = window.find("WFI_EMERGENCY_CALL_KEY_DELAY");
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->isCurrent());
    auto prompts = [&] {
        return std::vector<std::string>{window.find("WFP_MIN")->text(), window.find("WFP_MAX")->text(),
                                        window.find("WFP_STEP")->text()};
    };
    const std::vector<std::string> onOpening = prompts();
    screen.press(ui::Key::tab);
    ASSERT_TRUE(window.find("WFI_ALERT_TONE_VOLUME_OFFSET")->isCurrent());
    EXPECT_NE(prompts(), onOpening);
    screen.press(ui::Key::tab, ui::modifier::shift);
    ASSERT_TRUE(first->isCurrent());
    const std::vector<std::string> onReentry = prompts();
    EXPECT_FALSE(onReentry[0].empty());
    EXPECT_FALSE(onReentry[1].empty());
    EXPECT_EQ(onOpening, onReentry);
    // And on the screen, not only in the prompts' texts.
    EXPECT_THAT(screen.text(), HasSubstr(onReentry[1]));
}

TEST_F(EditWindowTest, TheEleventhWindowIsPlacedLikeTheFirst) {
    ui::Rect first;
    for (int opened = 0; opened < 11; ++opened) {
        EditWindow& window = open(kCallTimersCommand);
        if (opened == 0) first = window.region();
        if (opened == 10) {
            EXPECT_EQ(window.region(), first);
        }
        if (opened == 1) {
            EXPECT_NE(window.region(), first);
        }
        main->closeChild(window);
    }
}

TEST_F(EditWindowTest, ClosingAWindowUnbindsOnlyItsOwnFieldsAndTwiceIsHarmless) {
    EditWindow& window = open(kCallTimersCommand);
    FieldRecord& offset = fieldRecordById(ALERT_TONE_VOLUME_OFFSET);
    ASSERT_NE(boundControl(offset), nullptr);
    ASSERT_NE(boundController(offset), nullptr);
    // Taken out (the window hears -20), then deleted: both unbind.
    std::unique_ptr<ui::Object> taken = main->remove(window);
    EXPECT_EQ(boundControl(offset), nullptr);
    EXPECT_EQ(boundController(offset), nullptr);
    EXPECT_FALSE(isOpen(kCallTimersCommand));
    // A new window binds the field before the old one goes.
    EditWindow& again = open(kCallTimersCommand);
    taken.reset();
    EXPECT_NE(boundControl(offset), nullptr);
    EXPECT_NE(boundController(offset), nullptr);
    EXPECT_EQ(commandTable().findCommandById(kCallTimersCommand).openWindow, &again);
    retype("WFI_ALERT_TONE_VOLUME_OFFSET", "9");
    EXPECT_EQ(working(ALERT_TONE_VOLUME_OFFSET), 9);
}

class TableWindowTest : public EditWindowFixture {
protected:
    ui::Table& tableControl() { return *screen.findAs<ui::Table>("WFI_CONVENTIONAL_PERSONALITIES"); }
    CodePlugTable& personalities() { return table(WorkingCopy, CONVENTIONAL_PERSONALITIES); }
};

TEST_F(TableWindowTest, RowsAreAddedAndDeletedThroughTheButtons) {
    const std::int32_t before = personalities().rowCount();
    open(kConventionalCommand);
    EXPECT_EQ(tableControl().recordCount(), before);
    screen.click("BTN_ADD");
    EXPECT_EQ(personalities().rowCount(), before + 1);
    EXPECT_EQ(tableControl().recordCount(), before + 1);
    EXPECT_EQ(tableControl().currentRecord(), before);
    screen.click("BTN_DELETE");
    EXPECT_EQ(personalities().rowCount(), before);
    EXPECT_EQ(tableControl().recordCount(), before);
    EXPECT_TRUE(presenter.boxes.empty()) << presenter.boxes.front().text;
    // The table copy reaches the document on OK.
    screen.click("BTN_ADD");
    screen.click("BTN_OK");
    EXPECT_EQ(table(DocumentCopy, CONVENTIONAL_PERSONALITIES).rowCount(), before + 1);
}

TEST_F(TableWindowTest, ACellEditIsCheckedAndSnappedOntoTheRaster) {
    open(kConventionalCommand);
    if (personalities().rowCount() == 0) screen.click("BTN_ADD");
    ASSERT_TRUE(screen.click("WFI_CONV_PERS_RX"));
    const int row = tableControl().currentRecord();
    screen.press(ui::Key::end);
    for (int i = 0; i < 14; ++i) screen.press(ui::Key::backspace);
    screen.type("403.0055");
    screen.press(ui::Key::enter);
    std::int32_t hertz = 0;
    personalities().getValueAt(hertz, row, 0);
    EXPECT_EQ(hertz, 403'005'000);
    ASSERT_FALSE(presenter.boxes.empty());
    EXPECT_THAT(presenter.boxes.back().text, HasSubstr("raster"));
    EXPECT_THAT(screen.text(), HasSubstr("403.005"));
}

TEST_F(TableWindowTest, ATableLongerThanTheWindowScrolls) {
    open(kConventionalCommand);
    // This model takes four personalities; the table shows three rows.
    for (int added = 0; added < 4 && personalities().rowCount() < 4; ++added) screen.click("BTN_ADD");
    ASSERT_EQ(tableControl().recordCount(), 4);
    ASSERT_TRUE(screen.click("WFI_CONV_PERS_RX"));
    for (int i = 0; i < 4; ++i) screen.press(ui::Key::up);
    EXPECT_EQ(tableControl().topRecord(), 0);
    EXPECT_THAT(screen.text(), HasSubstr(" 16 "));
    for (int i = 0; i < 4; ++i) screen.press(ui::Key::down);
    EXPECT_EQ(tableControl().currentRecord(), 3);
    EXPECT_GT(tableControl().topRecord(), 0);
    // The row labels count down the places the personalities share with the entries.
    EXPECT_THAT(screen.text(), HasSubstr(" 13 "));
    EXPECT_THAT(screen.text(), ::testing::Not(HasSubstr(" 16 ")));
    // A fifth row does not fit the model: the table says so and stays as it is.
    presenter.boxes.clear();
    screen.click("BTN_ADD");
    EXPECT_EQ(personalities().rowCount(), 4);
    EXPECT_EQ(presenter.boxes.size(), 1u);
}

}  // namespace
}  // namespace forms_testing
