#pragma once
// The print engine's line operations over a printer display: a new line, a
// line of text, a label and its value, the columns of a table line, and the
// page ends on the printer. A text file gets the lines one after another
// without page ends; the printer gets them at their positions on the page
// and a new page whenever one is full. Any failure of the display sets the
// output's error, which the engine tests after every line.

#include <string>
#include <string_view>
#include <vector>

namespace ui {
class PrinterDisplay;
}

// The column at which printLabelValue puts the value.
inline constexpr int kPrintValueColumn = 40;
// The width at which the engine wraps header and manual texts.
inline constexpr int kPrintWrapWidth = 70;

class PrintOutput {
public:
    // display stays the caller's; toFile: no page ends.
    PrintOutput(ui::PrinterDisplay& display, bool toFile) : display_(display), toFile_(toFile) {}

    void printNewLine();
    void printLine(std::string_view text);
    // The label padded with blanks to 40 characters (a longer label is not
    // cut), then the value.
    void printLabelValue(std::string_view label, std::string_view value);
    // A table line as the table composed it: its columns stand where its
    // blanks put them.
    void printColumns(std::string_view text);
    // On the printer, a new page once the line position reached the page's height.
    void checkPageEnd();
    void newPage();

    // Whether the display failed since the job began.
    bool error() const;
    int linePosition() const { return linePosition_; }

private:
    void advance(int units);

    ui::PrinterDisplay& display_;
    bool toFile_;
    int linePosition_ = 0;  // printer units from the top of the page (a file: lines from the top)
};

// The lines of text wrapped at width: a line longer than width ends at its
// last blank (the blank is dropped); "\n" ends a line; carriage returns are
// dropped; a word longer than width is not broken.
std::vector<std::string> wrapText(std::string_view text, int width);
