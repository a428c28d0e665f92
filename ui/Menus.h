#pragma once
// Menus: the pull-down menu of a window (its menu bar), its items, and the
// pop-up items they open. An item carries the command value it posts when
// chosen; a non-selectable item is shown as disabled, skipped by the keys and
// cannot be chosen. Items are added and removed like any child (the Window
// menu lists open windows so). The bar keeps which drop-down is open and
// serves the keys and clicks of the menu; its window only hands them over.

#include "ui/Object.h"

namespace ui {

// An item of a menu: a pull-down item on the bar or a pop-up item below it.
class MenuItem : public Object {
public:
    MenuItem(std::string className, int classId, std::string text = {}, int value = 0);
    int value() const { return value_; }
    void setValue(int value) { value_ = value; }
    // Tells the user function and posts the value (when not 0) to the
    // item's window, whichever window is in front.
    void choose();
    // Pop-up items below this one, in order.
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

// The menu bar of a window: one row of pull-down items and at most one open
// drop-down below it.
class PullDownMenu : public Object {
public:
    PullDownMenu();
    std::vector<PullDownItem*> items() const;

    // The open bar item and the highlighted entry of its drop-down, or null.
    PullDownItem* openItem() const { return open_; }
    MenuItem* highlightedEntry() const;
    bool isOpen() const { return open_ != nullptr; }
    // Opens item's drop-down with its first selectable entry highlighted; an
    // item without entries is chosen at once.
    void open(PullDownItem& item);
    void close();

    // Whether the bar takes this key: every key while a drop-down is open,
    // else F10 and Alt plus the hot letter of a selectable item.
    bool takesKey(const Event& key) const;
    // Serves a key the bar takes; answers whether it was used.
    bool handleKey(const Event& key);
    // Whether a mouse message belongs to the menu: anything while open, a
    // button on the bar otherwise.
    bool takesMouse(const Event& mouse) const;
    bool handleMouse(const Event& mouse);

    std::unique_ptr<Object> remove(Object& child) override;
    void draw(CellGrid& grid, Rect area) override;
    // Draws the open drop-down over everything drawn before it.
    void drawDropDown(CellGrid& grid);
    // The bar item under a screen column (after the last draw), or null.
    PullDownItem* itemAt(Point point) const;
    int itemColumn(const PullDownItem& item) const;  // screen column of its caption

protected:
    int naturalHeight() const override { return 1; }

private:
    void moveHighlight(int step);
    void moveOpen(int step);
    void chooseEntry(MenuItem* entry);
    PullDownItem* itemWithLetter(char letter) const;

    std::vector<int> columns_;  // screen column of each item, from the last draw
    PullDownItem* open_ = nullptr;
    int highlight_ = -1;
    Rect dropDown_;
};

// A free-standing pop-up list of items (a menu not on a bar).
class PopUpMenu : public Object {
public:
    PopUpMenu();
};

}  // namespace ui
