/*
 * Draws text, captions, fills and frames into an array of cells held row after row. Every drawing
 * method ends in put, which drops what falls outside the grid or the clip and stamps the cell with
 * the surface set at that moment, so setClip and setSurface must come before the drawing they are
 * meant for. line and the text without arguments read the characters back as strings. The two free
 * functions at the end read "&" markers by the same rules as caption.
 */
#include "ui/CellGrid.h"

#include <algorithm>
#include <cctype>

namespace ui {

CellGrid::CellGrid(int columns, int rows) { resize(columns, rows); }

void CellGrid::resize(int columns, int rows) {
    // A size below 1 becomes 1, so cells_ is never empty: resize(0, -5) gives a single cell.
    columns_ = std::max(columns, 1);
    rows_ = std::max(rows, 1);
    cells_.assign(static_cast<std::size_t>(columns_ * rows_), Cell{});
    clip_ = Rect{0, 0, columns_, rows_};
    surface_ = Surface::desktop;
    cursor_.reset();
}

void CellGrid::clear() {
    std::fill(cells_.begin(), cells_.end(), Cell{});
    clip_ = Rect{0, 0, columns_, rows_};
    surface_ = Surface::desktop;
    cursor_.reset();
}

Surface CellGrid::setSurface(Surface surface) {
    Surface before = surface_;
    surface_ = surface;
    return before;
}

void CellGrid::setCursor(std::optional<Point> cell) {
    // A position off the grid hides the cursor instead of being moved to the nearest edge. The
    // clip plays no part here.
    if (cell && (cell->x < 0 || cell->y < 0 || cell->x >= columns_ || cell->y >= rows_)) cell.reset();
    cursor_ = cell;
}

bool CellGrid::inside(int x, int y) const {
    return x >= 0 && y >= 0 && x < columns_ && y < rows_ && clip_.contains(Point{x, y});
}

void CellGrid::put(int x, int y, char character, Attribute attribute, bool hot) {
    if (!inside(x, y)) return;
    // Control characters would move the terminal's cursor: show them as '?'.
    unsigned char byte = static_cast<unsigned char>(character);
    // The test needs the unsigned byte: where char is signed, 0xE9 would be negative and count as
    // below 0x20.
    if (byte < 0x20 || byte == 0x7F) character = '?';
    // With 80 columns, cell (3, 2) is index 2 * 80 + 3 = 163.
    cells_[static_cast<std::size_t>(y * columns_ + x)] = Cell{character, attribute, surface_, hot};
}

int CellGrid::text(int x, int y, std::string_view text, Attribute attribute) {
    for (char c : text) {
        // Characters left of the clip are dropped by put but still advance x, so cut text keeps
        // its place: "Hello" from column 3 with a clip starting at column 5 shows "llo" from
        // column 5.
        if (x >= clip_.right()) break;
        put(x++, y, c, attribute);
    }
    return x;
}

int CellGrid::caption(int x, int y, std::string_view caption, Attribute attribute) {
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (x >= clip_.right()) break;
        // A marker takes no column: "&File" from column 2 returns 6. For "&&" the index moves to
        // the second "&", which the last put draws as plain text. An "&" at the very end has
        // nothing to mark and is drawn itself.
        if (caption[i] == '&' && i + 1 < caption.size()) {
            ++i;
            if (caption[i] != '&') {
                put(x++, y, caption[i], attribute == Attribute::normal ? Attribute::hotKey : attribute, true);
                continue;
            }
        }
        put(x++, y, caption[i], attribute);
    }
    return x;
}

void CellGrid::fill(Rect area, char character, Attribute attribute) {
    // Only the visible part is visited, however large the area.
    int left = std::max(area.x, clip_.x), right = std::min(area.right(), clip_.right());
    int top = std::max(area.y, clip_.y), bottom = std::min(area.bottom(), clip_.bottom());
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) put(x, y, character, attribute);
    }
}

void CellGrid::frame(Rect area, Attribute attribute) {
    if (area.width < 2 || area.height < 2) return;
    // The edges are drawn only where they cross the clip.
    int left = std::max(area.x + 1, clip_.x), right = std::min(area.right() - 1, clip_.right());
    int top = std::max(area.y + 1, clip_.y), bottom = std::min(area.bottom() - 1, clip_.bottom());
    // The corner columns are left out here and drawn as '+' below. An edge row outside the clip
    // still goes through the loop, and put drops it.
    for (int x = left; x < right; ++x) {
        put(x, area.y, '-', attribute);
        put(x, area.bottom() - 1, '-', attribute);
    }
    for (int y = top; y < bottom; ++y) {
        put(area.x, y, '|', attribute);
        put(area.right() - 1, y, '|', attribute);
    }
    put(area.x, area.y, '+', attribute);
    put(area.right() - 1, area.y, '+', attribute);
    put(area.x, area.bottom() - 1, '+', attribute);
    put(area.right() - 1, area.bottom() - 1, '+', attribute);
}

void CellGrid::setClip(Rect clip) {
    int left = std::max(clip.x, 0);
    int top = std::max(clip.y, 0);
    int right = std::min(clip.right(), columns_);
    int bottom = std::min(clip.bottom(), rows_);
    // A region wholly off the grid gets size 0 and blocks all drawing: x 90 and width 10 on 80
    // columns give left 90, right 80, width 0.
    clip_ = Rect{left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

std::string CellGrid::line(int y) const {
    std::string out;
    if (y < 0 || y >= rows_) return out;
    out.reserve(static_cast<std::size_t>(columns_));
    for (int x = 0; x < columns_; ++x) out.push_back(at(x, y).character);
    // For a blank row the search returns npos, and npos + 1 wraps to 0, so the whole string is
    // erased.
    out.erase(out.find_last_not_of(' ') + 1);
    return out;
}

std::string CellGrid::text() const {
    std::string out;
    for (int y = 0; y < rows_; ++y) {
        if (y > 0) out.push_back('\n');
        out += line(y);
    }
    return out;
}

std::string plainCaption(std::string_view caption) {
    std::string out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        out.push_back(caption[i]);
    }
    return out;
}

char hotLetter(std::string_view caption) {
    // Stopping one short of the end keeps caption[i + 1] valid and lets a trailing "&" mark
    // nothing.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (caption[i + 1] == '&') {
                // Steps over both characters, or the second "&" of "&&x" would make x the hot
                // letter.
                ++i;
                continue;
            }
            return static_cast<char>(std::tolower(static_cast<unsigned char>(caption[i + 1])));
        }
    }
    return 0;
}

}  // namespace ui
