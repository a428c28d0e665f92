// The print engine's line operations on a file and on a printer with pages,
// and the wrapping of header and manual texts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/print/PrintOutput.h"
#include "ui/RecordingPrinter.h"

namespace {

// Checks how print text is split into lines and how those lines reach a printer display. wrapText
// works on plain strings and is tested by itself. PrintOutput writes to a RecordingPrinter, which
// keeps jobs, pages and texts for the test to compare; its second argument selects file output,
// where no pages are ended. A job has to be begun on the display before PrintOutput writes to it.
struct WrapCase {
    const char* text;
    int width;
    std::vector<std::string> lines;
};

// The width is inclusive: "one two" is exactly 7 characters and stays on one line. A word longer
// than the width gets a line of its own and is not cut.
const WrapCase kWrapCases[] = {
    {"short", 70, {"short"}},
    {"one two three", 7, {"one two", "three"}},
    {"first\nsecond\r\nthird", 70, {"first", "second", "third"}},
    {"a unbreakablelongword b", 5, {"a", "unbreakablelongword", "b"}},
    {"", 70, {}},
};

TEST(WrapText, BreaksAtTheLastBlankKeepsLongWordsAndDropsCarriageReturns) {
    for (const WrapCase& c : kWrapCases) EXPECT_EQ(wrapText(c.text, c.width), c.lines) << c.text;
}

TEST(WrapText, AHeaderOf150CharactersWithoutLineBreaksPrintsInLinesOfAtMost70) {
    std::string header;
    while (header.size() < 150) header += "word ";
    // The loop ends at exactly 150 characters with a blank last. Replacing it by "x" keeps the
    // length and gives the text an end that wrapping cannot drop, so the joined lines can equal
    // the header.
    header.resize(149);
    header += "x";
    const std::vector<std::string> lines = wrapText(header, kPrintWrapWidth);
    // Two lines of 70 hold 140 characters, so 150 need a third.
    ASSERT_GE(lines.size(), 3u);
    std::string joined;
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 70u);
        EXPECT_NE(line.back(), ' ');
        // Wrapping removes the blank at a break; putting one back between lines shows that no word
        // was lost or changed.
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, header);
}

// The text of the only page of the only job.
std::string printedText(const ui::RecordingPrinter& printer) {
    std::string text;
    // The mark after a page makes a page break visible when texts are compared.
    for (const ui::PrintPage& page : printer.jobs().at(0).pages) text += page.text() + "<page>";
    return text;
}

TEST(PrintOutput, LabelsArePaddedTo40AndALongerLabelIsFollowedDirectlyByItsValue) {
    ui::RecordingPrinter printer;
    ASSERT_TRUE(printer.beginJob("t"));
    PrintOutput output(printer, true);
    output.printLabelValue("Short", "1");
    output.printLabelValue(std::string(40, 'L'), "2");
    output.printLabelValue(std::string(45, 'M'), "3");
    output.printNewLine();
    output.printColumns("0  a                   b");
    printer.endJob();
    // "Short" gets 35 blanks to reach column 40. A label of 40 or 45 characters gets none, so its
    // value follows at once.
    EXPECT_EQ(printedText(printer), "Short" + std::string(35, ' ') + "1\n" + std::string(40, 'L') + "2\n" +
                                        std::string(45, 'M') + "3\n\n0  a                   b\n<page>");
}

TEST(PrintOutput, APrinterStartsANewPageWhenOneIsFullAFileNever) {
    ui::RecordingPrinter printer(3, 10, 2);  // three lines of 10 units
    ASSERT_TRUE(printer.beginJob("t"));
    PrintOutput onPrinter(printer, false);
    // Seven lines on pages of three fill two pages and leave one line on the third. The page ends
    // before the fourth and the seventh line, which makes two page ends for three pages.
    for (int i = 1; i <= 7; ++i) onPrinter.printLine("line " + std::to_string(i));
    printer.endJob();
    const ui::PrintJob& job = printer.jobs().at(0);
    EXPECT_EQ(job.pageEnds, 2);
    ASSERT_EQ(job.pages.size(), 3u);
    EXPECT_EQ(job.pages[0].text(), "line 1\nline 2\nline 3\n");
    EXPECT_EQ(job.pages[2].text(), "line 7\n");
    // One line of 10 units has been printed on the third page, so the position started again from
    // the top.
    EXPECT_EQ(onPrinter.linePosition(), 10);

    ui::RecordingPrinter file(3, 1, 1);
    ASSERT_TRUE(file.beginJob("t"));
    // The page is again three lines long, but with file output it is never ended.
    PrintOutput toFile(file, true);
    for (int i = 1; i <= 7; ++i) toFile.printLine("line " + std::to_string(i));
    file.endJob();
    EXPECT_EQ(file.jobs().at(0).pageEnds, 0);
}

TEST(PrintOutput, AFailingDisplaySetsTheError) {
    ui::RecordingPrinter printer;
    // The display fails after two texts: the first line leaves the error clear, and by the third
    // it is set.
    printer.failAfterTexts(2);
    ASSERT_TRUE(printer.beginJob("t"));
    PrintOutput output(printer, false);
    output.printLine("1");
    EXPECT_FALSE(output.error());
    output.printLine("2");
    output.printLine("3");
    EXPECT_TRUE(output.error());
}

}  // namespace
