// How long validating all three parts of a full code plug takes, and copying
// a code plug into the other one (what every window OK, Cancel and radio
// read does).

#include <benchmark/benchmark.h>

#include <string>

#include "model/CodePlug.h"
#include "model/CodePlugParts.h"
#include "model/CodePlugTable.h"
#include "model/ErrorList.h"
#include "model/FrequencyCodecs.h"
#include "model/LinkedFields.h"
#include "model/ShortFormDigitStore.h"
#include "tests/support/RecordingPresenter.h"

namespace {

// A code plug of a known model with every table filled.
struct FullCodePlug {
    RecordingPresenter presenter;
    CodePlug plug;
    CodePlugParts parts{plug};

    void set(FieldId id, std::int32_t value) { LinkedField(plug, id).codec().setValue(value); }

    FullCodePlug() {
        for (CodePlugPart* part : {plug.commonPart(), plug.networkPart(), plug.personalityPart()})
            setPartPresent(1, part);
        set(MODEL_NUMBER_IDENTIFIER, 0x0530);  // 497-527 MHz
        parts.common().icDefaultData().frequencyBase().setValue(375'000'000);
        set(CP_VERSION_MAJOR, 2);
        set(NETWORK_DIALLING_PLAN, 0);
        set(NETWORK_TYPE, 0);
        set(LENGTH_OF_AREA, 9);  // access idents up to 511
        set(LENGTH_OF_ZONE, 9);
        set(LOWEST_CHANNEL_NUMBER, 1);
        set(HIGHEST_CHANNEL_NUMBER, 1023);
        set(CONVENTIONAL_MODE_INHIBIT, 1);
        set(TWO_THREE_DIGIT_GROUP_DIAL, 1);

        NetworkPart& network = parts.network();
        CodePlugTable& ndd = network.preferentialNdd();
        for (std::int32_t row = 0; row < ndd.rows(); ++row) {
            ndd.setValueAt(row + 1, row, 0);
            ndd.setValueAt(9, row, 1);
            ndd.setValueAt(row * 7, row, 2);
        }
        ndd.setRowCount(ndd.rows());
        CodePlugTable& control = network.controlChannelList();
        for (std::int32_t row = 0; row < control.rows(); ++row) control.setValueAt(10 + row * 30, row, 0);
        control.setRowCount(control.rows());
        CodePlugTable& access = network.accessAuthorisation();
        for (std::int32_t row = 0; row < access.rows(); ++row) {
            access.setValueAt(1, row, 1);
            access.setValueAt(row, row, 0);
        }
        access.setRowCount(access.rows());
        CodePlugTable& plan = network.channelFrequencyPlan();
        for (std::int32_t row = 0; row < plan.rows(); ++row) {
            plan.setValueAt(row, row, 0);
            plan.setValueAt(505'000'000 + row * 100'000, row, 1);
            plan.setValueAt(515'000'000 + row * 100'000, row, 2);
        }
        plan.setRowCount(plan.rows());

        PersonalityPart& personality = parts.personality();
        CodePlugTable& groups = personality.ownGroupNumbers();
        for (std::int32_t row = 0; row < groups.rows(); ++row) {
            groups.setValueAt(200 + row, row, 0);
            groups.setValueAt(2001 + row, row, 1);
            groups.setValueAt(900 + row, row, 2);
        }
        groups.setRowCount(groups.rows());
        CodePlugTable& lookup = personality.fiveDigitLookup();
        for (std::int32_t row = 0; row < lookup.rows(); ++row) {
            lookup.setValueAt(0, row, 1);
            lookup.setValueAt(200 + row, row, 2);
            lookup.setValueAt(2001 + row, row, 3);
            lookup.setValueAt(200 + row, row, 0);
        }
        CodePlugTable& conventional = personality.conventionalPersonalities();
        for (std::int32_t row = 0; row < conventional.rows(); ++row) {
            conventional.setValueAt(505'000'000 + row * 25'000, row, 0);
            conventional.setValueAt(506'000'000 + row * 25'000, row, 1);
        }
        constexpr std::int32_t kPersonalities = 4;  // they take the last short-form positions
        conventional.setRowCount(kPersonalities);
        ShortformDiallingTable& shortform = personality.shortformDialling();
        ShortFormDigitStore store(*plug.image());
        for (int i = 0; i < ShortFormDigitStore::kStrings - kPersonalities; ++i)
            store.replace(i, std::string(10, static_cast<char>('1' + i % 9)));
        for (std::int32_t entry = 0; entry < ShortformDiallingTable::kEntries - kPersonalities; ++entry) {
            shortform.setValueAt(1, entry, 1);
            shortform.setTextAt(("2002" + std::to_string(100 + entry) + "905").c_str(), entry, 2);
        }
        // Every other field that its zero does not satisfy takes its lower limit.
        for (int pass = 0; pass < 3; ++pass)
            for (std::uint16_t id = 0; id < kNamedFieldCount; ++id) {
                FieldCodec* codec = findFieldCodec(plug, static_cast<FieldId>(id));
                if (codec && !dynamic_cast<CodePlugTable*>(codec) && !codec->isValid(0)) codec->setDefault();
            }
        plug.pack();
        parts.common().setValid(1);
    }
};

void validateAllParts(benchmark::State& state) {
    FullCodePlug full;
    ErrorList list;
    int passed = 0;
    for (auto _ : state) {
        list.clear();
        passed = 0;
        for (CodePlugPart* part : {full.plug.commonPart(), full.plug.networkPart(), full.plug.personalityPart()})
            passed += part->validate(&list);
        benchmark::DoNotOptimize(passed);
    }
    state.counters["parts_passed"] = passed;
    state.counters["failures"] = static_cast<double>(list.size());
}
BENCHMARK(validateAllParts)->Unit(benchmark::kMicrosecond);

void copyBetweenCopies(benchmark::State& state) {
    FullCodePlug working;
    CodePlug document;
    CodePlugParts documentParts{document};
    bool toDocument = true;
    for (auto _ : state) {
        // Both directions, as OK and Cancel go.
        if (toDocument)
            document.copyFrom(working.plug);
        else
            working.plug.copyFrom(document);
        toDocument = !toDocument;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(copyBetweenCopies)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
