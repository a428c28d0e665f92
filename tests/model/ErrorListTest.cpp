/*
 * Checks the list of noted fields and the reports made from it: how a field is named, which
 * message a validation result shows, and how a walk over a list goes on or stops. A report takes
 * its wording from the numbered message table and its captions from the field lookup, and the
 * recording presenter keeps the resulting boxes for inspection. DependencyList, MoreItemsFollow
 * and LastReportAnswer are global and carry state from one report to the next, so the fixture
 * resets the model state around each test. The later tests re-run real codecs, and the last one
 * uses the program's own field table.
 */
#include "model/ErrorList.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/CommandTable.h"
#include "base/CommandValues.h"
#include "model/CodePlug.h"
#include "model/FieldCodec.h"
#include "model/FieldTable.h"
#include "model/ModelState.h"
#include "tests/support/RecordingPresenter.h"

namespace {

// Kept outside the fixture so that lookUpField, a plain function without access to the test
// object, can read what field() registers.
std::map<std::uint16_t, ReportedField> gFields;

ReportedField lookUpField(std::uint16_t id) {
    auto found = gFields.find(id);
    return found == gFields.end() ? ReportedField{} : found->second;
}

// A command of the dealer edition's table whose title the tests set.
constexpr std::uint16_t kConfigureCommand = command_id::Configure;

class ErrorListTest : public ::testing::Test {
protected:
    // The lookup and the command's window title outlive a test, so TearDown has to undo both; a
    // title left behind would appear in later reports.
    void SetUp() override {
        gFields.clear();
        setReportedFieldLookup(&lookUpField);
        resetModelState();
        commandTable().findCommandById(kConfigureCommand).windowTitle = "Setup";
    }
    void TearDown() override {
        setReportedFieldLookup(nullptr);
        commandTable().findCommandById(kConfigureCommand).windowTitle.clear();
        resetModelState();
    }
    void field(std::uint16_t id, const char* caption, std::uint16_t kind = 1,
               std::uint16_t command = kConfigureCommand, FieldCodec* codec = nullptr) {
        gFields[id] = ReportedField{caption, command, kind, codec};
    }

    // A message whose text a test has not set shows as its number, such as "message 28", so a box
    // still tells which message was chosen.
    NumberedMessageTable table;
    RecordingPresenter presenter;
};

}  // namespace

TEST_F(ErrorListTest, AddErrorAppendsOnlyReportedFields) {
    ErrorList list;
    // Three calls that must add nothing: a report flag of 0, no field to name, and no list to add
    // to.
    addError(TA, 0, -1, -1, &list);
    addError(NO_FIELD, 1, -1, -1, &list);
    addError(TA, 1, -1, -1, nullptr);
    EXPECT_TRUE(list.empty());
    addError(TB, 1, 3, 2, &list);
    addError(TA, 1, -1, -1, &list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.items()[0].fieldId, TB);
    EXPECT_EQ(list.items()[0].row, 3);
    EXPECT_EQ(list.items()[0].column, 2);
    EXPECT_EQ(list.items()[1].fieldId, TA);
    // Collecting is the callers' switch; addError does not look at it.
    list.setCollecting(0);
    addError(TC, 1, -1, -1, &list);
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(list.isCollecting(), 0);
    EXPECT_EQ(ErrorList().isCollecting(), 1);
}

TEST_F(ErrorListTest, WalkingStopsAtTheEnd) {
    ErrorList list;
    EXPECT_EQ(list.first(), nullptr);
    EXPECT_EQ(list.next(), nullptr);
    addError(TA, 1, -1, -1, &list);
    addError(TB, 1, -1, -1, &list);
    EXPECT_EQ(list.first()->fieldId, TA);
    EXPECT_EQ(list.next()->fieldId, TB);
    // Asking again past the end must keep answering null rather than wrap round or step outside
    // the list.
    EXPECT_EQ(list.next(), nullptr);
    EXPECT_EQ(list.next(), nullptr);
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.first(), nullptr);
}

TEST_F(ErrorListTest, FormattingNamesTheWindowUnlessTheCaptionSuffices) {
    field(TA, "Timer A");
    field(TB, "Timer - B");
    field(CONTROL_CHANNEL_LIST, "Control channels", kTableFieldKind);
    field(TC, "Timer C", 1, 0);
    // The window title goes in front only for TA. TB's caption already contains a dash, the
    // channel list is a table field, and TC has command 0, so these three stand alone.
    EXPECT_EQ(formatErrorItem(TA), "Setup - Timer A\n");
    EXPECT_EQ(formatErrorItem(TB), "Timer - B\n");
    EXPECT_EQ(formatErrorItem(CONTROL_CHANNEL_LIST), "Control channels\n");
    EXPECT_EQ(formatErrorItem(TC), "Timer C\n");
    EXPECT_EQ(formatErrorItem(TD), "\n");  // unknown to the field table

    commandTable().findCommandById(kConfigureCommand).windowTitle.clear();
    EXPECT_EQ(formatErrorItem(TA), "Timer A\n");

    ErrorList list;
    addError(TB, 1, -1, -1, &list);
    addError(TC, 1, -1, -1, &list);
    EXPECT_EQ(joinErrorItems(list), "Timer - B\nTimer C\n");
    EXPECT_EQ(joinErrorItems(ErrorList()), "");
}

TEST_F(ErrorListTest, EachResultShowsItsMessage) {
    field(TA, "Timer A");
    field(CONTROL_CHANNEL_LIST, "Control channels", kTableFieldKind);
    table.texts[27] = "Bad %s.";
    table.texts[134] = "Bad table %s.";
    table.texts[30] = "Twice %s.";
    struct Case {
        int result;
        std::uint16_t id;
        std::string text;  // empty: no box
    };
    // Result 0 picks message 27, or 134 for a table field; 2, 3, 5, 8 and 9 each have a message of
    // their own. Valid (1) and the codes 10 and -1 open no box.
    const Case cases[] = {
        {0, TA, "Bad Timer A."},
        {0, CONTROL_CHANNEL_LIST, "Bad table Control channels."},
        {1, TA, ""},
        {2, TA, "message 28"},
        {3, TA, "message 29"},
        {5, TA, "Twice Timer A."},
        {8, TA, "message 123"},
        {9, TA, "message 124"},
        {10, TA, ""},
        {-1, TA, ""},
    };
    for (const Case& c : cases) {
        presenter.boxes.clear();
        // Puts an entry in the list before each report, so that the check below proves the list is
        // emptied even when no box is shown.
        addError(TB, 1, -1, -1, &DependencyList);
        EXPECT_EQ(reportValidation(c.result, c.id), 1) << c.result;
        EXPECT_TRUE(DependencyList.empty()) << c.result;
        if (c.text.empty()) {
            EXPECT_TRUE(presenter.boxes.empty()) << c.result;
        } else {
            ASSERT_EQ(presenter.boxes.size(), 1u) << c.result;
            EXPECT_EQ(presenter.boxes[0].text, c.text);
            EXPECT_FALSE(presenter.boxes[0].question);
        }
    }
}

TEST_F(ErrorListTest, ConflictNamesTheFieldsConcerned) {
    field(TA, "Timer A");
    field(TB, "Timer B");
    field(NETWORK_TYPE, "Network type");
    // The first %s takes the caption. The other four together yield three newlines and the two
    // noted fields, each ending in its own newline, which is why the bar lands on a new line.
    table.texts[31] = "%s conflicts:%s%s%s%s|";
    addError(TB, 1, -1, -1, &DependencyList);
    addError(NETWORK_TYPE, 1, -1, -1, &DependencyList);
    reportValidation(ResultConflict, TA);
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].text, "Timer A conflicts:\n\n\nSetup - Timer B\nSetup - Network type\n|");
    EXPECT_EQ(LastReportAnswer, kAnswerOk);
    EXPECT_TRUE(DependencyList.empty());
}

TEST_F(ErrorListTest, MoreItemsAddTheQuestionOnce) {
    field(TA, "Timer A");
    table.texts[27] = "Bad %s.";
    table.texts[121] = "Go on?";
    // The flag turns the next box into a question and adds message 121 on a new line. The report
    // clears it, so a caller has to set it again for each box that has a successor.
    MoreItemsFollow = 1;
    presenter.answer(false);
    reportValidation(ResultInvalid, TA);
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].text, "Bad Timer A.\nGo on?");
    EXPECT_TRUE(presenter.boxes[0].question);
    EXPECT_EQ(LastReportAnswer, kAnswerCancel);
    EXPECT_EQ(MoreItemsFollow, 0);
    // The next report is a plain box again.
    reportValidation(ResultInvalid, TA);
    EXPECT_EQ(presenter.boxes[1].text, "Bad Timer A.");
    EXPECT_FALSE(presenter.boxes[1].question);
    EXPECT_EQ(LastReportAnswer, kAnswerOk);
}

TEST_F(ErrorListTest, ResetQuestionAnswersWithTheUsersChoice) {
    field(TB, "Timer B");
    for (bool affirmative : {true, false}) {
        presenter.boxes.clear();
        addError(TB, 1, -1, -1, &DependencyList);
        presenter.answer(affirmative);
        // Here the return value carries the answer: 1 lets the caller go ahead with the reset, 0
        // tells it not to. The noted fields are dropped either way.
        EXPECT_EQ(reportValidation(ResultResetDependents, TA), affirmative ? 1 : 0);
        ASSERT_EQ(presenter.boxes.size(), 1u);
        EXPECT_TRUE(presenter.boxes[0].question);
        EXPECT_EQ(presenter.boxes[0].text, "message 32\n\nSetup - Timer B\n\nmessage 33\n");
        EXPECT_EQ(LastReportAnswer, affirmative ? kAnswerOk : kAnswerCancel);
        EXPECT_TRUE(DependencyList.empty());
    }
}

TEST_F(ErrorListTest, InvalidWithListShowsTheFields) {
    field(TB, "Timer B");
    addError(TB, 1, -1, -1, &DependencyList);
    MoreItemsFollow = 1;
    reportValidation(ResultInvalidWithList, TA);
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].text, "message 34\n\nSetup - Timer B\n\nmessage 121");
    EXPECT_TRUE(presenter.boxes[0].question);
}

TEST_F(ErrorListTest, MessageTextsAreNeverFormatsForOtherTexts) {
    // A caption, a field list or the follow-up message holding conversions is
    // shown as written; conversions other than %s in a format stay literal.
    field(TA, "50%s %d %n");
    field(TB, "B %s%n");
    // Only the first %s has a caption to show. Later ones get an empty text but keep their width,
    // so %-6s gives six spaces and %.3s nothing; %% becomes one percent sign, while %d, %n and %x
    // stay as written.
    table.texts[27] = "Bad %s %d %n %x %-6s| %.3s %%.";
    // There are more %s here than texts to fill them, and the surplus ones must come out empty.
    table.texts[31] = "%s%s%s%s%s%s%s%s";
    table.texts[121] = "%s%n%d";
    MoreItemsFollow = 1;
    reportValidation(ResultInvalid, TA);
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].text, "Bad 50%s %d %n %d %n %x       |  %.\n%s%n%d");

    addError(TB, 1, -1, -1, &DependencyList);
    reportValidation(ResultConflict, TA);
    ASSERT_EQ(presenter.boxes.size(), 2u);
    EXPECT_EQ(presenter.boxes[1].text, "50%s %d %n\n\n\nSetup - B %s%n\n");
}

TEST_F(ErrorListTest, WithoutALanguageFileTheReportsSaySo) {
    setMessageTable(nullptr);
    field(TA, "Timer A");
    // The question cannot be put without its text, so the answer is 0 and the caller does not
    // reset anything.
    EXPECT_EQ(reportValidation(ResultResetDependents, TA), 0);
    reportValidation(ResultInvalid, TA);
    ASSERT_EQ(presenter.boxes.size(), 2u);
    EXPECT_EQ(presenter.boxes[0].text, kNoLanguageText);
    EXPECT_EQ(presenter.boxes[1].text, kNoLanguageText);
}

TEST_F(ErrorListTest, OneBoxPerFieldUntilCancel) {
    field(TA, "Timer A");
    field(TB, "Timer B");
    field(TC, "Timer C");
    table.texts[121] = "Go on?";
    ErrorList list;
    for (std::uint16_t id : {TA, TB, TC}) addError(id, 1, -1, -1, &list);
    // Each box but the last asks whether to go on. The last has no successor, so it drops message
    // 121 and is a plain box.
    reportErrorList(kReportEachField, &list);
    ASSERT_EQ(presenter.boxes.size(), 3u);
    EXPECT_EQ(presenter.boxes[0].text, "message 34\n\nSetup - Timer A\n\nGo on?");
    EXPECT_TRUE(presenter.boxes[1].question);
    EXPECT_EQ(presenter.boxes[2].text, "message 34\n\nSetup - Timer C\n");
    EXPECT_FALSE(presenter.boxes[2].question);
    EXPECT_TRUE(list.empty());

    presenter.boxes.clear();
    for (std::uint16_t id : {TA, TB, TC}) addError(id, 1, -1, -1, &list);
    // Cancelling the first box skips the other two, but their entries are removed from the list
    // all the same.
    presenter.answer(false);
    reportErrorList(kReportEachField, &list);
    EXPECT_EQ(presenter.boxes.size(), 1u);
    EXPECT_TRUE(list.empty());
}

TEST_F(ErrorListTest, OtherModesShowNothingButEmptyTheList) {
    field(TA, "Timer A");
    ErrorList list;
    for (int mode : {kReportSilently, 2, 3, 5, -1}) {
        addError(TA, 1, -1, -1, &list);
        reportErrorList(mode, &list);
        EXPECT_TRUE(list.empty());
    }
    EXPECT_TRUE(presenter.boxes.empty());
    // A missing list must be accepted even in the mode that would show boxes.
    reportErrorList(kReportEachField, nullptr);
}

class ReportByCheckTest : public ErrorListTest {
protected:
    void SetUp() override {
        // Must come first, because the base SetUp empties gFields and would remove the fields
        // registered below.
        ErrorListTest::SetUp();
        table.texts[27] = "Bad %s.";
        table.texts[121] = "Go on?";
        field(TA, "Timer A", 1, kConfigureCommand, &timerA);
        field(TB, "Timer B", 1, kConfigureCommand, &timerB);
        field(TC, "Timer C", 1, kConfigureCommand, &timerC);
        field(TD, "Unshown", 0, 0, &timerC);  // no kind: never re-run
        field(IC_DEFAULT_DATA, "IC default data", 1, kConfigureCommand, nullptr);  // no codec to ask
        // Every value out of range: each check fails.
        plug.image()->bytes[30] = plug.image()->bytes[31] = plug.image()->bytes[32] = 9;
    }
    void fill(std::initializer_list<std::uint16_t> ids) {
        for (std::uint16_t id : ids) addError(id, 1, -1, -1, &list);
    }

    CodePlug plug;
    // Each timer allows 0 to 5, so the 9 planted in its byte is refused until a test stores a
    // smaller value.
    ByteBitsCodec timerA{&plug, 30, TA, 0, 5, 1, 0xFF};
    ByteBitsCodec timerB{&plug, 31, TB, 0, 5, 1, 0xFF};
    ByteBitsCodec timerC{&plug, 32, TC, 0, 5, 1, 0xFF};
    ErrorList list;
};

TEST_F(ReportByCheckTest, EveryFailingCheckShowsItsOwnMessage) {
    // TD and IC_DEFAULT_DATA sit between the timers and must be passed over without a box. TD
    // shares the failing codec of timer C, so re-running it by mistake would show up as a fourth
    // box.
    fill({TA, TD, TB, IC_DEFAULT_DATA, TC});
    reportErrorList(kReportByCheck, &list);
    ASSERT_EQ(presenter.boxes.size(), 3u);
    EXPECT_EQ(presenter.boxes[0].text, "Bad Timer A.\nGo on?");
    EXPECT_TRUE(presenter.boxes[0].question);
    EXPECT_EQ(presenter.boxes[1].text, "Bad Timer B.\nGo on?");
    EXPECT_EQ(presenter.boxes[2].text, "Bad Timer C.");
    EXPECT_FALSE(presenter.boxes[2].question);
    EXPECT_EQ(MoreItemsFollow, 0);
    EXPECT_TRUE(list.empty());
}

TEST_F(ReportByCheckTest, ACheckThatNowPassesShowsNothing) {
    // With 2 stored, timer B is in range again. Its entry is still in the list, but this mode goes
    // by the check made now and not by the one that put it there.
    plug.image()->bytes[31] = 2;
    fill({TA, TB, TC});
    reportErrorList(kReportByCheck, &list);
    ASSERT_EQ(presenter.boxes.size(), 2u);
    EXPECT_EQ(presenter.boxes[1].text, "Bad Timer C.");
}

TEST_F(ReportByCheckTest, CancelStopsTheWalk) {
    fill({TA, TB, TC});
    presenter.answer(false);
    reportErrorList(kReportByCheck, &list);
    EXPECT_EQ(presenter.boxes.size(), 1u);
    EXPECT_TRUE(list.empty());
}

TEST_F(ReportByCheckTest, AnEarlierCancelDoesNotStopANewWalk) {
    // A passing check opens no box and so gives no new answer. If the walk consulted the old one
    // after TA, it would stop before reaching TB.
    LastReportAnswer = kAnswerCancel;
    plug.image()->bytes[30] = 2;  // the first item passes and shows nothing
    fill({TA, TB});
    reportErrorList(kReportByCheck, &list);
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].text, "Bad Timer B.");
}

TEST_F(ReportByCheckTest, TableCellsAreCheckedByRowAndColumn) {
    struct CellTable : FieldCodec {
        using FieldCodec::FieldCodec;
        // Records the arguments and answers valid, so no box follows. The start values of asked
        // differ from the expected ones, so the comparison fails if the cell is never checked.
        int isValidAt(std::int32_t row, std::int32_t column, std::uint16_t report) override {
            asked = {row, column, report};
            return 1;
        }
        std::tuple<std::int32_t, std::int32_t, std::uint16_t> asked{-9, -9, 9};
    } cells(&plug, 300, CONTROL_CHANNEL_LIST);
    field(CONTROL_CHANNEL_LIST, "Control channels", kTableFieldKind, kConfigureCommand, &cells);
    addError(CONTROL_CHANNEL_LIST, 1, 4, 2, &list);
    reportErrorList(kReportByCheck, &list);
    EXPECT_EQ(cells.asked, std::make_tuple(4, 2, std::uint16_t{1}));
}

TEST_F(ErrorListTest, TheProgramsFieldTableNamesTheFieldsOfTheReports) {
    // Captions and windows as the harvest leaves them, put back afterwards.
    struct Borrowed {
        // Refers to the live record and holds copies of its two texts and settings as they were.
        // The destructor writes them back even when an ASSERT leaves the test early, so other
        // tests see the table unchanged.
        FieldRecord& record;
        std::string caption;
        std::uint16_t command;
        ~Borrowed() {
            record.caption = caption;
            record.windowCommandId = command;
        }
    };
    Borrowed timer{fieldRecordById(TA), fieldRecordById(TA).caption, fieldRecordById(TA).windowCommandId};
    Borrowed plan{fieldRecordById(CHANNEL_FREQUENCY_PLAN), fieldRecordById(CHANNEL_FREQUENCY_PLAN).caption,
                  fieldRecordById(CHANNEL_FREQUENCY_PLAN).windowCommandId};
    timer.record.caption = "Timer A";
    timer.record.windowCommandId = kConfigureCommand;
    plan.record.caption = "Frequencies";
    // Replaces the fixture's map by the program's table from here on; TearDown removes it like any
    // other lookup.
    setReportedFieldLookup(&fieldTableReportedField);

    EXPECT_EQ(formatErrorItem(TA), "Setup - Timer A\n");
    EXPECT_EQ(formatErrorItem(CHANNEL_FREQUENCY_PLAN), "Frequencies\n");
    ReportedField field = reportedField(TA);
    EXPECT_EQ(field.kind, static_cast<std::uint16_t>(FieldKind::Integer));
    ASSERT_NE(field.workingCodec, nullptr);
    EXPECT_EQ(field.workingCodec, timer.record.workingCodec);
    EXPECT_EQ(reportedField(NO_FIELD).kind, 0);

    table.texts[27] = "Bad %s.";
    table.texts[134] = "Bad table %s.";
    reportValidation(ResultInvalid, TA);
    // The plan counts as a table field, which selects message 134 here and kept the window title
    // off its name above.
    reportValidation(ResultInvalid, CHANNEL_FREQUENCY_PLAN);
    ASSERT_EQ(presenter.boxes.size(), 2u);
    EXPECT_EQ(presenter.boxes[0].text, "Bad Timer A.");
    EXPECT_EQ(presenter.boxes[1].text, "Bad table Frequencies.");
}
