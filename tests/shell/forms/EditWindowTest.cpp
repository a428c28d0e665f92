// Edit windows used as a technician would: open, change a value, OK or
// Cancel, and see what reaches the two code plugs.

#include <gmock/gmock.h>

#include "base/ProgramEvents.h"
#include "shell/forms/FieldBindings.h"
#include "tests/shell/forms/EditWindowFixture.h"
#include "ui/Buttons.h"
#include "ui/NumberFields.h"

using ::testing::HasSubstr;

namespace forms_testing {
namespace {

class EditWindowTest : public EditWindowFixture {};

TEST_F(EditWindowTest, ShowsTheStoredValuesAndCommitsAnEditOnOk) {
    ASSERT_EQ(working(ALERT_TONE_VOLUME_OFFSET), document(ALERT_TONE_VOLUME_OFFSET));
    EditWindow& window = open(kCallTimersCommand);
    EXPECT_EQ(commandTable().findCommandById(kCallTimersCommand).openWindow, &window);
    retype("WFI_ALERT_TONE_VOLUME_OFFSET", "3");
    EXPECT_EQ(working(ALERT_TONE_VOLUME_OFFSET), 3);
    EXPECT_NE(document(ALERT_TONE_VOLUME_OFFSET), 3);
    EXPECT_EQ(window.modified(), 1);
    EXPECT_EQ(main->modified, 0);
    screen.click("BTN_OK");
    EXPECT_EQ(document(ALERT_TONE_VOLUME_OFFSET), 3);
    EXPECT_EQ(main->modified, 1);
}

}  // namespace
}  // namespace forms_testing
