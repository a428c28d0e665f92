#pragma once
// The character grid every display draws: per cell one byte, what the cell
// shows (its attribute), what it lies on (desktop, window, dialog, menu) and
// whether it is a hot letter; and where the text cursor stands, if anywhere.
// The headless display hands it to tests as text; the terminal display
// copies the cells that changed to the terminal, in colour where it can.

#include <cstdint>
#include <optional>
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
    hotKey,    // the marked letter of a caption drawn in the normal look
    defaultButton,  // the button Enter presses, while it is not current
    openTitle,      // the menu bar title whose menu is open
    status,         // the status line on the bottom row
};

// What a cell lies on; every cell drawn takes the grid's surface of the moment.
enum class Surface : std::uint8_t {
    desktop,  // no window
    window,
    dialog,   // a modal window
    menu,     // an open drop-down menu
};

struct Cell {
    char character = ' ';
    Attribute attribute = Attribute::normal;
    Surface surface = Surface::desktop;
    bool hot = false;  // the hot letter of a caption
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
    void put(int x, int y, char character, Attribute attribute = Attribute::normal, bool hot = false);
    // Writes text from (x, y) and stops at the clip's right edge. Returns the
    // column after the last character written.
    int text(int x, int y, std::string_view text, Attribute attribute = Attribute::normal);
    // A caption with "&" before its hot letter ("&&" is a plain "&"). The hot
    // letter keeps the caption's attribute and is marked hot; in the normal
    // look it is drawn as hotKey.
    int caption(int x, int y, std::string_view caption, Attribute attribute = Attribute::normal);
    void fill(Rect area, char character, Attribute attribute = Attribute::normal);
    // A frame of '+', '-' and '|' along the edges of area.
    void frame(Rect area, Attribute attribute = Attribute::frame);

    // Drawing outside the clip region is dropped.
    void setClip(Rect clip);
    Rect clip() const { return clip_; }

    // The surface the next cells are drawn on; clear() makes it the desktop.
    // Answers the surface before.
    Surface setSurface(Surface surface);
    Surface surface() const { return surface_; }

    // Where the text cursor stands (a cell of the grid), or nothing: hidden.
    void setCursor(std::optional<Point> cell);
    std::optional<Point> cursor() const { return cursor_; }

    std::string line(int y) const;   // row y without trailing blanks
    std::string text() const;        // every row, joined by '\n'

private:
    bool inside(int x, int y) const;

    int columns_;
    int rows_;
    std::vector<Cell> cells_;
    Rect clip_;
    Surface surface_ = Surface::desktop;
    std::optional<Point> cursor_;
};

// The caption without its "&" markers, and the hot letter in lower case (0
// when none).
std::string plainCaption(std::string_view caption);
char hotLetter(std::string_view caption);

}  // namespace ui
