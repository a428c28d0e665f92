/*
 * Keeps a page as lines that grow to the lowest row written; place pads a line up to the text's
 * column and trims its trailing blanks afterwards.
 */
#include "ui/PrintPage.h"

namespace ui {

void PrintPage::place(int column, int row, std::string_view text) {
    if (row < 0) return;
    if (column < 0) {
        if (static_cast<std::size_t>(-column) >= text.size()) return;
        // At column -2 "abcd" loses two characters and "cd" goes to column 0.
        text.remove_prefix(static_cast<std::size_t>(-column));
        column = 0;
    }
    if (text.empty()) return;
    // Row 3 on an empty page makes four lines.
    if (lines_.size() <= static_cast<std::size_t>(row)) lines_.resize(static_cast<std::size_t>(row) + 1);
    std::string& line = lines_[static_cast<std::size_t>(row)];
    std::size_t start = static_cast<std::size_t>(column);
    if (line.size() < start + text.size()) line.resize(start + text.size(), ' ');
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        line[start + i] = c < 0x20 || c == 0x7F ? '?' : text[i];
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
}

std::string PrintPage::text() const {
    std::string out;
    for (const std::string& line : lines_) out += line + "\n";
    return out;
}

}  // namespace ui
