#pragma once
// Code plug tables in edit windows: TableControl, the program's table class
// (built for every table of the data file), and TableController, the field
// controller of a table field. The controller fills the cells from the
// table codec, takes cell edits back through the codec's checks, adds and
// deletes rows, copies whole tables between the two code plugs and prints a
// table. The handlers of the table-related fields live here too.

#include <cstdint>
#include <string>
#include <vector>

#include "shell/forms/FieldController.h"
#include "ui/Table.h"

class CodePlugTable;

class TableControl : public ui::Table {
public:
    int event(const ui::Event& event) override;
    // Puts this class in place of the framework table (class id 3500).
    static void registerClass();
};

class TableController : public FieldController {
public:
    // Sizes the control to the codec's rows (at least one record) and
    // computes the fixed columns.
    explicit TableController(FieldRecord& record);

    int event(ui::Object& cell, const ui::Event& event, int code, FieldRecord& record) override;
    void copy(int direction, FieldRecord& record) override;
    void display(FieldRecord& record) override;

    // The row operations of the table control (30016, 30017).
    void addRow(TableControl& control, const ui::Event& event, FieldRecord& record);
    void deleteRow(TableControl& control, const ui::Event& event, FieldRecord& record);
    // Every row again from the codec (30010).
    void resetRows(TableControl& control, FieldRecord& record);

    bool skipNextEdit() const { return skipNextEdit_; }
    std::int32_t columnCount() const { return columnCount_; }
    // What an empty TALKGROUP cell shows (SHORTFORM_DIALLING only).
    const std::string& emptyTalkgroupText() const { return emptyTalkgroupText_; }
    std::int32_t fixedBaseIdent() const { return fixedBaseIdent_; }
    std::int32_t fixedCalledUnitsPrefix() const { return fixedCalledUnitsPrefix_; }
    std::int32_t fixedRoutingAddress() const { return fixedRoutingAddress_; }

    // The fixed columns of FIVE_DIGIT_LOOKUP from the inter-fleet and
    // inter-prefix settings of the working copy; -1 where a column is free.
    void computeFixedColumns(const FieldRecord& record);

private:
    void tableRowLabel(ui::Object& header, std::int32_t row, const FieldRecord& record);
    void tableCellText(ui::Object& recordObject, std::int32_t row, FieldRecord& record);
    void editTableCell(ui::Object& cell, const ui::Event& event, FieldRecord& record);
    void showCellLimits(ui::Object& cell, std::int32_t row, FieldRecord& record);
    // The short-form row rules: the message shown instead of the cell (0 when the row is on).
    int shortformRowOffMessage(std::int32_t row) const;
    CodePlugTable* codec(const FieldRecord& record) const;

    bool skipNextEdit_ = false;
    std::int32_t columnCount_ = 1;
    std::string emptyTalkgroupText_;  // SHORTFORM_DIALLING only
    std::int32_t fixedBaseIdent_ = -1;
    std::int32_t fixedCalledUnitsPrefix_ = -1;
    std::int32_t fixedRoutingAddress_ = -1;
};

// The table as lines of text for the print engine: the title line (message
// 102 and the title), then the column heads and one or two lines per row
// wrapped at 80 characters; message 95 alone for an empty table.
std::vector<std::string> printTable(FieldRecord& record, ui::Object& window);

// The handlers of the table-related fields.
void ownGroupNumbersHandler(ui::Object* control, const ui::Event& event, FieldRecord& record);
void preferentialNddHandler(ui::Object* control, const ui::Event& event, FieldRecord& record);
void accessAuthHandler(ui::Object* control, const ui::Event& event, FieldRecord& record);
void shortformSpaceHandler(ui::Object* control, const ui::Event& event, FieldRecord& record);
