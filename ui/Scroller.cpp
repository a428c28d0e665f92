/*
 * Keeps the top row within the rows and a scroll bar in step with it. Changes of count, page or
 * top end in scrollTo, which clamps and then writes the bar's range; a move of the bar comes back
 * through barMoved to the same place. Scroller and bar point at each other, and link makes and
 * breaks that pair.
 */
#include "ui/Scroller.h"

#include <algorithm>

#include <memory>

#include "ui/ScrollBar.h"

namespace ui {

Scroller::Scroller() = default;

// Unlinking before own_ is destroyed means the bar's destructor finds no scroller to call back.
Scroller::~Scroller() { link(nullptr); }

// Ten rows on a page of 4 give 6; fewer rows than a page give 0.
int Scroller::maximumTop() const { return std::max(count_ - page_, 0); }

void Scroller::setCount(int count) {
    count_ = std::max(count, 0);
    scrollTo(top_);
}

void Scroller::setPage(int rows) {
    page_ = std::max(rows, 1);
    scrollTo(top_);
}

void Scroller::scrollTo(int top) {
    top_ = std::clamp(top, 0, maximumTop());
    updateBar();
}

void Scroller::show(int row) {
    if (row < 0 || row >= count_) return;
    if (row < top_) {
        scrollTo(row);
    } else if (row >= top_ + page_) {
        // With a page of 4, showing row 5 from top 0 sets the top to 2, so rows 2 to 5 are in
        // sight.
        scrollTo(row - page_ + 1);
    }
}

bool Scroller::isNavigationKey(const Event& e) {
    if (!e.isKeyDown() || e.character != 0 || (e.modifiers & (modifier::alt | modifier::control)) != 0) return false;
    switch (static_cast<Key>(e.key)) {
        case Key::up: case Key::down: case Key::pageUp: case Key::pageDown: case Key::home: case Key::end:
            return true;
        default:
            return false;
    }
}

int Scroller::rowAfterKey(const Event& e, int row) const {
    if (!isNavigationKey(e) || count_ == 0) return -1;
    int step = std::max(page_ - 1, 1);
    int next = row;
    switch (static_cast<Key>(e.key)) {
        case Key::up: next = row - 1; break;
        case Key::down: next = row + 1; break;
        case Key::pageUp: next = row - step; break;
        case Key::pageDown: next = row + step; break;
        case Key::home: next = 0; break;
        case Key::end: next = count_ - 1; break;
        default: break;
    }
    // At either end the same row comes back, which callers can tell from the -1 of a key that does
    // not navigate.
    return std::clamp(next, 0, count_ - 1);
}

void Scroller::link(ScrollBar* bar) {
    if (bar == bar_) return;
    if (bar_ != nullptr) bar_->scroller_ = nullptr;
    bar_ = bar;
    if (bar_ != nullptr) {
        // The bar leaves its former scroller first, or two scrollers would write their ranges into
        // it.
        if (bar_->scroller_ != nullptr) bar_->scroller_->bar_ = nullptr;
        bar_->scroller_ = this;
        updateBar();
    }
}

void Scroller::updateBar() {
    if (bar_ == nullptr) return;
    bar_->setRange(ScrollRange{top_, 0, maximumTop(), std::max(page_ - 1, 1), 1});
}

ScrollBar& Scroller::addOwnBar() {
    if (own_ == nullptr) own_ = std::make_unique<ScrollBar>(true);
    // This also unlinks a bar of the window linked before. When another bar is linked later, own_
    // stays but hasOwnBar turns false and it is no longer drawn.
    link(own_.get());
    return *own_;
}

void Scroller::drawOwnBar(CellGrid& grid, Rect area) {
    if (hasOwnBar()) own_->draw(grid, area);
}

bool Scroller::passToOwnBar(const Event& e) {
    if (!hasOwnBar() || !e.isMouse() || !own_->screenArea().contains(e.position)) return false;
    own_->event(e);
    // The message counts as handled whatever the bar answered, so it does not reach the rows
    // beneath.
    return true;
}

void Scroller::barMoved(int value) { scrollTo(value); }

}  // namespace ui
