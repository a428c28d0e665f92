#pragma once
// A list-shaped field of the code plug: a grid of element codecs, one per
// cell, each bound to its own bytes of the image. The table answers the row
// and column operations of the codec interface through the element of the
// cell and keeps the number of used rows in a count codec that lives in a
// record of its part.

#include <cstdint>
#include <memory>
#include <vector>

#include "model/FieldCodec.h"

class ErrorList;
class ResultFold;

class CodePlugTable : public FieldCodec {
public:
    CodePlugTable(CodePlug* owner, std::uint16_t offset, FieldId tableId, std::int32_t rows,
                  std::int32_t columns);

    void getValueAt(std::int32_t& value, std::int32_t row, std::int32_t column) override;
    void setValueAt(std::int32_t value, std::int32_t row, std::int32_t column) override;
    // Each cell's stored value through this table's own checkValueAt, so the
    // rules of a derived table apply to the whole-table tests as well.
    int isValidAt(std::int32_t row, std::int32_t column, std::uint16_t report) override;
    int isColumnValid(std::int32_t column, std::uint16_t report) override;
    int isValid(std::uint16_t report) override;
    ValidationResult checkValueAt(std::int32_t value, std::int32_t row, std::int32_t column,
                                  std::uint16_t report) override;
    void getLimitsAt(std::int32_t row, std::int32_t column, std::int32_t& min, std::int32_t& max,
                     std::int32_t& step, std::uint16_t report) override;

    // The five operations every table adds to the codec interface.
    virtual void setDefaultAt(std::int32_t row, std::int32_t column);
    virtual void setColumnDefaults(std::int32_t column);
    // 1 when the row was removed. The table is checked as it will be after
    // the removal; when that fails, rows and count are put back.
    virtual int deleteRow(std::int32_t row);
    virtual void setRowCount(std::int32_t count);
    // The used rows; a stored count above the capacity reads as 0.
    virtual std::int32_t rowCount();

    // Every failing cell of the used rows into the list, with its row and
    // column, under the table's field id.
    void listFailingCells(ErrorList* list);
    // Every used cell through this table's checkValueAt, without report.
    void foldUsedCells(ResultFold& fold);

    // Appends a copy of the last used row (the lower limits in an empty
    // table); 1 when the table stays valid with it, else the row is taken back.
    virtual int insertRow();

    void linkCountField(FieldCodec* count) { count_ = count; }
    FieldCodec* countField() const { return count_; }
    // The field id of the column's element in row 0; NO_FIELD beyond the last column.
    FieldId elementFieldId(std::int32_t column) const;
    // The duplicate rule: 0 when another used row of the column shows the
    // value. Applies only while the DependencyList is collecting.
    int isColumnValueUnique(std::int32_t value, std::int32_t row, std::int32_t column);
    int isColumnUnique(std::int32_t column);
    void decodeColumn(std::int32_t column);
    void encodeColumn(std::int32_t column);
    // Each cell of the row takes its lower limit.
    void setRowMinimums(std::int32_t row);
    void clearAt(std::int32_t row, std::int32_t column);

    std::int32_t rows() const { return rows_; }
    std::int32_t columns() const { return columns_; }
    bool insideCapacity(std::int32_t row, std::int32_t column) const {
        return row >= 0 && row < rows_ && column >= 0 && column < columns_;
    }
    // The element of a cell, or null outside the capacity.
    FieldCodec* element(std::int32_t row, std::int32_t column) const;

protected:
    void setElement(std::int32_t row, std::int32_t column, std::unique_ptr<FieldCodec> codec);
    // The stored value of a cell (0 where nothing can be read).
    std::int32_t cellValue(std::int32_t row, std::int32_t column);
    // Whether the count codec accepts a row count; a table without one keeps
    // its count.
    bool countAccepts(std::int32_t count);
    // Every cell of the used rows (of one column, or all for column -1)
    // through this table's checkValueAt; every cell is asked.
    int checkUsedCells(std::int32_t column, std::uint16_t report);
    // The same cells through each element's own isValid, without the
    // table's rules.
    int usedElementsValid(std::int32_t column, std::uint16_t report);
    // 1 when cellValid(row, column) holds for every cell of the used rows (of
    // one column, or all for column -1); every cell is asked.
    template <typename CellValid>
    int everyUsedCell(std::int32_t column, CellValid cellValid) {
        const std::int32_t used = rowCount();
        const std::int32_t first = column < 0 ? 0 : column;
        const std::int32_t end = column < 0 ? columns_ : column + 1;
        int valid = 1;
        for (std::int32_t row = 0; row < used; ++row)
            for (std::int32_t c = first; c < end; ++c)
                if (!cellValid(row, c)) valid = 0;
        return valid;
    }

private:
    FieldCodec* count_ = nullptr;
    std::int32_t rows_;
    std::int32_t columns_;
    std::vector<std::unique_ptr<FieldCodec>> elements_;  // row-major
};

// Switches the DependencyList's collecting off for as long as it lives
// (questions to tables during a trial must not apply the duplicate rule) and
// restores the previous setting afterwards.
class CollectingPause {
public:
    CollectingPause();
    ~CollectingPause();
    CollectingPause(const CollectingPause&) = delete;
    CollectingPause& operator=(const CollectingPause&) = delete;

private:
    std::uint16_t previous_;
};

// Stores a proposed value into a codec for as long as it lives and puts the
// stored bits back afterwards (the trial of the dependency rules).
class TrialValue {
public:
    TrialValue(FieldCodec& codec, std::int32_t proposed);
    ~TrialValue();
    TrialValue(const TrialValue&) = delete;
    TrialValue& operator=(const TrialValue&) = delete;

private:
    FieldCodec& codec_;
    std::uint8_t saved_[2] = {};
    std::uint16_t savedCount_ = 0;
};
