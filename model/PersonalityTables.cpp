/*
 * Maps fixed byte ranges of a CodePlug onto table cells and checks their values against one
 * another. The table constructors lay a grid of field codecs over the image, one record per row,
 * and the overrides add rules that a single cell's codec does not see: numbering plan, dialling
 * flags, neighbouring columns and short-form strings. Results travel back as a ValidationResult or
 * as 0/1; a nonzero report also sends messages and names the fields involved on DependencyList.
 * PersonalityTables joins the grids to their row counts and registers the set through which the
 * conventional table reaches the short-form one.
 */
#include "model/PersonalityTables.h"

#include "base/Messages.h"
#include "model/CodePlug.h"
#include "model/ErrorList.h"
#include "model/FrequencyCodecs.h"
#include "model/LinkedFields.h"
#include "model/ModelTable.h"
#include "model/NumberingPlans.h"

namespace {

// Lines of the fatal errors this module reports.
constexpr int kLookupDefaultsColumnLine = 2963;  // the five-digit look-up has defaults for column 0 only

}  // namespace

namespace {
// Hands the result back unchanged, so a caller can report and return in one statement; with report
// 0 no message is sent from here.
ValidationResult reported(ValidationResult result, std::uint16_t report, FieldId id) {
    if (report) reportValidation(result, id);
    return result;
}

constexpr std::int32_t kFiveDigitRows = 40;
}  // namespace

// OWN_GROUP_NUMBERS

OwnGroupNumbersTable::OwnGroupNumbersTable(CodePlug* owner)
    : CodePlugTable(owner, kFirstByte, OWN_GROUP_NUMBERS, 15, 3) {
    // Fifteen rows of four bytes fill bytes 444 to 503 and end right before FIVE_DIGIT_LOOKUP at
    // 504, so neither the row count nor the stride can grow.
    for (std::int32_t row = 0; row < rows(); ++row) {
        const auto at = static_cast<std::uint16_t>(kFirstByte + row * kStride);
        setElement(row, 0, std::make_unique<PrefixCodec>(owner, at, OWN_GROUP_PREFIX, 0xFF));
        setElement(row, 1, std::make_unique<OwnGroupFleetCodec>(owner, at + 1));
        setElement(row, 2, std::make_unique<OwnGroupGroupCodec>(owner, at + 3));
    }
}

// The three validity overrides below ask this same question, so a cell, its column and the whole
// table agree on skipping the group.
bool OwnGroupNumbersTable::groupColumnUnused() {
    return fieldValue(*owner(), NETWORK_DIALLING_PLAN) == kPlainIdentPlan;
}

void OwnGroupNumbersTable::getLimitsAt(std::int32_t row, std::int32_t column, std::int32_t& min,
                                       std::int32_t& max, std::int32_t& step, std::uint16_t report) {
    FieldCodec* cell = element(row, column);
    if (!cell) return;
    cell->getLimits(min, max, step, report);
    if (column == 2) {
        // In the block plan the highest group depends on the fleet stored in the same row, so this
        // limit moves when column 1 changes. The codec's limits must be read first, because only
        // max is replaced; min and step stay as the codec gave them.
        const NumberingPlan numbering(*owner());
        if (numbering.plan == kBlockPlan)
            max = highestBlockGroup(cellValue(row, 1), numbering.l, numbering.m, numbering.s);
    }
}

ValidationResult OwnGroupNumbersTable::checkValueAt(std::int32_t value, std::int32_t row, std::int32_t column,
                                                    std::uint16_t report) {
    if (!insideCapacity(row, column)) return reported(ResultInvalid, report, OWN_GROUP_NUMBERS);
    std::int32_t min = 0, max = 0, step = 1;
    getLimitsAt(row, column, min, max, step, report);
    // Tested here because max may come from the numbering plan rather than from the column codec.
    // The lower end is left to the checks that follow.
    if (value > max) return reported(ResultInvalid, report, OWN_GROUP_NUMBERS);
    ValidationResult result = element(row, column)->checkValue(value, report);
    const NumberingPlan numbering(*owner());
    if (numbering.plan == kBlockPlan && column == 1) {
        // The fleet block rule of the own groups.
        bool accepted;
        // Three separate bands are accepted. With m = 5 and s = 8 they are 20..29, 35..43 and
        // 68..79, so 30 and 50 are refused.
        if (value >= 6 * numbering.s + 20 && value <= 79)
            accepted = true;
        else if (value < 3 * numbering.s + 20 && value >= 3 * numbering.m + 20)
            accepted = true;
        else
            accepted = !(value >= 2 * numbering.m + 20 || value < 20);
        // Overrides the codec's answer in both directions: in the block plan the bands alone
        // decide about a fleet that has passed the max test.
        result = accepted ? ResultValid : ResultInvalid;
    }
    // A conflict the column codec has shown does not refuse the value here.
    if (result == ResultInvalid) return reported(ResultInvalid, report, OWN_GROUP_NUMBERS);
    return ResultValid;
}

int OwnGroupNumbersTable::isValidAt(std::int32_t row, std::int32_t column, std::uint16_t report) {
    if (column == 2 && groupColumnUnused()) return 1;
    return CodePlugTable::isValidAt(row, column, report);
}

int OwnGroupNumbersTable::isColumnValid(std::int32_t column, std::uint16_t report) {
    if (column == 2 && groupColumnUnused()) return 1;
    return CodePlugTable::isColumnValid(column, report);
}

int OwnGroupNumbersTable::isValid(std::uint16_t report) {
    if (!groupColumnUnused()) return CodePlugTable::isValid(report);
    // Both columns are checked before the results are combined. Joining the calls directly with &&
    // would skip the fleet check, and its messages, after a bad prefix.
    const int prefixes = CodePlugTable::isColumnValid(0, report);
    const int fleets = CodePlugTable::isColumnValid(1, report);
    return prefixes && fleets;
}

// FIVE_DIGIT_LOOKUP

RoutingCodeCodec::RoutingCodeCodec(CodePlug* owner, std::uint16_t offset)
    : FourRangeWordCodec(owner, offset, ROUTING_CODE, 20, 29, 90, 99, 200, 299, 900, 998, 1, 0x07FF) {}

// Picks the lowest two-digit or three-digit code. The codec does not look at the row's routing
// address, so the group flag decides even for a row that routingFlag would judge by the individual
// flag.
void RoutingCodeCodec::setDefault() { setValue(fieldValue(*owner(), TWO_THREE_DIGIT_GROUP_DIAL) ? 20 : 200); }

FiveDigitLookupTable::FiveDigitLookupTable(CodePlug* owner)
    : CodePlugTable(owner, kFirstByte, FIVE_DIGIT_LOOKUP, kFiveDigitRows, 4) {
    for (std::int32_t row = 0; row < rows(); ++row) {
        // The four cells share one four-byte record. The top bit of the first byte is the routing
        // address and its other seven bits are the prefix; the ident takes the upper 13 bits of
        // the word at +1 and the routing code the lower 11 bits of the word at +2. Byte +2 is
        // therefore shared, and the masks must stay disjoint.
        const auto at = static_cast<std::uint16_t>(kFirstByte + row * kStride);
        setElement(row, 0, std::make_unique<RoutingCodeCodec>(owner, at + 2));
        setElement(row, 1, std::make_unique<ByteBitsCodec>(owner, at, ROUTING_ADDRESS, 0, 1, 1, 0x80));
        setElement(row, 2, std::make_unique<PrefixCodec>(owner, at, CALLED_UNITS_PREFIX, 0x7F));
        setElement(row, 3, std::make_unique<BaseIdentCodec>(owner, at + 1, BASE_IDENT, 2001, 6050, 1, 0xFFF8));
    }
}

FieldId FiveDigitLookupTable::routingFlag(std::int32_t row) {
    return cellValue(row, 1) == 0 ? TWO_THREE_DIGIT_INDIV_DIAL : TWO_THREE_DIGIT_GROUP_DIAL;
}

ValidationResult FiveDigitLookupTable::checkRoutingCode(std::int32_t value, std::int32_t row,
                                                        std::uint16_t report) {
    // The flag chooses the permitted length, and a code of the wrong length is a conflict rather
    // than invalid. With the flag at 1, code 25 is valid, 250 conflicts, and 50 is invalid because
    // it lies in none of the four ranges.
    const FieldId flag = routingFlag(row);
    addError(flag, report, -1, -1, &DependencyList);
    const bool twoDigit = (value >= 20 && value <= 29) || (value >= 90 && value <= 99);
    const bool threeDigit = (value >= 200 && value <= 299) || (value >= 900 && value <= 998);
    ValidationResult result;
    if (!twoDigit && !threeDigit)
        result = ResultInvalid;
    else if (fieldValue(*owner(), flag) == 1 ? twoDigit : threeDigit)
        result = ResultValid;
    else
        result = ResultConflict;
    return reported(result, report, ROUTING_CODE);
}

ValidationResult FiveDigitLookupTable::checkValueAt(std::int32_t value, std::int32_t row, std::int32_t column,
                                                    std::uint16_t report) {
    if (!insideCapacity(row, column)) return ResultInvalid;
    if (column != 0) return element(row, column)->checkValue(value, report);
    ValidationResult result = checkRoutingCode(value, row, report);
    // Uniqueness is examined only for a code that is otherwise valid, so a range or length problem
    // takes precedence over a duplicate.
    if (result == ResultValid && !isColumnValueUnique(value, row, 0))
        result = reported(ResultDuplicate, report, ROUTING_CODE);
    return result;
}

void FiveDigitLookupTable::getLimitsAt(std::int32_t row, std::int32_t column, std::int32_t& min,
                                       std::int32_t& max, std::int32_t& step, std::uint16_t report) {
    if (!insideCapacity(row, column)) return;
    if (column != 0) {
        element(row, column)->getLimits(min, max, step, report);
        return;
    }
    const FieldId flag = routingFlag(row);
    addError(flag, report, -1, -1, &DependencyList);
    const bool twoDigit = fieldValue(*owner(), flag) == 1;
    // These limits are the outer ends of two ranges, not a promise that every value between them
    // is accepted: 30..89 and 300..899 lie inside but are refused by checkRoutingCode.
    min = twoDigit ? 20 : 200;
    max = twoDigit ? 99 : 998;
    step = 1;
}

void FiveDigitLookupTable::setColumnDefaults(std::int32_t column) {
    if (column != 0) fatalError("c_cp_tbl", kLookupDefaultsColumnLine);
    // Columns 1 to 3 keep their contents; a zero routing code is enough to take a row out of the
    // count.
    for (std::int32_t row = 0; row < rows(); ++row) setValueAt(0, row, 0);
}

void FiveDigitLookupTable::setRowCount(std::int32_t) {}

int FiveDigitLookupTable::insertRow() {
    const std::int32_t used = rowCount();
    const std::int32_t next = used + 1;
    // The look-ahead needs a row after the new one. With 39 rows in use, the new row is 39 and
    // next would be 40, past the end, so the base insertion runs alone.
    if (used >= rows() || next >= rows()) return CodePlugTable::insertRow();
    const std::int32_t staleRoutingCode = cellValue(next, 0);
    // With 5 rows in use, row 5 is the new one and row 6 is cleared. Otherwise an old code in row
    // 6 would be counted as soon as row 5 got a nonzero code.
    setValueAt(0, next, 0);
    const int inserted = CodePlugTable::insertRow();
    // A refused insertion must leave the table as it was, so the old code goes back.
    if (!inserted) setValueAt(staleRoutingCode, next, 0);
    return inserted;
}

// Has no bytes of its own, hence offset 0 and NO_FIELD. It keeps a reference to the table, which
// must outlive it; PersonalityTables declares the table first for that order.
FiveDigitCountCodec::FiveDigitCountCodec(CodePlug* owner, CodePlugTable& table)
    : FieldCodec(owner, 0, NO_FIELD), table_(table) {}

void FiveDigitCountCodec::getValue(std::int32_t& value) {
    // Walks the capacity, not rowCount(), because the table takes its row count from this codec.
    // Codes 20, 21, 0, 25 give 2: the first zero ends the list and the later 25 is ignored. A
    // missing cell also reads as 0.
    const std::int32_t rows = table_.rows();
    for (std::int32_t row = 0; row < rows; ++row) {
        std::int32_t routingCode = 0;
        if (FieldCodec* cell = table_.element(row, 0)) cell->getValue(routingCode);
        if (routingCode == 0) {
            value = row;
            return;
        }
    }
    value = rows;
}

ValidationResult FiveDigitCountCodec::checkValue(std::int32_t value, std::uint16_t) {
    // Both ends are allowed: 0 is an empty table and 40 a full one.
    return value >= 0 && value <= table_.rows() ? ResultValid : ResultInvalid;
}

// CONVENTIONAL_PERSONALITIES

std::int32_t ConventionalPowerCodec::getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                                               std::uint16_t) {
    min = min_;
    max = max_;
    step = step_;
    // Models with one fixed power level (0x0436 and 0x0437 are named too,
    // though the model table has no record for them).
    switch (fieldValue(*owner(), MODEL_NUMBER_IDENTIFIER)) {
    case 0x042C:
    case 0x042D:
    case 0x0436:
    // Only the lower limit is raised. The table builds this codec with the range 0..1, which
    // leaves 1 as the sole choice.
    case 0x0437: min = 1; break;
    default: break;
    }
    return step;
}

ConventionalPersonalitiesTable::ConventionalPersonalitiesTable(CodePlug* owner)
    : CodePlugTable(owner, kFirstByte, CONVENTIONAL_PERSONALITIES, 16, 7) {
    // Sixteen rows of seven bytes fill 728 to 839, right up to the short-form digit store at 840.
    // Columns 4 and 5 run against the byte order: receive PL is at +5 and transmit PL at +4.
    // Power, inhibit and monitor share byte +6 through separate masks.
    for (std::int32_t row = 0; row < rows(); ++row) {
        const auto at = static_cast<std::uint16_t>(kFirstByte + row * kStride);
        setElement(row, 0, std::make_unique<FrequencyCodec>(owner, at, CONV_PERS_RX, FrequencyCodec::Receive));
        setElement(row, 1, std::make_unique<FrequencyCodec>(owner, at + 2, CONV_PERS_TX, FrequencyCodec::Transmit));
        setElement(row, 2, std::make_unique<ConventionalPowerCodec>(owner, at + 6, CONV_PERS_TX_POWER, 0, 1, 1, 0x08));
        setElement(row, 3, std::make_unique<ByteBitsCodec>(owner, at + 6, CONV_PERS_TX_INHIBIT, 0, 2, 1, 0x06));
        setElement(row, 4, std::make_unique<ByteBitsCodec>(owner, at + 5, CONV_PERS_RX_PL, 0, 41, 1, 0xFF));
        setElement(row, 5, std::make_unique<ByteBitsCodec>(owner, at + 4, CONV_PERS_TX_PL, 0, 41, 1, 0xFF));
        setElement(row, 6, std::make_unique<ByteBitsCodec>(owner, at + 6, CONV_PERS_MONITOR, 0, 1, 1, 0x30));
    }
}

ValidationResult ConventionalPersonalitiesTable::checkValueAt(std::int32_t value, std::int32_t row,
                                                              std::int32_t column, std::uint16_t report) {
    if (!insideCapacity(row, column)) return ResultInvalid;
    ValidationResult result = element(row, column)->checkValue(value, report);
    if (result != ResultValid) return result;
    // Transmit inhibit 2 needs a transmit PL tone.
    if (column == 3) {
        addError(CONV_PERS_TX_PL, report, -1, -1, &DependencyList);
        if (value == 2 && cellValue(row, 5) == 0) result = ResultConflict;
        return reported(result, report, CONV_PERS_TX_INHIBIT);
    }
    // The same rule seen from the other side: clearing the tone while inhibit is 2 conflicts too,
    // so the order in which the two cells are edited does not matter.
    if (column == 5) {
        addError(CONV_PERS_TX_INHIBIT, report, -1, -1, &DependencyList);
        if (value == 0 && cellValue(row, 3) == 2) result = ResultConflict;
        return reported(result, report, CONV_PERS_TX_PL);
    }
    return result;
}

bool ConventionalPersonalitiesTable::countAllowed(std::int32_t count, std::uint16_t report) {
    CodePlug& plug = *owner();
    bool allowed = true;
    if (networkPresent(plug)) {
        const std::int32_t mode = fieldValue(plug, CONVENTIONAL_MODE_INHIBIT);
        // With a network present, the fixed mode demands exactly one personality and mode 0
        // demands none; other modes set no count here.
        if ((mode == kConventionalModeFixed && count != 1) || (mode == 0 && count != 0)) {
            addError(CONVENTIONAL_MODE_INHIBIT, report, -1, -1, &DependencyList);
            allowed = false;
        }
    }
    // Family 4 radios and early family 5 radios hold at most four.
    const auto modelCode = static_cast<std::uint16_t>(fieldValue(plug, MODEL_NUMBER_IDENTIFIER));
    // The family is the high byte of the model code: 0x042C gives 4.
    const std::int32_t family = modelCode >> 8;
    // Tested even after a mode conflict, so both causes can be listed in one pass. The model flag
    // rule below runs only while the count is still allowed.
    if (count > 4 && (family == 4 || (family == 5 && fieldValue(plug, CP_VERSION_MAJOR) < 2))) {
        addError(MODEL_NUMBER_IDENTIFIER, report, -1, -1, &DependencyList);
        allowed = false;
    } else if (allowed && count >= 2) {
        const ModelRecord& model = findModelByCode(modelCode);
        // A model with flagA but without flagC may have one personality at most.
        if (model.flagA && !model.flagC) {
            addError(MODEL_NUMBER_IDENTIFIER, report, -1, -1, &DependencyList);
            allowed = false;
        }
    }
    return allowed;
}

bool ConventionalPersonalitiesTable::shortformPositionsFree(std::int32_t count, std::uint16_t report) {
    CodePlug& plug = *owner();
    const ModelRecord& model = modelOf(plug);
    if (!isKnownModel(model)) {
        addError(MODEL_NUMBER_IDENTIFIER, report, -1, -1, &DependencyList);
        return false;
    }
    ShortformDiallingTable& shortform = personalityTables(plug).shortformDialling;
    // A model with flagA also needs string 1, the digits of entry 0, to be empty, whatever the
    // count. The loop then goes backwards from the last entry: a count of 3 examines the last
    // three, and each must lack both digits and address text.
    bool free = !(model.flagA && !shortform.digitString(1).empty());
    // The personalities take over the last `count` short-form positions.
    for (std::int32_t entry = ShortformDiallingTable::kEntries - 1;
         free && entry >= ShortformDiallingTable::kEntries - count && entry >= 0; --entry)
        free = shortform.digitString(entry + 1).empty() && shortform.addressText(entry).empty();
    if (!free) addError(SHORTFORM_DIALLING, report, -1, -1, &DependencyList);
    return free;
}

int ConventionalPersonalitiesTable::isValid(std::uint16_t report) {
    // Checks run from the count to the rows to the short-form positions, and the first failure
    // ends them. With no personalities the short-form test is skipped, so leftover dial strings do
    // no harm then.
    const std::int32_t count = rowCount();
    if (!countAllowed(count, report)) {
        reported(ResultConflict, report, CONVENTIONAL_PERSONALITIES);
        return 0;
    }
    if (!CodePlugTable::isValid(report)) return 0;
    const bool free = count < 1 || shortformPositionsFree(count, report);
    reported(free ? ResultValid : ResultConflict, report, CONVENTIONAL_PERSONALITIES);
    return free ? 1 : 0;
}

// The table set

PersonalityTables::PersonalityTables(CodePlug& plug)
    : ownGroupNumbersCount(&plug, 421, NO_FIELD, 0, 15, -1, 0x0F),
      conventionalPersonalitiesCount(&plug, 442, NO_FIELD, 0, 16, -1, 0x1F),
      ownGroupNumbers(&plug),
      fiveDigitLookup(&plug),
      fiveDigitCount(&plug, fiveDigitLookup),
      shortformDialling(&plug),
      conventionalPersonalities(&plug),
      tables{&ownGroupNumbers, &fiveDigitLookup, &shortformDialling, &conventionalPersonalities},
      plug_(plug) {
    // Each link makes a table count its rows through that codec; the short-form table gets none
    // here. The codecs are members of this object, as are the tables the array points to, which is
    // why the set cannot be copied.
    ownGroupNumbers.linkCountField(&ownGroupNumbersCount);
    fiveDigitLookup.linkCountField(&fiveDigitCount);
    conventionalPersonalities.linkCountField(&conventionalPersonalitiesCount);
    // Done last, so the set is registered with its counts already linked.
    registerTables(plug, this);
}

// Runs before the members are destroyed, so the registration ends while the tables still exist.
// The plug must outlive the set.
PersonalityTables::~PersonalityTables() { unregisterTables(plug_, this); }
