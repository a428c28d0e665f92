#pragma once
// The printer display that prints into a plain text file: one character per
// unit (a line is 1 high, a character 1 wide), pages of a set number of
// lines, a form feed (byte 12) where a page was ended. The file is written
// whole when the job ends or not at all: a job that fails or is never ended
// leaves an existing file as it was.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/AtomicFile.h"
#include "ui/PrintPage.h"
#include "ui/PrinterDisplay.h"

namespace ui {

class TextFilePrinter : public PrinterDisplay {
public:
    static constexpr int kDefaultPageLines = 66;

    explicit TextFilePrinter(std::filesystem::path target, int pageLines = kDefaultPageLines);

    // False (and failed()) when the file cannot be written, or a job is
    // already running.
    bool beginJob(const std::string& title) override;
    // Writes the last page and puts the file in place; failed() tells
    // whether that worked.
    void endJob() override;

    void text(int x, int y, const std::string& text) override;
    int lineHeight() const override { return 1; }
    int characterWidth() const override { return 1; }
    int pageHeight() const override { return pageLines_; }
    void newPage() override;
    bool failed() const override { return failed_; }
    // The errno value of the failure, 0 when none (or no job could begin
    // for another reason).
    int error() const { return error_; }

private:
    // Writes the page kept so far, with a form feed when it was ended.
    void writePage(bool ended);
    void fail(int error);

    std::filesystem::path target_;
    int pageLines_;
    std::unique_ptr<platform::AtomicFile> file_;
    PrintPage page_;
    bool failed_ = false;
    int error_ = 0;
};

}  // namespace ui
