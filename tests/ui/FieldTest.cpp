// Number fields, spin controls, lists, tables and scroll bars.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>

#include "tests/ui/UiTestStorage.h"
#include "ui/Buttons.h"
#include "ui/HeadlessScreen.h"
#include "ui/Lists.h"
#include "ui/NumberFields.h"
#include "ui/ObjectTable.h"
#include "ui/ScrollBar.h"
#include "ui/Table.h"
#include "ui/storage/ClassTable.h"

using ::testing::HasSubstr;

namespace ui {
namespace {

// Ownership of the field moves into the window, so a test takes its reference or pointer to the
// field before calling this. The window comes back not yet shown.
std::unique_ptr<Window> windowWith(std::unique_ptr<Object> field, Rect at = Rect{2, 1, 20, 1}) {
    auto window = std::make_unique<Window>("Test", Rect{0, 0, 60, 12});
    field->setRegion(at);
    window->add(std::move(field));
    return window;
}

// The parser has to tell a minus sign and a decimal point from the ".." between the bounds. A text
// without two numeric bounds gives no range at all.
TEST(RangeTest, RangeTextsAreParsed) {
    EXPECT_EQ(parseRange("0..255")->maximum, 255);
    EXPECT_EQ(parseRange("-32768..32767")->minimum, -32768);
    EXPECT_DOUBLE_EQ(parseRange("136.0..174.5")->maximum, 174.5);
    EXPECT_FALSE(parseRange("10"));
    EXPECT_FALSE(parseRange("a..b"));
    EXPECT_FALSE(parseRange(""));
}

TEST(TextFieldTest, EnterStartsALineAndArrowsMoveBetweenLines) {
    HeadlessScreen screen;
    auto text = std::make_unique<TextField>("", 40);
    TextField& field = *text;
    Window& window = screen.show(windowWith(std::move(text), Rect{2, 1, 30, 3}));
    window.focus(field);
    screen.type("first");
    screen.press(Key::enter);
    screen.type("second line");
    // The cursor stands behind the 11 characters of "second line"; moving up to the 5 of "first"
    // leaves it at that line's end, so the "!" follows the "t".
    screen.press(Key::up);
    screen.type("!");
    EXPECT_EQ(field.text(), "first!\nsecond line");
    screen.press(Key::down);
    // End puts the cursor behind the last character whatever column Down arrived at, so Backspace
    // removes the final "e".
    screen.press(Key::end);
    screen.press(Key::backspace);
    EXPECT_EQ(field.text(), "first!\nsecond lin");
    std::string shown = screen.text();
    EXPECT_THAT(shown, HasSubstr("first!"));
    EXPECT_THAT(shown, HasSubstr("second lin"));
    // Enter stayed in the text: no default button was looked for.
    EXPECT_EQ(window.current(), &field);
}

TEST(TextFieldTest, KeepsItsMaximumLength) {
    HeadlessScreen screen;
    auto text = std::make_unique<TextField>("", 5);
    TextField& field = *text;
    Window& window = screen.show(windowWith(std::move(text), Rect{2, 1, 30, 3}));
    window.focus(field);
    screen.type("abc");
    screen.press(Key::enter);
    screen.type("defg");
    // The line break counts towards the maximum of 5: "abc", the break and "d" fill it, and "e",
    // "f" and "g" are refused with one beep each.
    EXPECT_EQ(field.text(), "abc\nd");
    EXPECT_EQ(screen.display().beeps(), 3);
}

TEST(TimeFieldTest, ShowsMinutesAndSecondsAndChecksTypedTimes) {
    HeadlessScreen screen;
    // The range is in seconds: 780 is 13:00, so 12:59 (779) lies inside it and 13:01 (781)
    // outside.
    auto time = std::make_unique<TimeField>("0..780");
    TimeField& field = *time;
    Window& window = screen.show(windowWith(std::move(time)));
    window.focus(field);
    // The cases run in order on one field, and a refused time brings back the last accepted one:
    // 13:01 and 1:60 both leave the 5:00 that typing "5" gave. A lone number means minutes.
    // Seconds stop at 59, so 1:60 is refused although its 120 seconds would be in range.
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"12:59", "12:59"}, {"5", "5:00"}, {"13:01", "5:00"}, {"1:60", "5:00"}, {"0:07", "0:07"}};
    for (const auto& c : cases) {
        // The longest time typed here has five characters, so six backspaces empty the field
        // before the next case.
        for (int i = 0; i < 6; ++i) screen.press(Key::backspace);
        screen.type(c.typed);
        screen.press(Key::enter);
        EXPECT_EQ(field.text(), c.shown) << c.typed;
    }
    EXPECT_EQ(field.minutes(), 0);
    EXPECT_EQ(field.seconds(), 7);
}

TEST(SpinControlTest, ArrowsSendStepRequestsToItsField) {
    HeadlessScreen screen;
    auto spin = std::make_unique<SpinControl>();
    spin->setName("WFI_STEPS");
    SpinControl& control = *spin;
    auto* number = static_cast<IntegerField*>(&spin->add(std::make_unique<IntegerField>(9, "0..10")));
    Window& window = screen.show(windowWith(std::move(spin), Rect{2, 1, 8, 1}));
    // The control passes the focus on to the number field inside it, which is why the next check
    // expects the child.
    window.focus(control);
    EXPECT_EQ(screen.focused(), number);
    screen.press(Key::up);
    EXPECT_EQ(number->value(), 10);
    screen.press(Key::up);  // the framework's own step stops at the range
    EXPECT_EQ(number->value(), 10);
    screen.press(Key::down);
    EXPECT_EQ(number->value(), 9);
    EXPECT_THAT(screen.text(), HasSubstr("9     ^v"));
    // The arrows take the last two of the control's eight columns, and right() - 1 is the column
    // of the "v", so the click steps 9 down to 8.
    screen.click(Point{control.screenArea().right() - 1, control.screenArea().y});
    EXPECT_EQ(number->value(), 8);
}

// A program field that counts the requests instead of stepping.
class CountingInteger : public IntegerField {
public:
    // Does not call the base class, so the built-in step never runs and the value checked by the
    // test stays 0.
    int information(int request, int data) override {
        requests.push_back(request);
        return data;
    }
    std::vector<int> requests;
};

TEST(SpinControlTest, ProgramFieldsReplaceTheStep) {
    HeadlessScreen screen;
    auto spin = std::make_unique<SpinControl>();
    auto* number = static_cast<CountingInteger*>(&spin->add(std::make_unique<CountingInteger>()));
    SpinControl& control = *spin;
    Window& window = screen.show(windowWith(std::move(spin), Rect{2, 1, 8, 1}));
    window.focus(control);
    screen.press(Key::up);
    screen.press(Key::down);
    EXPECT_EQ(number->requests, (std::vector<int>{kStepUpRequest, kStepDownRequest}));
    EXPECT_EQ(number->value(), 0);
}

// Gives a negative, zero or positive result as a sorts before, with or after b, ignoring case.
// "Beta" and "beta" therefore compare equal.
int compareCaseless(const Object& a, const Object& b) {
    std::string x = a.text();
    std::string y = b.text();
    // std::tolower is undefined for negative values other than EOF, so a char that may be negative
    // goes through unsigned char first.
    for (char& c : x) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : y) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return x.compare(y);
}

// Lets noteSelection, a plain function without a test object, hand its notes to the tests. The
// list lives as long as the process, so a test that checks it clears it first.
std::vector<std::string>& selections() {
    static std::vector<std::string> list;
    return list;
}

// Notes select and activate with the text of the object that sent them, so a test can compare both
// the kind and the order of events. Other events leave no trace.
int noteSelection(Object& object, const Event& e, int) {
    if (e.type == event::select) selections().push_back("select " + object.text());
    if (e.type == event::activate) selections().push_back("activate " + object.text());
    return 0;
}

TEST(VtListTest, SortedListSelectsWhileMovingAndActivatesOnEnter) {
    selections().clear();
    HeadlessScreen screen;
    auto list = std::make_unique<VtList>();
    list->setCompare(compareCaseless);
    for (const char* text : {"gamma", "Beta", "alpha", "beta"}) {
        auto item = std::make_unique<Button>(text);
        item->setUserFunction(noteSelection);
        list->add(std::move(item));
    }
    VtList& shown = *list;
    Window& window = screen.show(windowWith(std::move(list), Rect{2, 1, 20, 3}));
    std::vector<std::string> order;
    for (Object* item : shown.items()) order.push_back(item->text());
    // The two equal entries keep the order in which they were added, "Beta" before "beta".
    EXPECT_EQ(order, (std::vector<std::string>{"alpha", "Beta", "beta", "gamma"}));
    window.focus(shown);
    // Focus alone selects nothing. Down moves from "alpha" to "Beta", Page Down goes on to
    // "gamma", and Enter activates that item without selecting it again.
    screen.press(Key::down);
    screen.press(Key::pageDown);
    screen.press(Key::enter);
    EXPECT_EQ(selections(), (std::vector<std::string>{"select Beta", "select gamma", "activate gamma"}));
    // The list scrolled to keep the current item in view.
    EXPECT_THAT(screen.text(), HasSubstr(">gamma"));
    // Three rows show four items, so with "gamma" (index 3) on the last row, index 1 is at the
    // top.
    EXPECT_EQ(shown.topItem(), 1);
}

TEST(VtListTest, ClickSelectsAndDoubleClickActivates) {
    selections().clear();
    HeadlessScreen screen;
    auto list = std::make_unique<VtList>();
    for (const char* name : {"WFB_A", "WFB_B"}) {
        // name[4] is the character after "WFB_", so "WFB_A" gets the text "Item A".
        auto item = std::make_unique<Button>(std::string("Item ") + name[4]);
        item->setName(name);
        item->setUserFunction(noteSelection);
        list->add(std::move(item));
    }
    screen.show(windowWith(std::move(list), Rect{2, 1, 20, 3}));
    ASSERT_TRUE(screen.click("WFB_B"));
    EXPECT_EQ(selections(), std::vector<std::string>{"select Item B"});
    ASSERT_TRUE(screen.doubleClick("WFB_A"));
    // A double click gives one select and then one activate; its second click does not select
    // again.
    EXPECT_EQ(selections(), (std::vector<std::string>{"select Item B", "select Item A", "activate Item A"}));
    Rect shown = screen.find("WFB_A")->screenArea();
    EXPECT_EQ(screen.attributeAt(Point{shown.x + 1, shown.y}), Attribute::current);
    EXPECT_EQ(screen.attributeAt(Point{shown.x + 1, shown.y + 1}), Attribute::normal);
}

TEST(VtListTest, StoredListTakesItsCompareFunctionByName) {
    // Registered before the window opens; the list built from storage must then report this
    // function although the test sets none on it.
    userFunctionTable().registerCompare("compare_find_field", compareCaseless);
    HeadlessScreen screen;
    screen.useStorage(testing::compileStorage(testing::kFormSource));
    Window* window = screen.open("W_TABLE");
    ASSERT_NE(window, nullptr);
    auto* list = window->findAs<VtList>("WFI_TOPICS");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->compare(), compareCaseless);
    userFunctionTable().clear();
}

TEST(ComboBoxTest, ArrowsChangeTheShownItem) {
    selections().clear();
    HeadlessScreen screen;
    auto combo = std::make_unique<ComboBox>();
    combo->setUserFunction(noteSelection);
    for (const char* name : {"WFB_0", "WFB_1", "WFB_2"}) {
        auto item = std::make_unique<Button>(std::string("Level ") + name[4]);
        item->setName(name);
        combo->add(std::move(item));
    }
    ComboBox& shown = *combo;
    // With the middle item not selectable, Down goes from "Level 0" straight to "Level 2", and the
    // next Down wraps round to "Level 0".
    shown.items()[1]->setFlag(objectflag::nonSelectable, true);
    Window& window = screen.show(windowWith(std::move(combo), Rect{2, 1, 12, 1}));
    window.focus(shown);
    screen.press(Key::down);
    EXPECT_EQ(shown.current()->name(), "WFB_2");
    EXPECT_THAT(screen.text(), HasSubstr("Level 2"));
    screen.press(Key::down);
    EXPECT_EQ(shown.current()->name(), "WFB_0");
    EXPECT_EQ(selections().size(), 2u);
}

TEST(ScrollBarTest, KeysMoveInsideTheRangeGivenByTheRangeEvent) {
    HeadlessScreen screen;
    auto bar = std::make_unique<ScrollBar>(true);
    ScrollBar& shown = *bar;
    Window& window = screen.show(windowWith(std::move(bar), Rect{2, 1, 1, 8}));
    // The values are the position, minimum, maximum, page and line step: Down gives 50 + 1 = 51
    // and Page Up 51 - 20 = 31.
    ScrollRange range{50, 0, 100, 20, 1};
    shown.event(Event::withData(event::scrollRange, &range));
    window.focus(shown);
    screen.press(Key::down);
    EXPECT_EQ(shown.value(), 51);
    screen.press(Key::pageUp);
    EXPECT_EQ(shown.value(), 31);
    // Goes 31, 11 and then 0: the second step would reach -9 but stops at the minimum, and the
    // third stays there.
    for (int i = 0; i < 3; ++i) screen.press(Key::pageUp);
    EXPECT_EQ(shown.value(), 0);
    screen.press(Key::end);
    EXPECT_EQ(shown.value(), 100);
}

// The table test's program side: fills rows on request and notes edits.
struct TableProgram {
    std::vector<std::string> names{"North", "South", "East"};
    std::vector<std::string> committed;
    std::vector<int> filledRows;
};
// The callback is a plain function, so it reaches the running test's data through this pointer,
// which has to be set before the table asks for rows.
TableProgram* program = nullptr;

// Serves the table's header, its record and the name cell. A rowContent request is answered by
// writing the row's label or cells; a select from the name cell carries an edit back into the
// program's names.
int tableCallback(Object& object, const Event& e, int) {
    auto* table = dynamic_cast<Table*>(object.parent());
    if (e.type == event::rowContent) {
        if (table == nullptr) return 0;
        // While a row is being filled this is that row, not the one the user is on; the table
        // returns to the user's row after drawing.
        int row = table->currentRecord();
        program->filledRows.push_back(row);
        if (object.isA("UIW_TABLE_HEADER")) {
            object.firstChild()->setText(std::to_string(row + 1));
        } else {
            object.find("CHANNEL_NAME")->setText(program->names[static_cast<std::size_t>(row)]);
            static_cast<IntegerField*>(object.find("CHANNEL_COUNT"))->setValue(static_cast<std::int16_t>(row * 10));
        }
    } else if (e.type == event::select && object.name() == "CHANNEL_NAME") {
        // Here the object is a cell inside the record, so the table is two parents up; for
        // rowContent the object is the header or record itself, one level below the table.
        auto* t = static_cast<Table*>(object.parent()->parent());
        program->names[static_cast<std::size_t>(t->currentRecord())] = object.text();
        program->committed.push_back(object.text());
    }
    return 0;
}

class TableTest : public ::testing::Test {
protected:
    // The order matters: the pointer and the callback are in place before the window opens, and
    // the records are set before the focus, since an empty table has no cell to take it. Tests
    // then start in the name cell of row 0.
    void SetUp() override {
        program = &state;
        userFunctionTable().registerFunction("callback", tableCallback);
        screen.useStorage(testing::compileStorage(testing::kFormSource));
        window = screen.open("W_TABLE");
        ASSERT_NE(window, nullptr);
        table = window->findAs<Table>("WFI_CHANNELS");
        ASSERT_NE(table, nullptr);
        table->setRecordCount(3);
        window->focus(*table);
        screen.settle();
    }
    // Drops the callback, because the data it reaches through the pointer ends with this fixture.
    void TearDown() override { userFunctionTable().clear(); }

    TableProgram state;
    HeadlessScreen screen;
    Window* window = nullptr;
    Table* table = nullptr;
};

TEST_F(TableTest, EveryRowIsAskedForItsContentAndLabel) {
    std::string shown = screen.text();
    EXPECT_THAT(shown, HasSubstr("Name"));
    EXPECT_THAT(shown, HasSubstr("Count"));
    for (const char* row : {"1   North", "2   South", "3   East"}) EXPECT_THAT(shown, HasSubstr(row)) << row;
    EXPECT_THAT(shown, HasSubstr("20"));
    // After drawing, the cells hold the current row again.
    EXPECT_EQ(table->currentRecord(), 0);
    EXPECT_EQ(table->record()->find("CHANNEL_NAME")->text(), "North");
}

TEST_F(TableTest, ArrowsMoveTheCurrentRecordAndLeavingARowCommitsItsEdit) {
    screen.press(Key::down);
    EXPECT_EQ(table->currentRecord(), 1);
    EXPECT_EQ(table->record()->find("CHANNEL_NAME")->text(), "South");
    // End makes the typed "ern" follow "South" instead of landing inside it.
    screen.press(Key::end);
    screen.type("ern");
    // The typed text stays while the table redraws.
    EXPECT_THAT(screen.text(), HasSubstr("Southern"));
    screen.press(Key::down);
    // A single entry also shows that leaving the unedited row 0 earlier committed nothing.
    EXPECT_EQ(state.committed, std::vector<std::string>{"Southern"});
    EXPECT_EQ(state.names[1], "Southern");
    EXPECT_EQ(table->currentRecord(), 2);
    screen.press(Key::pageUp);
    EXPECT_EQ(table->currentRecord(), 0);
}

TEST_F(TableTest, TabWalksTheCellsThenLeavesTheTable) {
    EXPECT_EQ(screen.focused()->name(), "CHANNEL_NAME");
    screen.press(Key::tab);
    EXPECT_EQ(screen.focused()->name(), "CHANNEL_COUNT");
    // From the last cell Tab goes to the next field of the window, not to the next row, even
    // though two more rows follow.
    screen.press(Key::tab);
    EXPECT_EQ(screen.focused()->name(), "WFI_TOPICS");
}

TEST_F(TableTest, FieldExitEventCommitsTheEditedCell) {
    screen.type("!");
    // Commits the edit without a move to another row or field.
    screen.post(Event(event::fieldExit));
    EXPECT_EQ(state.committed, std::vector<std::string>{"North!"});
}

TEST_F(TableTest, EmptyTableHasNoCurrentRecordAndAsksNothing) {
    table->setRecordCount(0);
    // Forgets the requests made during SetUp, so that the check below sees only those caused by
    // the key and the redraw.
    state.filledRows.clear();
    screen.press(Key::down);
    screen.text();
    EXPECT_EQ(table->currentRecord(), -1);
    EXPECT_TRUE(state.filledRows.empty());
}

TEST(ObjectTableTest, ProgramClassesReplaceFrameworkClassesById) {
    struct ProgramTable : Table {};
    // The object table outlives the test, so the factory that was replaced is kept and registered
    // again before the end.
    ObjectFactory previous =
        objectTable().registerClass(kTableClassId, [] { return std::unique_ptr<Object>(new ProgramTable); });
    EXPECT_NE(previous, nullptr);
    HeadlessScreen screen;
    screen.useStorage(testing::compileStorage(testing::kFormSource));
    Window* window = screen.open("W_TABLE");
    ASSERT_NE(window, nullptr);
    EXPECT_NE(dynamic_cast<ProgramTable*>(window->find("WFI_CHANNELS")), nullptr);
    objectTable().registerClass(kTableClassId, previous);
    // Built from the same storage after the old factory is back, so its table is no longer a
    // ProgramTable and the cast gives null.
    Window again("W_TABLE", nullptr);
    EXPECT_EQ(dynamic_cast<ProgramTable*>(again.find("WFI_CHANNELS")), nullptr);
}

TEST(ObjectTableTest, UnknownClassMakesTheWindowFailToLoad) {
    // A null factory makes the class id unknown; one child that cannot be created is enough for
    // build() to fail for the whole window.
    ObjectFactory previous = objectTable().registerClass(kScrollBarClassId, nullptr);
    ObjectDescription window{"UIW_WINDOW", kWindowClassId, "W_X", 0, 0, 0, 20, 5, 0, "X", {}, {}};
    window.children.push_back(ObjectDescription{"UIW_SCROLL_BAR", kScrollBarClassId, "WFI_S", 0, 0, 0, 1, 3, 0, "", {}, {}});
    Window built;
    EXPECT_FALSE(built.build(window));
    objectTable().registerClass(kScrollBarClassId, previous);
    // The same description now loads in a new window, which shows that the missing class alone
    // caused the failure.
    Window again;
    EXPECT_TRUE(again.build(window));
    EXPECT_NE(again.findAs<ScrollBar>("WFI_S"), nullptr);
}

}  // namespace
}  // namespace ui
