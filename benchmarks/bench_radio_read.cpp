// Reads the whole 970-byte code plug from the radio emulator over a
// pseudo-terminal paced at 9600 baud (10 bits a byte) through the real serial
// port, and reports the elapsed time against the lower bound (the bytes on
// the wire at line rate plus the pauses the protocol asks for) and the CPU
// the reading process used. The emulator runs in a child process, so its own
// pacing does not count.

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "radio/MemoryLink.h"
#include "radio/SerialPort.h"
#include "tests/radio/emulator/EmulatorImage.h"
#include "tests/radio/emulator/PtyRadioServer.h"

namespace {

constexpr double kByteSeconds = 10.0 / 9600.0;
constexpr double kPauseBeforeSendSeconds = 0.002;

std::atomic<bool> gChildStop{false};
void onChildSignal(int) { gChildStop = true; }

// Counts the bytes that arrive (echo and answers: every byte that was on the wire).
class CountingPort : public BytePort {
public:
    explicit CountingPort(BytePort& port) : port_(port) {}
    int writeByte(std::uint8_t byte) override { return port_.writeByte(byte); }
    int readByte() override {
        int b = port_.readByte();
        if (b >= 0) ++received;
        return b;
    }
    std::uint16_t takeErrors() override { return port_.takeErrors(); }
    int waitDescriptor() const override { return port_.waitDescriptor(); }
    std::size_t received = 0;

private:
    BytePort& port_;
};

// Counts the frames sent, each of which starts with the mandated pause.
class CountingMemoryLink : public MemoryLink {
public:
    int send(std::uint8_t opcode, const std::uint8_t* data, std::uint16_t length) override {
        ++sends;
        return MemoryLink::send(opcode, data, length);
    }
    std::size_t sends = 0;
};

// Starts the emulator in a child process; returns its pid and device.
pid_t startEmulator(std::string& device) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        std::signal(SIGTERM, onChildSignal);
        RadioEmulator radio;
        installEmulatorImage(radio, emulatorSampleImage(0x0524, 2));
        PtyRadioServer server(radio, kByteSeconds * 1e6);
        if (!server.open()) _exit(1);
        std::string path = server.devicePath() + "\n";
        if (write(pipeFds[1], path.data(), path.size()) < 0) _exit(1);
        close(pipeFds[1]);
        server.serve(gChildStop);
        _exit(0);
    }
    close(pipeFds[1]);
    char buffer[256] = {};
    ssize_t got = read(pipeFds[0], buffer, sizeof buffer - 1);
    close(pipeFds[0]);
    if (got <= 1) return -1;
    device.assign(buffer, static_cast<std::size_t>(got - 1));
    return pid;
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_ReadWholeImageAt9600Baud(benchmark::State& state) {
    std::string device;
    pid_t emulator = startEmulator(device);
    if (emulator < 0) {
        state.SkipWithError("no pseudo-terminal for the emulator");
        return;
    }
    setenv("HERON_COM1", device.c_str(), 1);
    double elapsed = 0, lowerBound = 0, cpu = 0;
    bool ok = true;
    for (auto _ : state) {
        SerialPort serial(0, 9600);
        CountingPort port(serial);
        CountingMemoryLink link;
        link.attachPort(&port);
        std::uint8_t image[970];
        double cpuBefore = cpuSeconds();
        auto start = std::chrono::steady_clock::now();
        link.seek(3456);
        int got = link.read(image, sizeof image);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += cpuSeconds() - cpuBefore;
        elapsed += seconds;
        lowerBound += static_cast<double>(port.received) * kByteSeconds +
                      static_cast<double>(link.sends) * kPauseBeforeSendSeconds;
        state.SetIterationTime(seconds);
        ok = ok && got == 970;
    }
    kill(emulator, SIGTERM);
    waitpid(emulator, nullptr, 0);
    if (!ok) {
        state.SkipWithError("the read did not complete");
        return;
    }
    double runs = static_cast<double>(state.iterations());
    state.counters["elapsed_ms"] = elapsed / runs * 1000;
    state.counters["lower_bound_ms"] = lowerBound / runs * 1000;
    state.counters["ratio"] = elapsed / lowerBound;
    state.counters["cpu_percent"] = cpu / elapsed * 100;
    std::printf("read 970 bytes at 9600 baud: elapsed %.1f ms, lower bound %.1f ms, ratio %.3f, CPU %.2f %%\n",
                elapsed / runs * 1000, lowerBound / runs * 1000, elapsed / lowerBound, cpu / elapsed * 100);
}

BENCHMARK(BM_ReadWholeImageAt9600Baud)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
