// What every frame shows besides the windows, and how cells are told apart:
// the status line with the keys that work now, the text cursor in the field
// being edited, the looks of the default button, dialogs, hot letters and
// the open menu title, and the beep of a key nothing takes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/ui/UiTestStorage.h"
#include "ui/Buttons.h"
#include "ui/HeadlessScreen.h"
#include "ui/TextFields.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace ui {
namespace {

// Every test starts with W_MAIN maximised as the screen window. Forms then open over it, either as
// a modal dialog or as its child, and the helpers read the drawn grid.
class ScreenLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen.useStorage(testing::compileStorage(testing::kFormSource));
        main = screen.open("W_MAIN");
        ASSERT_NE(main, nullptr);
        main->setMaximized(true);
        screen.windows().setScreenWindow(main);
    }
    // A modal form is shown as a window of its own, while a non-modal one is added to the main
    // window as a child. Ownership passes to the framework in both cases, so the returned pointer
    // is good only while the form stays open.
    Window* openForm(bool modal) {
        auto form = std::make_unique<Window>("W_FORM", nullptr);
        form->setModal(modal);
        Window& shown = modal ? screen.show(std::move(form)) : static_cast<Window&>(main->add(std::move(form)));
        screen.settle();
        return &shown;
    }
    std::string statusLine() { return screen.line(24); }
    // Settles first, so that the grid reflects the input sent so far. The result is empty when the
    // cursor is hidden.
    std::optional<Point> cursor() {
        screen.settle();
        return screen.application().grid().cursor();
    }
    const Cell& cellAt(Point p) {
        screen.settle();
        return screen.application().grid().at(p.x, p.y);
    }
    // Takes the middle column of the object's top row, so the tests need not know where the stored
    // form places it. The object must exist, as the result of find() is used directly.
    Point middle(const std::string& name) {
        Rect area = screen.find(name)->screenArea();
        return Point{area.x + area.width / 2, area.y};
    }

    HeadlessScreen screen;
    Window* main = nullptr;
};

TEST_F(ScreenLookTest, StatusLineNamesTheKeysThatWorkNow) {
    EXPECT_THAT(statusLine(), HasSubstr("F10 Menu"));
    EXPECT_THAT(statusLine(), HasSubstr("Alt+X Exit"));
    EXPECT_THAT(statusLine(), Not(HasSubstr("Esc")));

    screen.pressAlt('f');
    ASSERT_NE(main->openMenuItem(), nullptr);
    EXPECT_THAT(statusLine(), HasSubstr("Esc Cancel"));
    // The menu has to be closed before the form opens, or the next "Esc Cancel" could still come
    // from the menu.
    screen.press(Key::escape);

    openForm(true);
    EXPECT_THAT(statusLine(), HasSubstr("Esc Cancel"));
    EXPECT_THAT(statusLine(), Not(HasSubstr("F10")));
    EXPECT_THAT(statusLine(), Not(HasSubstr("Alt+X")));
}

TEST_F(ScreenLookTest, TheProgramsKeyIsServedBeforeAnyWindowAndNamedOnTheStatusLine) {
    // The blank after "F1" matters: "F10 Menu" is on the line too, and a search for "F1" alone
    // would match it.
    EXPECT_THAT(statusLine(), Not(HasSubstr("F1 ")));
    int served = 0;
    screen.application().setProgramKey(Key::f1, "F1", "Help", [&served] { ++served; });
    Window* form = openForm(true);
    EXPECT_THAT(statusLine(), HasSubstr("F1 Help"));
    screen.press(Key::f1);
    EXPECT_EQ(served, 1) << "a modal dialog in front does not keep the key";
    EXPECT_TRUE(screen.windows().isManaged(form));

    // An empty function takes the key back: pressing it no longer calls the earlier function, and
    // its name leaves the status line.
    screen.application().setProgramKey(Key::f1, "F1", "Help", {});
    screen.press(Key::f1);
    EXPECT_EQ(served, 1);
    EXPECT_THAT(statusLine(), Not(HasSubstr("F1 ")));
}

// Unlike a modal dialog, a child window leaves the main window's menu bar in reach, so both keys
// are offered together.
TEST_F(ScreenLookTest, AChildWindowOffersEscAndTheMenuBar) {
    openForm(false);
    EXPECT_THAT(statusLine(), HasSubstr("F10 Menu"));
    EXPECT_THAT(statusLine(), HasSubstr("Esc Cancel"));
}

TEST_F(ScreenLookTest, StatusLineEndsWithTheNoteAndTheBusyMarker) {
    screen.application().setStatusNote("COM2 (/dev/ttyUSB0)");
    EXPECT_THAT(statusLine(), ::testing::EndsWith("COM2 (/dev/ttyUSB0)"));
    setPointerImage(kPointerImageWait);
    // The marker comes after the note. EndsWith also proves that nothing else, not even padding,
    // follows it in the line's text.
    EXPECT_THAT(statusLine(), ::testing::EndsWith("COM2 (/dev/ttyUSB0) [busy]"));
    setPointerImage(kPointerImageNormal);
    EXPECT_THAT(statusLine(), Not(HasSubstr("[busy]")));
    EXPECT_EQ(cellAt(Point{0, 24}).attribute, Attribute::status);
}

TEST_F(ScreenLookTest, WindowsLeaveTheStatusLineFree) {
    screen.settle();
    // The screen has 25 rows, 0 to 24, and the status line takes the last, which leaves a height
    // of 24.
    EXPECT_EQ(main->screenArea(), (Rect{0, 0, 80, 24})) << "a maximised window ends above the status line";
    auto box = std::make_unique<Window>("Box", Rect{0, 0, 20, 20});
    Window& shown = screen.show(std::move(box));
    screen.windows().centre(shown);
    screen.settle();
    // The height is read back from the placed window rather than taken as the 20 asked for, so the
    // check holds for whatever area the window really covers.
    Rect area = shown.screenArea();
    EXPECT_EQ(area.y, (24 - area.height) / 2) << "centred in the rows above it";
    EXPECT_LE(area.bottom(), 24);
}

TEST_F(ScreenLookTest, CursorStandsAtTheEditPositionOfTheFieldBeingEdited) {
    Window* form = openForm(false);
    auto* name = form->findAs<StringField>("WFI_NAME");
    form->focus(*name);
    screen.type("abc");
    Rect area = name->screenArea();
    // Three typed characters put the cursor three cells into the field. The two Left keys below
    // bring it back to one.
    EXPECT_EQ(cursor(), (Point{area.x + 3, area.y}));
    screen.press(Key::left);
    screen.press(Key::left);
    EXPECT_EQ(cursor(), (Point{area.x + 1, area.y}));
    // A text longer than the field keeps the cursor at the field's last cell.
    screen.press(Key::end);
    auto* password = form->findAs<StringField>("WFI_PASSWORD");
    form->focus(*password);
    screen.type(std::string(25, 'x'));
    Rect passwordArea = password->screenArea();
    EXPECT_EQ(cursor(), (Point{passwordArea.right() - 1, passwordArea.y}));
}

TEST_F(ScreenLookTest, CursorIsHiddenWhereNothingIsTyped) {
    Window* form = openForm(false);
    auto* name = form->findAs<StringField>("WFI_NAME");
    form->focus(*name);
    // The cursor must be seen once first, or the checks below would also pass on a screen that
    // never shows one.
    ASSERT_TRUE(cursor());
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    // The cases run in this order on one form and build on each other. The third leaves the name
    // field view-only, so the fourth clears that flag and focuses the field again. Only then can
    // the open menu be the reason for the hidden cursor.
    const Case cases[] = {
        {"a check box is current", [&] { form->focus(*form->find("WFI_ENABLE")); }},
        {"a button is current", [&] { form->focus(*form->find("BTN_OK")); }},
        {"the field is view-only",
         [&] {
             form->focus(*name);
             name->setFlag(objectflag::viewOnly, true);
         }},
        {"a menu is open",
         [&] {
             name->setFlag(objectflag::viewOnly, false);
             form->focus(*name);
             screen.pressAlt('f');
         }},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_FALSE(cursor()) << c.what;
    }
}

TEST_F(ScreenLookTest, DefaultButtonCurrentFieldAndDialogLookApart) {
    Window* form = openForm(true);
    auto* name = form->findAs<StringField>("WFI_NAME");
    // The focus is moved away from the buttons first, because a default button that is current
    // would show the current look instead of its own.
    form->focus(*name);
    EXPECT_EQ(cellAt(middle("BTN_OK")).attribute, Attribute::defaultButton);
    EXPECT_EQ(cellAt(middle("WFI_NAME")).attribute, Attribute::current);
    EXPECT_EQ(cellAt(middle("BTN_CANCEL")).attribute, Attribute::normal);
    // The default button that is current looks current, like any field.
    form->focus(*form->find("BTN_OK"));
    EXPECT_EQ(cellAt(middle("BTN_OK")).attribute, Attribute::current);
    // A dialog lies on its own surface, in front of a window's.
    EXPECT_EQ(cellAt(middle("BTN_OK")).surface, Surface::dialog);
    // This cell near the lower left corner belongs to the main window, which the dialog leaves
    // uncovered there.
    EXPECT_EQ(cellAt(Point{1, 22}).surface, Surface::window);
}

TEST_F(ScreenLookTest, MenuBarUnderlinesHotLettersAndHighlightsTheOpenTitle) {
    // " File  Window" on the row under the title: F and W are hot.
    EXPECT_TRUE(cellAt(Point{1, 1}).hot);
    EXPECT_EQ(cellAt(Point{1, 1}).attribute, Attribute::menuBar);
    EXPECT_FALSE(cellAt(Point{2, 1}).hot);
    screen.pressAlt('f');
    EXPECT_EQ(cellAt(Point{2, 1}).attribute, Attribute::openTitle);
    EXPECT_EQ(cellAt(Point{7, 1}).attribute, Attribute::menuBar) << "only the open title";
    // The highlighted entry keeps its hot letter visible.
    Rect open = screen.find("WFM_OPEN")->screenArea();
    // The scan finds the hot letter wherever it stands in the entry. The flag stays false if no
    // cell is hot, so a lost hot letter fails the test as well as a wrong look.
    bool hotInHighlight = false;
    for (int x = open.x; x < open.right(); ++x) {
        const Cell& cell = cellAt(Point{x, open.y});
        if (cell.hot) hotInHighlight = cell.attribute == Attribute::current && cell.surface == Surface::menu;
    }
    EXPECT_TRUE(hotInHighlight);
}

TEST_F(ScreenLookTest, AKeyNothingTakesBeeps) {
    Window* form = openForm(true);
    // A button has the focus, so the "q" is not taken as text the way a string field would take
    // it.
    form->focus(*form->find("BTN_CANCEL"));
    // The count is compared with its value before the key, so beeps from opening the form would
    // not matter.
    int beeps = screen.display().beeps();
    screen.application().dispatch(Event::typed('q'));
    EXPECT_EQ(screen.display().beeps(), beeps + 1);
    screen.application().dispatch(Event::keyDown(Key::tab));
    EXPECT_EQ(screen.display().beeps(), beeps + 1) << "Tab moves on, quietly";
}

}  // namespace
}  // namespace ui
