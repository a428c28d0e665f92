#pragma once
// Lists of items (items are usually buttons): the vertical list, sorted by
// a user comparison function when it has one, and the combo box that shows
// its current item. Moving onto an item selects it (1002 to the item's user
// function); Enter or a second click on it activates it (1012).

#include "ui/Object.h"
#include "ui/Scroller.h"

namespace ui {

// What both lists share: items kept in the order of the comparison function
// when there is one, and the first in order current until the user chooses.
class ItemList : public Object {
public:
    // Items added afterwards are put in order (after their equals).
    void setCompare(CompareFunction compare) { compare_ = compare; }
    CompareFunction compare() const { return compare_; }
    std::vector<Object*> items() const;

    bool takesFocus() const override { return isSelectable(); }
    Object& add(std::unique_ptr<Object> child) override;

protected:
    explicit ItemList(const char* className);
    // Makes item, one of the items, current as the user's choice; false for
    // anything else.
    bool choose(Object* item);

private:
    CompareFunction compare_ = nullptr;
    bool chosen_ = false;
};

class VtList : public ItemList {
public:
    VtList();
    int count() const { return static_cast<int>(children().size()); }
    int topItem() const { return scroller_.top(); }
    // The items in sight; link a scroll bar to it with scroller().link(bar).
    Scroller& scroller() { return scroller_; }
    // Makes item current and selects it.
    void selectItem(Object* item);

    bool claimsKey(const Event& key) const override { return count() > 0 && Scroller::isNavigationKey(key); }
    int event(const Event& event) override;
    void load(const ObjectDescription& description) override;
    void draw(CellGrid& grid, Rect area) override;
    Object* hit(Point point) override;

protected:
    int naturalWidth() const override { return 20; }
    int naturalHeight() const override { return 5; }

private:
    int indexOf(const Object* item) const;
    void syncScroller(int rows);
    Scroller scroller_;
    const Object* followed_ = nullptr;  // the current item last brought into sight
};

class ComboBox : public ItemList {
public:
    ComboBox();
    // Makes item the shown one; the combo box's user function hears 1002.
    void selectItem(Object* item);
    std::string text() const override;

    int event(const Event& event) override;
    void draw(CellGrid& grid, Rect area) override;
    Object* hit(Point point) override;

protected:
    int naturalWidth() const override { return 16; }
    int naturalHeight() const override { return 1; }
};

}  // namespace ui
