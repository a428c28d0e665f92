#pragma once
// The rows an edition's command table must hold, and the check both editions
// run over them.

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "base/CommandTable.h"

struct EditionRow {
    int id;
    CommandKind kind;
    const char* window;
};

// Each table row against the expected row at the same place; entryChecks
// adds an edition's own checks of that entry.
template <typename EntryChecks>
void expectRowsInOrder(CommandTable& table, const std::vector<EditionRow>& rows, EntryChecks entryChecks) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        CommandEntry& entry = table.records()[i];
        SCOPED_TRACE(rows[i].window);
        EXPECT_EQ(entry.commandId, rows[i].id);
        EXPECT_EQ(entry.kind, rows[i].kind);
        EXPECT_STREQ(entry.windowName, rows[i].window);
        entryChecks(entry);
    }
}
