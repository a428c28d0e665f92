#pragma once
// Menus: the pull-down menu of a window (its menu bar), its items, and the
// pop-up items they open. An item carries the command value it posts when
// chosen; a non-selectable item is shown but cannot be chosen. Items are
// added and removed like any child (the Window menu lists open windows so).

#include "ui/Object.h"

namespace ui {

// An item of a menu: a pull-down item on the bar or a pop-up item below it.
class MenuItem : public Object {
public:
    MenuItem(std::string className, int classId, std::string text = {}, int value = 0);
    int value() const { return value_; }
    void setValue(int value) { value_ = value; }
    // Posts the value (when not 0) and tells the user function.
    void choose();
    // Selectable pop-up items below this one, in order.
    std::vector<MenuItem*> items() const;
    void load(const ObjectDescription& description) override;

private:
    int value_;
};

class PopUpItem : public MenuItem {
public:
    explicit PopUpItem(std::string text = {}, int value = 0);
};

class PullDownItem : public MenuItem {
public:
    explicit PullDownItem(std::string text = {}, int value = 0);
};

// The menu bar of a window: one row of pull-down items.
class PullDownMenu : public Object {
public:
    PullDownMenu();
    std::vector<PullDownItem*> items() const;
    void draw(CellGrid& grid, Rect area) override;
    // The bar item under a screen column (after the last draw), or null.
    PullDownItem* itemAt(Point point) const;
    int itemColumn(const PullDownItem& item) const;  // screen column of its caption
    // The item whose drop-down is open, drawn highlighted (null: none).
    void setOpenItem(const MenuItem* item) { openItem_ = item; }

protected:
    int naturalHeight() const override { return 1; }

private:
    std::vector<int> columns_;  // screen column of each item, from the last draw
    const MenuItem* openItem_ = nullptr;
};

// A free-standing pop-up list of items (a menu not on a bar).
class PopUpMenu : public Object {
public:
    PopUpMenu();
};

}  // namespace ui
