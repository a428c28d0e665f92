/*
 * Each line goes to the display at a running position, and advance is the one place that moves
 * that position on, so the page check for the printer sits there and follows every line, empty or
 * not.
 */
#include "shell/print/PrintOutput.h"

#include "ui/PrinterDisplay.h"

bool PrintOutput::error() const { return display_.failed(); }

void PrintOutput::advance(int units) {
    linePosition_ += units;
    if (!toFile_) checkPageEnd();
}

void PrintOutput::printNewLine() { advance(display_.lineHeight()); }

void PrintOutput::printLine(std::string_view text) {
    if (!text.empty()) display_.text(0, linePosition_, std::string(text));
    advance(display_.lineHeight());
}

void PrintOutput::printLabelValue(std::string_view label, std::string_view value) {
    std::string line(label);
    // Only a shorter label is padded: one of 10 characters gets 30 blanks, one of 45 runs straight
    // into its value.
    if (line.size() < static_cast<std::size_t>(kPrintValueColumn)) line.resize(kPrintValueColumn, ' ');
    line += value;
    printLine(line);
}

void PrintOutput::printColumns(std::string_view text) { printLine(text); }

void PrintOutput::checkPageEnd() {
    if (linePosition_ >= display_.pageHeight()) newPage();
}

void PrintOutput::newPage() {
    display_.newPage();
    linePosition_ = 0;
}

std::vector<std::string> wrapText(std::string_view text, int width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t lastBlank = std::string::npos;
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n') {
            lines.push_back(std::move(line));
            // A moved-from string has no guaranteed content, so it is cleared before reuse.
            line.clear();
            lastBlank = std::string::npos;
            continue;
        }
        if (c == ' ') lastBlank = line.size();
        line += c;
        // At width 5, "ab cd ef" overflows on its second blank, giving "ab cd" and then "ef".
        if (line.size() > static_cast<std::size_t>(width) && lastBlank != std::string::npos) {
            lines.push_back(line.substr(0, lastBlank));
            line.erase(0, lastBlank + 1);
            lastBlank = line.rfind(' ');
        }
    }
    // Text ending in a newline adds no empty last line, and empty text gives no lines.
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}
