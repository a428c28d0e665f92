/*
 * Builds the four network tables over the image and adds the rules that a single cell's codec
 * cannot judge: limits set by a neighbouring cell or another field, values that must be unique,
 * and entries that must exist. A check first asks the cell's own codec or range, then the wider
 * rules, and names the fields behind a conflict in DependencyList. ResultInvalid mostly marks a
 * value outside its fixed range, ResultConflict one that clashes with another setting, and
 * ResultDuplicate a repeated one. The table set at the end owns the tables and their count codecs,
 * links them and registers itself for the code plug.
 */
#include "model/NetworkTables.h"

#include "base/Messages.h"
#include "model/CodePlug.h"
#include "model/ErrorList.h"
#include "model/FrequencyCodecs.h"
#include "model/LinkedFields.h"

namespace {
constexpr int kBaseEntryDeleteMessage = 122;
constexpr int kCountLimitMessage = 115;

// A report of 0 keeps a check silent, so the same code serves both to probe a value and to tell
// the user about it.
void show(std::uint16_t report, ValidationResult result, FieldId id) {
    if (report) reportValidation(result, id);
}

// Hands the result back unchanged, so a check can report and return in one statement.
ValidationResult reported(ValidationResult result, std::uint16_t report, FieldId id) {
    show(report, result, id);
    return result;
}
}  // namespace

// PREFERENTIAL_NDD

PreferentialNddTable::PreferentialNddTable(CodePlug* owner)
    : CodePlugTable(owner, kFirstByte, PREFERENTIAL_NDD, 6, 3) {
    // Codecs are made for every row of the capacity, not just the used ones: the count field is
    // linked only after construction, and the number of used rows may change later.
    for (std::int32_t row = 0; row < rows(); ++row) {
        const auto at = static_cast<std::uint16_t>(kFirstByte + row * kStride);
        // Priority and field length share one byte, in its upper and lower four bits, and the sub
        // field takes nine bits of the word after it.
        setElement(row, 0, std::make_unique<ElevenMinusCodec>(owner, at, PREF_NDD_PRIORITY, 1, 10, 1, 0xF0));
        setElement(row, 1, std::make_unique<ByteBitsCodec>(owner, at, PREF_NDD_FIELD_LENGTH, 0, 9, 1, 0x0F));
        setElement(row, 2,
                   std::make_unique<WordBitsCodec>(owner, at + 1, PREF_NDD_SUB_FIELD, 0, 511, 1, 0x01FF));
    }
}

ValidationResult PreferentialNddTable::checkFieldLength(std::int32_t value, std::int32_t row,
                                                        std::uint16_t report) {
    FieldCodec& length = *element(row, 1);
    ValidationResult result = length.checkValue(value, report);
    if (result != ResultValid) return result;
    addError(PREF_NDD_SUB_FIELD, report, -1, -1, &DependencyList);
    {
        // The new length is tried in the cell while the sub field of the same row is checked,
        // since the sub field's limit is read from that cell. With a sub field of 20, a new length
        // of 4 allows only 15 and gives a conflict, while 5 allows 31. The inner block ends the
        // trial before the result is reported.
        TrialValue trial(length, value);
        if (!isValidAt(row, 2, 0)) result = ResultConflict;
    }
    return reported(result, report, PREF_NDD_FIELD_LENGTH);
}

void PreferentialNddTable::getLimitsAt(std::int32_t row, std::int32_t column, std::int32_t& min,
                                       std::int32_t& max, std::int32_t& step, std::uint16_t report) {
    if (!insideCapacity(row, column)) return;
    if (column != 2) {
        element(row, column)->getLimits(min, max, step, report);
        return;
    }
    // The upper limit is the largest number that fits in the row's field length, in bits. Length 3
    // gives 7, length 9 gives 511, which fills the nine stored bits, and length 0 leaves 0 as the
    // only value.
    const std::int32_t length = cellValue(row, 1);
    min = 0;
    max = (1 << length) - 1;
    step = 1;
}

ValidationResult PreferentialNddTable::checkSubField(std::int32_t value, std::int32_t row, std::uint16_t report) {
    ValidationResult result;
    // A value that nine bits cannot hold is invalid whatever the length is. One that fits but
    // exceeds the row's length is a conflict, which a longer length would cure, so that field is
    // named. With length 3, 600 is invalid, 9 is a conflict and 7 is valid.
    if (value < 0 || value > 511) {
        result = ResultInvalid;
    } else {
        std::int32_t min = 0, max = 0, step = 1;
        getLimitsAt(row, 2, min, max, step, report);
        result = value >= min && value <= max ? ResultValid : ResultConflict;
        if (result == ResultConflict) addError(PREF_NDD_FIELD_LENGTH, report, -1, -1, &DependencyList);
    }
    return reported(result, report, PREF_NDD_SUB_FIELD);
}

bool PreferentialNddTable::huntOptionHolds(std::uint16_t report) {
    // Asks whether the HUNT_OPTION field is valid at present, not which option is chosen. The
    // probe is silent; on failure the field is added as a dependency instead.
    if (LinkedField(*owner(), HUNT_OPTION).isValid(0)) return true;
    addError(HUNT_OPTION, report, -1, -1, &DependencyList);
    return false;
}

ValidationResult PreferentialNddTable::checkValueAt(std::int32_t value, std::int32_t row, std::int32_t column,
                                                    std::uint16_t report) {
    if (!insideCapacity(row, column)) return ResultInvalid;
    ValidationResult result;
    if (column == 1)
        result = checkFieldLength(value, row, report);
    else if (column == 2)
        result = checkSubField(value, row, report);
    else
        result = element(row, 0)->checkValue(value, report);
    // Each rule is tried only after the ones before it have passed: the cell itself, then the
    // uniqueness of the priority, then HUNT_OPTION. The result therefore stands for the first rule
    // that failed.
    if (result != ResultValid) return result;
    if (column == 0 && !isColumnValueUnique(value, row, 0)) result = ResultDuplicate;
    show(report, result, PREF_NDD_PRIORITY);
    if (result == ResultValid && !huntOptionHolds(report)) result = reported(ResultConflict, report, PREFERENTIAL_NDD);
    return result;
}

int PreferentialNddTable::isColumnValid(std::int32_t column, std::uint16_t report) {
    if (!CodePlugTable::isColumnValid(column, report)) return 0;
    if (huntOptionHolds(report)) return 1;
    show(report, ResultConflict, PREFERENTIAL_NDD);
    return 0;
}

int PreferentialNddTable::isValid(std::uint16_t report) {
    // The cells come first, so a HUNT_OPTION conflict is raised only for a table that is otherwise
    // valid.
    if (!CodePlugTable::isValid(report)) return 0;
    if (huntOptionHolds(report)) return 1;
    show(report, ResultConflict, PREFERENTIAL_NDD);
    return 0;
}

// CONTROL_CHANNEL_LIST

std::int32_t ControlChannelCodec::getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                                            std::uint16_t) {
    // The limits are read from the two channel limit fields on each call, so a change to either
    // applies at once to every row of the list.
    min = fieldValue(*owner(), LOWEST_CHANNEL_NUMBER);
    max = fieldValue(*owner(), HIGHEST_CHANNEL_NUMBER);
    step = step_;
    return step;
}

ValidationResult ControlChannelCodec::checkValue(std::int32_t value, std::uint16_t report) {
    // The base check runs silently because the result is reported once, at the end, after the
    // dependency has been added.
    const ValidationResult result = RangedCodec::checkValue(value, 0);
    if (result == ResultConflict) {
        // Names the limit that was crossed. With limits of 100 and 200, the value 50 points to
        // LOWEST_CHANNEL_NUMBER and 250 to HIGHEST_CHANNEL_NUMBER.
        const bool belowLowest = value < fieldValue(*owner(), LOWEST_CHANNEL_NUMBER);
        addError(belowLowest ? LOWEST_CHANNEL_NUMBER : HIGHEST_CHANNEL_NUMBER, report, -1, -1, &DependencyList);
    }
    return reported(result, report, CONTROL_CHANNEL_CONTROL);
}

ControlChannelListTable::ControlChannelListTable(CodePlug* owner)
    : CodePlugTable(owner, kFirstByte, CONTROL_CHANNEL_LIST, 32, 3) {
    for (std::int32_t row = 0; row < rows(); ++row) {
        const auto at = static_cast<std::uint16_t>(kFirstByte + row * kStride);
        // The channel takes the low ten bits of the row's word, and the shared and home flags are
        // the top two bits of the byte at the same address.
        setElement(row, 0,
                   std::make_unique<ControlChannelCodec>(owner, at, CONTROL_CHANNEL_CONTROL, 1, 1023, 1, 0x03FF));
        setElement(row, 1, std::make_unique<ByteBitsCodec>(owner, at, CONTROL_CHANNEL_SHARED, 0, 1, 1, 0x80));
        setElement(row, 2, std::make_unique<ByteBitsCodec>(owner, at, CONTROL_CHANNEL_HOME, 0, 1, 1, 0x40));
    }
}

bool ControlChannelListTable::hasHomeChannel() {
    // Only used rows count. A home flag left in a row beyond the row count does not satisfy the
    // rule, and an empty list has no home channel.
    const std::int32_t used = rowCount();
    for (std::int32_t row = 0; row < used; ++row)
        if (cellValue(row, 2) == 1) return true;
    return false;
}

bool ControlChannelListTable::homeRuleHolds(std::uint16_t report) {
    // Only HUNT_OPTION 1 demands a home channel; under other options the list may do without one.
    if (fieldValue(*owner(), HUNT_OPTION) != 1 || hasHomeChannel()) return true;
    addError(HUNT_OPTION, report, -1, -1, &DependencyList);
    return false;
}

ValidationResult ControlChannelListTable::checkValueAt(std::int32_t value, std::int32_t row, std::int32_t column,
                                                       std::uint16_t report) {
    if (!insideCapacity(row, column)) return ResultInvalid;
    ValidationResult result = element(row, column)->checkValue(value, report);
    if (result != ResultValid) return result;
    if (column == 0) {
        if (!isColumnValueUnique(value, row, 0)) result = ResultDuplicate;
        show(report, result, CONTROL_CHANNEL_CONTROL);
    } else if (column == 2 && fieldValue(*owner(), HUNT_OPTION) == 1) {
        // The flag is tried in place so that the rule judges the list as it would be after the
        // change. Under HUNT_OPTION 1, clearing the flag in the only used row that has it is a
        // conflict, while clearing it is accepted when another used row is also marked.
        TrialValue trial(*element(row, 2), value);
        if (!hasHomeChannel()) {
            addError(HUNT_OPTION, report, -1, -1, &DependencyList);
            result = ResultConflict;
        }
        show(report, result, CONTROL_CHANNEL_HOME);
    }
    return result;
}

int ControlChannelListTable::isValid(std::uint16_t report) {
    // This check stops at the first failure, so a list with bad cells is not searched for
    // duplicates or for a home channel. isColumnValid goes on after a failure and can report more
    // than one.
    if (!usedElementsValid(-1, report)) return 0;
    if (!isColumnUnique(0)) {
        show(report, ResultDuplicate, CONTROL_CHANNEL_CONTROL);
        return 0;
    }
    const ValidationResult result = homeRuleHolds(report) ? ResultValid : ResultConflict;
    show(report, result, CONTROL_CHANNEL_HOME);
    return result == ResultValid ? 1 : 0;
}

int ControlChannelListTable::isColumnValid(std::int32_t column, std::uint16_t report) {
    if (column < 0 || column >= columns()) return 0;
    int valid = usedElementsValid(column, report);
    if (column == 0 && !isColumnUnique(0)) {
        show(report, ResultDuplicate, CONTROL_CHANNEL_CONTROL);
        valid = 0;
    }
    // The home rule concerns the list as a whole, so it is tested just for the home column, even
    // when a cell has already failed.
    if (column == 2 && !homeRuleHolds(report)) {
        show(report, ResultConflict, CONTROL_CHANNEL_HOME);
        valid = 0;
    }
    return valid;
}

// ACCESS_AUTHORISATION

AccessAuthorisationTable::AccessAuthorisationTable(CodePlug* owner)
    : CodePlugTable(owner, kFirstByte, ACCESS_AUTHORISATION, 8, 2) {
    for (std::int32_t row = 0; row < rows(); ++row) {
        const auto at = static_cast<std::uint16_t>(kFirstByte + row * kStride);
        setElement(row, 0, std::make_unique<WordBitsCodec>(owner, at, ACCESS_AUTH_IDENT, 0, 511, 1, 0x01FF));
        setElement(row, 1, std::make_unique<ByteBitsCodec>(owner, at, ACCESS_AUTH_CLASS, 0, 2, 1, 0xC0));
    }
}

void AccessAuthorisationTable::identLimits(std::int32_t accessClass, std::int32_t& max, FieldId& lengthField) {
    std::int32_t length;
    // The class decides which field sets the width of the identity: class 0 takes the area length
    // and class 2 the zone length. Any other class goes by NETWORK_TYPE, with 4 bits (up to 15)
    // for type 0 and 9 bits (up to 511) otherwise. An area length of 5 gives a limit of 31. The
    // chosen field is handed back so that a conflict can name it.
    if (accessClass == 0) {
        lengthField = LENGTH_OF_AREA;
        length = fieldValue(*owner(), LENGTH_OF_AREA);
    } else if (accessClass == 2) {
        lengthField = LENGTH_OF_ZONE;
        length = fieldValue(*owner(), LENGTH_OF_ZONE);
    } else {
        lengthField = NETWORK_TYPE;
        length = fieldValue(*owner(), NETWORK_TYPE) == 0 ? 4 : 9;
    }
    max = (1 << length) - 1;
}

void AccessAuthorisationTable::getLimitsAt(std::int32_t row, std::int32_t column, std::int32_t& min,
                                           std::int32_t& max, std::int32_t& step, std::uint16_t report) {
    if (!insideCapacity(row, column)) return;
    if (column == 1) {
        element(row, 1)->getLimits(min, max, step, report);
        return;
    }
    FieldId lengthField = NO_FIELD;
    // The limits of an identity follow the class stored in the same row, so two rows can have
    // different limits at the same time.
    identLimits(cellValue(row, 1), max, lengthField);
    min = 0;
    step = 1;
}

ValidationResult AccessAuthorisationTable::checkIdent(std::int32_t value, std::int32_t row, std::uint16_t report) {
    ValidationResult result = ResultValid;
    if (value < 0 || value > 511) {
        result = ResultInvalid;
    } else {
        std::int32_t max = 0;
        FieldId lengthField = NO_FIELD;
        identLimits(cellValue(row, 1), max, lengthField);
        if (value > max) {
            // Both fields are named because a change to either can lift the limit. With class 0
            // and an area length of 4, the identity 20 exceeds 15; a longer area or a class with a
            // wider limit would admit it.
            addError(lengthField, report, -1, -1, &DependencyList);
            addError(ACCESS_AUTH_CLASS, report, -1, -1, &DependencyList);
            result = ResultConflict;
        }
    }
    return reported(result, report, ACCESS_AUTH_IDENT);
}

ValidationResult AccessAuthorisationTable::checkClass(std::int32_t value, std::int32_t row, std::uint16_t report) {
    ValidationResult result = ResultValid;
    if (value < 0 || value > 2) {
        result = ResultInvalid;
    } else {
        std::int32_t ident = 0, max = 0;
        FieldId lengthField = NO_FIELD;
        {
            TrialValue trial(*element(row, 1), value);
            ident = cellValue(row, 0);
            identLimits(value, max, lengthField);
        }
        // A new class is refused when the identity already in the row does not fit its limit. With
        // an area length of 6 and a zone length of 3, identity 40 is fine in class 0 (up to 63)
        // but conflicts on a change to class 2 (up to 7).
        if (ident < 0 || ident > max) {
            addError(lengthField, report, -1, -1, &DependencyList);
            addError(ACCESS_AUTH_IDENT, report, -1, -1, &DependencyList);
            result = ResultConflict;
        }
    }
    return reported(result, report, ACCESS_AUTH_CLASS);
}

ValidationResult AccessAuthorisationTable::checkCell(std::int32_t value, std::int32_t row, std::int32_t column,
                                                     std::uint16_t report) {
    if (!insideCapacity(row, column)) return ResultInvalid;
    // Uniqueness is left out here on purpose of the callers: checkValueAt compares one new value
    // with the column, while the validity checks test the whole column once.
    return column == 0 ? checkIdent(value, row, report) : checkClass(value, row, report);
}

ValidationResult AccessAuthorisationTable::checkValueAt(std::int32_t value, std::int32_t row, std::int32_t column,
                                                        std::uint16_t report) {
    ValidationResult result = checkCell(value, row, column, report);
    if (result != ResultValid) return result;
    // Classes may repeat; only identities have to be unique, whatever class they belong to.
    if (column == 0 && !isColumnValueUnique(value, row, 0)) result = ResultDuplicate;
    return reported(result, report, ACCESS_AUTH_IDENT);
}

bool AccessAuthorisationTable::identsUnique(std::uint16_t report) {
    if (isColumnUnique(0)) return true;
    show(report, ResultDuplicate, ACCESS_AUTH_IDENT);
    return false;
}

int AccessAuthorisationTable::isValidAt(std::int32_t row, std::int32_t column, std::uint16_t report) {
    if (checkCell(cellValue(row, column), row, column, 0) != ResultValid) {
        show(report, ResultConflict, ACCESS_AUTH_IDENT);
        return 0;
    }
    // The uniqueness test covers the whole column, so one duplicate pair makes this return 0 for
    // every cell of the table, including cells outside the pair and those of the class column.
    return identsUnique(report) ? 1 : 0;
}

int AccessAuthorisationTable::cellsValid(std::int32_t column) {
    // Each stored value goes through the same check as a new one, silently. The column -1 stands
    // for all columns, as isValid uses it.
    return everyUsedCell(column, [&](std::int32_t row, std::int32_t c) {
        return checkCell(cellValue(row, c), row, c, 0) == ResultValid;
    });
}

int AccessAuthorisationTable::isColumnValid(std::int32_t column, std::uint16_t report) {
    if (column < 0 || column >= columns() || !cellsValid(column)) return 0;
    return identsUnique(report) ? 1 : 0;
}

int AccessAuthorisationTable::isValid(std::uint16_t report) {
    // A cell that fails its check gives 0 without a message; only duplicate identities are
    // reported here.
    if (!cellsValid(-1)) return 0;
    return identsUnique(report) ? 1 : 0;
}

// CHANNEL_FREQUENCY_PLAN

ChannelFrequencyPlanTable::ChannelFrequencyPlanTable(CodePlug* owner)
    : CodePlugTable(owner, kFirstByte, CHANNEL_FREQUENCY_PLAN, 15, 3) {
    for (std::int32_t row = 0; row < rows(); ++row) {
        const auto at = static_cast<std::uint16_t>(kFirstByte + row * kStride);
        setElement(row, 0, std::make_unique<WordBitsCodec>(owner, at, CHANNEL_FREQ_CHANNEL, 0, 1023, 1, 0x03FF));
        // Row 0 gets fixed-band codecs for its two frequencies and the later rows get ordinary
        // ones. The bytes are laid out alike in every row: channel at offset 0, receive at 2 and
        // transmit at 4.
        if (row == 0) {
            // The fixed base entry.
            setElement(row, 1, std::make_unique<FixedBandFrequencyCodec>(owner, at + 2, CHANNEL_FREQ_RX,
                                                                         FrequencyCodec::Receive));
            setElement(row, 2, std::make_unique<FixedBandFrequencyCodec>(owner, at + 4, CHANNEL_FREQ_TX,
                                                                         FrequencyCodec::Transmit));
        } else {
            setElement(row, 1,
                       std::make_unique<FrequencyCodec>(owner, at + 2, CHANNEL_FREQ_RX, FrequencyCodec::Receive));
            setElement(row, 2,
                       std::make_unique<FrequencyCodec>(owner, at + 4, CHANNEL_FREQ_TX, FrequencyCodec::Transmit));
        }
    }
}

bool ChannelFrequencyPlanTable::inOtherFrequencyColumn(std::int32_t value, std::int32_t column) {
    // Column 1 holds receive and column 2 transmit frequencies, so each is searched against the
    // other. The caller's own row is included: one row may not receive and transmit on the same
    // frequency.
    const std::int32_t other = column == 1 ? 2 : 1;
    const std::int32_t used = rowCount();
    for (std::int32_t row = 0; row < used; ++row)
        if (cellValue(row, other) == value) return true;
    return false;
}

bool ChannelFrequencyPlanTable::receiveMeetsTransmit() {
    const std::int32_t used = rowCount();
    // Comparing every used receive frequency with all used transmit frequencies is enough, because
    // a match found from the other side would be the same pair. With at most 15 rows this stays
    // within 225 comparisons.
    for (std::int32_t row = 0; row < used; ++row)
        if (inOtherFrequencyColumn(cellValue(row, 1), 1)) return true;
    return false;
}

ValidationResult ChannelFrequencyPlanTable::checkValueAt(std::int32_t value, std::int32_t row,
                                                         std::int32_t column, std::uint16_t report) {
    if (!insideCapacity(row, column)) return ResultInvalid;
    ValidationResult result = element(row, column)->checkValue(value, report);
    // Uniqueness within the column is tested before the rules between columns, so a value that
    // breaks both is reported under its own column's field.
    if (result == ResultValid && !isColumnValueUnique(value, row, column))
        result = reported(ResultDuplicate, report, elementFieldId(column));
    if (result != ResultValid) return result;
    if (column == 0) {
        // The base entry must have channel 0, although the codec itself accepts 0 to 1023. Other
        // rows are thereby kept off channel 0 as well, through the uniqueness test.
        if (row == 0 && value != 0) result = reported(ResultInvalid, report, CHANNEL_FREQ_CHANNEL);
    } else if (inOtherFrequencyColumn(value, column)) {
        result = reported(ResultDuplicate, report, CHANNEL_FREQUENCY_PLAN);
    }
    return result;
}

int ChannelFrequencyPlanTable::isValid(std::uint16_t report) {
    // The base entry is tested before anything else and fails without a message. The row count
    // guards the read, so an empty table does not fail on this rule.
    if (rowCount() > 0 && cellValue(0, 0) != 0) return 0;
    if (!usedElementsValid(-1, report)) return 0;
    // Outside dependency collection the answer rests on the base entry and the cells alone;
    // duplicates and matches between the columns are looked for only while collecting.
    if (!DependencyList.isCollecting()) return 1;
    ValidationResult result = ResultValid;
    // All columns are examined, so each one with duplicates gets its own message. The comparison
    // of receive with transmit frequencies follows only when no column has any.
    for (std::int32_t column = 0; column < columns(); ++column)
        if (!isColumnUnique(column)) {
            show(report, ResultDuplicate, elementFieldId(column));
            result = ResultDuplicate;
        }
    if (result == ResultValid && receiveMeetsTransmit()) result = ResultDuplicate;
    show(report, result, CHANNEL_FREQUENCY_PLAN);
    return result == ResultValid ? 1 : 0;
}

int ChannelFrequencyPlanTable::isColumnValid(std::int32_t column, std::uint16_t report) {
    if (column < 0 || column >= columns()) return 0;
    ValidationResult result = usedElementsValid(column, report) ? ResultValid : ResultInvalid;
    if (result == ResultValid && !isColumnUnique(column)) result = ResultDuplicate;
    show(report, result, CHANNEL_FREQUENCY_PLAN);
    if (result != ResultValid) return 0;
    // The second stage is reached only by a column whose cells are valid and unique. The channel
    // column then needs the base entry at 0, and either frequency column needs the two sets of
    // frequencies to be disjoint.
    if (column == 0) {
        if (rowCount() > 0 && cellValue(0, 0) != 0) result = ResultInvalid;
    } else if (receiveMeetsTransmit()) {
        result = ResultDuplicate;
    }
    show(report, result, CHANNEL_FREQUENCY_PLAN);
    return result == ResultValid ? 1 : 0;
}

int ChannelFrequencyPlanTable::deleteRow(std::int32_t row) {
    // The base entry cannot be deleted however many rows there are, and this test comes first, so
    // its message wins when the table has a single row.
    if (row == 0) {
        askMessage(kBaseEntryDeleteMessage, 0);
        return 0;
    }
    // At least one row must remain, in line with the lower limit of 1 of the count field. Deletion
    // itself, with the change to the stored count, is left to the base class.
    if (rowCount() <= 1) {
        askMessage(kCountLimitMessage, 0);
        return 0;
    }
    return CodePlugTable::deleteRow(row);
}

// The table set

NetworkTables::NetworkTables(CodePlug& plug)
    : accessAuthorisationCount(&plug, 190, NO_FIELD, 0, 8, 1, 0xF0),
      channelFrequencyPlanCount(&plug, 190, NO_FIELD, 1, 15, 1, 0x0F),
      preferentialNddCount(&plug, 191, NO_FIELD, 0, 6, 1, 0xE0),
      controlChannelListCount(&plug, 191, NO_FIELD, 1, 32, 1, 0x1F),
      preferentialNdd(&plug),
      controlChannelList(&plug),
      accessAuthorisation(&plug),
      channelFrequencyPlan(&plug),
      tables{&preferentialNdd, &controlChannelList, &accessAuthorisation, &channelFrequencyPlan},
      plug_(plug) {
    preferentialNdd.linkCountField(&preferentialNddCount);
    // The count has five bits, which hold 0 to 31, yet the list may have 32 rows; this works
    // because the stored number is one less than the count shown.
    controlChannelList.linkCountField(&controlChannelListCount);
    accessAuthorisation.linkCountField(&accessAuthorisationCount);
    channelFrequencyPlan.linkCountField(&channelFrequencyPlanCount);
    // Registration comes last, so whoever looks up the tables for this code plug finds them with
    // their count fields already linked.
    registerTables(plug, this);
}

// The body runs before the members are destroyed, so the tables are withdrawn from lookup while
// they still exist. The code plug must outlive the set, which holds only a reference to it.
NetworkTables::~NetworkTables() { unregisterTables(plug_, this); }
