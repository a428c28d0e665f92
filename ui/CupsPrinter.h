#pragma once
// The printer display on the CUPS default destination: pages of character
// cells (a line is 1 high, a character 1 wide), sent as one plain-text
// document with a form feed between pages when the job ends. beginJob
// creates the job on the server, so a missing server or printer is known
// before anything is printed; a job abandoned before its end is cancelled,
// and nothing of it is printed.

#include <string>

#include "ui/PrintPage.h"
#include "ui/PrinterDisplay.h"

namespace ui {

class CupsPrinter : public PrinterDisplay {
public:
    // Fits a page of A4 or Letter in the server's text filter.
    static constexpr int kDefaultPageLines = 60;

    explicit CupsPrinter(int pageLines = kDefaultPageLines);
    ~CupsPrinter() override;
    CupsPrinter(const CupsPrinter&) = delete;
    CupsPrinter& operator=(const CupsPrinter&) = delete;

    // False (and failed()) when the server has no default destination or
    // does not take the job.
    bool beginJob(const std::string& title) override;
    // Sends the pages; failed() tells whether the server took them.
    void endJob() override;

    void text(int x, int y, const std::string& text) override;
    int lineHeight() const override { return 1; }
    int characterWidth() const override { return 1; }
    int pageHeight() const override { return pageLines_; }
    void newPage() override;
    bool failed() const override { return failed_; }
    // The server's id of the running or last job; 0 when none began.
    int jobId() const { return jobId_; }
    // The server's last error text, empty when none.
    const std::string& errorText() const { return errorText_; }

private:
    void fail();
    void cancel();

    int pageLines_;
    PrintPage page_;
    std::string document_;
    std::string destination_;
    std::string errorText_;
    int jobId_ = 0;
    bool running_ = false;
    bool failed_ = false;
};

}  // namespace ui
