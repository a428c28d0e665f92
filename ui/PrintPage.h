#pragma once
// One page of character-cell printing as the text back ends keep it: lines
// of characters, text placed at a column and row over what stands there.
// Control characters are kept out of the page (shown as "?"), so that a text
// can never break the page's lines.

#include <string>
#include <string_view>
#include <vector>

namespace ui {

class PrintPage {
public:
    // Writes text from column on row; a negative column or row drops what
    // falls before the page's edge.
    void place(int column, int row, std::string_view text);
    bool empty() const { return lines_.empty(); }
    // The page's lines without trailing blanks; rows never written are empty.
    const std::vector<std::string>& lines() const { return lines_; }
    // The lines joined, each ended by "\n".
    std::string text() const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
};

}  // namespace ui
