/*
 * Keeps child objects as a list with one current item and turns keys and clicks into a new choice
 * or an activation. Both lists go through ItemList::choose(), which records that the user has
 * chosen; until then each added item resets the current one to the first in order. The vertical
 * list maps rows to items through its scroller, which must know the page height and the item count
 * before a key is served or a row drawn. The combo box draws only its current item and steps
 * through the others in a circle.
 */
#include "ui/Lists.h"

#include <algorithm>

#include "ui/storage/ClassTable.h"

namespace ui {

namespace {

// The name must be in the class table, because the entry found is read at once.
int classIdOf(const char* name) { return findClassByName(name)->id; }

// The place an item takes among sorted siblings: after every item not above it.
std::size_t sortedPlace(const Object& list, const Object& item, CompareFunction compare) {
    // The item is already a child when this runs, so it is left out of the count. Adding a second
    // 20 to 10, 20, 30 passes 10 and the first 20, stops at 30 and gives place 2.
    std::size_t place = 0;
    for (const auto& child : list.children()) {
        if (child.get() == &item) continue;
        if (compare(*child, item) > 0) break;
        ++place;
    }
    return place;
}

}  // namespace

ItemList::ItemList(const char* className) : Object(className, classIdOf(className)) {}

std::vector<Object*> ItemList::items() const {
    std::vector<Object*> out;
    for (const auto& child : children()) out.push_back(child.get());
    return out;
}

Object& ItemList::add(std::unique_ptr<Object> child) {
    Object& added = Object::add(std::move(child));
    if (compare_ != nullptr) placeChild(added, sortedPlace(*this, added, compare_));
    // Until an item is chosen the first one in order is the current one.
    if (!chosen_) setCurrentQuietly(firstChild());
    return added;
}

bool ItemList::choose(Object* item) {
    if (item == nullptr || item->parent() != this) return false;
    // Set even when the item is current already: confirming the first item also stops later
    // additions from moving the choice.
    chosen_ = true;
    if (current() != item) makeCurrent(item);
    return true;
}

VtList::VtList() : ItemList("UIW_VT_LIST") {}

int VtList::indexOf(const Object* item) const {
    const auto& list = children();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == item) return static_cast<int>(i);
    }
    return -1;
}

void VtList::selectItem(Object* item) {
    if (choose(item)) item->callUserFunction(Event(event::select));
}

void VtList::syncScroller(int rows) {
    scroller_.setPage(rows);
    scroller_.setCount(count());
    // The current item comes into sight when it changed since it last did;
    // scrolling with the bar alone leaves it where it is.
    if (current() != followed_) {
        scroller_.show(indexOf(current()));
        // Only compared by address, never read through, so it may outlast the item it points to.
        followed_ = current();
    }
}

void VtList::load(const ObjectDescription& description) {
    if (!description.property("scroll_bar").empty()) scroller_.addOwnBar();
}

int VtList::event(const Event& e) {
    // The list's own bar gets the first look, so a click on the bar is not taken for a click on
    // the row beside it.
    if (scroller_.passToOwnBar(e)) return e.type;
    int n = count();
    if (e.isKeyDown() && e.character == 0 && n > 0) {
        int index = std::max(indexOf(current()), 0);
        if (e.isKey(Key::enter)) {
            if (current() != nullptr) current()->callUserFunction(Event(event::activate));
            return e.type;
        }
        if (!Scroller::isNavigationKey(e)) return Object::event(e);
        // Items may have come or gone since the last drawing, and the target row depends on the
        // page and the count.
        syncScroller(height());
        int next = scroller_.rowAfterKey(e, index);
        // A key that leads nowhere, such as Up on the first row, does not select again. With no
        // current item the row counts as 0 and is selected even if the key stays there.
        if (next != index || current() == nullptr) selectItem(children()[static_cast<std::size_t>(next)].get());
        return e.type;
    }
    if (e.type == event::systemMessage && e.rawCode == message::leftButtonUp && n > 0) {
        // With the list at screen row 5 and scrolled to top 3, a click on screen row 7 means item
        // 5.
        int row = e.position.y - screenArea().y + scroller_.top();
        if (row >= 0 && row < n) {
            Object* item = children()[static_cast<std::size_t>(row)].get();
            if (item == current()) {
                item->callUserFunction(Event(event::activate));
            } else {
                selectItem(item);
            }
        }
        return e.type;
    }
    return Object::event(e);
}

Object* VtList::hit(Point point) {
    return screenArea().contains(point) && isSelectable() ? this : nullptr;
}

void VtList::draw(CellGrid& grid, Rect area) {
    markArea(area);
    grid.fill(area, ' ');
    int n = count();
    syncScroller(area.height);
    int top = scroller_.top();
    // Items scrolled out of sight lose their old area; the loop below gives one only to the rows
    // it draws.
    for (const auto& item : children()) item->markArea(Rect{});
    for (int row = 0; row < area.height && top + row < n; ++row) {
        Object* item = children()[static_cast<std::size_t>(top + row)].get();
        bool isCurrentItem = item == current();
        Attribute attribute = !item->isSelectable() ? Attribute::disabled
                              : isCurrentItem && isCurrent() ? Attribute::current
                                                             : Attribute::normal;
        item->markArea(Rect{area.x, area.y + row, area.width, 1});
        grid.text(area.x, area.y + row, isCurrentItem ? ">" : " ", attribute);
        // A long item is cut at the list's edge (the last column holds the
        // bar or the scroll marks), not drawn over its neighbours.
        std::string shown = plainCaption(item->caption());
        // At width 20 the marker takes the first column, 18 characters fit, and the last column
        // stays free. The lower bound of 0 keeps a very narrow list from turning a negative width
        // into a huge size.
        shown.resize(std::min(shown.size(), static_cast<std::size_t>(std::max(area.width - 2, 0))));
        grid.text(area.x + 1, area.y + row, shown, attribute);
    }
    if (scroller_.hasOwnBar()) {
        scroller_.drawOwnBar(grid, Rect{area.right() - 1, area.y, 1, area.height});
        return;
    }
    if (top > 0) grid.put(area.right() - 1, area.y, '^');
    // With 12 items, 5 rows and top 3, both marks appear, since 3 + 5 is less than 12.
    if (top + area.height < n) grid.put(area.right() - 1, area.bottom() - 1, 'v');
}

ComboBox::ComboBox() : ItemList("UIW_COMBO_BOX") {}

std::string ComboBox::text() const { return current() != nullptr ? plainCaption(current()->caption()) : std::string(); }

void ComboBox::selectItem(Object* item) {
    if (choose(item)) callUserFunction(Event(event::select));
}

int ComboBox::event(const Event& e) {
    std::vector<Object*> list = items();
    if (list.empty() || isViewOnly()) return Object::event(e);
    auto found = std::find(list.begin(), list.end(), current());
    int index = found == list.end() ? 0 : static_cast<int>(found - list.begin());
    int n = static_cast<int>(list.size());
    int step = 0;
    if (e.isKey(Key::down) || (e.type == event::systemMessage && e.rawCode == message::leftButtonUp)) step = 1;
    if (e.isKey(Key::up)) step = -1;
    // Other keys without a character are answered as unknown here and do not reach the base class.
    if (step == 0) return e.isKeyDown() && e.character == 0 ? event::unknown : Object::event(e);
    for (int tries = 0; tries < n; ++tries) {
        // Adding n keeps the remainder from going negative: Up from item 0 of 3 gives 2. After n
        // steps the walk is back at its start, so it ends even if no item is selectable.
        index = (index + step + n) % n;
        if (list[static_cast<std::size_t>(index)]->isSelectable()) break;
    }
    selectItem(list[static_cast<std::size_t>(index)]);
    return e.type;
}

Object* ComboBox::hit(Point point) {
    return screenArea().contains(point) && isSelectable() ? this : nullptr;
}

void ComboBox::draw(CellGrid& grid, Rect area) {
    markArea(area);
    // One row is drawn however tall the area is.
    Rect line{area.x, area.y, area.width, 1};
    Attribute attribute = !isSelectable() ? Attribute::disabled : isCurrent() ? Attribute::current : Attribute::input;
    grid.fill(line, ' ', attribute);
    grid.text(area.x, area.y, text(), attribute);
    grid.put(area.right() - 1, area.y, 'v', attribute);
}

}  // namespace ui
