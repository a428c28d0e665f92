#pragma once
// The one scrolling mechanism of tables, lists and texts: how many rows
// there are, how many fit (the page), and the top row shown. The navigation
// keys (arrows, Page Up and Down, Home, End) map to a new row the same way
// for all of them, and a linked scroll bar follows the top row and moves it
// when the user moves the bar. The bar may be any scroll bar of the window,
// or the view's own one in its last column (a stored view with a
// "scroll_bar" property gets one).

#include <memory>

#include "ui/CellGrid.h"
#include "ui/Event.h"

namespace ui {

class ScrollBar;

class Scroller {
public:
    Scroller();
    ~Scroller();
    Scroller(const Scroller&) = delete;
    Scroller& operator=(const Scroller&) = delete;

    int count() const { return count_; }
    int page() const { return page_; }
    int top() const { return top_; }
    // The highest top row: the last page ends at the last row.
    int maximumTop() const;

    // Each keeps the top row inside the rows.
    void setCount(int count);
    void setPage(int rows);
    void scrollTo(int top);
    void scrollBy(int rows) { scrollTo(top_ + rows); }
    // Scrolls as little as needed for row to be shown.
    void show(int row);
    bool isShown(int row) const { return row >= top_ && row < top_ + page_; }

    // The row a navigation key moves to from row (clamped to the rows), or
    // -1 when the key is not one of them. A page moves by page - 1 rows so
    // that one row stays in sight.
    int rowAfterKey(const Event& key, int row) const;
    static bool isNavigationKey(const Event& key);

    // The bar's range follows the top row (value), the rows above the last
    // page (maximum) and a page less one row (large step); the user's move of the bar
    // scrolls. One bar per scroller; linking another unlinks the first, and
    // either side going away unlinks both.
    void link(ScrollBar* bar);
    ScrollBar* linkedBar() const { return bar_; }

    // Gives the view its own vertical bar, kept here and linked here.
    ScrollBar& addOwnBar();
    bool hasOwnBar() const { return own_ != nullptr && own_.get() == bar_; }
    // Draws the own bar into area (the view's last column) when there is one.
    void drawOwnBar(CellGrid& grid, Rect area);
    // Passes a mouse message on the own bar to it; false when not on it.
    bool passToOwnBar(const Event& mouse);

private:
    friend class ScrollBar;
    void barMoved(int value);
    void updateBar();

    int count_ = 0;
    int page_ = 1;
    int top_ = 0;
    ScrollBar* bar_ = nullptr;
    std::unique_ptr<ScrollBar> own_;
};

}  // namespace ui
