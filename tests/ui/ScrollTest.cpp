// Scrolling: the row arithmetic every view shares, a table of 32 rows and a
// list with their own scroll bars, a bar elsewhere in the window linked to a
// list, and the read-only text view with a text of 200 lines.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/ui/UiTestStorage.h"
#include "ui/Buttons.h"
#include "ui/HeadlessScreen.h"
#include "ui/Lists.h"
#include "ui/ObjectTable.h"
#include "ui/ScrollBar.h"
#include "ui/Table.h"
#include "ui/TextView.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace ui {
namespace {

// A page key moves by the page less one row, here 9, and stops at the ends: from 0 to 9, from 28
// to 31 instead of 37, from 3 to 0 instead of -6. The result -1 means that the key moves no row,
// which lets a caller pass it on.
TEST(ScrollerTest, NavigationKeysMoveTheRowInsideTheRows) {
    Scroller scroller;
    scroller.setPage(10);
    scroller.setCount(32);
    const struct {
        Key key;
        int from;
        int expected;
    } cases[] = {
        {Key::up, 0, 0},          {Key::up, 7, 6},          {Key::down, 31, 31},
        {Key::down, 5, 6},        {Key::pageDown, 0, 9},    {Key::pageDown, 28, 31},
        {Key::pageUp, 20, 11},    {Key::pageUp, 3, 0},      {Key::home, 17, 0},
        {Key::end, 2, 31},        {Key::left, 5, -1},       {Key::enter, 5, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scroller.rowAfterKey(Event::keyDown(c.key), c.from), c.expected) << keyName(c.key) << " from " << c.from;
    }
    // With Alt held, an arrow is no row movement, although the same key alone would give 6.
    EXPECT_EQ(scroller.rowAfterKey(Event::keyDown(Key::down, modifier::alt), 5), -1);
}

TEST(ScrollerTest, TheTopRowStaysInsideTheRowsAndFollowsWhatIsShown) {
    Scroller scroller;
    scroller.setPage(10);
    scroller.setCount(32);
    scroller.scrollTo(100);
    // The last useful top is count less page, 32 - 10 = 22, so that the final page is full.
    EXPECT_EQ(scroller.top(), 22);
    scroller.scrollTo(-4);
    EXPECT_EQ(scroller.top(), 0);
    scroller.show(25);
    // show() scrolls just far enough. Row 25 becomes the lowest of ten, so the top is 25 - 9 = 16.
    // Row 3 lies above the view and becomes the top itself.
    EXPECT_EQ(scroller.top(), 16);
    scroller.show(20);
    EXPECT_EQ(scroller.top(), 16) << "a row in sight scrolls nothing";
    scroller.show(3);
    EXPECT_EQ(scroller.top(), 3);
    scroller.setCount(5);
    // Five rows fit on one page, so the old top of 3 is no longer allowed and falls back to 0.
    EXPECT_EQ(scroller.top(), 0);
    scroller.setCount(0);
    // With no rows there is none to move to, so even a navigation key gives -1 and not row 0.
    EXPECT_EQ(scroller.rowAfterKey(Event::keyDown(Key::down), 0), -1);
}

TEST(ScrollerTest, ALinkedBarFollowsAndEitherSideMayGoFirst) {
    // Both sides are held by pointers so that the test can destroy either one first.
    auto scroller = std::make_unique<Scroller>();
    scroller->setPage(10);
    scroller->setCount(32);
    auto bar = std::make_unique<ScrollBar>();
    scroller->link(bar.get());
    scroller->scrollTo(12);
    EXPECT_EQ(bar->value(), 12);
    // The bar's value is the top row, so its maximum is the largest top, 32 - 10 = 22, and not the
    // last row, 31. Its large step is 9, which takes the top from 12 to 21 below.
    EXPECT_EQ(bar->range().maximum, 22);
    EXPECT_EQ(bar->range().largeStep, 9);
    // The user's move of the bar scrolls.
    bar->event(Event::keyDown(Key::pageDown));
    EXPECT_EQ(scroller->top(), 21);
    // A dying bar must clear the scroller's link, and a dying scroller the bar's. Otherwise the
    // scrollTo() or key that follows would reach a destroyed object.
    bar.reset();
    EXPECT_EQ(scroller->linkedBar(), nullptr);
    scroller->scrollTo(3);  // no bar to tell
    auto other = std::make_unique<ScrollBar>();
    scroller->link(other.get());
    scroller.reset();
    EXPECT_EQ(other->scroller(), nullptr);
    other->event(Event::keyDown(Key::down));  // no scroller to tell
}

// The table's 11 rows are one column header and ten records. WFI_ITEMS asks for a bar of its own,
// whereas WFI_PLAIN has none, and the separate WFI_PLAIN_BAR beside it does nothing for it until
// SetUp links the two.
constexpr std::string_view kScrollSource = R"(UIW_WINDOW W_CHANNELS
    text: "Channels"
    size: 60 16
    UIW_TABLE WFI_CHANNELS
        at: 1 1
        size: 40 11
        records: 32
        scroll_bar: vertical
        function: rows
        UIW_TABLE_HEADER
            kind: column
            UIW_PROMPT
                text: "Name"
        UIW_TABLE_HEADER
            kind: row
            UIW_PROMPT
                size: 3 1
        UIW_TABLE_RECORD
            UIW_STRING CHANNEL_NAME
                size: 12 1
                max_length: 12
    UIW_VT_LIST WFI_ITEMS
        at: 44 1
        size: 10 5
        scroll_bar: vertical
    UIW_VT_LIST WFI_PLAIN
        at: 44 7
        size: 10 4
    UIW_SCROLL_BAR WFI_PLAIN_BAR
        at: 55 7
        size: 1 4
        orientation: vertical
)";

// Serves both the row header and the record, told apart by type, and gives each the number of its
// row. It relies on currentRecord() naming the row being asked for during a rowContent request,
// even when the user's current row is another. Row 9 thus gets "09" and "Channel 09".
int fillRow(Object& object, const Event& e, int) {
    auto* table = dynamic_cast<Table*>(object.parent());
    if (e.type != event::rowContent || table == nullptr) return 0;
    char text[16];
    std::snprintf(text, sizeof text, "%02d", table->currentRecord());
    if (object.isA("UIW_TABLE_HEADER")) {
        object.firstChild()->setText(text);
    } else {
        object.find("CHANNEL_NAME")->setText(std::string("Channel ") + text);
    }
    return 0;
}

class ScrollingWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The stored table refers to its function by the name "rows", so the function is
        // registered before the window is opened.
        userFunctionTable().registerFunction("rows", fillRow);
        screen.useStorage(testing::compileStorage(kScrollSource));
        window = screen.open("W_CHANNELS");
        ASSERT_NE(window, nullptr);
        table = window->findAs<Table>("WFI_CHANNELS");
        list = window->findAs<VtList>("WFI_ITEMS");
        plain = window->findAs<VtList>("WFI_PLAIN");
        for (VtList* l : {list, plain}) {
            for (int i = 0; i < 20; ++i) l->add(std::make_unique<Button>("Item " + std::to_string(i)));
        }
        plain->scroller().link(window->findAs<ScrollBar>("WFI_PLAIN_BAR"));
        window->focus(*table);
        screen.settle();
    }
    // The function table is not part of the fixture and outlives it, so it is emptied for the
    // tests that follow.
    void TearDown() override { userFunctionTable().clear(); }

    // Clicks the table's own bar in its last column, rows below its top.
    void clickTableBar(int row) {
        Rect area = table->screenArea();
        // The added 1 skips the column header. Row 0 is therefore the bar's upper end and row 9
        // its lower end.
        screen.click(Point{area.right() - 1, area.y + 1 + row});
    }

    HeadlessScreen screen;
    Window* window = nullptr;
    Table* table = nullptr;
    VtList* list = nullptr;
    VtList* plain = nullptr;
};

TEST_F(ScrollingWindowTest, KeysScrollTheTableSoThatTheCurrentRowIsInSight) {
    EXPECT_THAT(screen.text(), HasSubstr("09  Channel 09"));
    EXPECT_THAT(screen.text(), Not(HasSubstr("Channel 10")));
    screen.press(Key::pageDown);
    screen.press(Key::pageDown);
    // Two pages of 9 lead from 0 to 18, and showing row 18 as the last of ten puts the top at 9.
    // Two more would reach 36 but stop at 31, with the top at 22. Up then goes to row 30, which is
    // already in sight, so the top stays.
    EXPECT_EQ(table->currentRecord(), 18);
    EXPECT_EQ(table->topRecord(), 9);
    screen.press(Key::pageDown);
    screen.press(Key::pageDown);
    EXPECT_EQ(table->currentRecord(), 31);
    EXPECT_EQ(table->topRecord(), 22);
    EXPECT_THAT(screen.text(), HasSubstr("31  Channel 31"));
    EXPECT_EQ(table->scroller().linkedBar()->value(), 22);
    screen.press(Key::up);
    EXPECT_EQ(table->topRecord(), 22);
}

TEST_F(ScrollingWindowTest, TheTablesBarScrollsWithoutMovingTheCurrentRow) {
    clickTableBar(9);
    EXPECT_EQ(table->topRecord(), 9);
    EXPECT_EQ(table->currentRecord(), 0);
    EXPECT_THAT(screen.text(), HasSubstr("18  Channel 18"));
    EXPECT_THAT(screen.text(), Not(HasSubstr("Channel 00")));
    // A click on a row that came into sight makes it current.
    Rect area = table->screenArea();
    // The fourth record row is clicked while the top is 9, which makes 9 + 3 = 12 current. The 6
    // columns step past the row header, which is 3 wide.
    screen.click(Point{area.x + 6, area.y + 1 + 3});
    EXPECT_EQ(table->currentRecord(), 12);
    EXPECT_EQ(table->record()->find("CHANNEL_NAME")->text(), "Channel 12");
    // A key moves on from the current row, wherever the bar left the view.
    clickTableBar(0);
    EXPECT_EQ(table->topRecord(), 0);
    EXPECT_FALSE(table->scroller().isShown(12));
    // Down moves from 12 to 13, not from the rows in view. To show row 13 as the last of ten, the
    // top becomes 13 - 9 = 4.
    screen.press(Key::down);
    EXPECT_EQ(table->currentRecord(), 13);
    EXPECT_EQ(table->topRecord(), 4);
}

TEST_F(ScrollingWindowTest, ListsScrollWithTheirOwnBarOrALinkedOne) {
    for (VtList* l : {list, plain}) {
        ScrollBar* bar = l->scroller().linkedBar();
        ASSERT_NE(bar, nullptr) << l->name();
        // Called for its drawing, so that the bar's place on the screen is up to date before it is
        // read.
        screen.text();
        Rect thumbArea = bar->screenArea();
        // Despite the variable's name this is the area of the whole bar, and the click lands on
        // its lowest cell.
        screen.click(Point{thumbArea.x, thumbArea.bottom() - 1});
        EXPECT_GT(l->topItem(), 0) << l->name();
        EXPECT_EQ(l->current(), l->firstChild()) << l->name() << ": scrolling chooses nothing";
        window->focus(*l);
        screen.press(Key::end);
        // The last page is full: a list 5 rows high ends with item 15 on top, one of 4 rows with
        // item 16.
        EXPECT_EQ(l->topItem(), 20 - l->height()) << l->name();
        EXPECT_EQ(bar->value(), l->topItem()) << l->name();
    }
    EXPECT_THAT(screen.text(), HasSubstr("Item 19"));
}

std::string numberedLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "Line " + std::to_string(i) + "\n";
    return text;
}

class TextViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto window = std::make_unique<Window>("Help", Rect{2, 2, 40, 10});
        // The window owns the view, and add() returns the object it was given, so the cast only
        // restores its type.
        view = &static_cast<TextView&>(window->add(std::make_unique<TextView>(numberedLines(200))));
        view->setRegion(Rect{0, 0, 40, 10});
        shown = &screen.show(std::move(window));
        shown->focus(*view);
        screen.settle();
    }
    HeadlessScreen screen;
    Window* shown = nullptr;
    TextView* view = nullptr;
};

TEST_F(TextViewTest, KeysScrollALongText) {
    EXPECT_THAT(screen.text(), HasSubstr("Line 10"));
    EXPECT_THAT(screen.text(), Not(HasSubstr("Line 11")));
    const struct {
        Key key;
        int top;
    } steps[] = {{Key::down, 1}, {Key::pageDown, 10}, {Key::up, 9}, {Key::end, 190},
                 {Key::pageDown, 190}, {Key::pageUp, 181}, {Key::home, 0}, {Key::up, 0}};
    for (const auto& step : steps) {
        screen.press(step.key);
        EXPECT_EQ(view->topLine(), step.top) << keyName(step.key);
    }
    screen.press(Key::end);
    EXPECT_THAT(screen.text(), HasSubstr("Line 200"));
    EXPECT_EQ(view->lines().size(), 200u) << "the last line end adds no line";
}

TEST_F(TextViewTest, ItsBarScrollsAPageAtEveryClick) {
    Rect area = view->screenArea();
    Point belowThumb{area.right() - 1, area.bottom() - 1};
    for (int click = 0; click < 3; ++click) screen.click(belowThumb);
    EXPECT_EQ(view->topLine(), 27);
    EXPECT_THAT(screen.text(), HasSubstr("Line 28"));
    screen.click(Point{area.right() - 1, area.y});
    EXPECT_EQ(view->topLine(), 18);
}

TEST_F(TextViewTest, LongLinesBreakAtABlankAndTextStandsAsItIs) {
    view->setText("100% of %s & more: " + std::string(50, 'x') + "\tend");
    EXPECT_EQ(view->topLine(), 0);
    std::string text = screen.text();
    EXPECT_THAT(text, HasSubstr("100% of %s & more:"));
    ASSERT_EQ(view->lines().size(), 3u);
    EXPECT_EQ(view->lines()[1], std::string(39, 'x'));
    // The bar leaves 39 of the 40 columns for text, so the 50 letters split into 39 and 11. The
    // tab's width follows from the unbroken line: 19 characters and 50 letters end at column 69,
    // and the next stop is 72, which makes three blanks.
    EXPECT_EQ(view->lines()[2], std::string(11, 'x') + "   end") << "a tab stops at every eighth column";
    // Typing does nothing to it and nothing is consumed that the window wants.
    screen.type("abc");
    EXPECT_EQ(view->text().substr(0, 4), "100%");
}

}  // namespace
}  // namespace ui
