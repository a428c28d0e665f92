/*
 * Look-ups walk the edition's records in place and return references into them, so a title or open
 * window set through a result lands in the table itself. The constructor fixes end_ once, and the
 * scans and the iteration rely on it as their bound.
 */
#include "base/CommandTable.h"

#include <stdexcept>

CommandTable::CommandTable(std::span<CommandEntry> records, const char* helpBaseName,
                           const char* manualBaseName)
    : records_(records), end_(records.size()), helpBaseName_(helpBaseName), manualBaseName_(manualBaseName) {
    // The first End record wins; records behind it stay out of reach of the look-ups, size() and
    // records().
    for (std::size_t i = 0; i < records_.size(); ++i) {
        if (records_[i].kind == CommandKind::End) {
            end_ = i;
            break;
        }
    }
    // A table without its end record would make every miss run off the array.
    if (end_ == records_.size() || records_[end_].commandId != 0)
        throw std::logic_error("command table without an all-zero end record");
}

// With ids 20000, 20001, 0, 20002 this returns 2, so a record placed after an id of 0 is missed by
// id and by window.
std::size_t CommandTable::firstIdZero() const {
    std::size_t i = 0;
    while (i < end_ && records_[i].commandId != 0) ++i;
    return i;
}

CommandEntry& CommandTable::findCommandByName(std::string_view name) {
    for (std::size_t i = 0; i < end_; ++i) {
        const char* recordName = records_[i].windowName;
        // The null test comes first because comparing a string_view with a null char pointer is
        // undefined.
        if (recordName && name == recordName) return records_[i];
    }
    return endRecord();
}

CommandEntry& CommandTable::findCommandById(int commandId) {
    const std::size_t limit = firstIdZero();
    for (std::size_t i = 0; i < limit; ++i)
        if (records_[i].commandId == commandId) return records_[i];
    return endRecord();
}

CommandEntry& CommandTable::findCommandByWindow(const FormWindow* window) {
    if (!window) return endRecord();
    const std::size_t limit = firstIdZero();
    for (std::size_t i = 0; i < limit; ++i)
        if (records_[i].openWindow == window) return records_[i];
    return endRecord();
}

CommandEntry& CommandTable::firstCommand() {
    position_ = 0;
    return records_[position_];
}

CommandEntry& CommandTable::nextCommand() {
    // With end_ at 2, a walk visits positions 0, 1, 2, 2.
    if (position_ < end_) ++position_;
    return records_[position_];
}

bool CommandTable::isKindOpen(CommandKind kind) const {
    for (std::size_t i = 0; i < end_; ++i)
        if (records_[i].kind == kind && records_[i].openWindow) return true;
    return false;
}
