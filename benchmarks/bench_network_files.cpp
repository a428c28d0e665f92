// How long probing and reading a network file takes in each layout and in
// the QLN format, from bytes in memory (the disk is left out), and the
// open window's whole chain of network probes over a file it takes last.

#include <benchmark/benchmark.h>

#include <vector>

#include "files/FormatHandler.h"
#include "files/MemoryStream.h"
#include "files/NetworkFormats.h"
#include "files/QlnNetworkFormat.h"
#include "model/CodePlug.h"
#include "model/CodePlugParts.h"
#include "tests/support/RecordingPresenter.h"

namespace {

// Member order matters: parts is built from plug, so plug has to be constructed before it and
// destroyed after it.
struct Files {
    RecordingPresenter presenter;
    CodePlug plug;
    CodePlugParts parts{plug};
    std::vector<std::uint8_t> network[kNetworkLayoutCount];
    std::vector<std::uint8_t> qln;

    Files() {
        // Only the row counts are set here, before any writing, so the files are produced from a
        // plug with 15 and 32 rows in these tables.
        parts.network().channelFrequencyPlan().setRowCount(15);
        parts.network().controlChannelList().setRowCount(32);
        for (std::size_t i = 0; i < kNetworkLayoutCount; ++i) {
            // A new stream for each layout keeps network[i] to the bytes of layout i alone.
            MemoryStream stream;
            FormatHandler handler(stream);
            NetworkFormat::write(plug, "benchmark", handler, static_cast<NetworkLayout>(i));
            network[i] = stream.bytes();
        }
        MemoryStream stream;
        QlnNetworkFormat(stream).write(plug);
        qln = stream.bytes();
    }
};

Files& files() {
    // Built on the first call and shared by the benchmarks, so the reads load into the same plug
    // that BM_WriteNetworkFile writes out.
    static Files instance;
    return instance;
}

void BM_ProbeNetworkFile(benchmark::State& state) {
    const auto layout = static_cast<NetworkLayout>(state.range(0));
    // The first files() call and the stream's construction fall before the loop and are not timed.
    MemoryStream stream(files().network[state.range(0)]);
    for (auto _ : state) benchmark::DoNotOptimize(NetworkFormat::probe(stream, layout));
}
// The argument is both the index into network and the layout number, so it must stay below
// kNetworkLayoutCount.
BENCHMARK(BM_ProbeNetworkFile)->Arg(0)->Arg(1)->Arg(2)->ArgName("layout");

void BM_ReadNetworkFile(benchmark::State& state) {
    Files& f = files();
    const auto layout = static_cast<NetworkLayout>(state.range(0));
    MemoryStream stream(f.network[state.range(0)]);
    // One format object serves all iterations; only read() is timed.
    NetworkFormat format(stream, layout);
    for (auto _ : state) benchmark::DoNotOptimize(format.read(f.plug));
}
BENCHMARK(BM_ReadNetworkFile)->Arg(0)->Arg(1)->Arg(2)->ArgName("layout");

void BM_WriteNetworkFile(benchmark::State& state) {
    Files& f = files();
    for (auto _ : state) {
        // Built inside the loop so that each write starts with an empty stream; the time therefore
        // includes setting up the stream and handler.
        MemoryStream stream;
        FormatHandler handler(stream);
        benchmark::DoNotOptimize(NetworkFormat3::write(f.plug, "benchmark", handler));
    }
}
BENCHMARK(BM_WriteNetworkFile);

void BM_ProbeQlnFile(benchmark::State& state) {
    MemoryStream stream(files().qln);
    for (auto _ : state) benchmark::DoNotOptimize(QlnNetworkFormat::probe(stream));
}
BENCHMARK(BM_ProbeQlnFile);

void BM_ReadQlnFile(benchmark::State& state) {
    Files& f = files();
    MemoryStream stream(f.qln);
    QlnNetworkFormat format(stream);
    // Each pass loads the same bytes into the same plug, so passes after the first overwrite equal
    // data.
    for (auto _ : state) benchmark::DoNotOptimize(format.read(f.plug));
}
BENCHMARK(BM_ReadQlnFile);

// The network probes in the open window's order over a layout-2 file, the
// last one probed.
void BM_NetworkProbeChain(benchmark::State& state) {
    MemoryStream stream(files().network[static_cast<std::size_t>(NetworkLayout::Layout2)]);
    for (auto _ : state) {
        // The || stops at the first probe that accepts, so the full chain is timed only while the
        // first three return 0. A file accepted by the second probe would time just two.
        int found = NetworkFormat3::probe(stream) || QlnNetworkFormat::probe(stream) ||
                    NetworkFormat01::probe(stream) || NetworkFormat2::probe(stream);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_NetworkProbeChain);

}  // namespace

BENCHMARK_MAIN();
