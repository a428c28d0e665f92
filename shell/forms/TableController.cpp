/*
 * Shows a code plug table in a table control and carries edits back to its codec. The control
 * turns table events into calls that add, delete or refill rows. The controller fills labels and
 * cells when a row asks for its content, and checks and stores a cell when it is left or selected.
 * Filling the cells also notes the column count that limits copy, which moves rows between the
 * working copy and the document. The remaining functions print a table as text and keep dependent
 * controls in step with it.
 */
#include "shell/forms/TableController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/CodePlug.h"
#include "model/CodePlugTable.h"
#include "model/FieldTable.h"
#include "model/LinkedFields.h"
#include "model/ShortFormDigitStore.h"
#include "model/ShortformDiallingTable.h"
#include "model/LayoutVersion.h"
#include "base/Messages.h"
#include "base/ProgramEvents.h"
#include "shell/forms/BoundField.h"
#include "shell/forms/ControlValues.h"
#include "shell/forms/FieldControllers.h"
#include "shell/forms/FieldConversions.h"
#include "shell/forms/FormUtilities.h"
#include "shell/forms/ProgramEventPost.h"
#include "ui/Lists.h"
#include "ui/ObjectTable.h"
#include "ui/Window.h"
#include "ui/storage/ClassTable.h"

namespace {

// Fatal-error lines of the table control.
constexpr int kNoTalkgroupTextLine = 563;
constexpr int kMissingButtonLine = 752;
constexpr int kOffRasterChoiceLine = 1604;

// Messages of the tables.
constexpr int kEmptyTalkgroupMessage = 139;
constexpr int kTitleLabelMessage = 102;
constexpr int kEmptyTableMessage = 95;
constexpr int kNotPrintableMessage = 104;
constexpr int kFourthRowLabelMessage = 106;
constexpr int kRowTakenByPersonalityMessage = 107;
constexpr int kRowTakenByCallInAbsenceMessage = 108;
constexpr int kRowTakenByAlarmMessage = 109;

// Rows of the conventional personalities and the short-form entries share
// sixteen places.
constexpr std::int32_t kSharedRows = 16;
// Bytes of one short-form entry (flag, prefix, ident, unit).
constexpr std::uint16_t kShortformEntryBytes = 4;
// The digits an ACCESS_AUTH_BIN cell shows.
constexpr int kAccessBinDigits = 9;
// The printed layout: a row-label column, then columns of 20 up to 80 characters.
constexpr std::size_t kLabelWidth = 3;
constexpr std::size_t kColumnWidth = 20;
constexpr std::size_t kLineWidth = 80;

FieldId idOf(const FieldRecord& record) { return static_cast<FieldId>(record.fieldId); }

// The model flags sit in the upper sixteen bits of the restriction mask, so the mask is shifted
// down before a flag is tested.
std::uint16_t maskHigh() { return static_cast<std::uint16_t>(RestrictionMask >> 16); }
bool modelFlagA() { return (maskHigh() & kRestrictFlagA) != 0; }
bool modelFlagC() { return (maskHigh() & kRestrictFlagC) != 0; }
bool modelNoFlagA() { return (maskHigh() & kRestrictNoFlagA) != 0; }

// A missing message table or message gives an empty string, so a label or notice is then blank
// rather than fatal.
std::string messageText(int number) {
    const MessageTable* table = messageTable();
    if (!table) return {};
    return table->text(number).value_or(std::string{});
}

// Null when the field's working codec is not a table; callers have to test for it.
CodePlugTable* tableCodec(FieldId id) {
    return dynamic_cast<CodePlugTable*>(fieldRecordById(id).workingCodec);
}

std::int32_t personalityCount() {
    CodePlugTable* personalities = tableCodec(CONVENTIONAL_PERSONALITIES);
    return personalities ? personalities->rowCount() : 0;
}

// The cell an object of a row belongs to (the object itself, or the cell
// holding it, such as a list item); null for the table and its records.
ui::Object* cellOf(ui::Object& object) {
    for (ui::Object* current = &object; current && current->parent(); current = current->parent()) {
        if (current->parent()->classId() == ui::kTableRecordClassId) return current;
    }
    return nullptr;
}

ui::Window* windowOf(ui::Object& object) { return object.window(); }

void runHandler(ui::Object* control, const ui::Event& e, FieldRecord& record) {
    if (FieldHandler handler = boundHandler(record)) handler(control, e, record);
}

void showChoice(ui::Object& cell, std::int32_t value) {
    // Choices are matched by the button name made from the value. A value without such a button
    // leaves the current choice as it was, and a button already current is not selected again.
    const std::string name = forms::buttonName(value);
    for (const auto& item : cell.children()) {
        if (item->name() != name) continue;
        if (cell.current() != item.get()) cell.makeCurrent(item.get());
        return;
    }
}

// Nine binary digits; any other character gives -1.
std::int32_t binaryEntry(const std::string& text) {
    const std::int32_t value = forms::parseDigits(text, 2);
    return value == forms::kRejectedEntry ? -1 : value;
}

void appendPadded(std::string& line, const std::string& text, std::size_t width) {
    line += text;
    // Text that fills or exceeds the width still gets one blank, so neighbouring columns never run
    // together. With width 3, "7" gets two blanks and "123" gets one.
    const std::size_t blanks = text.size() < width ? width - text.size() : 1;
    line.append(blanks, ' ');
}

std::string afterHyphen(const std::string& caption) {
    // Keeps what follows the first "- ", so "Base - Ident" becomes "Ident"; a caption without it
    // is kept whole.
    const std::size_t at = caption.find("- ");
    return at == std::string::npos ? caption : caption.substr(at + 2);
}

}  // namespace

// TableControl

void TableControl::registerClass() {
    ui::objectTable().registerClass(ui::kTableClassId, []() -> std::unique_ptr<ui::Object> {
        return std::make_unique<TableControl>();
    });
}

int TableControl::event(const ui::Event& e) {
    FieldRecord& record = findFieldRecord(name().c_str());
    // Null when the control's controller is not a table controller. The row events are then still
    // answered with their own type but change nothing.
    auto* controller = dynamic_cast<TableController*>(boundController(record));
    switch (e.type) {
    case ui::event::removed:
        // The number of personalities decides which short-form rows are free, so the short-form
        // side is told when this table goes away. The event then continues to the framework table.
        if (idOf(record) == CONVENTIONAL_PERSONALITIES) postProgramEvent(program_event::ShortformChangedEvent);
        break;
    case program_event::TableResetEvent:
        // A reset moves to the first row and then does all that a redraw does. An empty table has
        // no row to move to.
        if (recordCount() > 0) setCurrentRecord(0);
        [[fallthrough]];
    case program_event::TableRedrawEvent:
        if (controller) controller->resetRows(*this, record);
        return e.type;
    case program_event::AddRowEvent:
        if (controller) controller->addRow(*this, e, record);
        return e.type;
    case program_event::DeleteRowEvent:
        if (controller) controller->deleteRow(*this, e, record);
        return e.type;
    default: break;
    }
    return ui::Table::event(e);
}

// TableController

TableController::TableController(FieldRecord& record) {
    CodePlugTable* table = codec(record);
    const std::int32_t rows = table ? table->rowCount() : 0;
    if (auto* control = dynamic_cast<ui::Table*>(boundControl(record))) {
        // The control starts with at least one record even when the table has no rows. For an
        // empty table the posted reset later brings the count down to 0 through resetRows.
        control->setRecordCount(std::max(rows, 1));
        if (rows == 0) postProgramEvent(program_event::TableResetEvent, 0, control->window());
    }
    checkApplicability(record);
    if (idOf(record) == SHORTFORM_DIALLING) {
        const MessageTable* messages = messageTable();
        std::optional<std::string> text = messages ? messages->text(kEmptyTalkgroupMessage) : std::nullopt;
        // The text for an empty talkgroup is needed both to show such a cell and to recognise it
        // again on entry, so the short-form table does not start without it.
        if (!text) fatalError("c_ftable", kNoTalkgroupTextLine);
        emptyTalkgroupText_ = *text;
    }
    computeFixedColumns(record);
}

CodePlugTable* TableController::codec(const FieldRecord& record) const {
    return dynamic_cast<CodePlugTable*>(record.workingCodec);
}

void TableController::computeFixedColumns(const FieldRecord& record) {
    // -1 means that the column is not fixed and shows its stored value. Tables other than
    // FIVE_DIGIT_LOOKUP keep all three at -1.
    fixedBaseIdent_ = fixedCalledUnitsPrefix_ = fixedRoutingAddress_ = -1;
    if (idOf(record) != FIVE_DIGIT_LOOKUP) return;
    // Without inter-fleet calls the base ident is the own individual number with routing address
    // 1. With them, but without inter-fleet group calls, it is the own group number with routing
    // address 0. With both enabled the two columns stay open.
    if (fieldValue(WorkingCopy, INTER_FLEET_CALLS_ENABLED) == 0) {
        fixedBaseIdent_ = fieldValue(WorkingCopy, OWN_FLEET_INDIVIDUAL_NUMBER);
        fixedRoutingAddress_ = 1;
    } else if (fieldValue(WorkingCopy, INTER_FLEET_GRP_CALL_ENABLE) == 0) {
        fixedBaseIdent_ = fieldValue(WorkingCopy, OWN_FLEET_GROUP_NUMBER);
        fixedRoutingAddress_ = 0;
    }
    // The prefix is decided apart from the other two columns, so it can be fixed while they are
    // open, and the other way round.
    if (fieldValue(WorkingCopy, INTER_PREFIX_CALLS_ENABLED) == 0)
        fixedCalledUnitsPrefix_ = fieldValue(WorkingCopy, OWN_PREFIX);
}

void TableController::display(FieldRecord& record) {
    auto* control = dynamic_cast<TableControl*>(boundControl(record));
    CodePlugTable* table = codec(record);
    if (!control || !table) return;
    control->setRecordCount(table->rowCount());
    // The redraw is handed straight to the control instead of being queued, so the rows are
    // refreshed before the first row is made current.
    control->event(ui::Event(program_event::TableRedrawEvent));
    // A skip left over from before the redisplay must not swallow the user's next edit.
    skipNextEdit_ = false;
    if (control->recordCount() > 0) control->setCurrentRecord(0);
}

void TableController::resetRows(TableControl& control, FieldRecord& record) {
    if (CodePlugTable* table = codec(record)) control.setRecordCount(table->rowCount());
}

void TableController::addRow(TableControl& control, const ui::Event& e, FieldRecord& record) {
    CodePlugTable* table = codec(record);
    // insertRow comes last because it changes the table: it is not tried when the codec is absent
    // or the field does not apply. When it refuses, the row count and the modified state stay as
    // they are.
    if (table && isFieldApplicable(record, RestrictionMask) && table->insertRow()) {
        control.setRecordCount(table->rowCount());
        // The new row is the last: show it, also when the table scrolls.
        control.setCurrentRecord(table->rowCount() - 1);
        postModified(control);
        // With flag A, shortformRowOffMessage asks only whether any personality exists, so the
        // first row is the one that matters. Without flag A it counts them, so each added row can
        // take another short-form row.
        if (idOf(record) == CONVENTIONAL_PERSONALITIES && (table->rowCount() == 1 || modelNoFlagA()))
            postProgramEvent(program_event::ShortformChangedEvent);
    }
    // The handler runs and the prompts are cleared even when no row was added.
    runHandler(&control, e, record);
    clearRangePrompts(control);
}

void TableController::deleteRow(TableControl& control, const ui::Event& e, FieldRecord& record) {
    CodePlugTable* table = codec(record);
    // The row is read before the deletion, because resetting the record count afterwards may move
    // the current record.
    const int row = control.currentRecord();
    if (table && row >= 0 && isFieldApplicable(record, RestrictionMask) && table->deleteRow(row)) {
        // Refilling the rows may commit the cell that stood on the deleted
        // row; that is no edit. Only this refill is skipped: the next edit
        // of the user counts.
        skipNextEdit_ = true;
        control.setRecordCount(table->rowCount());
        // The selection stays at the same position, or moves to the new last row. Deleting row 4
        // of five rows leaves four, so row 3 becomes current.
        if (control.recordCount() > 0) control.setCurrentRecord(std::min(row, control.recordCount() - 1));
        skipNextEdit_ = false;
        postModified(control);
        // The counterpart of addRow: here the change that matters with flag A is the loss of the
        // last personality.
        if (idOf(record) == CONVENTIONAL_PERSONALITIES && (table->rowCount() == 0 || modelNoFlagA()))
            postProgramEvent(program_event::ShortformChangedEvent);
    }
    runHandler(&control, e, record);
    clearRangePrompts(control);
}

int TableController::event(ui::Object& object, const ui::Event& e, int, FieldRecord& record) {
    auto* control = dynamic_cast<ui::Table*>(boundControl(record));
    if (!control) return 0;
    const std::int32_t row = control->currentRecord();
    // Without a current row there is nothing to fill or edit, and the handler is not run either.
    if (row < 0) return 0;
    // Null when the event comes from the table, a row header or the record itself. The edit and
    // limit cases need a cell and do nothing without one.
    ui::Object* cell = cellOf(object);
    switch (e.type) {
    case ui::event::rowContent:
        // The same event arrives for the header and for the record of a row; the class id tells
        // whether to write the label or the cells.
        if (object.classId() == ui::kTableHeaderClassId) tableRowLabel(object, row, record);
        else if (object.classId() == ui::kTableRecordClassId) tableCellText(object, row, record);
        break;
    case ui::event::becameCurrent:
        if (cell) showCellLimits(*cell, row, record);
        break;
    case ui::event::fieldExit:
    case ui::event::select:
        if (!cell) break;
        // The skip is used up by the first exit or selection it meets, so it suppresses one edit
        // at most.
        if (skipNextEdit_) skipNextEdit_ = false;
        else editTableCell(*cell, e, record);
        break;
    default: break;
    }
    // This is the handler of the table's own record, run after the edit so that it sees the stored
    // value. The column's handler runs inside editTableCell.
    runHandler(cell ? cell : &object, e, record);
    return 0;
}

void TableController::tableRowLabel(ui::Object& header, std::int32_t row, const FieldRecord& record) {
    ui::Object* prompt = header.firstChild();
    // A header without a prompt as its first child keeps whatever it shows.
    if (!prompt || !prompt->isA("UIW_PROMPT")) return;
    std::string label = std::to_string(row + 1);
    const FieldId id = idOf(record);
    if (id == CONVENTIONAL_PERSONALITIES && !modelFlagA()) {
        // These rows count down from the shared sixteen: row 0 is labelled 16 and row 3 is
        // labelled 13. This matches the short-form table, where personalities take places from the
        // end.
        label = std::to_string(kSharedRows - row);
    } else if (id == SHORTFORM_DIALLING && modelFlagA()) {
        // The four option rows carry letters, the fifth the base station.
        if (row < 4) label = std::string(1, static_cast<char>('A' + row));
        else if (row == 4) label = messageText(kFourthRowLabelMessage);
        else label = std::to_string(row - 4);
    }
    prompt->setText(label);
}

int TableController::shortformRowOffMessage(std::int32_t row) const {
    const std::int32_t personalities = personalityCount();
    // Each personality takes one place from the end of the sixteen. With 3 personalities the limit
    // is 13, so row 12 is still free and rows 13 to 15 carry the notice. A result of 0 means the
    // row can be used.
    if (!modelFlagA()) return row + 1 > kSharedRows - personalities ? kRowTakenByPersonalityMessage : 0;
    // With flag A, particular rows are taken instead: row 1 by any personality, row 2 by call in
    // absence where flag C is also set, and row 3 by the external alarm.
    if (row == 1 && personalities != 0) return kRowTakenByPersonalityMessage;
    if (row == 2 && fieldValue(WorkingCopy, CALL_IN_ABSENCE_ENABLE) != 0 && modelFlagC())
        return kRowTakenByCallInAbsenceMessage;
    if (row == 3 && fieldValue(WorkingCopy, EXTERNAL_ALARM_ENABLE) != 0) return kRowTakenByAlarmMessage;
    return 0;
}

void TableController::tableCellText(ui::Object& recordObject, std::int32_t row, FieldRecord& record) {
    CodePlugTable* table = codec(record);
    if (!table) return;
    const FieldId tableId = idOf(record);
    const bool tableApplies = isFieldApplicable(record, RestrictionMask);
    const bool shortform = tableId == SHORTFORM_DIALLING;
    const int rowOffMessage = shortform ? shortformRowOffMessage(row) : 0;
    for (const auto& child : recordObject.children()) {
        ui::Object& cell = *child;
        FieldRecord& column = findFieldRecord(cell.name().c_str());
        // Children without a field record are not columns; they are neither switched nor filled.
        if (column.kind == FieldKind::None) continue;
        const FieldId columnId = idOf(column);
        const std::int32_t index = column.linkOrColumn;
        // Keeps the highest column number met so far, plus one. copy moves no more columns than
        // this, so a column has to be shown before its values are copied.
        columnCount_ = std::max(columnCount_, index + 1);

        bool off = !isFieldApplicable(column, RestrictionMask);
        // A default power level other than 0 locks the power column of the personalities.
        if (tableId == CONVENTIONAL_PERSONALITIES && columnId == CONV_PERS_TX_POWER &&
            fieldValue(WorkingCopy, DEFAULT_CONV_TX_POWER_LEVEL) != 0)
            off = true;
        if ((columnId == BASE_IDENT && fixedBaseIdent_ >= 0) ||
            (columnId == CALLED_UNITS_PREFIX && fixedCalledUnitsPrefix_ >= 0) ||
            (columnId == ROUTING_ADDRESS && fixedRoutingAddress_ >= 0))
            off = true;
        if (shortform && (column.kind == FieldKind::DigitString || column.kind == FieldKind::OptionList)) {
            // This assignment replaces what the earlier tests decided: for these columns the row's
            // availability counts. Only the next rule, for numbers that follow the receive
            // talkgroup, can lock the cell again.
            off = rowOffMessage != 0;
            if (columnId == SHORTFORM_NUMBER && fieldValue(WorkingCopy, FOLLOW_RX_TALKGROUP) != 0) off = true;
        }
        // In the first column of the frequency plan only row 0 is locked. This also replaces the
        // earlier result, but only while the table applies.
        if (tableId == CHANNEL_FREQUENCY_PLAN && tableApplies && column.kind == FieldKind::Integer && index == 0)
            off = row == 0;
        // When the whole table does not apply, its cells become view-only. Otherwise single cells
        // are made selectable or not, so a cell used for one row is released again for the next.
        if (!tableApplies) cell.setFlag(ui::objectflag::viewOnly, true);
        else cell.setFlag(ui::objectflag::nonSelectable, off);
        cell.flagsChanged();

        std::int32_t value = 0;
        switch (column.kind) {
        case FieldKind::Integer:
            // A fixed column shows the fixed value in place of the stored one; the table itself is
            // not changed here.
            if (columnId == BASE_IDENT && fixedBaseIdent_ >= 0) value = fixedBaseIdent_;
            else if (columnId == CALLED_UNITS_PREFIX && fixedCalledUnitsPrefix_ >= 0) value = fixedCalledUnitsPrefix_;
            else table->getValueAt(value, row, index);
            forms::showInteger(cell, value);
            break;
        case FieldKind::DigitString: {
            // A row that is taken shows the reason in its text cell instead of the stored string.
            if (shortform && rowOffMessage != 0) {
                forms::showText(cell, messageText(rowOffMessage));
                break;
            }
            const char* text = "";
            // Dial strings are addressed one place further on than their row: row 0 shows string
            // 1. Talkgroups use the row itself.
            table->getTextAt(columnId == SHORTFORM_NUMBER ? row + 1 : row, index, text);
            std::string shown = text ? text : "";
            // An empty talkgroup is shown as a message; editTableCell turns that message back into
            // an empty string.
            if (columnId == TALKGROUP && shown.empty()) shown = emptyTalkgroupText_;
            forms::showText(cell, shown);
            break;
        }
        case FieldKind::Frequency:
            table->getValueAt(value, row, index);
            forms::showReal(cell, forms::megahertz(value));
            break;
        case FieldKind::OptionList:
            if (columnId == ROUTING_ADDRESS && fixedRoutingAddress_ >= 0) value = fixedRoutingAddress_;
            else table->getValueAt(value, row, index);
            showChoice(cell, value);
            break;
        case FieldKind::BinaryByte:
            table->getValueAt(value, row, index);
            forms::showText(cell, forms::digitsText(value, 2, kAccessBinDigits));
            break;
        default: break;
        }
    }
}

void TableController::showCellLimits(ui::Object& cell, std::int32_t row, FieldRecord& record) {
    CodePlugTable* table = codec(record);
    const FieldRecord& column = findFieldRecord(cell.name().c_str());
    if (!table || column.kind == FieldKind::None) return;
    // A limit the codec leaves at -1 gives an empty prompt for the number columns, since negative
    // values are not printed.
    std::int32_t min = -1, max = -1, step = -1;
    table->getLimitsAt(row, column.linkOrColumn, min, max, step, 0);
    RangeTexts texts;
    auto number = [](std::int32_t v) { return v < 0 ? std::string{} : std::to_string(v); };
    // Text and choice columns match neither case, so their empty texts clear the prompts left by
    // the previous cell.
    if (column.kind == FieldKind::Integer || column.kind == FieldKind::BinaryByte) {
        texts = {number(min), number(max), number(step)};
    } else if (column.kind == FieldKind::Frequency) {
        texts = {forms::megahertzText(min), forms::megahertzText(max), "5 / 6.25 KHz"};
    }
    setRangePrompts(cell, texts.min, texts.max, texts.step);
}

void TableController::editTableCell(ui::Object& cell, const ui::Event& e, FieldRecord& record) {
    CodePlugTable* table = codec(record);
    auto* control = dynamic_cast<ui::Table*>(boundControl(record));
    FieldRecord& column = findFieldRecord(cell.name().c_str());
    if (!table || !control || column.kind == FieldKind::None) return;
    const FieldId columnId = idOf(column);
    const std::int32_t index = column.linkOrColumn;
    std::int32_t row = control->currentRecord();
    // An exit event can come from a row that no longer exists, for instance after a deletion; it
    // must not reach the codec.
    if (row < 0 || row >= table->rowCount()) return;
    // The shift to the dial string's own place comes after the range check, because the last row
    // may point one past the row count. With 16 rows, row 15 uses string 16.
    if (columnId == SHORTFORM_NUMBER) ++row;
    // Selecting commits the entry even when it is unchanged. Merely leaving a numeric or choice
    // cell with its old value skips the check, the store and the column's handler.
    const bool commit = e.type == ui::event::select;

    ValidationResult result = ResultValid;
    bool changed = false;
    bool checked = false;
    auto cellValue = [&] {
        std::int32_t value = 0;
        table->getValueAt(value, row, index);
        return value;
    };
    // Checks a value entered in the cell and stores it where the check allows;
    // whether it was stored.
    auto checkAndStore = [&](std::int32_t value, std::int32_t before) {
        checked = true;
        result = table->checkValueAt(value, row, index, 1);
        const bool stored = result == ResultValid || result == ResultValidWithNotice;
        if (stored) {
            table->setValueAt(value, row, index);
            changed = value != before;
        }
        return stored;
    };
    switch (column.kind) {
    case FieldKind::Integer: {
        const std::int32_t before = cellValue();
        const std::int32_t value = forms::readInteger(cell);
        if (!commit && value == before) break;
        // A refused entry is replaced by the old value. Results from ResultStoreFull upwards leave
        // the typed entry in the cell.
        if (!checkAndStore(value, before) && result < ResultStoreFull) forms::showInteger(cell, before);
        break;
    }
    case FieldKind::DigitString: {
        const char* stored = "";
        table->getTextAt(row, index, stored);
        const std::string before = stored ? stored : "";
        std::string text = forms::readText(cell);
        // The placeholder text stands for no talkgroup, so it must not be stored as if the user
        // had typed it.
        if (columnId == TALKGROUP && text == emptyTalkgroupText_) text.clear();
        checked = true;
        result = table->checkTextAt(text.c_str(), row, index, 1);
        // A talkgroup that the next dial string follows goes into both or
        // neither: the dial string is checked before anything is stored.
        const bool mirrored = columnId == TALKGROUP && fieldValue(WorkingCopy, FOLLOW_RX_TALKGROUP) != 0;
        if (mirrored && (result == ResultValid || result == ResultValidWithNotice)) {
            // The talkgroup of row 2 goes to dial string 3 in column 0, which is the number cell
            // of the same row. A refusal there becomes the result for the whole entry, and the
            // talkgroup cell gets its old text back.
            const ValidationResult mirror = table->checkTextAt(text.c_str(), row + 1, 0, 1);
            if (mirror != ResultValid && mirror != ResultValidWithNotice) result = mirror;
        }
        if (result == ResultValid || result == ResultValidWithNotice) {
            table->setTextAt(text.c_str(), row, index);
            if (mirrored) table->setTextAt(text.c_str(), row + 1, 0);
            changed = text != before;
        } else if (result < ResultStoreFull) {
            forms::showText(cell, columnId == TALKGROUP && before.empty() ? emptyTalkgroupText_ : before);
        }
        break;
    }
    case FieldKind::Frequency: {
        const std::int32_t before = cellValue();
        const double mhz = forms::readReal(cell);
        // A cell that does not read as a number becomes the rejected value, which goes through the
        // same check as any other entry.
        const std::int32_t value = std::isnan(mhz) ? forms::kRejectedEntry : forms::hertzOfEntry(mhz);
        if (!commit && value == before) break;
        checked = true;
        result = table->checkValueAt(value, row, index, 1);
        if (result == ResultValid || result == ResultValidWithNotice || result == ResultOffRaster)
            table->setValueAt(value, row, index);
        // The value is read back instead of assuming the entry was kept, because an off-raster
        // frequency is also passed to the codec. The comparison and the display then use what the
        // table really holds.
        const std::int32_t now = cellValue();
        changed = now != before;
        if (result != ResultValid && result != ResultValidWithNotice && result < ResultStoreFull)
            forms::showReal(cell, forms::megahertz(now));
        break;
    }
    case FieldKind::OptionList: {
        const std::int32_t before = cellValue();
        ui::Object* item = cell.current();
        // The value is the number in the chosen button's name. No current item, or a name without
        // a number, counts as a rejected entry.
        const int number = item ? forms::buttonNumber(item->name()) : -1;
        const std::int32_t value = number < 0 ? forms::kRejectedEntry : number;
        if (!commit && value == before) break;
        const bool stored = checkAndStore(value, before);
        // Choices come from fixed buttons, so an off-raster result cannot come from typing and is
        // treated as a program error.
        if (result == ResultOffRaster) fatalError("c_ftable", kOffRasterChoiceLine);
        if (!stored && result < ResultStoreFull) showChoice(cell, before);
        break;
    }
    case FieldKind::BinaryByte: {
        const std::int32_t before = cellValue();
        const std::int32_t value = binaryEntry(forms::readText(cell));
        if (!commit && value == before) break;
        checkAndStore(value, before);
        // The cell is rewritten from the table after an accepted and a refused entry alike, so it
        // ends up with the stored value in its nine-digit form.
        if (result < ResultStoreFull) forms::showText(cell, forms::digitsText(cellValue(), 2, kAccessBinDigits));
        break;
    }
    default: return;
    }
    // The column's handler runs only for an entry that was checked and accepted, off-raster
    // frequencies included. By then the value is in the table, which accessAuthHandler relies on
    // when it reads it back.
    if (checked && (result == ResultValid || result == ResultOffRaster || result == ResultValidWithNotice))
        runHandler(&cell, e, column);
    if (changed) {
        // Posted at the front, so the window learns of the change before it takes the events
        // already waiting in the queue.
        postModified(cell, true);
    }
}

void TableController::copy(int direction, FieldRecord& record) {
    // kToDocument writes the working copy into the document; any other direction fills the working
    // copy from the document.
    auto* from = dynamic_cast<CodePlugTable*>(direction == kToDocument ? record.workingCodec : record.documentCodec);
    auto* to = dynamic_cast<CodePlugTable*>(direction == kToDocument ? record.documentCodec : record.workingCodec);
    if (!from || !to) return;
    if (dynamic_cast<ShortformDiallingTable*>(from)) {
        CodePlugImage* fromImage = from->owner() ? from->owner()->image() : nullptr;
        CodePlugImage* toImage = to->owner() ? to->owner()->image() : nullptr;
        // Both images are needed before anything is written, so a missing one leaves the target as
        // it was.
        if (!fromImage || !toImage) return;
        // The seventeen dial strings move as one unit (copied one by one, a
        // long string could meet a store still full of the old ones), and
        // the entries as their stored bytes, whatever plan each copy has.
        ShortFormDigitStore(*toImage).copyFrom(ShortFormDigitStore(*fromImage));
        constexpr std::uint16_t first = ShortformDiallingTable::kFirstEntryByte;
        constexpr std::uint16_t end = first + ShortformDiallingTable::kEntries * kShortformEntryBytes;
        std::copy(fromImage->bytes + first, fromImage->bytes + end, toImage->bytes + first);
        return;
    }
    const std::int32_t rows = from->rowCount();
    // The target gets its rows first, so the values below have rows to go into and surplus rows of
    // the target do not remain.
    to->setRowCount(rows);
    // Columns that have not been shown yet, or that the source does not have, are left out. The
    // cells are copied as numbers, without the checks an edit goes through.
    const std::int32_t columns = std::min(columnCount_, from->columns());
    for (std::int32_t row = 0; row < rows; ++row) {
        for (std::int32_t column = 0; column < columns; ++column) {
            std::int32_t value = 0;
            from->getValueAt(value, row, column);
            to->setValueAt(value, row, column);
        }
    }
}

std::vector<std::string> printTable(FieldRecord& record, ui::Object& window) {
    std::vector<std::string> lines;
    std::string title = record.caption;
    // The caption is replaced according to the dialling plan; a plan outside 0 to 4 keeps the
    // caption from the record.
    if (title.find("Announcement Group Numbers") != std::string::npos) {
        switch (fieldValue(WorkingCopy, NETWORK_DIALLING_PLAN)) {
        // Plans 0 to 2 are all MPT1343 plans.
        case 0:
        case 1:
        case 2: title = "MPT1343 Announcement Group Numbers"; break;
        case 3: title = "MPT1327 Announcement Group Numbers"; break;
        case 4: title = "HQLD Announcement Group Numbers"; break;
        default: break;
        }
    }
    lines.push_back(messageText(kTitleLabelMessage) + " " + title);
    auto* table = dynamic_cast<CodePlugTable*>(record.workingCodec);
    const std::int32_t rows = table ? table->rowCount() : 0;
    auto* control = dynamic_cast<ui::Table*>(window.find(std::string("WFI_") + record.name));
    // The control supplies the columns, so a table whose control or record is missing prints the
    // same notice as one without rows.
    if (rows == 0 || !control || !control->record()) {
        lines.push_back(messageText(kEmptyTableMessage));
        return lines;
    }
    lines.emplace_back();

    // The cells in column order with the caption the column header gives them.
    std::vector<ui::Object*> cells;
    // The column order of the print follows the children of the control's record, not the column
    // numbers of the codec.
    for (const auto& cell : control->record()->children()) cells.push_back(cell.get());
    std::vector<std::string> heads;
    if (ui::Object* header = control->columnHeader())
        for (const auto& prompt : header->children()) heads.push_back(afterHyphen(ui::plainCaption(prompt->caption())));

    auto emit = [&](std::vector<std::string> texts, const std::string& label, bool keepEmptyFirst) {
        std::string line;
        appendPadded(line, label, kLabelWidth);
        for (const std::string& text : texts) {
            // A new line starts once 60 characters are passed. The label and three columns make
            // 63, so a fourth column moves to the next line, indented by the label width.
            if (line.size() > kLineWidth - kColumnWidth) {
                lines.push_back(line);
                line.clear();
                appendPadded(line, "", kLabelWidth);
            }
            appendPadded(line, text, kColumnWidth);
        }
        // A row whose first column is empty is left out.
        if (keepEmptyFirst || (line.size() > kLabelWidth && line[kLabelWidth] != ' ')) lines.push_back(line);
    };
    // The heading line is kept even when its first caption is empty; the rows below are not.
    emit(heads, "", true);
    for (std::int32_t row = 0; row < rows; ++row) {
        std::vector<std::string> texts;
        for (ui::Object* cell : cells) {
            FieldRecord& column = findFieldRecord(cell->name().c_str());
            const std::int32_t index = column.linkOrColumn;
            std::int32_t value = 0;
            switch (column.kind) {
            case FieldKind::Integer:
                table->getValueAt(value, row, index);
                texts.push_back(std::to_string(value));
                break;
            case FieldKind::DigitString: {
                const char* text = "";
                // The same shift as on the screen: the dial string of a row lies one place after
                // the row.
                table->getTextAt(idOf(column) == SHORTFORM_NUMBER ? row + 1 : row, index, text);
                texts.emplace_back(text ? text : "");
                break;
            }
            case FieldKind::Frequency:
                table->getValueAt(value, row, index);
                texts.push_back(forms::megahertzText(value));
                break;
            case FieldKind::OptionList: {
                table->getValueAt(value, row, index);
                ui::Object* item = cell->find(forms::buttonName(value));
                // A stored value without a matching button has no caption to print, and this ends
                // the program.
                if (!item) fatalError("c_ftable", kMissingButtonLine);
                texts.push_back(ui::plainCaption(item->caption()));
                break;
            }
            case FieldKind::BinaryByte:
                table->getValueAt(value, row, index);
                texts.push_back(forms::digitsText(value, 2, kAccessBinDigits));
                break;
            // A column of another kind still adds a text, so the columns after it stay under their
            // headings.
            default: texts.push_back(messageText(kNotPrintableMessage)); break;
            }
        }
        emit(texts, std::to_string(row), false);
    }
    return lines;
}

void ownGroupNumbersHandler(ui::Object*, const ui::Event&, FieldRecord&) {}

void preferentialNddHandler(ui::Object*, const ui::Event&, FieldRecord& record) {
    // Only the edition and layout part of the applicability rule.
    if ((record.flags & static_cast<std::uint16_t>(maskHigh()) & fieldflag::readOnlyBits) != 0) return;
    CodePlugTable* table = dynamic_cast<CodePlugTable*>(record.workingCodec);
    // The sample duration can be selected only while this table has at least one row; a missing
    // codec counts as an empty table.
    enableFieldControl(NDD_SAMPLE_DURATION, table && table->rowCount() > 0);
}

void accessAuthHandler(ui::Object* control, const ui::Event& e, FieldRecord& record) {
    if (!control || (e.type != ui::event::select && e.type != ui::event::fieldExit)) return;
    CodePlugTable* table = tableCodec(ACCESS_AUTHORISATION);
    auto* tableControl = dynamic_cast<ui::Table*>(boundControl(fieldRecordById(ACCESS_AUTHORISATION)));
    if (!table || !tableControl || tableControl->currentRecord() < 0) return;
    std::int32_t value = 0;
    // The value is taken from the table and not from the cell, so the other cell shows what was
    // stored even if the entry was refused.
    table->getValueAt(value, tableControl->currentRecord(), record.linkOrColumn);
    ui::Object* rowCells = control->parent();
    if (!rowCells) return;
    // The two cells show one value in decimal and in binary. Changing either rewrites the display
    // of the other, looked up among the cells of the same row; the table is not written again.
    if (idOf(record) == ACCESS_AUTH_IDENT) {
        if (ui::Object* binary = rowCells->find("WFI_ACCESS_AUTH_BIN"))
            forms::showText(*binary, forms::digitsText(value, 2, kAccessBinDigits));
    } else if (idOf(record) == ACCESS_AUTH_BIN) {
        if (ui::Object* ident = rowCells->find("WFI_ACCESS_AUTH_IDENT")) forms::showInteger(*ident, value);
    }
}

void shortformSpaceHandler(ui::Object* control, const ui::Event&, FieldRecord&) {
    // The percentage is computed from the working copy at each call, whatever the event. A window
    // without the prompt is left alone.
    auto* table = dynamic_cast<ShortformDiallingTable*>(tableCodec(SHORTFORM_DIALLING));
    ui::Window* window = control ? windowOf(*control) : nullptr;
    if (!table || !window) return;
    if (ui::Object* used = window->find("WFP_SPACE_USED")) forms::showInteger(*used, table->digitSpaceUsedPercent());
}
