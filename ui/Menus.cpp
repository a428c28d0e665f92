/*
 * Runs a menu bar: keys and mouse messages open a drop-down, move its highlight and choose an
 * entry, which calls the entry's user function and posts its command. The state is the open bar
 * item, an index into its entries and the places recorded while drawing. Mouse handling relies on
 * those places, so it works from what was last drawn. draw() must come before drawDropDown(),
 * which takes the column of the open item from it, and the drop-down must be drawn after whatever
 * it is to cover. Callers ask takesKey() or takesMouse() before handing an event to the matching
 * handler.
 */
#include "ui/Menus.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "ui/Window.h"
#include "ui/storage/ClassTable.h"

namespace ui {

namespace {

// Any character typed with Alt counts, not only letters.
bool isAltLetter(const Event& e) { return e.isKeyDown() && (e.modifiers & modifier::alt) != 0 && e.character != 0; }

// The cast matters: tolower() is undefined for negative values, which a plain char above 127 can
// have.
char lowered(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

MenuItem::MenuItem(std::string className, int classId, std::string text, int value)
    : Object(std::move(className), classId), value_(value) {
    setText(std::move(text));
}

void MenuItem::choose() {
    if (!isSelectable()) return;
    callUserFunction(Event(event::select, value_));
    // The value is read after the user function has run, so a setValue() made there decides what
    // is posted. An item with value 0 only informs its user function.
    if (value_ == 0) return;
    // The command is the menu's window's, even while another window is in
    // front (a dialog that is not modal, the about window).
    Event command(value_);
    command.target = window();
    post(command);
}

std::vector<MenuItem*> MenuItem::items() const {
    std::vector<MenuItem*> out;
    for (const auto& child : children()) {
        // Children of other kinds are skipped, so a position in this list can differ from the
        // position among the children. The highlight index counts in this list.
        if (auto* item = dynamic_cast<MenuItem*>(child.get())) out.push_back(item);
    }
    return out;
}

void MenuItem::load(const ObjectDescription& description) {
    // A missing value or one without leading digits gives 0, so such an item posts no command.
    value_ = std::atoi(description.property("value", "0").c_str());
}

PopUpItem::PopUpItem(std::string text, int value)
    : MenuItem("UIW_POP_UP_ITEM", findClassByName("UIW_POP_UP_ITEM")->id, std::move(text), value) {}

PullDownItem::PullDownItem(std::string text, int value)
    : MenuItem("UIW_PULL_DOWN_ITEM", findClassByName("UIW_PULL_DOWN_ITEM")->id, std::move(text), value) {}

PullDownMenu::PullDownMenu() : Object("UIW_PULL_DOWN_MENU", findClassByName("UIW_PULL_DOWN_MENU")->id) {}

std::vector<PullDownItem*> PullDownMenu::items() const {
    std::vector<PullDownItem*> out;
    for (const auto& child : children()) {
        if (auto* item = dynamic_cast<PullDownItem*>(child.get())) out.push_back(item);
    }
    return out;
}

std::unique_ptr<Object> PullDownMenu::remove(Object& child) {
    // The open drop-down goes with its item.
    if (&child == open_) close();
    return Object::remove(child);
}

MenuItem* PullDownMenu::highlightedEntry() const {
    if (open_ == nullptr || highlight_ < 0) return nullptr;
    std::vector<MenuItem*> entries = open_->items();
    // The entries can change while the drop-down is open, so the index is checked against the
    // present list and may yield null.
    return highlight_ < static_cast<int>(entries.size()) ? entries[static_cast<std::size_t>(highlight_)] : nullptr;
}

void PullDownMenu::open(PullDownItem& item) {
    if (item.items().empty()) {
        // Closed first, so the user function of the item finds no drop-down open.
        close();
        item.choose();
        return;
    }
    open_ = &item;
    highlight_ = -1;
    // From -1 a step forward lands on the first selectable entry, or leaves -1 when there is none.
    moveHighlight(1);
}

void PullDownMenu::close() {
    open_ = nullptr;
    highlight_ = -1;
    dropDown_ = Rect{};
}

// Needs an open item. Walks in a circle past disabled entries: of four entries with the second
// disabled, Down from 0 tries 1 and settles on 2, and Up from 0 gives (0 - 1 + 4) % 4 = 3. From -1
// it begins at the end it is moving away from.
void PullDownMenu::moveHighlight(int step) {
    std::vector<MenuItem*> entries = open_->items();
    int count = static_cast<int>(entries.size());
    int index = highlight_;
    for (int tries = 0; tries < count; ++tries) {
        index = index < 0 ? (step > 0 ? 0 : count - 1) : (index + step + count) % count;
        if (entries[static_cast<std::size_t>(index)]->isSelectable()) {
            highlight_ = index;
            return;
        }
    }
    highlight_ = -1;
}

void PullDownMenu::moveOpen(int step) {
    std::vector<PullDownItem*> list = items();
    auto found = std::find(list.begin(), list.end(), open_);
    if (found == list.end()) return;
    int count = static_cast<int>(list.size());
    int index = static_cast<int>(found - list.begin());
    for (int tries = 0; tries < count; ++tries) {
        index = (index + step + count) % count;
        PullDownItem* next = list[static_cast<std::size_t>(index)];
        if (next->isSelectable()) {
            // Unlike open(), this does not choose an item that has no entries, so passing over it
            // with the arrow keys runs no command. If no other item is selectable, the walk
            // returns to the open one and puts its highlight back on the first selectable entry.
            open_ = next;
            highlight_ = -1;
            moveHighlight(1);
            return;
        }
    }
}

void PullDownMenu::chooseEntry(MenuItem* entry) {
    // Closing comes before choosing because the user function may change the menu. The entry
    // belongs to its bar item, so the pointer outlives the closing; null just closes.
    close();
    if (entry != nullptr) entry->choose();
}

PullDownItem* PullDownMenu::itemWithLetter(char letter) const {
    for (PullDownItem* item : items()) {
        // When two items share a letter, the first selectable one on the bar wins.
        if (item->isSelectable() && hotLetter(item->caption()) == lowered(letter)) return item;
    }
    return nullptr;
}

// Has to agree with handleKey(): F10 is claimed only when some bar item could be opened, otherwise
// it stays free for others.
bool PullDownMenu::takesKey(const Event& e) const {
    if (!e.isKeyDown()) return false;
    if (open_ != nullptr) return true;
    if (e.isKey(Key::f10)) return std::any_of(children().begin(), children().end(), [](const auto& c) {
        return dynamic_cast<PullDownItem*>(c.get()) != nullptr && c->isSelectable();
    });
    return isAltLetter(e) && itemWithLetter(e.character) != nullptr;
}

bool PullDownMenu::handleKey(const Event& e) {
    if (open_ == nullptr) {
        if (e.isKey(Key::f10)) {
            for (PullDownItem* item : items()) {
                if (item->isSelectable()) {
                    open(*item);
                    return true;
                }
            }
            return false;
        }
        if (!isAltLetter(e)) return false;
        PullDownItem* item = itemWithLetter(e.character);
        if (item != nullptr) open(*item);
        return item != nullptr;
    }
    if (e.isKey(Key::escape) || e.isKey(Key::f10)) {
        close();
    } else if (e.isKey(Key::left) || e.isKey(Key::right)) {
        moveOpen(e.isKey(Key::right) ? 1 : -1);
    } else if (e.isKey(Key::up) || e.isKey(Key::down)) {
        moveHighlight(e.isKey(Key::down) ? 1 : -1);
    } else if (e.isKey(Key::enter)) {
        // With nothing highlighted this only closes the drop-down.
        chooseEntry(highlightedEntry());
    } else if (isAltLetter(e) && itemWithLetter(e.character) != nullptr) {
        // Bar letters come before entry letters. Alt with a character no bar item answers to falls
        // through and is tried on the entries.
        open(*itemWithLetter(e.character));
    } else if (e.character != 0) {
        for (MenuItem* entry : open_->items()) {
            if (entry->isSelectable() && hotLetter(entry->caption()) == lowered(e.character)) {
                chooseEntry(entry);
                // Stops at the first match, so a second entry with the same letter is not chosen
                // as well. The loop runs over a copy of the list, which closing the menu leaves
                // intact.
                break;
            }
        }
    }
    // While open the menu has the keyboard: nothing reaches the fields.
    return true;
}

bool PullDownMenu::takesMouse(const Event& e) const {
    if (!e.isMouse()) return false;
    if (open_ != nullptr) return true;
    return e.rawCode != message::mouseMove && screenArea().contains(e.position);
}

bool PullDownMenu::handleMouse(const Event& e) {
    Point p = e.position;
    if (e.rawCode == message::mouseMove) return true;
    if (open_ != nullptr && dropDown_.contains(p)) {
        // Entries are chosen on release, so the press is only swallowed. A release on the frame or
        // on a disabled entry leaves the drop-down open.
        if (e.rawCode != message::leftButtonUp) return true;
        for (MenuItem* entry : open_->items()) {
            if (entry->screenArea().contains(p)) {
                if (entry->isSelectable()) chooseEntry(entry);
                return true;
            }
        }
        return true;
    }
    // The release that ends a click on the bar stops here; without this it would close the
    // drop-down its press has just opened.
    if (e.rawCode != message::leftButtonDown) return true;
    PullDownItem* item = itemAt(p);
    // A press on the open title closes it again, as does one away from the bar, which is used up
    // by the closing.
    if (item == nullptr || item == open_ || !item->isSelectable()) {
        close();
        return true;
    }
    open(*item);
    return true;
}

void PullDownMenu::draw(CellGrid& grid, Rect area) {
    markArea(area);
    grid.fill(area, ' ', Attribute::menuBar);
    columns_.clear();
    int x = area.x + 1;
    for (PullDownItem* item : items()) {
        // Recorded in the order of items(), since itemAt() and itemColumn() pair the two lists by
        // index.
        columns_.push_back(x);
        Attribute attribute = !item->isSelectable() ? Attribute::disabled
                              : item == open_     ? Attribute::openTitle
                                                  : Attribute::menuBar;
        if (attribute == Attribute::openTitle) grid.put(x - 1, area.y, ' ', attribute);
        x = grid.caption(x, area.y, item->caption(), attribute);
        if (attribute == Attribute::openTitle) grid.put(x, area.y, ' ', attribute);
        x += 2;
    }
}

void PullDownMenu::drawDropDown(CellGrid& grid) {
    if (open_ == nullptr) return;
    std::vector<MenuItem*> entries = open_->items();
    int widest = 8;
    for (MenuItem* entry : entries) widest = std::max(widest, static_cast<int>(plainCaption(entry->caption()).size()));
    // The 4 extra columns are the two frame sides and a blank on each side of the caption; the 2
    // extra rows are the frame. Three entries of at most 11 characters under a caption at column 7
    // give a box at column 6, 15 wide and 5 high.
    dropDown_ = Rect{itemColumn(*open_) - 1, screenArea().y + 1, widest + 4, static_cast<int>(entries.size()) + 2};
    // On 80 columns a box 15 wide at column 70 would end at 85, so it moves to 65; one wider than
    // the screen starts at 0.
    if (dropDown_.right() > grid.columns()) dropDown_.x = std::max(grid.columns() - dropDown_.width, 0);
    Rect saved = grid.clip();
    Surface surface = grid.setSurface(Surface::menu);
    // The box reaches below the bar, so the clip is opened to the whole grid and put back at the
    // end, like the surface.
    grid.setClip(Rect{0, 0, grid.columns(), grid.rows()});
    grid.fill(dropDown_, ' ');
    grid.frame(dropDown_);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        int row = dropDown_.y + 1 + static_cast<int>(i);
        Attribute attribute = !entries[i]->isSelectable()         ? Attribute::disabled
                              : static_cast<int>(i) == highlight_ ? Attribute::current
                                                                  : Attribute::normal;
        Rect line{dropDown_.x + 1, row, dropDown_.width - 2, 1};
        // handleMouse() finds the entry under the pointer by this area.
        entries[i]->markArea(line);
        grid.fill(line, ' ', attribute == Attribute::current ? Attribute::current : Attribute::normal);
        grid.caption(line.x + 1, row, entries[i]->caption(), attribute);
    }
    grid.setSurface(surface);
    grid.setClip(saved);
}

PullDownItem* PullDownMenu::itemAt(Point point) const {
    if (point.y != screenArea().y) return nullptr;
    std::vector<PullDownItem*> list = items();
    for (std::size_t i = 0; i < list.size() && i < columns_.size(); ++i) {
        int width = static_cast<int>(plainCaption(list[i]->caption()).size());
        // The blank on either side belongs to the title: a 4-character caption at column 1 answers
        // to columns 0 to 5. The second bound above covers items added since the last drawing,
        // which have no column yet.
        if (point.x >= columns_[i] - 1 && point.x <= columns_[i] + width) return list[i];
    }
    return nullptr;
}

int PullDownMenu::itemColumn(const PullDownItem& item) const {
    std::vector<PullDownItem*> list = items();
    for (std::size_t i = 0; i < list.size() && i < columns_.size(); ++i) {
        if (list[i] == &item) return columns_[i];
    }
    // An item not drawn yet is given the place of the first caption.
    return screenArea().x + 1;
}

PopUpMenu::PopUpMenu() : Object("UIW_POP_UP_MENU", findClassByName("UIW_POP_UP_MENU")->id) {}

}  // namespace ui
