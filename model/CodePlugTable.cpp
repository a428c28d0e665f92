/*
 * Handles a grid of field codecs as one field, with a separate count codec telling how many rows
 * are in use. Single-cell calls go through element, which gives null outside the capacity or for
 * an empty place; reads and writes then do nothing and checks fail. Inserting and deleting a row
 * change the cells, then the count, then validate the whole table and put the old contents back on
 * failure. CollectingPause and TrialValue make temporary changes that their destructors undo.
 */
#include "model/CodePlugTable.h"

#include <algorithm>
#include <cstring>

#include "base/Messages.h"
#include "model/CodePlug.h"
#include "model/ErrorList.h"

namespace {
constexpr int kTableFullMessage = 114;
constexpr int kCountLimitMessage = 115;
}  // namespace

CodePlugTable::CodePlugTable(CodePlug* owner, std::uint16_t offset, FieldId tableId, std::int32_t rows,
                             std::int32_t columns)
    : FieldCodec(owner, offset, tableId),
      rows_(rows),
      columns_(columns),
      elements_(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns)) {}

// Cells lie row by row: in a table of 4 columns, row 2, column 1 is element 2 * 4 + 1 = 9. The
// table keeps ownership of the codec.
FieldCodec* CodePlugTable::element(std::int32_t row, std::int32_t column) const {
    if (!insideCapacity(row, column)) return nullptr;
    return elements_[static_cast<std::size_t>(row) * columns_ + column].get();
}

// The table takes over the codec. Outside the capacity nothing is stored and the codec is
// destroyed on return.
void CodePlugTable::setElement(std::int32_t row, std::int32_t column, std::unique_ptr<FieldCodec> codec) {
    if (insideCapacity(row, column)) elements_[static_cast<std::size_t>(row) * columns_ + column] = std::move(codec);
}

std::int32_t CodePlugTable::cellValue(std::int32_t row, std::int32_t column) {
    std::int32_t value = 0;
    getValueAt(value, row, column);
    return value;
}

void CodePlugTable::getValueAt(std::int32_t& value, std::int32_t row, std::int32_t column) {
    if (FieldCodec* cell = element(row, column)) cell->getValue(value);
}

void CodePlugTable::setValueAt(std::int32_t value, std::int32_t row, std::int32_t column) {
    if (FieldCodec* cell = element(row, column)) cell->setValue(value);
}

// Only ResultValid passes. A value that is valid with a notice counts as failing here.
int CodePlugTable::isValidAt(std::int32_t row, std::int32_t column, std::uint16_t report) {
    return checkValueAt(cellValue(row, column), row, column, report) == ResultValid ? 1 : 0;
}

int CodePlugTable::checkUsedCells(std::int32_t column, std::uint16_t report) {
    return everyUsedCell(column, [&](std::int32_t row, std::int32_t c) {
        return checkValueAt(cellValue(row, c), row, c, report) == ResultValid;
    });
}

// Goes on after a failure so that the list gets each failing used cell, and checks with report 0
// because the list takes the place of messages.
void CodePlugTable::listFailingCells(ErrorList* list) {
    const std::int32_t used = rowCount();
    for (std::int32_t row = 0; row < used; ++row)
        for (std::int32_t column = 0; column < columns_; ++column)
            if (!isValidAt(row, column, 0)) addError(fieldId(), 1, row, column, list);
}

void CodePlugTable::foldUsedCells(ResultFold& fold) {
    const std::int32_t used = rowCount();
    for (std::int32_t row = 0; row < used; ++row)
        for (std::int32_t column = 0; column < columns_; ++column) {
            std::int32_t value = 0;
            getValueAt(value, row, column);
            fold.add(checkValueAt(value, row, column, 0));
        }
}

// Asks the codecs' own isValid instead of passing their values through checkValueAt. A missing
// cell fails the check.
int CodePlugTable::usedElementsValid(std::int32_t column, std::uint16_t report) {
    return everyUsedCell(column, [&](std::int32_t row, std::int32_t c) {
        FieldCodec* cell = element(row, c);
        return cell && cell->isValid(report);
    });
}

// Negative columns are refused because isValid uses -1 to have the whole table checked.
int CodePlugTable::isColumnValid(std::int32_t column, std::uint16_t report) {
    if (column < 0) return 0;
    return checkUsedCells(column, report);
}

int CodePlugTable::isValid(std::uint16_t report) { return checkUsedCells(-1, report); }

ValidationResult CodePlugTable::checkValueAt(std::int32_t value, std::int32_t row, std::int32_t column,
                                             std::uint16_t report) {
    FieldCodec* cell = element(row, column);
    return cell ? cell->checkValue(value, report) : ResultInvalid;
}

void CodePlugTable::getLimitsAt(std::int32_t row, std::int32_t column, std::int32_t& min, std::int32_t& max,
                                std::int32_t& step, std::uint16_t report) {
    if (FieldCodec* cell = element(row, column)) cell->getLimits(min, max, step, report);
}

void CodePlugTable::setDefaultAt(std::int32_t row, std::int32_t column) {
    if (FieldCodec* cell = element(row, column)) cell->setDefault();
}

void CodePlugTable::setColumnDefaults(std::int32_t column) {
    if (column < 0 || column >= columns_) return;
    const std::int32_t used = rowCount();
    for (std::int32_t row = 0; row < used; ++row) setDefaultAt(row, column);
}

void CodePlugTable::setRowCount(std::int32_t count) {
    if (count_) count_->setValue(count);
}

// A stored count outside 0..rows_ is read as an empty table: with 16 rows of capacity, a count of
// 20 gives 0. Loops over the used rows therefore stay inside the capacity whatever the image
// holds.
std::int32_t CodePlugTable::rowCount() {
    if (!count_) return 0;
    std::int32_t count = 0;
    count_->getValue(count);
    return (count < 0 || count > rows_) ? 0 : count;
}

bool CodePlugTable::countAccepts(std::int32_t count) {
    return count_ && count_->checkValue(count, 0) == ResultValid;
}

// Appends a row at the end. With 3 rows in use, row 2 is copied to row 3 and the count becomes 4;
// an empty table has no row to copy, so row 0 starts from the minimums.
int CodePlugTable::insertRow() {
    const std::int32_t used = rowCount();
    if (used == 0) {
        setRowMinimums(0);
    } else if (used >= rows_ || !countAccepts(used + 1)) {
        askMessage(kTableFullMessage, 0);
        return 0;
    } else {
        for (std::int32_t column = 0; column < columns_; ++column)
            setValueAt(cellValue(used - 1, column), used, column);
    }
    // The count must rise before the check, since only used rows are validated.
    setRowCount(used + 1);
    int valid;
    {
        // The copied row must not fail as a duplicate of the row it came from.
        CollectingPause pause;
        valid = isValid(1);
    }
    if (valid) return 1;
    // Clears the new row and lowers the count again, so a refused insertion leaves the same number
    // of rows in use.
    for (std::int32_t column = 0; column < columns_; ++column) clearAt(used, column);
    setRowCount(used);
    return 0;
}

int CodePlugTable::deleteRow(std::int32_t row) {
    const std::int32_t used = rowCount();
    // This comes before the row check, so at the lower count limit the message appears even for a
    // row out of range. Without a count codec the deletion is refused here as well.
    if (!countAccepts(used - 1)) {
        askMessage(kCountLimitMessage, 0);
        return 0;
    }
    if (row < 0 || row >= used) return 0;

    // What the removal changes, to put back when the shortened table fails.
    CodePlugImage* bytes = owner() ? owner()->image() : nullptr;
    std::unique_ptr<CodePlugImage> savedImage;
    if (bytes) savedImage = std::make_unique<CodePlugImage>(*bytes);
    std::vector<std::int32_t> savedCells;
    savedCells.reserve(static_cast<std::size_t>(used - row) * columns_);
    for (std::int32_t r = row; r < used; ++r)
        for (std::int32_t column = 0; column < columns_; ++column) savedCells.push_back(cellValue(r, column));

    // Runs upwards so that each row is read before it is overwritten. Deleting row 1 of 4 moves
    // row 2 to 1 and row 3 to 2, then clears row 3 and sets the count to 3.
    for (std::int32_t r = row; r + 1 < used; ++r)
        for (std::int32_t column = 0; column < columns_; ++column)
            setValueAt(cellValue(r + 1, column), r, column);
    for (std::int32_t column = 0; column < columns_; ++column) clearAt(used - 1, column);
    setRowCount(used - 1);

    int valid;
    {
        CollectingPause pause;
        valid = isValid(1);
    }
    if (valid) return 1;

    // The values first (they carry the cached frequencies), then the exact
    // stored bits.
    std::size_t at = 0;
    // Must walk the cells in the order in which they were saved, as at only counts along.
    for (std::int32_t r = row; r < used; ++r)
        for (std::int32_t column = 0; column < columns_; ++column) setValueAt(savedCells[at++], r, column);
    if (bytes) *bytes = *savedImage;
    setRowCount(used);
    return 0;
}

// Row 0 stands for the whole column; without a cell there the answer is NO_FIELD.
FieldId CodePlugTable::elementFieldId(std::int32_t column) const {
    FieldCodec* cell = element(0, column);
    return cell ? cell->fieldId() : NO_FIELD;
}

// Duplicates count only while DependencyList is collecting; otherwise any value passes, which is
// what CollectingPause relies on. The cell's own row is skipped, so a stored value does not clash
// with itself.
int CodePlugTable::isColumnValueUnique(std::int32_t value, std::int32_t row, std::int32_t column) {
    if (!DependencyList.isCollecting()) return 1;
    const std::int32_t used = rowCount();
    for (std::int32_t r = 0; r < used; ++r) {
        FieldCodec* cell = element(r, column);
        if (!cell || r == row) continue;
        std::int32_t other = 0;
        cell->getValue(other);
        if (other == value) return 0;
    }
    return 1;
}

int CodePlugTable::isColumnUnique(std::int32_t column) {
    const std::int32_t used = rowCount();
    int unique = 1;
    for (std::int32_t row = 0; row < used; ++row)
        if (!isColumnValueUnique(cellValue(row, column), row, column)) unique = 0;
    return unique;
}

void CodePlugTable::decodeColumn(std::int32_t column) {
    const std::int32_t used = rowCount();
    for (std::int32_t row = 0; row < used; ++row)
        if (FieldCodec* cell = element(row, column)) cell->decode();
}

void CodePlugTable::encodeColumn(std::int32_t column) {
    const std::int32_t used = rowCount();
    for (std::int32_t row = 0; row < used; ++row)
        if (FieldCodec* cell = element(row, column)) cell->encode();
}

// The minimum starts at 0 and keeps that value if a cell sets no limits.
void CodePlugTable::setRowMinimums(std::int32_t row) {
    if (row < 0 || row >= rows_) return;
    for (std::int32_t column = 0; column < columns_; ++column) {
        std::int32_t min = 0, max = 0, step = 0;
        getLimitsAt(row, column, min, max, step, 0);
        setValueAt(min, row, column);
    }
}

void CodePlugTable::clearAt(std::int32_t row, std::int32_t column) {
    if (FieldCodec* cell = element(row, column)) cell->clear();
}

// Remembers the earlier setting instead of assuming it was on, so pauses can be nested.
CollectingPause::CollectingPause() : previous_(DependencyList.isCollecting()) { DependencyList.setCollecting(0); }

CollectingPause::~CollectingPause() { DependencyList.setCollecting(previous_); }

TrialValue::TrialValue(FieldCodec& codec, std::int32_t proposed) : codec_(codec) {
    CodePlugImage* bytes = codec.owner() ? codec.owner()->image() : nullptr;
    if (bytes && codec.offset() < kImageSize) {
        // Only the bytes the codec stores into, so that what the trial's
        // callers change beside it stays.
        const int width = dynamic_cast<WordBitsCodec*>(&codec) ? 2 : 1;
        // Cut off at the image end: a two-byte codec at offset 969 has only one byte saved.
        savedCount_ = static_cast<std::uint16_t>(std::min<int>(width, kImageSize - codec.offset()));
        std::memcpy(saved_, bytes->bytes + codec.offset(), savedCount_);
    }
    codec.setValue(proposed);
}

// Puts back the raw bytes, not the old value, because setting a value need not reproduce the same
// stored bits. The codec must outlive the trial.
TrialValue::~TrialValue() {
    CodePlugImage* bytes = codec_.owner() ? codec_.owner()->image() : nullptr;
    if (bytes && savedCount_) std::memcpy(bytes->bytes + codec_.offset(), saved_, savedCount_);
}
