// The CUPS printer display without a server: the job cannot begin, and the
// display says so, so the print engine reports it and prints nothing. The
// print-out through a real server is checked by the print window tests.

#include <gtest/gtest.h>

#include <cups/cups.h>

#include "ui/CupsPrinter.h"

namespace {

// Points libcups at a server that is not there for the test's lifetime.
class NoCupsServer {
public:
    NoCupsServer() { cupsSetServer("/nonexistent/heron-no-cups.sock"); }
    ~NoCupsServer() { cupsSetServer(nullptr); }
};

TEST(CupsPrinter, WithoutAServerNoJobBeginsAndNothingIsSent) {
    NoCupsServer noServer;
    ui::CupsPrinter printer;
    EXPECT_FALSE(printer.beginJob("test"));
    EXPECT_TRUE(printer.failed());
    EXPECT_EQ(printer.jobId(), 0);
    // Texts after a refused job only mark the display failed.
    printer.text(0, 0, "lost");
    printer.endJob();
    EXPECT_TRUE(printer.failed());
}

TEST(CupsPrinter, PagesAreCharacterCells) {
    ui::CupsPrinter printer(50);
    EXPECT_EQ(printer.pageHeight(), 50);
    EXPECT_EQ(printer.lineHeight(), 1);
    EXPECT_EQ(printer.characterWidth(), 1);
}

}  // namespace
