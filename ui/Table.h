#pragma once
// A table: a record template whose cells are named after their columns, a
// column header of captions and a row header of one prompt for the row
// label. The cells always hold the current row. To show any row the table
// makes it the row being filled and asks the record's user function for its
// content (event::rowContent), and the row header's for its label. Its rows
// scroll with the keys, a click on a row and a linked scroll bar.

#include "ui/Object.h"
#include "ui/Scroller.h"

namespace ui {

class TableRecord : public Object {
public:
    TableRecord();
    bool takesFocus() const override { return true; }
    Object* hit(Point point) override;
};

class TableHeader : public Object {
public:
    enum class Kind { column, row };
    explicit TableHeader(Kind kind = Kind::column);
    Kind kind() const { return kind_; }
    void load(const ObjectDescription& description) override;

private:
    Kind kind_;
};

class Table : public Object {
public:
    Table();

    int recordCount() const { return count_; }
    // The current row is kept inside the new count (-1 when empty).
    void setRecordCount(int count);
    // The row being filled while a content request runs, else the current
    // row; -1 when the table is empty.
    int currentRecord() const { return filling_ >= 0 ? filling_ : current_; }
    // Leaves the current cell (an edit commits), makes row current, fills
    // it and tells its current cell it became current.
    void setCurrentRecord(int row);
    int topRecord() const { return scroller_.top(); }
    // The rows in sight; link a scroll bar to it with scroller().link(bar).
    Scroller& scroller() { return scroller_; }

    TableRecord* record() const { return record_; }
    TableHeader* columnHeader() const { return columnHeader_; }
    TableHeader* rowHeader() const { return rowHeader_; }
    // Asks for the content of row (cells and label).
    void fillRow(int row);

    bool takesFocus() const override { return isSelectable() && record_ != nullptr; }
    // Tab while another cell of the row follows, and the row keys.
    bool claimsKey(const Event& key) const override;
    Object& add(std::unique_ptr<Object> child) override;
    std::unique_ptr<Object> remove(Object& child) override;
    int event(const Event& event) override;
    void draw(CellGrid& grid, Rect area) override;
    Object* hit(Point point) override;
    void load(const ObjectDescription& description) override;

protected:
    void entered() override;
    int naturalWidth() const override { return 40; }
    int naturalHeight() const override { return 5; }

private:
    int labelWidth() const;
    int headerRows() const { return columnHeader_ != nullptr ? 1 : 0; }
    int visibleRows(int height) const { return std::max(height - headerRows(), 1); }
    bool isRowKey(const Event& key) const;
    Object* nextCell(int step) const;
    void syncScroller();
    std::vector<Object*> cells() const;
    Object* currentCell() const;

    TableRecord* record_ = nullptr;
    TableHeader* columnHeader_ = nullptr;
    TableHeader* rowHeader_ = nullptr;
    int count_ = 0;
    int current_ = -1;
    int filling_ = -1;
    int followed_ = -1;  // the current row last brought into sight
    Scroller scroller_;
};

}  // namespace ui
