#pragma once
// A printer display for tests: it keeps every job, every page as text and
// every call's text with its position, and can be told to refuse the next
// job or to fail in the middle of one.

#include <string>
#include <vector>

#include "ui/PrintPage.h"
#include "ui/PrinterDisplay.h"

namespace ui {

struct PrintedText {
    int page = 0;  // counted from 0 within its job
    int x = 0;
    int y = 0;
    std::string text;
};

struct PrintJob {
    std::string title;
    std::vector<PrintPage> pages;
    std::vector<PrintedText> texts;
    int pageEnds = 0;  // newPage calls
    bool ended = false;
};

class RecordingPrinter : public PrinterDisplay {
public:
    // Units per line and per character, and lines per page; a line of
    // lineHeight units holds the text placed at any y inside it.
    explicit RecordingPrinter(int pageLines = 66, int lineHeight = 1, int characterWidth = 1);

    bool beginJob(const std::string& title) override;
    void endJob() override;
    void text(int x, int y, const std::string& text) override;
    int lineHeight() const override { return lineHeight_; }
    int characterWidth() const override { return characterWidth_; }
    int pageHeight() const override { return pageLines_ * lineHeight_; }
    void newPage() override;
    bool failed() const override { return failed_; }

    // The next beginJob answers false.
    void refuseNextJob() { refuseNext_ = true; }
    // The job fails (failed() true) once this many texts were printed.
    void failAfterTexts(int count) { failAfter_ = count; }

    const std::vector<PrintJob>& jobs() const { return jobs_; }
    // Whether a job runs now.
    bool inJob() const { return running_; }

private:
    PrintJob& job() { return jobs_.back(); }

    int pageLines_;
    int lineHeight_;
    int characterWidth_;
    std::vector<PrintJob> jobs_;
    bool running_ = false;
    bool failed_ = false;
    bool refuseNext_ = false;
    int failAfter_ = -1;
    int printed_ = 0;
};

}  // namespace ui
