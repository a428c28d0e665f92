#pragma once
// A command table of a test's own, so the tests do not depend on an
// edition's: the entries given, then the end record.

#include <memory>
#include <vector>

#include "base/CommandTable.h"

class OwnCommands {
public:
    explicit OwnCommands(std::vector<CommandEntry> entries) : entries_(std::move(entries)) {
        entries_.emplace_back(CommandKind::End, 0, nullptr);
        table_ = std::make_unique<CommandTable>(entries_, "help.", "manual.");
    }
    CommandTable& table() { return *table_; }
    CommandEntry& entry(std::size_t i) { return entries_[i]; }

private:
    std::vector<CommandEntry> entries_;
    std::unique_ptr<CommandTable> table_;
};
