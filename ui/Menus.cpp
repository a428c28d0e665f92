#include "ui/Menus.h"

#include <cstdlib>

#include "ui/storage/ClassTable.h"

namespace ui {

MenuItem::MenuItem(std::string className, int classId, std::string text, int value)
    : Object(std::move(className), classId), value_(value) {
    setText(std::move(text));
}

void MenuItem::choose() {
    if (!isSelectable()) return;
    callUserFunction(Event(event::select, value_));
    if (value_ != 0) post(Event(value_));
}

std::vector<MenuItem*> MenuItem::items() const {
    std::vector<MenuItem*> out;
    for (const auto& child : children()) {
        if (auto* item = dynamic_cast<MenuItem*>(child.get())) out.push_back(item);
    }
    return out;
}

void MenuItem::load(const ObjectDescription& description) {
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

void PullDownMenu::draw(CellGrid& grid, Rect area) {
    markArea(area);
    grid.fill(area, ' ', Attribute::menuBar);
    columns_.clear();
    int x = area.x + 1;
    for (PullDownItem* item : items()) {
        columns_.push_back(x);
        Attribute attribute = !item->isSelectable() ? Attribute::disabled
                              : item == openItem_   ? Attribute::openTitle
                                                    : Attribute::menuBar;
        if (attribute == Attribute::openTitle) grid.put(x - 1, area.y, ' ', attribute);
        x = grid.caption(x, area.y, item->caption(), attribute);
        if (attribute == Attribute::openTitle) grid.put(x, area.y, ' ', attribute);
        x += 2;
    }
}

PullDownItem* PullDownMenu::itemAt(Point point) const {
    if (point.y != screenArea().y) return nullptr;
    std::vector<PullDownItem*> list = items();
    for (std::size_t i = 0; i < list.size() && i < columns_.size(); ++i) {
        int width = static_cast<int>(plainCaption(list[i]->caption()).size());
        if (point.x >= columns_[i] - 1 && point.x <= columns_[i] + width) return list[i];
    }
    return nullptr;
}

int PullDownMenu::itemColumn(const PullDownItem& item) const {
    std::vector<PullDownItem*> list = items();
    for (std::size_t i = 0; i < list.size() && i < columns_.size(); ++i) {
        if (list[i] == &item) return columns_[i];
    }
    return screenArea().x + 1;
}

PopUpMenu::PopUpMenu() : Object("UIW_POP_UP_MENU", findClassByName("UIW_POP_UP_MENU")->id) {}

}  // namespace ui
