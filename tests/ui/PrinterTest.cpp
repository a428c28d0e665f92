// The printer back ends: the plain text file (pages, form feeds, a file
// written whole or not at all) and the recording printer of the tests.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/platform/TemporaryDirectory.h"
#include "ui/RecordingPrinter.h"
#include "ui/TextFilePrinter.h"

using ::testing::ElementsAre;

namespace ui {
namespace {

// The file printer is tested by what it leaves on disk: a job reaches the target only when it is
// ended, and a job that is dropped or cannot start leaves the directory as it was. The recording
// printer keeps its jobs in memory and can be told to refuse or fail, for testing code that
// prints. Files are read here in binary so that form feeds and line ends are compared byte for
// byte, and a file that cannot be opened reads as empty text.
std::string contentOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The stream is a temporary, so the file is written and closed by the end of the statement.
// Existing content is replaced.
void writeFile(const std::filesystem::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// Texts are placed by column and row, and a later one overwrites: Chan replaces just the 100% at
// column 4. The tab and the line end inside a text become question marks, so one call cannot spill
// into another row. Starting at column -2 cuts two letters off and leaves the t.
TEST(TextFilePrinterTest, PrintsPagesAtTheirPositionsAndAFormFeedWhereAPageEnds) {
    TemporaryDirectory directory;
    TextFilePrinter printer(directory / "print.txt", 20);
    EXPECT_EQ(printer.pageHeight(), 20);
    EXPECT_EQ(printer.lineHeight(), 1);
    EXPECT_EQ(printer.characterWidth(), 1);
    ASSERT_TRUE(printer.beginJob("Personality"));
    printer.text(0, 0, "Heron personality");
    printer.text(4, 2, "100% of %s & more");
    printer.text(4, 2, "Chan");  // over what stands there
    printer.text(10, 3, "tab\there\nand line end");
    printer.text(-2, 4, "cut");
    printer.newPage();
    printer.text(2, 1, "page 2");
    // Ends the second page with a form feed, but as no text follows, no third page is written.
    printer.newPage();
    printer.endJob();
    EXPECT_FALSE(printer.failed());
    EXPECT_EQ(contentOf(directory / "print.txt"),
              "Heron personality\n\n    Chan of %s & more\n          tab?here?and line end\nt\n"
              "\f\n  page 2\n\f");
    EXPECT_THAT(directory.names(), ElementsAre("print.txt")) << "no temporary file is left";
}

// Ending a job replaces the old content even when nothing was printed.
TEST(TextFilePrinterTest, AnEmptyJobWritesAnEmptyFile) {
    TemporaryDirectory directory;
    writeFile(directory / "print.txt", "old");
    TextFilePrinter printer(directory / "print.txt");
    ASSERT_TRUE(printer.beginJob(""));
    printer.endJob();
    EXPECT_FALSE(printer.failed());
    EXPECT_EQ(contentOf(directory / "print.txt"), "");
}

TEST(TextFilePrinterTest, AJobThatIsNotEndedLeavesTheOldFile) {
    TemporaryDirectory directory;
    writeFile(directory / "print.txt", "the last print\n");
    {
        TextFilePrinter printer(directory / "print.txt");
        ASSERT_TRUE(printer.beginJob("Network"));
        printer.text(0, 0, "half a job");
        EXPECT_FALSE(printer.beginJob("another")) << "one job at a time";
    }
    EXPECT_EQ(contentOf(directory / "print.txt"), "the last print\n");
    EXPECT_THAT(directory.names(), ElementsAre("print.txt"));
}

TEST(TextFilePrinterTest, AFileThatCannotBeWrittenFailsTheJobAtOnce) {
    TemporaryDirectory directory;
    std::filesystem::create_directory(directory / "folder");
    // One target lies in a directory that does not exist, the other is itself a directory. Both
    // must fail at the start of the job and not only when it ends.
    for (const std::filesystem::path& target : {directory / "missing" / "print.txt", directory / "folder"}) {
        TextFilePrinter printer(target);
        EXPECT_FALSE(printer.beginJob("Personality")) << target;
        EXPECT_TRUE(printer.failed()) << target;
        EXPECT_NE(printer.error(), 0) << target;
        // Printing and ending after a failure must do nothing, which the directory check after the
        // loop confirms.
        printer.text(0, 0, "nowhere");
        printer.endJob();
    }
    EXPECT_THAT(directory.names(), ElementsAre("folder"));
    EXPECT_TRUE(std::filesystem::is_directory(directory / "folder"));
}

// The failure lasts until the next beginJob, which clears it.
TEST(TextFilePrinterTest, TextOutsideAJobIsAFailure) {
    TemporaryDirectory directory;
    TextFilePrinter printer(directory / "print.txt");
    printer.text(0, 0, "no job");
    EXPECT_TRUE(printer.failed());
    ASSERT_TRUE(printer.beginJob("")) << "a new job starts afresh";
    EXPECT_FALSE(printer.failed());
    printer.endJob();
}

// With 60 lines of 10 units and characters 5 units wide, a page is 600 units high. T1 at 25, 24
// lands in column 25 / 5 = 5 and row 24 / 10 = 2, rounded down, hence the empty row before it.
TEST(RecordingPrinterTest, KeepsJobsPagesAndPlacedTextsInItsUnits) {
    RecordingPrinter printer(60, 10, 5);
    EXPECT_EQ(printer.pageHeight(), 600);
    ASSERT_TRUE(printer.beginJob("Timers"));
    printer.text(0, 0, "Timers");
    printer.text(25, 24, "T1");
    printer.newPage();
    printer.text(0, 10, "end");
    printer.newPage();
    printer.endJob();
    ASSERT_EQ(printer.jobs().size(), 1u);
    const PrintJob& job = printer.jobs()[0];
    EXPECT_EQ(job.title, "Timers");
    EXPECT_TRUE(job.ended);
    ASSERT_EQ(job.pages.size(), 2u) << "the last page end starts no page";
    EXPECT_EQ(job.pageEnds, 2);
    EXPECT_EQ(job.pages[0].text(), "Timers\n\n     T1\n");
    EXPECT_EQ(job.pages[1].text(), "\nend\n");
    ASSERT_EQ(job.texts.size(), 3u);
    // The placed texts keep the units they were given in, not the column worked out from them, and
    // count pages from 0.
    EXPECT_EQ(job.texts[1].x, 25);
    EXPECT_EQ(job.texts[2].page, 1);
}

TEST(RecordingPrinterTest, RefusesAndFailsWhenTold) {
    RecordingPrinter printer;
    // Holds for one job only. The refused job is not recorded, and neither is the nested one
    // further down, so a single job is counted at the end.
    printer.refuseNextJob();
    EXPECT_FALSE(printer.beginJob("first"));
    EXPECT_TRUE(printer.failed());
    ASSERT_TRUE(printer.beginJob("second"));
    // The text that reaches the count is the one that fails: the first passes, the second does
    // not.
    printer.failAfterTexts(2);
    printer.text(0, 0, "one");
    EXPECT_FALSE(printer.failed());
    printer.text(0, 1, "two");
    EXPECT_TRUE(printer.failed());
    EXPECT_FALSE(printer.beginJob("nested"));
    // A failed job is still open and has to be ended like any other.
    printer.endJob();
    EXPECT_FALSE(printer.inJob());
    EXPECT_EQ(printer.jobs().size(), 1u);
}

}  // namespace
}  // namespace ui
