// How long validating all three parts of a full code plug takes, and copying
// a code plug into the other one (what every window OK, Cancel and radio
// read does).

#include <benchmark/benchmark.h>

#include "benchmarks/FilledTables.h"
#include "model/CodePlug.h"
#include "model/CodePlugParts.h"
#include "model/CodePlugTable.h"
#include "model/ErrorList.h"
#include "model/FrequencyCodecs.h"
#include "model/LinkedFields.h"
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

        fillEveryTable(plug, parts.network().tables(), parts.personality().tables(), 1);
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
