#pragma once
// The character grid every display draws: one byte and one attribute per
// cell. The headless display hands it to tests as text; the terminal display
// copies the cells that changed to the terminal.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Event.h"

namespace ui {

enum class Attribute : std::uint8_t {
    normal,
    frame,     // a window frame; the terminal draws line characters
    title,     // the title of the front window
    current,   // the current field, menu entry or row
    disabled,  // a non-selectable object
    menuBar,
    input,     // the area of an editable field
    hotKey,    // the marked letter of a caption
};

struct Cell {
    char character = ' ';
    Attribute attribute = Attribute::normal;
    bool operator==(const Cell&) const = default;
};

class CellGrid {
public:
    CellGrid(int columns = 80, int rows = 25);

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    void resize(int columns, int rows);
    void clear();

    const Cell& at(int x, int y) const { return cells_[static_cast<std::size_t>(y * columns_ + x)]; }
    void put(int x, int y, char character, Attribute attribute = Attribute::normal);
    // Writes text from (x, y) and stops at the clip's right edge. Returns the
    // column after the last character written.
    int text(int x, int y, std::string_view text, Attribute attribute = Attribute::normal);
    // A caption with "&" before its hot letter ("&&" is a plain "&").
    int caption(int x, int y, std::string_view caption, Attribute attribute = Attribute::normal);
    void fill(Rect area, char character, Attribute attribute = Attribute::normal);
    // A frame of '+', '-' and '|' along the edges of area.
    void frame(Rect area, Attribute attribute = Attribute::frame);

    // Drawing outside the clip region is dropped.
    void setClip(Rect clip);
    Rect clip() const { return clip_; }

    std::string line(int y) const;   // row y without trailing blanks
    std::string text() const;        // every row, joined by '\n'

private:
    bool inside(int x, int y) const;

    int columns_;
    int rows_;
    std::vector<Cell> cells_;
    Rect clip_;
};

// The caption without its "&" markers, and the hot letter in lower case (0
// when none).
std::string plainCaption(std::string_view caption);
char hotLetter(std::string_view caption);

}  // namespace ui
