// Windows built from storage, used through the headless screen as a person
// would: typing, Tab, Enter, Esc and clicks.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>

#include "tests/ui/UiTestStorage.h"
#include "ui/Buttons.h"
#include "ui/HeadlessScreen.h"
#include "ui/NumberFields.h"
#include "ui/ObjectTable.h"
#include "ui/TextFields.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace ui {
namespace {

// Each test gets a form window built from compiled storage and drives it with keys and clicks.
// What happens is read back in three ways: the calls that fields make to the registered callback,
// the program events the window receives, and the text drawn on the screen. The call list is
// static and outlives a test, so SetUp empties it, and TearDown clears the function table for the
// same reason. A test that asks about a single step has to clear the list itself.
struct Call {
    std::string name;
    int type;
    bool operator==(const Call&) const = default;
};

std::vector<Call>& calls() {
    static std::vector<Call> list;
    return list;
}

// Stores the name as a string of its own, so an entry stays readable after its object is gone. The
// third argument is ignored.
int recordCall(Object& object, const Event& event, int) {
    calls().push_back({object.name(), event.type});
    return 0;
}

// Answers for the whole time since the list was last cleared. Neither the order nor the number of
// matching calls counts.
bool called(const std::string& name, int type) {
    for (const Call& call : calls()) {
        if (call.name == name && call.type == type) return true;
    }
    return false;
}

// A program window: it keeps the program events and button values it got.
class RecordingWindow : public Window {
public:
    using Window::Window;
    // Notes the event before the base class handles it and then passes it on, so recording changes
    // nothing in how the window behaves.
    int event(const Event& e) override {
        if (e.type >= 10000) received.push_back(e.type);
        if (e.type == event::removed) ++removals;
        return Window::event(e);
    }
    // Kept in order of arrival; tests compare the whole list, so a surplus or missing event fails
    // them too.
    std::vector<int> received;
    int removals = 0;
};

class FormWindowTest : public ::testing::Test {
protected:
    // The storage has to be set before the window is constructed: with a null storage argument the
    // window looks its name up in the storage given to the screen. The cast back is valid because
    // the object handed to show() was made as a RecordingWindow one expression earlier.
    void SetUp() override {
        userFunctionTable().registerFunction("callback", recordCall);
        calls().clear();
        screen.useStorage(testing::compileStorage(testing::kFormSource));
        form = &static_cast<RecordingWindow&>(screen.show(std::make_unique<RecordingWindow>("W_FORM", nullptr)));
        ASSERT_FALSE(form->storageError());
    }
    void TearDown() override { userFunctionTable().clear(); }

    HeadlessScreen screen;
    // Borrowed from the screen, which took the window over in show().
    RecordingWindow* form = nullptr;
};

TEST_F(FormWindowTest, BuildsEveryFieldWithItsClassAndDrawsIt) {
    const std::pair<const char*, const char*> fields[] = {
        {"WFI_NAME", "UIW_STRING"},      {"WFI_PASSWORD", "UIW_STRING"}, {"WFI_COUNT", "UIW_INTEGER"},
        {"WFI_ENABLE", "UIW_CHECK_BOX"}, {"WFI_MODE", "UIW_GROUP"},      {"WFB_1", "UIW_RADIO_BUTTON"},
        {"BTN_OK", "UIW_BUTTON"},        {"WFP_NAME", "UIW_PROMPT"},
    };
    for (const auto& [name, className] : fields) {
        Object* field = form->find(name);
        // Stops the test here, because the next line uses the pointer.
        ASSERT_NE(field, nullptr) << name;
        EXPECT_EQ(field->className(), className) << name;
    }
    std::string shown = screen.text();
    EXPECT_THAT(shown, HasSubstr(" Form "));
    EXPECT_THAT(shown, HasSubstr("Name:"));
    EXPECT_THAT(shown, HasSubstr("[ OK ]"));
    EXPECT_THAT(shown, HasSubstr("[ ] Enabled"));
    EXPECT_THAT(shown, HasSubstr("(*) Off"));
    // 12 is the number the count field starts with; the range test falls back on the same value.
    EXPECT_THAT(shown, HasSubstr("12"));
}

TEST_F(FormWindowTest, MissingWindowOrStorageIsReported) {
    EXPECT_TRUE(Window("W_NOT_THERE", nullptr).storageError());
    EXPECT_EQ(screen.open("W_NOT_THERE"), nullptr);
    StorageFile unreadable("/nonexistent/heronset.xx");
    EXPECT_TRUE(Window("W_FORM", &unreadable).storageError());
    // The same name as in the case above, now found, which shows that the failure there came from
    // the unreadable file.
    EXPECT_FALSE(Window("W_FORM", nullptr).storageError());
}

// Typing reaches WFI_NAME without a click or Tab, since it is the current field of the fresh
// window. Its text changes with each key, but the select call waits for Enter.
TEST_F(FormWindowTest, TypedTextIsCommittedByEnterOnly) {
    screen.type("abc");
    auto* name = form->findAs<StringField>("WFI_NAME");
    EXPECT_EQ(name->text(), "abc");
    EXPECT_FALSE(called("WFI_NAME", event::select));
    screen.press(Key::enter);
    EXPECT_TRUE(called("WFI_NAME", event::select));
    // Enter in a text field takes the text; it does not press OK.
    EXPECT_TRUE(form->received.empty());
    EXPECT_THAT(screen.text(), HasSubstr("abc"));
}

// The field holds eight characters, so the 9 is refused with one beep. Home and Del then take the
// 1, End and Backspace the 8, leaving 234567. Left puts the cursor before the 7, and x goes in
// there: 23456x7.
TEST_F(FormWindowTest, StringKeepsItsMaximumLengthAndEditingKeysWork) {
    screen.type("123456789");
    auto* name = form->findAs<StringField>("WFI_NAME");
    EXPECT_EQ(name->text(), "12345678");
    EXPECT_EQ(screen.display().beeps(), 1);
    screen.press(Key::home);
    screen.press(Key::del);
    screen.press(Key::end);
    screen.press(Key::backspace);
    screen.press(Key::left);
    screen.type("x");
    EXPECT_EQ(name->text(), "23456x7");
}

TEST_F(FormWindowTest, TabWalksTheFieldsAndLeavingCommitsAnEdit) {
    screen.type("joe");
    screen.press(Key::tab);
    EXPECT_EQ(screen.focused()->name(), "WFI_PASSWORD");
    EXPECT_TRUE(called("WFI_NAME", event::select));
    EXPECT_TRUE(called("WFI_PASSWORD", event::becameCurrent));
    // The radio group is a single stop: Tab lands on WFB_0, the selected button, and goes on to OK
    // without visiting WFB_1. After the last button the walk wraps round to the first field, and
    // Shift+Tab crosses the same seam backwards.
    const char* order[] = {"WFI_COUNT", "WFI_ENABLE", "WFB_0", "BTN_OK", "BTN_CANCEL", "WFI_NAME"};
    for (const char* expected : order) {
        screen.press(Key::tab);
        EXPECT_EQ(screen.focused()->name(), expected);
    }
    screen.press(Key::tab, modifier::shift);
    EXPECT_EQ(screen.focused()->name(), "BTN_CANCEL");
}

TEST_F(FormWindowTest, PasswordIsShownAsStars) {
    screen.press(Key::tab);
    screen.type("secret");
    EXPECT_EQ(form->find("WFI_PASSWORD")->text(), "secret");
    EXPECT_THAT(screen.text(), HasSubstr("******"));
    EXPECT_THAT(screen.text(), Not(HasSubstr("secret")));
}

// Refused text must beep, make no select call and put the old number back in the field. 300 and -1
// leave 12 standing, while 255 shows that the upper end itself is accepted.
TEST_F(FormWindowTest, IntegerRefusesTextOutsideItsRange) {
    auto* count = form->findAs<IntegerField>("WFI_COUNT");
    form->focus(*count);
    const struct {
        const char* typed;
        int expected;
        bool taken;
    } cases[] = {{"300", 12, false}, {"-1", 12, false}, {"42", 42, true}, {"255", 255, true}};
    for (const auto& c : cases) {
        // Without this, a select call from an earlier round would count for the current one.
        calls().clear();
        int beeps = screen.display().beeps();
        // Four are enough for the longest number left standing, 255. The surplus ones meet an
        // empty field and must stay silent, as the beep count was taken before them.
        for (int i = 0; i < 4; ++i) screen.press(Key::backspace);
        screen.type(c.typed);
        screen.press(Key::enter);
        EXPECT_EQ(count->value(), c.expected) << c.typed;
        EXPECT_EQ(called("WFI_COUNT", event::select), c.taken) << c.typed;
        EXPECT_EQ(screen.display().beeps() > beeps, !c.taken) << c.typed;
        EXPECT_EQ(count->text(), std::to_string(c.expected));
    }
}

TEST_F(FormWindowTest, EnterPressesTheDefaultButtonAndEscTheCancelButton) {
    // Moves off the text field first, where Enter would not reach the default button.
    form->focus(*form->find("WFI_ENABLE"));
    screen.press(Key::enter);
    screen.press(Key::escape);
    EXPECT_EQ(form->received, (std::vector<int>{kOkValue, kCancelValue}));
}

TEST_F(FormWindowTest, ClicksPressButtonsAndToggleCheckBoxes) {
    ASSERT_TRUE(screen.click("WFI_ENABLE"));
    EXPECT_TRUE(form->findAs<CheckBox>("WFI_ENABLE")->isChecked());
    EXPECT_TRUE(called("WFI_ENABLE", event::change));
    EXPECT_THAT(screen.text(), HasSubstr("[X] Enabled"));
    ASSERT_TRUE(screen.click("BTN_CANCEL"));
    EXPECT_EQ(form->received, std::vector<int>{kCancelValue});
    EXPECT_EQ(screen.focused()->name(), "BTN_CANCEL");
}

// Moving the arrow selects at once, with no Enter needed. From the last button, Down wraps round
// to the first.
TEST_F(FormWindowTest, ArrowsMoveTheSelectionOfARadioGroup) {
    auto* group = form->findAs<Group>("WFI_MODE");
    form->focus(*group);
    screen.press(Key::down);
    EXPECT_EQ(group->selected()->name(), "WFB_1");
    EXPECT_TRUE(called("WFB_1", event::select));
    EXPECT_THAT(screen.text(), HasSubstr("(*) On"));
    screen.press(Key::down);
    EXPECT_EQ(group->selected()->name(), "WFB_0");
}

TEST_F(FormWindowTest, NonSelectableFieldsAreSkippedAndCannotBeClicked) {
    Object* password = form->find("WFI_PASSWORD");
    password->setFlag(objectflag::nonSelectable, true);
    password->flagsChanged();
    screen.press(Key::tab);
    EXPECT_EQ(screen.focused()->name(), "WFI_COUNT");
    Object* cancel = form->find("BTN_CANCEL");
    cancel->setFlag(objectflag::nonSelectable, true);
    screen.click("BTN_CANCEL");
    // Esc acts through the cancel button, so with that button not selectable the key yields no
    // value either.
    screen.press(Key::escape);
    EXPECT_TRUE(form->received.empty());
}

TEST_F(FormWindowTest, TextIsShownAsItStandsNeverAsAFormat) {
    form->find("WFP_INFO")->setText("100% sure: %s %d %n");
    form->find("WFI_NAME")->setText("%x%x");
    std::string shown = screen.text();
    EXPECT_THAT(shown, HasSubstr("100% sure: %s %d %n"));
    EXPECT_THAT(shown, HasSubstr("%x%x"));
    // Control characters cannot reach the terminal.
    form->find("WFP_INFO")->setText("bell\a\x1b[2J");
    EXPECT_THAT(screen.text(), HasSubstr("bell??[2J"));
}

TEST_F(FormWindowTest, AutoClearFieldIsReplacedByTheFirstKey) {
    auto* name = form->findAs<StringField>("WFI_NAME");
    name->setText("old");
    name->setFlag(objectflag::autoClear, true);
    // Clearing is armed by entering the field, so the test leaves it and comes back after setting
    // the flag. Only the n replaces the old text; if each key did so, just w would remain.
    screen.press(Key::tab);
    screen.press(Key::tab, modifier::shift);
    screen.type("new");
    EXPECT_EQ(name->text(), "new");
}

}  // namespace
}  // namespace ui
