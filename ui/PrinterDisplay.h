#pragma once
// What the print engine needs of a printer: text at a position, the height
// of a line, the width of a character cell, the page height, page ends and
// a print job around it all. Positions are in the printer's own units. The
// printer and the text-file back ends implement it.

#include <string>

namespace ui {

class PrinterDisplay {
public:
    virtual ~PrinterDisplay() = default;

    // Starts a job; false when no job could be started.
    virtual bool beginJob(const std::string& title) = 0;
    virtual void endJob() = 0;

    // Text as it stands (never a format) with its top-left corner at (x, y).
    virtual void text(int x, int y, const std::string& text) = 0;
    virtual int lineHeight() const = 0;
    virtual int characterWidth() const = 0;
    virtual int pageHeight() const = 0;
    // Ends the page; the next text goes on a new one.
    virtual void newPage() = 0;
    // Whether anything failed since the job began.
    virtual bool failed() const = 0;
};

}  // namespace ui
