// The keys of a dialog: Alt plus the hot letter of a prompt or a button,
// the arrows between buttons, Esc on windows with and without Cancel, keys
// claimed by a field before the window, and centring after a resize.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/ui/UiTestStorage.h"
#include "ui/Buttons.h"
#include "ui/HeadlessScreen.h"
#include "ui/MessageBox.h"
#include "ui/Table.h"
#include "ui/TextFields.h"

using ::testing::HasSubstr;

namespace ui {
namespace {

constexpr std::string_view kDialogSource = R"(UIW_WINDOW W_DIALOG
    text: "Channel"
    size: 44 8
    UIW_PROMPT WFP_CHANNEL
        at: 1 1
        text: "&Channel:"
    UIW_STRING WFI_CHANNEL
        at: 12 1
        size: 10 1
        max_length: 8
    UIW_PROMPT WFP_POWER
        at: 1 2
        text: "&Power:"
    UIW_INTEGER WFI_POWER
        at: 12 2
        size: 4 1
        range: 0..9
    UIW_BUTTON BTN_OK
        at: 1 5
        text: "OK"
        value: 10000
        default: yes
    UIW_BUTTON BTN_CANCEL
        at: 10 5
        text: "Cancel"
        value: 10001
    UIW_BUTTON BTN_TEST
        at: 22 5
        text: "&Test"
        value: 10020

UIW_WINDOW W_ROWS
    text: "Rows"
    size: 44 10
    UIW_TABLE WFI_ROWS
        at: 1 1
        size: 30 4
        UIW_TABLE_HEADER
            kind: column
            UIW_PROMPT
                text: "Code"
        UIW_TABLE_RECORD
            UIW_INTEGER WFI_CODE
                at: 0 0
                size: 6 1
                range: 0..99
    UIW_BUTTON BTN_OK
        at: 1 7
        text: "OK"
        value: 10000
        default: yes
    UIW_BUTTON BTN_CANCEL
        at: 10 7
        text: "Cancel"
        value: 10001

UIW_WINDOW W_NOTE
    text: "About"
    size: 30 4
    UIW_PROMPT
        at: 1 1
        text: "A note"
    UIW_BUTTON BTN_OK
        at: 10 2
        text: "OK"
        value: 10000
        default: yes
)";

class RecordingWindow : public Window {
public:
    using Window::Window;
    int event(const Event& e) override {
        if (e.type >= 10000) values.push_back(e.type);
        return Window::event(e);
    }
    std::vector<int> values;
};

class DialogKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen.useStorage(testing::compileStorage(kDialogSource));
        dialog = &static_cast<RecordingWindow&>(screen.show(std::make_unique<RecordingWindow>("W_DIALOG", nullptr)));
        ASSERT_FALSE(dialog->storageError());
    }
    HeadlessScreen screen;
    RecordingWindow* dialog = nullptr;
};

TEST_F(DialogKeysTest, AltAndAHotLetterReachPromptsFieldsAndPressButtons) {
    const struct {
        char letter;
        const char* focused;
        std::vector<int> values;
    } cases[] = {
        {'p', "WFI_POWER", {}},
        {'C', "WFI_CHANNEL", {}},
        {'t', "BTN_TEST", {10020}},
        {'z', "BTN_TEST", {10020}},  // no such letter: nothing moves
    };
    for (const auto& c : cases) {
        screen.pressAlt(c.letter);
        EXPECT_EQ(screen.focused()->name(), c.focused) << c.letter;
        EXPECT_EQ(dialog->values, c.values) << c.letter;
    }
    // Without Alt the letter is typed.
    screen.pressAlt('c');
    screen.type("t");
    EXPECT_EQ(dialog->find("WFI_CHANNEL")->text(), "t");
}

TEST_F(DialogKeysTest, ArrowsMoveBetweenTheButtonsOnly) {
    dialog->focus(*dialog->find("BTN_OK"));
    const struct {
        Key key;
        const char* focused;
    } steps[] = {{Key::right, "BTN_CANCEL"}, {Key::down, "BTN_TEST"}, {Key::right, "BTN_OK"},
                 {Key::left, "BTN_TEST"},    {Key::up, "BTN_CANCEL"}};
    for (const auto& step : steps) {
        screen.press(step.key);
        EXPECT_EQ(screen.focused()->name(), step.focused) << keyName(step.key);
    }
    EXPECT_TRUE(dialog->values.empty());
    // In a field the arrows are the field's.
    dialog->focus(*dialog->find("WFI_CHANNEL"));
    screen.type("ab");
    screen.press(Key::left);
    screen.press(Key::right);
    EXPECT_EQ(screen.focused()->name(), "WFI_CHANNEL");
}

TEST_F(DialogKeysTest, EscClosesAWindowWithoutCancelButNeverTheScreenWindow) {
    dialog->setMaximized(true);
    screen.windows().setScreenWindow(dialog);
    int exitQuestions = 0;
    screen.windows().setExitFunction([&] {
        ++exitQuestions;
        return kAnswerContinue;
    });
    Window* note = screen.open("W_NOTE");
    ASSERT_NE(note, nullptr);
    screen.press(Key::escape);
    EXPECT_FALSE(screen.windows().isManaged(note));
    // The same for a child window of the screen window.
    Window& child = static_cast<Window&>(dialog->add(std::make_unique<Window>("W_NOTE", nullptr)));
    screen.settle();
    screen.press(Key::escape);
    EXPECT_FALSE(screen.windows().isManaged(&child));
    // The screen window's Cancel button is its own; without one Esc does nothing.
    std::unique_ptr<Object> cancel = dialog->remove(*dialog->find("BTN_CANCEL"));
    screen.press(Key::escape);
    EXPECT_TRUE(screen.windows().isManaged(dialog));
    EXPECT_EQ(exitQuestions, 0);
    EXPECT_TRUE(dialog->values.empty());
}

TEST_F(DialogKeysTest, EscWithACancelButtonThatIsDisabledDoesNothing) {
    dialog->find("BTN_CANCEL")->setFlag(objectflag::nonSelectable, true);
    screen.press(Key::escape);
    EXPECT_TRUE(screen.windows().isManaged(dialog));
    EXPECT_TRUE(dialog->values.empty());
}

// A table, empty or with rows, leaves Esc to its window; an empty one, with
// no cell to take the typing, leaves Enter too.
TEST_F(DialogKeysTest, EscInATableAndEnterInAnEmptyOnePressCancelAndOk) {
    struct Case {
        int rows;
        Key key;
        int pressed;
    };
    const Case cases[] = {{0, Key::escape, kCancelValue}, {0, Key::enter, kOkValue}, {3, Key::escape, kCancelValue}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rows << " rows, " << keyName(c.key));
        auto& rows = static_cast<RecordingWindow&>(screen.show(std::make_unique<RecordingWindow>("W_ROWS", nullptr)));
        ASSERT_FALSE(rows.storageError());
        auto* table = dynamic_cast<Table*>(rows.find("WFI_ROWS"));
        ASSERT_NE(table, nullptr);
        table->setRecordCount(c.rows);
        rows.focus(*table);
        screen.settle();
        screen.press(c.key);
        EXPECT_EQ(rows.values, std::vector<int>{c.pressed});
        if (screen.windows().isManaged(&rows)) screen.windows().remove(rows);
        screen.settle();
    }
}

// A field that keeps Tab while it has steps left, as a table keeps it for
// its cells.
class SteppingField : public StringField {
public:
    bool claimsKey(const Event& key) const override { return key.isKey(Key::tab) && steps < 2; }
    int event(const Event& e) override {
        if (e.isKey(Key::tab)) {
            ++steps;
            return e.type;
        }
        return StringField::event(e);
    }
    int steps = 0;
};

TEST_F(DialogKeysTest, AFieldThatClaimsAKeyGetsItBeforeTheWindow) {
    auto field = std::make_unique<SteppingField>();
    field->setName("WFI_STEPS");
    field->setRegion(Rect{12, 3, 10, 1});
    auto& stepping = static_cast<SteppingField&>(dialog->add(std::move(field)));
    dialog->focus(stepping);
    screen.press(Key::tab);
    screen.press(Key::tab);
    EXPECT_EQ(stepping.steps, 2);
    EXPECT_EQ(screen.focused(), &stepping);
    screen.press(Key::tab);
    EXPECT_EQ(stepping.steps, 2);
    EXPECT_NE(screen.focused(), &stepping);
    // Claims are asked only along the focus chain.
    screen.press(Key::tab);
    EXPECT_EQ(stepping.steps, 2);
}

TEST_F(DialogKeysTest, CentredWindowsAreCentredAgainAfterAResize) {
    Window* note = screen.open("W_NOTE");
    ASSERT_NE(note, nullptr);
    screen.windows().centre(*note);
    Rect before = dialog->region();
    screen.display().resize(100, 31);
    screen.text();
    EXPECT_EQ(note->region(), (Rect{34, 12, 32, 6}));
    EXPECT_EQ(dialog->region(), before) << "a window placed by the program stays";
    screen.display().resize(80, 25);
    EXPECT_THAT(screen.line(11), HasSubstr("A note"));
    EXPECT_EQ(note->region().x, 24);
}

TEST(DrawnBoxKeysTest, EscAnswersAnInformationBoxAsOk) {
    HeadlessDisplay display;
    Application application(display);
    // Esc closes the first box; Enter then answers the question. Were the
    // first box left open, Enter would close it and the question would see
    // the input end (Cancel).
    display.queueInput(Event::keyDown(Key::escape));
    display.queueInput(Event::keyDown(Key::enter));
    EXPECT_EQ(messageBox("", "Saved.", kBoxOk), BoxAnswer::ok);
    EXPECT_EQ(messageBox("", "Go on?", kBoxOkCancel), BoxAnswer::ok);
    EXPECT_TRUE(application.windows().empty());
}

}  // namespace
}  // namespace ui
