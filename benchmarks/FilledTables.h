/*
 * Values are derived from the row index, so rows differ predictably and a run can be repeated
 * exactly. Network tables are filled first, then personality tables, and each row count is set
 * after its rows are written. The last part divides the short-form positions between ordinary
 * entries and conventional personalities, so those loops and that row count depend on one shared
 * constant.
 */
#pragma once
// Fills every table of the network and personality parts to its capacity,
// with rows that hold together, for the benchmarks that want a full code plug.

#include <cstdint>
#include <string>

#include "model/CodePlug.h"
#include "model/CodePlugTable.h"
#include "model/NetworkTables.h"
#include "model/PersonalityTables.h"
#include "model/ShortFormDigitStore.h"

// The access rows get idents 0, accessIdentStep, 2 * accessIdentStep...,
// so the caller picks a step the plug's area and zone lengths allow.
inline void fillEveryTable(CodePlug& plug, NetworkTables& networkTables, PersonalityTables& personalityTables,
                           std::int32_t accessIdentStep) {
    // The arguments of setValueAt are value, row, column: row 2 gets 3, 9 and 14 in columns 0, 1
    // and 2.
    CodePlugTable& ndd = networkTables.preferentialNdd;
    for (std::int32_t row = 0; row < ndd.rows(); ++row) {
        ndd.setValueAt(row + 1, row, 0);
        ndd.setValueAt(9, row, 1);
        ndd.setValueAt(row * 7, row, 2);
    }
    ndd.setRowCount(ndd.rows());
    CodePlugTable& control = networkTables.controlChannelList;
    for (std::int32_t row = 0; row < control.rows(); ++row) control.setValueAt(10 + row * 30, row, 0);
    control.setRowCount(control.rows());
    CodePlugTable& access = networkTables.accessAuthorisation;
    for (std::int32_t row = 0; row < access.rows(); ++row) {
        access.setValueAt(1, row, 1);
        // With a step of 4, row 3 gets ident 12; a step of 0 would give every row the same ident.
        access.setValueAt(row * accessIdentStep, row, 0);
    }
    access.setRowCount(access.rows());
    CodePlugTable& plan = networkTables.channelFrequencyPlan;
    for (std::int32_t row = 0; row < plan.rows(); ++row) {
        plan.setValueAt(row, row, 0);
        // Row 2 gets 505,200,000 and 515,200,000: the two columns stay 10,000,000 apart.
        plan.setValueAt(505'000'000 + row * 100'000, row, 1);
        plan.setValueAt(515'000'000 + row * 100'000, row, 2);
    }
    plan.setRowCount(plan.rows());

    CodePlugTable& groups = personalityTables.ownGroupNumbers;
    for (std::int32_t row = 0; row < groups.rows(); ++row) {
        groups.setValueAt(200 + row, row, 0);
        groups.setValueAt(2001 + row, row, 1);
        groups.setValueAt(900 + row, row, 2);
    }
    groups.setRowCount(groups.rows());
    CodePlugTable& lookup = personalityTables.fiveDigitLookup;
    for (std::int32_t row = 0; row < lookup.rows(); ++row) {
        lookup.setValueAt(0, row, 1);  // individual addresses: 3-digit routing codes
        lookup.setValueAt(200 + row, row, 2);
        lookup.setValueAt(2001 + row, row, 3);
        // Column 0 repeats the value of column 2; row 5 holds 205 in both and 2006 in column 3.
        lookup.setValueAt(200 + row, row, 0);
    }
    CodePlugTable& conventional = personalityTables.conventionalPersonalities;
    // Every row gets values, but only the first kPersonalities rows are counted as used.
    for (std::int32_t row = 0; row < conventional.rows(); ++row) {
        conventional.setValueAt(505'000'000 + row * 25'000, row, 0);
        conventional.setValueAt(506'000'000 + row * 25'000, row, 1);
    }
    // The personalities take the last short-form positions.
    constexpr std::int32_t kPersonalities = 4;
    conventional.setRowCount(kPersonalities);
    ShortformDiallingTable& shortform = personalityTables.shortformDialling;
    ShortFormDigitStore store(*plug.image());
    // Each string is one digit ten times over, cycling through 1 to 9: string 0 is 1111111111, and
    // string 9 is the same again.
    for (int i = 0; i < ShortFormDigitStore::kStrings - kPersonalities; ++i)
        store.replace(i, std::string(10, static_cast<char>('1' + i % 9)));
    for (std::int32_t entry = 0; entry < ShortformDiallingTable::kEntries - kPersonalities; ++entry) {
        shortform.setValueAt(1, entry, 1);
        // Entry 0 gives 2002100905. Starting the middle part at 100 keeps the text at ten digits
        // up to entry 899.
        shortform.setTextAt(("2002" + std::to_string(100 + entry) + "905").c_str(), entry, 2);
    }
}
