/*
 * Runs the message functions against a presenter that records boxes and pointer images, and a
 * table whose texts carry their own number, such as "message 42", so a test can see which message
 * was chosen. Both helpers are set up before the calls that need them. Fatal errors end the
 * program, so they are tested either with a trap that turns them into an exception or in a death
 * test's child process.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "base/Messages.h"
#include "tests/support/RecordingPresenter.h"

namespace {

// The recorded error pair, followed by the title and text its box must show.
struct ReportCase {
    int category;
    int code;
    std::string title;
    std::string text;
};

class ReportErrorTest : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ReportErrorTest, JoinsCategoryAndCodeMessagesInOneBox) {
    RecordingPresenter presenter;
    NumberedMessageTable table;
    setError(GetParam().category, GetParam().code);
    reportError();
    // ASSERT ends the test here when the count is wrong, because the next lines read boxes[0].
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].title, GetParam().title);
    EXPECT_EQ(presenter.boxes[0].text, GetParam().text);
    EXPECT_FALSE(presenter.boxes[0].question);
    // The flag still reads 1 after the box, so reporting does not clear the error.
    EXPECT_EQ(LastError.setFlag, 1);
}

// Category and code are mapped to message numbers and not used as such: category 5 with code 26
// gives title 46 and text 74. The pair -1, -1 shows message 50 in both places. The index makes the
// test names unique, as case0 to case5.
INSTANTIATE_TEST_SUITE_P(Maps, ReportErrorTest,
                         ::testing::Values(ReportCase{1, 7, "message 42", "message 50"},
                                           ReportCase{11, 8, "message 50", "message 57"},
                                           ReportCase{5, 26, "message 46", "message 74"},
                                           ReportCase{9, 37, "message 50", "message 127"},
                                           ReportCase{-1, -1, "message 50", "message 50"},
                                           ReportCase{6, 34, "message 42", "message 42"}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Messages, ReportResetsBusyBeforeTheBox) {
    RecordingPresenter presenter;
    NumberedMessageTable table;
    // Two levels are opened so that a report which closed only one would leave the pointer busy
    // and fail.
    beginBusy();
    beginBusy();
    setError(1, 1);
    reportError();
    EXPECT_FALSE(isBusy());
    ASSERT_FALSE(presenter.pointerImages.empty());
    EXPECT_EQ(presenter.pointerImages.back(), kPointerNormal);
}

TEST(Messages, BusyPointerNests) {
    RecordingPresenter presenter;
    // The busy count outlives a single test, so it is set to zero first. The recorded images are
    // cleared afterwards, since the reset may itself send one.
    resetBusy();
    presenter.pointerImages.clear();
    beginBusy();
    beginBusy();
    endBusy();
    EXPECT_TRUE(isBusy());
    // Of the calls so far only the first beginBusy sent an image; going from two levels to one
    // sends none.
    EXPECT_EQ(presenter.pointerImages, (std::vector<int>{kPointerWait}));
    endBusy();
    endBusy();   // already 0: the normal image is sent again
    EXPECT_FALSE(isBusy());
    EXPECT_EQ(presenter.pointerImages, (std::vector<int>{kPointerWait, kPointerNormal, kPointerNormal}));
}

TEST(Messages, QuestionsFollowTheAnswer) {
    RecordingPresenter presenter;
    NumberedMessageTable table;
    // The answers are used up in order: yes for the first question, no for the second.
    presenter.answer(true);
    presenter.answer(false);
    EXPECT_EQ(askMessage(9, 1), 1);
    EXPECT_EQ(askMessage(9, 1), 0);
    EXPECT_EQ(askMessage(9, 0), 0);   // an information box is never affirmative
    ASSERT_EQ(presenter.boxes.size(), 3u);
    EXPECT_TRUE(presenter.boxes[0].question);
    EXPECT_FALSE(presenter.boxes[2].question);
    EXPECT_EQ(presenter.boxes[0].text, "message 9");
}

TEST(Messages, MissingMessageShowsNoBox) {
    RecordingPresenter presenter;
    NumberedMessageTable table;
    EXPECT_EQ(askMessage(9999, 1), 0);
    // One missing message of the pair is enough to suppress the whole box.
    EXPECT_EQ(showMessage(1, 9999, 1), 0);
    EXPECT_TRUE(presenter.boxes.empty());
}

TEST(Messages, WithoutTableShowsFixedTextAndAnswersNo) {
    RecordingPresenter presenter;
    setMessageTable(nullptr);
    EXPECT_EQ(askMessage(9, 1), 0);
    EXPECT_EQ(showMessage(1, 2, 1), 0);
    ASSERT_EQ(presenter.boxes.size(), 2u);
    for (const RecordedBox& box : presenter.boxes) {
        EXPECT_EQ(box.text, kNoLanguageText);
        EXPECT_EQ(box.title, "");
        // Although a question was asked for, the box offers no choice, which fits the answer 0.
        EXPECT_FALSE(box.question);
    }
}

TEST(Messages, MessageTextIsNeverAFormat) {
    RecordingPresenter presenter;
    NumberedMessageTable table;
    // Used as a format, this text would read arguments that do not exist, and %n would write to
    // memory. Number 5 serves as both title and text below, so both are checked.
    table.texts[5] = "100%s %d %n";
    showMessage(5, 5, 0);
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].title, "100%s %d %n");
    EXPECT_EQ(presenter.boxes[0].text, "100%s %d %n");
}

TEST(Messages, FatalErrorHandsModuleAndLineToTheHandler) {
    FatalErrorTrap trap;
    try {
        fatalError("c_main", 847);
        // Reached only if fatalError comes back, which its callers do not expect.
        FAIL() << "fatalError returned";
    } catch (const FatalErrorRaised& raised) {
        EXPECT_EQ(raised.module, "c_main");
        EXPECT_EQ(raised.line, 847);
    }
}

// Shows the fatal window's text on standard error, where a death test sees it.
class FatalInfoToStderr : public RecordingPresenter {
public:
    bool showFatalWindow(const std::string& info) override {
        std::fprintf(stderr, "fatal window: [%s]\n", info.c_str());
        return true;
    }
};

TEST(MessagesDeath, FatalWindowShowsModuleCommaBlankAndLine) {
    // The block runs in a child process, so the presenter is created inside it. The brackets are
    // escaped because the last argument is a pattern matched against the child's standard error.
    EXPECT_EXIT(
        {
            FatalInfoToStderr presenter;
            beginBusy();
            fatalError("c_main", 847);
        },
        ::testing::ExitedWithCode(255), "fatal window: \\[c_main, 847\\]");
}

TEST(MessagesDeath, FatalErrorShowsInfoAndEndsWith255) {
    EXPECT_EXIT(
        {
            RecordingPresenter presenter;
            fatalError("c_main", 847);
        },
        ::testing::ExitedWithCode(255), "");
}

}  // namespace
