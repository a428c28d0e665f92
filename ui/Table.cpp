/*
 * Shows many rows through a single record object: the user function fills the same cells for one
 * row, they are drawn, and then they are filled for the next. Between calls the cells stand for
 * the current row, so draw fills that row again at its end. A Scroller holds the top row, and
 * syncScroller gives it the page and the count. Keys and clicks first choose a row or a cell; what
 * is left goes to the current cell. A fill overwrites the cells, so typed text must be committed
 * or saved before one.
 */
#include "ui/Table.h"

#include <algorithm>
#include <cstdlib>

#include "ui/TextFields.h"
#include "ui/storage/ClassTable.h"

namespace ui {

TableRecord::TableRecord() : Object("UIW_TABLE_RECORD", kTableRecordClassId) {}

Object* TableRecord::hit(Point point) {
    for (const auto& child : children()) {
        if (child->screenArea().contains(point) && child->isSelectable()) return child.get();
    }
    return nullptr;
}

TableHeader::TableHeader(Kind kind) : Object("UIW_TABLE_HEADER", kTableHeaderClassId), kind_(kind) {}

void TableHeader::load(const ObjectDescription& description) {
    kind_ = description.property("kind", "column") == "row" ? Kind::row : Kind::column;
}

Table::Table() : Object("UIW_TABLE", kTableClassId) {}

void Table::load(const ObjectDescription& description) {
    // Text that does not start with a number counts as 0 records.
    setRecordCount(std::max(std::atoi(description.property("records", "0").c_str()), 0));
    if (!description.property("scroll_bar").empty()) scroller_.addOwnBar();
}

Object& Table::add(std::unique_ptr<Object> child) {
    Object& added = Object::add(std::move(child));
    // ObjectTable::build finishes a child before adding it, so a stored record arrives here with
    // its cells. Cells added to the record afterwards are not considered for the first current
    // cell.
    if (auto* rec = dynamic_cast<TableRecord*>(&added)) {
        record_ = rec;
        setCurrentQuietly(rec);
        // The first selectable cell is the current one to begin with.
        for (const auto& cell : rec->children()) {
            if (cell->isSelectable()) {
                rec->setCurrentQuietly(cell.get());
                break;
            }
        }
    } else if (auto* header = dynamic_cast<TableHeader*>(&added)) {
        (header->kind() == TableHeader::Kind::row ? rowHeader_ : columnHeader_) = header;
    }
    return added;
}

std::unique_ptr<Object> Table::remove(Object& child) {
    // These are plain pointers to children, cleared before the child's ownership passes to the
    // caller.
    if (&child == record_) record_ = nullptr;
    if (&child == rowHeader_) rowHeader_ = nullptr;
    if (&child == columnHeader_) columnHeader_ = nullptr;
    return Object::remove(child);
}

// Shrinking from 10 rows to 4 with row 8 current makes row 3 current; going from no rows to some
// turns -1 into row 0. The cells are not filled here.
void Table::setRecordCount(int count) {
    count_ = std::max(count, 0);
    if (count_ == 0) {
        current_ = -1;
    } else {
        current_ = std::clamp(current_, 0, count_ - 1);
    }
    syncScroller();
}

void Table::syncScroller() {
    scroller_.setPage(visibleRows(height()));
    scroller_.setCount(count_);
    // The current row comes into sight when it moved since it last did;
    // scrolling with the bar alone leaves it where it is.
    if (current_ != followed_) {
        // show ignores the -1 of an empty table, but followed_ still takes it, so the current row
        // is brought into sight once there are rows again.
        scroller_.show(current_);
        followed_ = current_;
    }
}

void Table::fillRow(int row) {
    if (row < 0 || row >= count_) return;
    // filling_ names the row while the user functions run. Restoring the earlier value keeps it
    // right when one fill happens inside another.
    int saved = filling_;
    filling_ = row;
    if (rowHeader_ != nullptr) rowHeader_->callUserFunction(Event(event::rowContent, row));
    if (record_ != nullptr) record_->callUserFunction(Event(event::rowContent, row));
    filling_ = saved;
}

std::vector<Object*> Table::cells() const {
    std::vector<Object*> out;
    if (record_ == nullptr) return out;
    for (const auto& cell : record_->children()) out.push_back(cell.get());
    return out;
}

Object* Table::currentCell() const { return record_ != nullptr ? record_->current() : nullptr; }

// The order matters: an edited cell is committed while current_ still names its row, then the row
// changes, the cells are filled, and the current cell is told last, when it holds the new
// contents. The commit comes before the comparison, so choosing the same row again commits too.
void Table::setCurrentRecord(int row) {
    if (count_ == 0) return;
    row = std::clamp(row, 0, count_ - 1);
    if (auto* edit = dynamic_cast<EditField*>(currentCell()); edit != nullptr && edit->isEdited()) edit->commit();
    if (row == current_) return;
    current_ = row;
    syncScroller();
    fillRow(row);
    if (Object* cell = currentCell()) cell->callUserFunction(Event(event::becameCurrent));
}

void Table::entered() {
    Object::entered();
    if (count_ > 0) fillRow(current_);
    if (Object* cell = currentCell()) cell->callUserFunction(Event(event::becameCurrent));
}

// Skips cells that cannot be selected: from cell 0, with cell 1 not selectable, a step of 1 gives
// cell 2. With no current cell the search starts at -1, so forward begins at the first cell and
// backward finds nothing.
Object* Table::nextCell(int step) const {
    std::vector<Object*> list = cells();
    auto found = std::find(list.begin(), list.end(), currentCell());
    int index = found == list.end() ? -1 : static_cast<int>(found - list.begin());
    for (int next = index + step; next >= 0 && next < static_cast<int>(list.size()); next += step) {
        if (list[static_cast<std::size_t>(next)]->isSelectable()) return list[static_cast<std::size_t>(next)];
    }
    return nullptr;
}

// Home and End are left out although the Scroller knows them, so they go to the current cell.
bool Table::isRowKey(const Event& e) const {
    return e.isKey(Key::up) || e.isKey(Key::down) || e.isKey(Key::pageUp) || e.isKey(Key::pageDown);
}

bool Table::claimsKey(const Event& e) const {
    if (record_ == nullptr || (e.modifiers & modifier::alt) != 0) return false;
    // Tab is claimed just while a selectable cell remains in that direction; otherwise it is free
    // to leave the table.
    if (e.isKey(Key::tab)) return nextCell((e.modifiers & modifier::shift) != 0 ? -1 : 1) != nullptr;
    return isRowKey(e);
}

int Table::event(const Event& e) {
    if (record_ == nullptr || e.type == event::redisplay) return Object::event(e);
    if (e.type == event::fieldExit) {
        // The cell's answer is dropped: the table reports the event as handled either way.
        if (Object* cell = currentCell()) cell->event(e);
        return e.type;
    }
    if (e.isKeyDown() && e.character == 0 && (e.modifiers & modifier::alt) == 0) {
        if (e.isKey(Key::tab)) {
            // Tab walks the cells of the row; past the last one it leaves the table.
            Object* next = nextCell((e.modifiers & modifier::shift) != 0 ? -1 : 1);
            if (next == nullptr) return event::unknown;
            record_->makeCurrent(next);
            return e.type;
        }
        if (isRowKey(e) && count_ > 0) {
            // The page size may be out of date if the height changed since the last draw, and Page
            // Up and Page Down depend on it.
            syncScroller();
            int row = scroller_.rowAfterKey(e, current_);
            // Up on row 0 gives row 0 back, so the key is not used up here and goes on to the
            // current cell.
            if (row != current_) {
                setCurrentRecord(row);
                return e.type;
            }
        }
    }
    // The own bar lies inside the table's area, so it is asked before the press is read as a row.
    if (scroller_.passToOwnBar(e)) return e.type;
    if (e.type == event::systemMessage && e.rawCode == message::leftButtonDown && count_ > 0) {
        // With the table at y 5, one header row and top row 10, a press at y 8 means row 8 - 5 - 1
        // + 10 = 12.
        int row = e.position.y - screenArea().y - headerRows() + scroller_.top();
        if (row >= 0 && row < count_ && row < scroller_.top() + visibleRows(screenArea().height)) {
            setCurrentRecord(row);
            // The cells stand on the current row once drawn; pick by column.
            int x = e.position.x - screenArea().x - labelWidth();
            for (Object* cell : cells()) {
                Rect r = cell->region();
                // x has the label column taken off because a cell's region starts counting after
                // it, as in draw.
                if (x >= r.x && x < r.x + cell->width() && cell->isSelectable()) {
                    record_->makeCurrent(cell);
                    break;
                }
            }
        }
        // The press counts as handled even when it met no row or no selectable cell.
        return e.type;
    }
    // Without rows there is no cell to type in: the table keeps the typing
    // from the window's buttons, but Enter and Esc still reach them.
    if (count_ == 0) return e.isKeyDown() && !e.isKey(Key::enter) && !e.isKey(Key::escape) ? e.type : event::unknown;
    if (Object* cell = currentCell()) return cell->event(e);
    return event::unknown;
}

int Table::labelWidth() const {
    if (rowHeader_ == nullptr || rowHeader_->firstChild() == nullptr) return 0;
    // The extra 1 leaves a blank column after the label: a label 4 wide puts the cells' origin at
    // column 5.
    return rowHeader_->firstChild()->width() + 1;
}

// Answers the table and not the cell under the point, because event must first turn a press into a
// row before a cell can be chosen.
Object* Table::hit(Point point) { return screenArea().contains(point) && isSelectable() ? this : nullptr; }

void Table::draw(CellGrid& grid, Rect area) {
    markArea(area);
    grid.fill(area, ' ');
    int label = labelWidth();
    std::vector<Object*> list = cells();
    if (columnHeader_ != nullptr) {
        int index = 0;
        int nextX = 0;
        for (const auto& caption : columnHeader_->children()) {
            // A caption stands over the cell with the same index. Captions beyond the last cell
            // follow the one before with a gap of one: after x 10 and width 6 comes x 17.
            int x = index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)]->region().x : nextX;
            grid.caption(area.x + label + x, area.y, caption->caption(), Attribute::title);
            nextX = x + caption->width() + 1;
            ++index;
        }
    }
    int rows = visibleRows(area.height);
    // Must come before top is read, as it can move the top row to bring a changed current row into
    // sight.
    syncScroller();
    int top = scroller_.top();
    scroller_.drawOwnBar(grid, Rect{area.right() - 1, area.y + headerRows(), 1, rows});
    if (record_ == nullptr) return;
    // The cells hold the current row: keep a typed cell as typed.
    auto* edited = dynamic_cast<EditField*>(currentCell());
    EditField::EditState typing;
    // Typed text is saved before the first fill and put back after each fill of the current row,
    // both in the loop and after it. A field that was not edited is dropped here and shows what
    // the user function supplies.
    if (edited != nullptr) typing = edited->editState();
    if (!typing.edited) edited = nullptr;
    Object* labelPrompt = rowHeader_ != nullptr ? rowHeader_->firstChild() : nullptr;
    for (int i = 0; i < rows && top + i < count_; ++i) {
        int row = top + i;
        int y = area.y + headerRows() + i;
        fillRow(row);
        if (row == current_ && edited != nullptr) edited->restoreEditState(typing);
        if (labelPrompt != nullptr) {
            grid.text(area.x, y, labelPrompt->text(), row == current_ && isCurrent() ? Attribute::current : Attribute::normal);
        }
        Rect saved = grid.clip();
        bool rowIsCurrent = row == current_ && isCurrent();
        for (Object* cell : list) {
            Rect r = cell->region();
            Rect cellArea{area.x + label + r.x, y, cell->width(), 1};
            // Only the current row shows its current cell as current.
            bool wasCurrent = cell->isCurrent();
            // The cells are shared by the rows, so the mark is lifted for this one drawing and
            // then set again; the record's current cell stays the same.
            if (wasCurrent && !rowIsCurrent) cell->setStatus(status::current, false);
            cell->draw(grid, cellArea);
            if (wasCurrent && !rowIsCurrent) cell->setStatus(status::current, true);
            // Puts back the clip of before the loop, so a cell that changes it does not affect the
            // next one.
            grid.setClip(saved);
        }
    }
    if (current_ >= 0) {
        // Needed even when the current row is out of sight: the loop left the cells with the last
        // row drawn, and later keys and commits act on what they hold.
        fillRow(current_);
        if (edited != nullptr) edited->restoreEditState(typing);
    }
    // The cells' hit areas are those of the current row; none while the
    // bar has scrolled it out of sight.
    bool inSight = current_ >= top && current_ < top + rows;
    // The reverse of the sum in event: row 12 with top 10, one header row and the table at y 5
    // gives y 8.
    int y = area.y + headerRows() + current_ - top;
    for (Object* cell : list) {
        Rect r = cell->region();
        cell->markArea(inSight ? Rect{area.x + label + r.x, y, cell->width(), 1} : Rect{});
    }
}

}  // namespace ui
