#pragma once
// A read-only text for help topics and the manual. The text is shown as it
// stands, its lines broken at the view's width (at a blank where there is
// one), and scrolls with the arrows, Page Up and Page Down, Home and End, and
// the scroll bar at its right edge (a click before or after the thumb moves
// a page).

#include <string>
#include <vector>

#include "ui/Object.h"
#include "ui/Scroller.h"

namespace ui {

class TextView : public Object {
public:
    explicit TextView(std::string text = {});

    // Shows text from its first line.
    void setText(std::string text) override;
    // The lines as broken for the width last drawn (or the region's width).
    const std::vector<std::string>& lines();
    int topLine() const { return scroller_.top(); }
    Scroller& scroller() { return scroller_; }

    bool takesFocus() const override { return isSelectable(); }
    bool claimsKey(const Event& key) const override { return Scroller::isNavigationKey(key); }
    int event(const Event& event) override;
    void draw(CellGrid& grid, Rect area) override;

protected:
    int naturalWidth() const override { return 40; }
    int naturalHeight() const override { return 10; }

private:
    // Breaks the text for a text column of width cells.
    void wrap(int width);

    Scroller scroller_;
    std::vector<std::string> lines_;
    int wrappedWidth_ = -1;  // the width lines_ were broken for
};

}  // namespace ui
