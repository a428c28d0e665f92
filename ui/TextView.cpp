/*
 * Shows read-only text broken to the view's width and scrolls through it. Broken lines are kept
 * with the width they were made for, and are rebuilt when the width or the text changes. Drawing
 * and navigation keys both refresh them and the page size before using the scroller, so a key
 * works even before the first draw.
 */
#include "ui/TextView.h"

#include <algorithm>

#include "ui/storage/ClassTable.h"

namespace ui {

namespace {

constexpr int kTabWidth = 8;

// One line of the text broken into pieces of at most width cells, at the
// last blank before the limit where there is one.
void breakLine(const std::string& line, std::size_t width, std::vector<std::string>& out) {
    std::string rest = line;
    while (rest.size() > width) {
        // The search includes the position just past the limit, so a word that fills the width
        // stays whole: "hello world" at width 5 gives "hello" and "world".
        std::size_t cut = rest.rfind(' ', width);
        // A blank at 0 would yield an empty piece, so the line is cut hard there too, as for a
        // word that is too long.
        if (cut == std::string::npos || cut == 0) {
            out.push_back(rest.substr(0, width));
            rest.erase(0, width);
        } else {
            out.push_back(rest.substr(0, cut));
            rest.erase(0, cut + 1);
        }
    }
    out.push_back(rest);
}

}  // namespace

TextView::TextView(std::string text) : Object("UIW_TEXT_VIEW", kTextViewClassId) {
    scroller_.addOwnBar();
    setText(std::move(text));
}

void TextView::setText(std::string text) {
    Object::setText(std::move(text));
    // Forces the next wrap to run even at an unchanged width.
    wrappedWidth_ = -1;
    scroller_.scrollTo(0);
}

void TextView::wrap(int width) {
    width = std::max(width, 1);
    if (width == wrappedWidth_) return;
    wrappedWidth_ = width;
    lines_.clear();
    std::string line;
    std::string all = text();
    // The extra pass at the end flushes the last line, which may have no line break.
    for (std::size_t i = 0; i <= all.size(); ++i) {
        if (i == all.size() || all[i] == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            breakLine(line, static_cast<std::size_t>(width), lines_);
            line.clear();
        } else if (all[i] == '\t') {
            // Fills up to the next multiple of 8: at column 3, five blanks.
            line.append(kTabWidth - line.size() % kTabWidth, ' ');
        } else {
            line.push_back(all[i]);
        }
    }
    // A text that ends with a line end has no empty line after it.
    if (lines_.size() > 1 && lines_.back().empty()) lines_.pop_back();
    scroller_.setCount(static_cast<int>(lines_.size()));
}

const std::vector<std::string>& TextView::lines() {
    // Before any wrap, the region's width less the bar's column serves.
    wrap(wrappedWidth_ > 0 ? wrappedWidth_ : width() - 1);
    return lines_;
}

int TextView::event(const Event& e) {
    if (Scroller::isNavigationKey(e)) {
        lines();
        scroller_.setPage(screenArea().height > 0 ? screenArea().height : height());
        if (e.isKey(Key::up) || e.isKey(Key::down)) {
            scroller_.scrollBy(e.isKey(Key::up) ? -1 : 1);
        } else if (e.isKey(Key::home) || e.isKey(Key::end)) {
            scroller_.scrollTo(e.isKey(Key::home) ? 0 : scroller_.maximumTop());
        } else {
            // A page step keeps one line in sight: a page of 10 moves 9.
            int step = std::max(scroller_.page() - 1, 1);
            scroller_.scrollBy(e.isKey(Key::pageUp) ? -step : step);
        }
        return e.type;
    }
    if (scroller_.passToOwnBar(e)) return e.type;
    // Nothing in it is edited: other keys and clicks are not its.
    if (e.isKeyDown() || e.isMouse()) return event::unknown;
    return Object::event(e);
}

void TextView::draw(CellGrid& grid, Rect area) {
    markArea(area);
    Attribute attribute = !isSelectable() ? Attribute::disabled : Attribute::normal;
    grid.fill(area, ' ', attribute);
    int textWidth = std::max(area.width - 1, 1);
    wrap(textWidth);
    scroller_.setPage(area.height);
    int top = scroller_.top();
    for (int row = 0; row < area.height && top + row < static_cast<int>(lines_.size()); ++row) {
        grid.text(area.x, area.y + row, lines_[static_cast<std::size_t>(top + row)], attribute);
    }
    scroller_.drawOwnBar(grid, Rect{area.x + textWidth, area.y, 1, area.height});
}

}  // namespace ui
