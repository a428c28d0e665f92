/*
 * Checks SerialPort on an in-memory line, on device names it must refuse, and on a pseudo-terminal
 * served by the radio emulator. Device names reach the port through the variables HERON_COM1 to
 * HERON_COM4, so a ScopedVariable has to be in place before a SerialPort is built or reopened. The
 * PtyTest cases also run ServiceLink, MemoryLink and whole-image transfers over the port. Those
 * that need answers prepare the emulator first, then start the server, then open the port.
 */
#include "radio/SerialPort.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include <fstream>

#include <pty.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "base/BaseState.h"
#include "base/Messages.h"
#include "files/FormatHandler.h"
#include "model/CodePlug.h"
#include "model/CodePlugParts.h"
#include "radio/MemoryLink.h"
#include "radio/RadioImage.h"
#include "radio/ServiceLink.h"
#include "tests/radio/SavedProgramParts.h"
#include "tests/radio/emulator/EmulatorImage.h"
#include "tests/radio/emulator/PtyRadioServer.h"

namespace {

// Sets one environment variable for the lifetime of the object.
class ScopedVariable {
public:
    // The old value is copied before setenv runs, because the pointer from getenv may not survive
    // the change. Of the name only the pointer is kept, so the name must outlive the object.
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SerialDevicePath, DefaultsAndSettings) {
    for (int i = 0; i < 4; ++i) {
        std::string variable = "HERON_COM" + std::to_string(i + 1);
        // An empty setting counts as none: index 2 looks at HERON_COM3 and falls back to
        // /dev/ttyS2. The string variable is declared first and so outlives cleared, which keeps a
        // pointer into it.
        ScopedVariable cleared(variable.c_str(), "");
        EXPECT_EQ(serialDevicePath(i), "/dev/ttyS" + std::to_string(i));
    }
    ScopedVariable usb("HERON_COM2", "/dev/ttyUSB0");
    EXPECT_EQ(serialDevicePath(1), "/dev/ttyUSB0");
    EXPECT_EQ(serialDevicePath(4), "");
    EXPECT_EQ(serialDevicePath(-1), "");
}

// A byte line that keeps what it was given and reports a line failure once.
class RecordingLine : public BytePort {
public:
    int writeByte(std::uint8_t byte) override {
        written.push_back(byte);
        return 1;
    }
    int readByte() override {
        if (toRead.empty()) return -1;
        int b = toRead.front();
        toRead.erase(toRead.begin());
        return b;
    }
    // Hands the bits over and clears them in one step, so a failure set once is seen by one call
    // only.
    std::uint16_t takeErrors() override { return std::exchange(errors, 0); }
    std::vector<std::uint8_t> written;
    std::vector<std::uint8_t> toRead;
    std::uint16_t errors = 0;
};

TEST(SerialPort, OnALineEveryByteAndErrorGoesThroughAndReopenKeepsTheLine) {
    RecordingLine line;
    SerialPort port(2, line);
    EXPECT_EQ(port.comIndex(), 2);
    EXPECT_EQ(port.takeErrors(), 0) << "a line is open from the start";
    // The input is queued before reopen and close, so reading both bytes afterwards shows that
    // neither call dropped the line or its data.
    line.toRead = {0x50, 0x05};
    port.reopen();
    port.close();
    EXPECT_EQ(port.writeByte(0x23), 1);
    EXPECT_EQ(port.readByte(), 0x50);
    EXPECT_EQ(port.readByte(), 0x05);
    EXPECT_EQ(port.readByte(), -1);
    EXPECT_EQ(line.written, std::vector<std::uint8_t>{0x23});
    line.errors = kPortLineFailed;
    EXPECT_EQ(port.takeErrors(), kPortLineFailed);
    EXPECT_EQ(port.takeErrors(), 0);
}

TEST(SerialPort, APortThatCannotOpenStaysDead) {
    const char* devices[] = {"/nonexistent/heron-com4", "/dev/null"};   // missing; not a terminal
    for (const char* device : devices) {
        ScopedVariable com4("HERON_COM4", device);
        SerialPort port(3, 9600);
        // Unlike a line failure, which is handed over once, an open failure stays set, so a later
        // caller still learns that the port has no device.
        EXPECT_EQ(port.takeErrors(), kPortOpenFailed) << device;
        EXPECT_EQ(port.takeErrors(), kPortOpenFailed) << "the bit survives reading";
        EXPECT_EQ(port.readByte(), -1);
        EXPECT_EQ(port.writeByte(0x10), 0);
        port.reopen();
        EXPECT_EQ(port.takeErrors(), kPortOpenFailed);
    }
}

// Whatever the setting names, only a terminal device other than the
// program's own terminal is taken as the radio port.
TEST(SerialPort, WhatIsNoSerialDeviceIsRefusedWithTheDeviceNamed) {
    std::filesystem::path directory = std::filesystem::temp_directory_path() /
                                      ("heron-port-" + std::to_string(::getpid()));
    std::filesystem::create_directory(directory);
    std::filesystem::path file = directory / "plain";
    std::ofstream(file) << "not a device";
    std::filesystem::path fifo = directory / "fifo";
    // Nobody opens the other end of this FIFO, so a port open that waited for a partner would hang
    // here instead of failing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string device;
        const char* reason;
    };
    const Case cases[] = {
        {file.string(), "is not a terminal device"},
        {directory.string(), "is not a terminal device"},
        {fifo.string(), "is not a terminal device"},
        {"/dev/null", "is not a terminal device"},
        {(directory / "missing").string(), "cannot open"},
    };
    for (const Case& c : cases) {
        ScopedVariable com3("HERON_COM3", c.device);
        SerialPort port(2, 9600);
        EXPECT_EQ(port.takeErrors(), kPortOpenFailed) << c.device;
        // The reason is asked for after takeErrors, so the text has to outlast reading the bits.
        // It tells a path that does not exist from one that exists but is no terminal.
        EXPECT_NE(port.openFailure().find(c.reason), std::string::npos) << c.device << ": " << port.openFailure();
        EXPECT_NE(port.openFailure().find("\"" + c.device + "\""), std::string::npos) << port.openFailure();
    }
    std::filesystem::remove_all(directory);
}

TEST(SerialPort, TheProgramsOwnTerminalIsRefused) {
    // A child in a terminal of its own, as the program runs: its controlling
    // terminal, by /dev/tty and by its own name, must not become the port.
    int master = -1;
    // forkpty starts the child in a new session with the slave side as its controlling terminal
    // and standard input; the parent keeps the master.
    pid_t child = ::forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(child, 0);
    if (child == 0) {
        int refused = 0;
        // Both names lead to the same terminal but differ as text, so comparing the setting with
        // one fixed path would miss the other.
        for (std::string device : {std::string("/dev/tty"), std::string(::ttyname(STDIN_FILENO))}) {
            ::setenv("HERON_COM1", device.c_str(), 1);
            SerialPort port(0, 9600);
            bool named = port.openFailure().find("own terminal") != std::string::npos &&
                         port.openFailure().find(device) != std::string::npos;
            // A refusal counts only if the open failed and the text names both the cause and the
            // device. An assertion failing in the forked child would not reach the parent's
            // result, so the exit status carries the verdict: 0 for two refusals.
            refused += (port.takeErrors() & kPortOpenFailed) != 0 && named;
        }
        ::_exit(refused == 2 ? 0 : 1);
    }
    int status = 0;
    // The child's output goes to the master; keep reading so that it never blocks.
    char buffer[256];
    // On Linux a read of the master fails with EIO once the child's side has closed. That is the
    // normal end, so the loop goes round to waitpid, which then collects the status.
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (::read(master, buffer, sizeof buffer) < 0 && errno != EAGAIN && errno != EIO) break;
    }
    ::close(master);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(SerialPort, AnUnknownIndexOrSpeedDoesNotOpen) {
    EXPECT_EQ(SerialPort(7, 9600).takeErrors(), kPortOpenFailed);
    RadioEmulator radio;
    PtyRadioServer server(radio);
    ASSERT_TRUE(server.open());
    ScopedVariable com1("HERON_COM1", server.devicePath());
    // The device exists and is a terminal, so the refusal can only come from the speed.
    EXPECT_EQ(SerialPort(0, 12345).takeErrors(), kPortOpenFailed);
}

// Gives each test an emulator behind a fresh pseudo-terminal, named in HERON_COM1. The server is
// opened but not started, so a test can set up memory and faults first. The radio is declared
// before the server, which refers to it and must be destroyed first.
class PtyTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetBaseState();
        ASSERT_TRUE(server.open());
        com1.emplace("HERON_COM1", server.devicePath());
    }
    void TearDown() override { server.stop(); }
    RadioEmulator radio;
    PtyRadioServer server{radio};
    std::optional<ScopedVariable> com1;
};

TEST_F(PtyTest, APseudoTerminalOpensCleanly) {
    SerialPort port(0, 9600);
    EXPECT_EQ(port.takeErrors(), 0) << "modem control a pseudo-terminal refuses is no failure";
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(port.readByte(), -1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50)) << "never waits";
    EXPECT_GE(port.waitDescriptor(), 0);
}

TEST_F(PtyTest, ReopenAfterTheDeviceWentIsDead) {
    // The device is reached through a name that goes with it, as a USB
    // adapter's does: a freed pseudo-terminal number may be handed straight
    // to another test running beside this one.
    std::filesystem::path link = std::filesystem::temp_directory_path() /
                                 ("heron-vanishing-" + std::to_string(::getpid()));
    std::filesystem::remove(link);
    std::filesystem::create_symlink(server.devicePath(), link);
    // Nests inside the fixture's com1: this one goes first and puts the server's path back, then
    // com1 restores what was there before the test.
    ScopedVariable viaLink("HERON_COM1", link.string());
    SerialPort port(0, 9600);
    ASSERT_EQ(port.takeErrors(), 0);
    server.vanish();
    // The name must be gone before reopen, or the port could follow it to a terminal number
    // already in use again.
    std::filesystem::remove(link);
    port.reopen();
    EXPECT_EQ(port.takeErrors(), kPortOpenFailed);
    EXPECT_EQ(port.takeErrors(), kPortOpenFailed);
}

TEST_F(PtyTest, ReadsIdentityAndTheWholeImageThroughTheSerialPort) {
    Bytes image = emulatorSampleImage(0x0524, 2, 9);
    installEmulatorImage(radio, image);
    server.start();
    SerialPort port(0, 9600);
    ServiceLink service;
    ASSERT_EQ(service.attachPort(&port), 0);
    std::string text;
    ASSERT_EQ(service.readModelId(text), 1);
    EXPECT_EQ(text.substr(0, 2), std::string("\x05\x24", 2));
    EXPECT_EQ(text.substr(2), std::string(radio.identity.modelNumber).substr(0, 10));
    ASSERT_EQ(service.readSerialNumber(text), 1);
    EXPECT_EQ(text, radio.identity.serialNumber);

    MemoryLink memory;
    ASSERT_EQ(memory.attachPort(&port), 0);
    Bytes read(970);
    // The image takes 970 bytes from address 3456, so it ends at 4425.
    memory.seek(3456);
    ASSERT_EQ(memory.read(read.data(), 970), 970);
    EXPECT_EQ(read, image);
    EXPECT_EQ(memory.hasError(), 0);
}

TEST_F(PtyTest, WritesPartsThroughTheSerialPort) {
    Bytes image = emulatorSampleImage(0x0420, 3, 4);   // a family 4 radio
    installEmulatorImage(radio, image);
    radio.rebuildTrailerOnReset = true;
    Bytes before = radio.memoryAt(3456, 970);
    server.start();
    SerialPort port(0, 9600);
    MemoryLink memory;
    memory.attachPort(&port);
    Bytes network(246, 0x3C);
    // The network part covers image offsets 147 to 392, as 147 + 246 = 393. The last check, on the
    // first 147 bytes, shows that the write did not start too early.
    memory.seek(3456 + 147);
    ASSERT_EQ(memory.write(network.data(), 246), 246);
    Bytes trailer(7, 0xFF);
    trailer.push_back(0x04);
    memory.seek(3456 + 858);
    ASSERT_EQ(memory.write(trailer.data(), 8), 8);
    ServiceLink service;
    service.attachPort(&port);
    ASSERT_EQ(service.resetRadio(), 1);
    // The server is stopped before the emulator's memory is examined, so the two do not use it at
    // the same time.
    server.stop();
    EXPECT_EQ(radio.memoryAt(3456 + 147, 246), network);
    EXPECT_EQ(radio.memoryAt(3456 + 858, 8), Bytes(before.begin() + 858, before.begin() + 866))
        << "the radio rebuilt its trailer on reset";
    EXPECT_EQ(radio.memoryAt(3456, 147), Bytes(before.begin(), before.begin() + 147));
}

// Parts of the program's two code plugs for one test; whatever was attached
// before comes back afterwards (the saved parts come first, so they are taken
// before the new parts attach and put back after those detach).
class ScopedProgramParts {
    SavedProgramParts saved_;

public:
    CodePlugParts working{WorkingCopy};
    CodePlugParts document{DocumentCopy};
};

TEST_F(PtyTest, ReadsWritesAndReadsBackTheCodePlugOfAnOlderRadio) {
    ScopedProgramParts parts;
    Bytes image = emulatorSampleImage(0x0420, 3, 12);   // family 4: converted on reading, repacked on writing
    installEmulatorImage(radio, image);
    radio.rebuildTrailerOnReset = true;
    server.start();
    SerialPort port(0, 9600);
    MemoryLink memory;
    ASSERT_EQ(memory.attachPort(&port), 0);
    FormatHandler handler(memory);
    ASSERT_EQ(readRadioImage(handler, TransferAll), 0) << LastError.category << "/" << LastError.code;
    EXPECT_EQ(Bytes(DocumentCopy.image()->bytes, DocumentCopy.image()->bytes + kImageSize), image);

    (*WorkingCopy.image())[420] ^= 0x5A;   // an own number changed in the personality part
    // The edit sits in the working copy, while the check below looks at the document copy after a
    // second transfer, so the changed byte has to travel through the radio. XOR with 0x5A changes
    // the byte whatever it held.
    ASSERT_EQ(writeRadioImage(handler, TransferNetworkAndPersonality, WorkingCopy), 0);
    ASSERT_EQ(writeRadioImage(handler, TransferTrailer, WorkingCopy), 0);
    ServiceLink service;
    service.attachPort(&port);
    ASSERT_EQ(service.resetRadio(), 1);
    ASSERT_EQ(readRadioImage(handler, TransferAll), 0) << LastError.category << "/" << LastError.code;
    EXPECT_EQ((*DocumentCopy.image())[420], image[420] ^ 0x5A);
    EXPECT_EQ((*DocumentCopy.image())[441] & 0x02, 0x02) << "the radio holds the write mark";
}

TEST_F(PtyTest, ADeviceThatVanishesEndsTheTransferWithoutSpinning) {
    installEmulatorImage(radio, emulatorSampleImage(0x0524, 2));
    // Lets three commands with opcode 0x11 pass and takes the device away at the fourth.
    radio.addFault({FaultKind::vanish, 0x11, 3, 1});
    server.start();
    SerialPort port(0, 9600);
    MemoryLink memory;
    memory.attachPort(&port);
    Bytes read(970);
    memory.seek(3456);
    rusage before{};
    // RUSAGE_THREAD counts the calling thread alone, so work the emulator does on another thread
    // stays out of the measure.
    getrusage(RUSAGE_THREAD, &before);
    // A broken transfer returns what arrived before the loss: three blocks of 48, so 144 of the
    // 970 bytes.
    EXPECT_EQ(memory.read(read.data(), 970), 3 * 48);
    rusage after{};
    getrusage(RUSAGE_THREAD, &after);
    EXPECT_EQ(LastError.category, 5);
    EXPECT_EQ(LastError.code, 18) << "no reply once the device is gone";
    EXPECT_EQ(port.takeErrors(), kPortLineFailed);
    EXPECT_EQ(memory.attachPort(&port), kLinkOk) << "the failure was reported once";
    auto cpu = [](const rusage& u) {
        return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000;
    };
    // Three attempts of two time-outs each pass in sleep, not in a busy loop.
    EXPECT_LT(cpu(after) - cpu(before), 300);
    EXPECT_EQ(port.writeByte(0x10), 0);
    EXPECT_EQ(port.readByte(), -1);
}

}  // namespace
