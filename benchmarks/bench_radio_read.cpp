// Reads the whole 970-byte code plug from the radio emulator over a
// pseudo-terminal paced at 9600 baud (10 bits a byte) through the real serial
// port, and reports the elapsed time against the lower bound (the bytes on
// the wire at line rate plus the pauses the protocol asks for) and the CPU
// the reading process used: once through the memory link alone, once as
// Radio > Read and Radio > Write of every part chosen from the menu of the
// dealer edition's main window, with the transfer window and its progress
// bar drawn. The emulator runs in a child process, so its own pacing does
// not count.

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

#include <filesystem>
#include <memory>
#include <vector>

#include "base/CommandValues.h"
#include "base/EditionData.h"
#include "files/Templates.h"
#include "model/CodePlug.h"
#include "model/CodePlugParts.h"
#include "model/FieldCodec.h"
#include "radio/MemoryLink.h"
#include "radio/SerialPort.h"
#include "shell/MainWindow.h"
#include "shell/forms/EditWindow.h"
#include "shell/tuning/TuneWindow.h"
#include "model/CommonPart.h"
#include "model/CommonRecords.h"
#include "ui/ScrollBar.h"
#include "tests/radio/emulator/EmulatorImage.h"
#include "tests/radio/emulator/PtyRadioServer.h"
#include "tests/support/RecordingPresenter.h"
#include "ui/Application.h"
#include "ui/HeadlessDisplay.h"
#include "ui/storage/StorageFile.h"

namespace {

constexpr double kByteSeconds = 10.0 / 9600.0;
constexpr double kPauseBeforeSendSeconds = 0.002;
// The transfer window starts its transfer a second after it came up, and a
// write ends with the radio's reset and the pause after it.
constexpr double kTransferTimerSeconds = 1.0;
constexpr double kResetPauseSeconds = 0.021;
constexpr int kTransferDoneMessage = 25;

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

// The port of the program over the serial port: counts the bytes that
// arrive and the frames sent (a frame starts where writing follows reading
// on the half-duplex line).
class CountingLine : public BytePort {
public:
    explicit CountingLine(SerialPort& port) : port_(port) {}
    int writeByte(std::uint8_t byte) override {
        if (!writing_) ++frames;
        writing_ = true;
        return port_.writeByte(byte);
    }
    int readByte() override {
        int b = port_.readByte();
        if (b >= 0) {
            ++received;
            writing_ = false;
        }
        return b;
    }
    std::uint16_t takeErrors() override { return port_.takeErrors(); }
    int waitDescriptor() const override { return port_.waitDescriptor(); }
    std::size_t received = 0;
    std::size_t frames = 0;

private:
    SerialPort& port_;
    bool writing_ = false;
};

// Starts the emulator in a child process with image as its code plug;
// returns its pid and device.
pid_t startEmulator(std::string& device, const Bytes& image) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        std::signal(SIGTERM, onChildSignal);
        RadioEmulator radio;
        installEmulatorImage(radio, image);
        // As a radio does, so that the next read finds a whole code plug.
        radio.rebuildTrailerOnReset = true;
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
    pid_t emulator = startEmulator(device, emulatorSampleImage(0x0524, 2));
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

// A valid code plug of the model, as the program would write it.
Bytes validCodePlugImage(std::uint16_t model) {
    attachProgramCodePlugParts();
    prepareTemplateCodePlug(WorkingCopy, model);
    for (CodePlugPart* part : {WorkingCopy.commonPart(), WorkingCopy.networkPart(), WorkingCopy.personalityPart()}) {
        setPartPresent(1, part);
        part->setValid(1);
    }
    if (FieldCodec* major = findFieldCodec(WorkingCopy, CP_VERSION_MAJOR)) major->setValue(2);
    WorkingCopy.refresh();
    Bytes image(WorkingCopy.image()->bytes, WorkingCopy.image()->bytes + kImageSize);
    WorkingCopy.clear();
    return image;
}

std::filesystem::path programDirectory() {
    if (const char* directory = std::getenv("HERON_PROGRAM_DIR"); directory && *directory) return directory;
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin";
}

// One menu command and what it causes, until the transfer's message is
// shown; false when something else ended it.
bool runCommand(ui::Application& app, MainWindow& main, RecordingPresenter& presenter, int command) {
    const std::size_t boxesBefore = presenter.boxes.size();
    ui::Event e(command);
    e.target = &main;
    app.events().put(e);
    const std::string done = messageTable() ? messageTable()->text(kTransferDoneMessage).value_or("") : "";
    while (true) {
        if (!app.events().get(e, ui::Wait::yes)) return false;
        app.dispatch(e);
        for (std::size_t i = boxesBefore; i < presenter.boxes.size(); ++i) {
            if (presenter.boxes[i].text == done) return true;
        }
        if (presenter.boxes.size() > boxesBefore && !presenter.boxes.back().question) return false;
    }
}

void BM_ReadAndWriteFromTheMenusAt9600Baud(benchmark::State& state) {
    const Bytes image = validCodePlugImage(0x0524);
    std::string device;
    pid_t emulator = startEmulator(device, image);
    if (emulator < 0) {
        state.SkipWithError("no pseudo-terminal for the emulator");
        return;
    }
    setenv("HERON_COM1", device.c_str(), 1);
    RecordingPresenter presenter;   // answers every question with yes
    ui::HeadlessDisplay display(80, 25);
    ui::Application app(display);
    app.setDefaultStorage(std::make_unique<ui::StorageFile>((programDirectory() / "heronset.en").string()));
    auto built = std::make_unique<MainWindow>(editionBlock.MainWindowName, "en");
    MainWindow& main = static_cast<MainWindow&>(app.windows().add(std::move(built)));
    SerialPort serial(0, 9600);
    CountingLine line(serial);
    ActivePort = std::make_unique<SerialPort>(0, line);

    const int commands[] = {command_id::ReadAll, command_id::WriteNetwork, command_id::WritePersonality,
                            command_id::WriteNetworkAndPersonality, command_id::WriteAll};
    double elapsed = 0, lowerBound = 0, cpu = 0;
    bool ok = true;
    for (auto _ : state) {
        const std::size_t received = line.received, frames = line.frames;
        double cpuBefore = cpuSeconds();
        auto start = std::chrono::steady_clock::now();
        for (int command : commands) ok = ok && runCommand(app, main, presenter, command);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += cpuSeconds() - cpuBefore;
        elapsed += seconds;
        const double writes = static_cast<double>(std::size(commands) - 1);
        lowerBound += static_cast<double>(line.received - received) * kByteSeconds +
                      static_cast<double>(line.frames - frames) * kPauseBeforeSendSeconds +
                      static_cast<double>(std::size(commands)) * kTransferTimerSeconds + writes * kResetPauseSeconds;
        state.SetIterationTime(seconds);
    }
    ActivePort.reset();
    kill(emulator, SIGTERM);
    waitpid(emulator, nullptr, 0);
    if (!ok) {
        state.SkipWithError(presenter.boxes.empty() ? "no transfer ended" : presenter.boxes.back().text.c_str());
        return;
    }
    double runs = static_cast<double>(state.iterations());
    state.counters["elapsed_ms"] = elapsed / runs * 1000;
    state.counters["lower_bound_ms"] = lowerBound / runs * 1000;
    state.counters["ratio"] = elapsed / lowerBound;
    state.counters["cpu_percent"] = cpu / elapsed * 100;
    // The same with the timers' seconds taken off both sides: the transfers
    // alone (the timers never fire early, so this errs against the program).
    const double timers = static_cast<double>(std::size(commands)) * kTransferTimerSeconds * runs;
    state.counters["ratio_without_timers"] = (elapsed - timers) / (lowerBound - timers);
    std::printf("Radio > Read all, then Write network, personality, both, all, from the menu at 9600 baud: "
                "elapsed %.1f ms, lower bound %.1f ms (%zu bytes received, five 1 s transfer timers), "
                "ratio %.3f (%.3f without the timers), CPU %.2f %%\n",
                elapsed / runs * 1000, lowerBound / runs * 1000, line.received / state.iterations(),
                elapsed / lowerBound, (elapsed - timers) / (lowerBound - timers), cpu / elapsed * 100);
}

BENCHMARK(BM_ReadAndWriteFromTheMenusAt9600Baud)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

// The port of a tuning window, timing one exchange from a moment on: when
// the first byte of the next frame goes out, and when the echo of its last
// byte (of frameBytes) is back, which the radio sends once it has the byte.
class SpinTimingLine : public BytePort {
public:
    explicit SpinTimingLine(SerialPort& port) : port_(port) {}
    void arm(std::size_t frameBytes) {
        armed_ = true;
        frameBytes_ = frameBytes;
        echoes_ = 0;
        firstWrite = lastEcho = {};
    }
    int writeByte(std::uint8_t byte) override {
        if (armed_ && firstWrite == std::chrono::steady_clock::time_point{}) firstWrite = std::chrono::steady_clock::now();
        return port_.writeByte(byte);
    }
    int readByte() override {
        int b = port_.readByte();
        if (b >= 0 && armed_ && ++echoes_ == frameBytes_) {
            lastEcho = std::chrono::steady_clock::now();
            armed_ = false;
        }
        return b;
    }
    std::uint16_t takeErrors() override { return port_.takeErrors(); }
    int waitDescriptor() const override { return port_.waitDescriptor(); }
    std::chrono::steady_clock::time_point firstWrite, lastEcho;

private:
    SerialPort& port_;
    bool armed_ = false;
    std::size_t frameBytes_ = 0;
    std::size_t echoes_ = 0;
};

// A live spin in the squelch window (a receiver value, live at any time):
// the Right key on the slider, until the set frame is at the radio.
void BM_LiveTuningSpinAt9600Baud(benchmark::State& state) {
    // setSoftpot(7, 1, v): the extended short form, six bytes.
    constexpr std::size_t kSetFrameBytes = 6;
    const Bytes image = validCodePlugImage(0x0524);
    std::string device;
    pid_t emulator = startEmulator(device, image);
    if (emulator < 0) {
        state.SkipWithError("no pseudo-terminal for the emulator");
        return;
    }
    setenv("HERON_COM1", device.c_str(), 1);
    RecordingPresenter presenter;
    ui::HeadlessDisplay display(80, 25);
    ui::Application app(display);
    app.setDefaultStorage(std::make_unique<ui::StorageFile>((programDirectory() / "heronset.en").string()));
    installFormClasses();
    attachProgramCodePlugParts();
    prepareTemplateCodePlug(WorkingCopy, 0x0524);
    static_cast<CommonPart&>(*WorkingCopy.commonPart()).header().serialNumber().setText("1234567890");
    SerialPort serial(0, 9600);
    SpinTimingLine line(serial);
    ActivePort = std::make_unique<SerialPort>(0, line);
    auto built = std::make_unique<TuneWindow>(command_id::SquelchAttenuation);
    if (built->loadFailed()) {
        state.SkipWithError("the squelch window did not open");
        ActivePort.reset();
        kill(emulator, SIGTERM);
        waitpid(emulator, nullptr, 0);
        return;
    }
    TuneWindow& window = static_cast<TuneWindow&>(app.windows().add(std::move(built)));
    auto settle = [&app] {
        ui::Event e;
        while (app.events().get(e, ui::Wait::no)) app.dispatch(e);
    };
    settle();
    // The first spin selects the point and the mode; the measured ones send the value alone.
    display.queueInput(ui::Event::keyDown(ui::Key::right));
    settle();

    double toFirstByte = 0, toRadio = 0, worst = 0;
    for (auto _ : state) {
        line.arm(kSetFrameBytes);
        const auto key = std::chrono::steady_clock::now();
        display.queueInput(ui::Event::keyDown(ui::Key::right));
        settle();
        const double first = std::chrono::duration<double, std::milli>(line.firstWrite - key).count();
        const double total = std::chrono::duration<double, std::milli>(line.lastEcho - key).count();
        toFirstByte += first;
        toRadio += total;
        worst = std::max(worst, first);
        state.SetIterationTime(total / 1000);
    }
    const double runs = static_cast<double>(state.iterations());
    const double frameMs = kSetFrameBytes * kByteSeconds * 1000;
    app.windows().remove(window);
    ActivePort.reset();
    WorkingCopy.clear();
    kill(emulator, SIGTERM);
    waitpid(emulator, nullptr, 0);
    state.counters["key_to_first_byte_ms"] = toFirstByte / runs;
    state.counters["key_to_radio_ms"] = toRadio / runs;
    state.counters["frame_ms"] = frameMs;
    std::printf("live spin at 9600 baud: key to the frame's first byte %.2f ms (worst %.2f), key to the whole "
                "frame at the radio %.2f ms, one frame %.2f ms\n",
                toFirstByte / runs, worst, toRadio / runs, frameMs);
}

BENCHMARK(BM_LiveTuningSpinAt9600Baud)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
