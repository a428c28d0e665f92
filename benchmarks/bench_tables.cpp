// How long checking every cell of every table of a full code plug takes, and
// repacking a full short-form digit store.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "benchmarks/FilledTables.h"
#include "model/CodePlug.h"
#include "model/CodePlugParts.h"
#include "model/FrequencyCodecs.h"
#include "model/ErrorList.h"
#include "model/LinkedFields.h"
#include "model/NetworkTables.h"
#include "model/PersonalityTables.h"
#include "model/SevenPointTables.h"
#include "model/ShortFormDigitStore.h"

namespace {

// A code plug with every table filled to its capacity.
struct FullCodePlug {
    CodePlug plug;
    // Built from plug, so it must stay declared after it: members are initialised in declaration
    // order, and the two references below bind to tables inside parts.
    CodePlugParts parts{plug};
    NetworkTables& networkTables = parts.network().tables();
    PersonalityTables& personalityTables = parts.personality().tables();
    // Owns the tables made in the constructor. They are given the address of plug, so a copied or
    // moved FullCodePlug would hold tables that still point at the old one.
    std::vector<std::unique_ptr<CodePlugTable>> sevenPointTables;

    void set(FieldId id, std::int32_t value) { LinkedField(plug, id).codec().setValue(value); }

    FullCodePlug() {
        setPartPresent(1, &parts.common());
        setPartPresent(1, &parts.network());
        setPartPresent(1, &parts.personality());
        set(MODEL_NUMBER_IDENTIFIER, 0x0530);  // 497-527 MHz
        set(RADIO_FREQUENCY_BASE, 375'000'000);
        set(CP_VERSION_MAJOR, 2);
        set(NETWORK_DIALLING_PLAN, 0);
        set(NETWORK_TYPE, 1);
        set(LOWEST_CHANNEL_NUMBER, 1);
        set(HIGHEST_CHANNEL_NUMBER, 1023);
        set(CONVENTIONAL_MODE_INHIBIT, 1);
        set(TWO_THREE_DIGIT_GROUP_DIAL, 1);

        fillEveryTable(plug, networkTables, personalityTables, 50);
        CodePlugTable& conventional = personalityTables.conventionalPersonalities;
        // Runs after fillEveryTable so that these values replace its own in columns 4 and 5. Both
        // columns of a row get the same number, which wraps at 42: row 41 gets 41, row 42 gets 0
        // again.
        for (std::int32_t row = 0; row < conventional.rows(); ++row) {
            conventional.setValueAt(row % 42, row, 4);
            conventional.setValueAt(row % 42, row, 5);
        }

        // The seven-point arrays of the alignment and default data records.
        for (std::uint16_t at : {20, 27, 42, 49, 56, 64})
            sevenPointTables.push_back(std::make_unique<ByteArrayTable>(&plug, at, NO_FIELD, 0, 255, 1, 0xFF));
        sevenPointTables.push_back(
            std::make_unique<FrequencyListTable>(&plug, 90, IC_DEFAULT_DATA, 63'000'000, 901'000'000, 5000));
    }

    // The pointers don't own their tables and last only as long as this object. The short-form
    // dialling table is left out because checkEveryCell walks it by itself, partly through text
    // checks.
    std::vector<CodePlugTable*> valueTables() {
        std::vector<CodePlugTable*> tables(std::begin(networkTables.tables), std::end(networkTables.tables));
        tables.push_back(&personalityTables.ownGroupNumbers);
        tables.push_back(&personalityTables.fiveDigitLookup);
        tables.push_back(&personalityTables.conventionalPersonalities);
        for (auto& table : sevenPointTables) tables.push_back(table.get());
        return tables;
    }
};

// The code plug is filled before the timed loop, so only reading and checking cells is measured.
// Both counts start again at zero in each pass and so describe a single pass, however many
// iterations run.
void checkEveryCell(benchmark::State& state) {
    FullCodePlug full;
    const std::vector<CodePlugTable*> tables = full.valueTables();
    ShortformDiallingTable& shortform = full.personalityTables.shortformDialling;
    std::int64_t cells = 0;
    int valid = 0;
    for (auto _ : state) {
        valid = 0;
        cells = 0;
        for (CodePlugTable* table : tables) {
            const std::int32_t used = table->rowCount();
            for (std::int32_t row = 0; row < used; ++row)
                for (std::int32_t column = 0; column < table->columns(); ++column) {
                    // Cleared for each cell, so that a value from the cell before can't carry
                    // over.
                    std::int32_t value = 0;
                    table->getValueAt(value, row, column);
                    // The comparison adds 1 for a valid cell and 0 for any other result.
                    valid += table->checkValueAt(value, row, column, 0) == ResultValid;
                    ++cells;
                }
        }
        // Digit strings are walked over rows(), the dialling entries below over rowCount().
        for (std::int32_t row = 0; row < shortform.rows(); ++row) {
            valid += shortform.checkTextAt(shortform.digitString(row).c_str(), row, 0, 0) == ResultValid;
            ++cells;
        }
        for (std::int32_t entry = 0; entry < shortform.rowCount(); ++entry) {
            std::int32_t flag = 0;
            shortform.getValueAt(flag, entry, 1);
            valid += shortform.checkValueAt(flag, entry, 1, 0) == ResultValid;
            // The temporary string lives until the end of the full expression, so the pointer
            // stays good during the check.
            valid += shortform.checkTextAt(shortform.addressText(entry).c_str(), entry, 2, 0) == ResultValid;
            // Column 1 as a value and column 2 as text: 10 entries add 20 cells.
            cells += 2;
        }
        benchmark::DoNotOptimize(valid);
    }
    // Plain counters are reported as they stand, not divided by the iterations.
    state.counters["cells"] = static_cast<double>(cells);
    state.counters["valid"] = valid;
}
BENCHMARK(checkEveryCell)->Unit(benchmark::kMicrosecond);

// Filling the code plug and setting up the store stay outside the loop, so the time is that of the
// replace calls.
void repackFullDigitStore(benchmark::State& state) {
    FullCodePlug full;
    ShortFormDigitStore store(*full.plug.image());
    int index = 0;
    for (auto _ : state) {
        // Alternates the length of one string so every call really repacks.
        benchmark::DoNotOptimize(store.replace(index % ShortFormDigitStore::kStrings, index % 2 ? "1234567890" : "12345678"));
        ++index;
    }
}
BENCHMARK(repackFullDigitStore)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
