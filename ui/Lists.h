#pragma once
// Lists of items (items are usually buttons): the vertical list, sorted by
// a user comparison function when it has one, and the combo box that shows
// its current item. Moving onto an item selects it (1002 to the item's user
// function); Enter or a second click on it activates it (1012).

#include "ui/Object.h"

namespace ui {

class VtList : public Object {
public:
    VtList();
    // Items added afterwards are put in order (after their equals).
    void setCompare(CompareFunction compare) { compare_ = compare; }
    CompareFunction compare() const { return compare_; }

    std::vector<Object*> items() const;
    int count() const { return static_cast<int>(children().size()); }
    int topItem() const { return top_; }
    // Makes item current and selects it.
    void selectItem(Object* item);

    bool takesFocus() const override { return isSelectable(); }
    Object& add(std::unique_ptr<Object> child) override;
    int event(const Event& event) override;
    void draw(CellGrid& grid, Rect area) override;
    Object* hit(Point point) override;

protected:
    int naturalWidth() const override { return 20; }
    int naturalHeight() const override { return 5; }

private:
    int indexOf(const Object* item) const;
    CompareFunction compare_ = nullptr;
    int top_ = 0;
    bool chosen_ = false;
};

class ComboBox : public Object {
public:
    ComboBox();
    void setCompare(CompareFunction compare) { compare_ = compare; }
    std::vector<Object*> items() const;
    // Makes item the shown one; the combo box's user function hears 1002.
    void selectItem(Object* item);
    std::string text() const override;

    bool takesFocus() const override { return isSelectable(); }
    Object& add(std::unique_ptr<Object> child) override;
    int event(const Event& event) override;
    void draw(CellGrid& grid, Rect area) override;
    Object* hit(Point point) override;

protected:
    int naturalWidth() const override { return 16; }
    int naturalHeight() const override { return 1; }

private:
    CompareFunction compare_ = nullptr;
    bool chosen_ = false;
};

}  // namespace ui
