#pragma once
// A scroll bar (also the slider of the tuning windows): a value between a
// minimum and a maximum, moved by the arrows (small step) and Page Up and
// Page Down (large step); its range comes with event::scrollRange. A bar
// linked to a Scroller (a table's, a list's, a text's) shows and moves its
// top row.

#include "ui/Object.h"

namespace ui {

class Scroller;

class ScrollBar : public Object {
public:
    explicit ScrollBar(bool vertical = true);
    ~ScrollBar() override;
    int value() const { return range_.value; }
    // Clamped into the range; tells the user function (1004) when it moved.
    // A move by the user (a key or a click) then tells it 1002 as well, the
    // change that the program takes; a value set by the program does not.
    void setValue(int value);
    const ScrollRange& range() const { return range_; }
    void setRange(const ScrollRange& range);
    bool isVertical() const { return vertical_; }

    Scroller* scroller() const { return scroller_; }

    bool takesFocus() const override { return isSelectable(); }
    bool claimsKey(const Event& key) const override;
    int event(const Event& event) override;
    void load(const ObjectDescription& description) override;
    void draw(CellGrid& grid, Rect area) override;

protected:
    int naturalWidth() const override { return vertical_ ? 1 : 10; }
    int naturalHeight() const override { return vertical_ ? 5 : 1; }

private:
    void moveTo(int value);
    ScrollRange range_{0, 0, 100, 10, 1};
    bool vertical_;
    Scroller* scroller_ = nullptr;
    friend class Scroller;
};

}  // namespace ui
