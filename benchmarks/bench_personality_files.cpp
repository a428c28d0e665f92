// How long probing, reading and writing a personality file of each layout
// takes, the open window's whole probe sequence included.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "files/MemoryStream.h"
#include "files/PersonalityFormats.h"
#include "model/LayoutVersion.h"
#include "tests/files/PersonalityFileFixture.h"
#include "tests/support/RecordingPresenter.h"

namespace {

using personality_file_test::PartedPlug;

// Model code, major and minor version values that give each layout.
constexpr std::int32_t kVersionValues[kPersonalityLayoutCount][3] = {
    {0x0501, 2, 2}, {0x0501, 2, 1}, {0x0501, 2, 0}, {0x0501, 1, 0}, {0x0402, 0, 0},
};

PersonalityLayout layoutOf(const benchmark::State& state) { return static_cast<PersonalityLayout>(state.range(0)); }

// A file of the layout, written from a randomly filled code plug of a version that gives it.
std::vector<std::uint8_t> sampleFile(PersonalityLayout layout) {
    PartedPlug source;
    std::mt19937 random(17);
    personality_file_test::fillRandomly(source, random);
    HeaderRecord& header = source.common.header();
    const auto& version = kVersionValues[static_cast<std::size_t>(layout)];
    header.member(HeaderRecord::modelNumberIdentifier).setValue(version[0]);
    header.member(HeaderRecord::cpVersionMajor).setValue(version[1]);
    header.member(HeaderRecord::cpVersionMinor).setValue(version[2]);
    MemoryStream stream;
    PersonalityFormat handler(stream, layout);
    PersonalityFormat::write(source.plug, "benchmark", handler, layout);
    return stream.bytes();
}

void BM_Probe(benchmark::State& state) {
    RecordingPresenter presenter;
    const PersonalityLayout layout = layoutOf(state);
    const std::vector<std::uint8_t> file = sampleFile(layout);
    for (auto _ : state) {
        MemoryStream stream(file);
        benchmark::DoNotOptimize(PersonalityFormat::probe(stream, layout));
    }
}

// The open window's order: every longer layout refuses before the file's own accepts.
void BM_ProbeInOpenOrder(benchmark::State& state) {
    RecordingPresenter presenter;
    const std::vector<std::uint8_t> file = sampleFile(layoutOf(state));
    for (auto _ : state) {
        for (PersonalityLayout probed : kPersonalityProbeOrder) {
            MemoryStream stream(file);
            if (PersonalityFormat::probe(stream, probed)) break;
        }
    }
}

void BM_Read(benchmark::State& state) {
    RecordingPresenter presenter;
    const PersonalityLayout layout = layoutOf(state);
    const std::vector<std::uint8_t> file = sampleFile(layout);
    PartedPlug target;
    for (auto _ : state) {
        MemoryStream stream(file);
        PersonalityFormat reader(stream, layout);
        benchmark::DoNotOptimize(reader.read(target.plug));
    }
}

void BM_Write(benchmark::State& state) {
    RecordingPresenter presenter;
    const PersonalityLayout layout = layoutOf(state);
    PartedPlug source;
    MemoryStream in(sampleFile(layout));
    PersonalityFormat reader(in, layout);
    reader.read(source.plug);
    for (auto _ : state) {
        MemoryStream stream;
        PersonalityFormat writer(stream, layout);
        benchmark::DoNotOptimize(PersonalityFormat::write(source.plug, "benchmark", writer, layout));
    }
}

// Argument: the layout (0 = layout 5, 1 = 4, 2 = 3, 3 = 2, 4 = 0/1).
BENCHMARK(BM_Probe)->DenseRange(0, 4);
BENCHMARK(BM_ProbeInOpenOrder)->DenseRange(0, 4);
BENCHMARK(BM_Read)->DenseRange(0, 4);
BENCHMARK(BM_Write)->DenseRange(0, 4);

}  // namespace

BENCHMARK_MAIN();
