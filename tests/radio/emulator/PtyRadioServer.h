#pragma once
// The emulator behind a pseudo-terminal, so that the program's real serial
// port can talk to it. Bytes go out paced at the line rate given (0 for as
// fast as the terminal takes them); the echo of a byte leaves when it has
// been "sent", replies follow on the same wire.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "tests/radio/emulator/RadioEmulator.h"

class PtyRadioServer {
public:
    // byteMicros: the time one byte takes on the wire (1042 at 9600 baud
    // with 10 bits a byte).
    explicit PtyRadioServer(RadioEmulator& radio, double byteMicros = 0.0);
    ~PtyRadioServer();
    PtyRadioServer(const PtyRadioServer&) = delete;
    PtyRadioServer& operator=(const PtyRadioServer&) = delete;

    // Creates the pseudo-terminal; false when the system has none to give.
    bool open();
    // The device a serial port opens, e.g. /dev/pts/4.
    const std::string& devicePath() const { return devicePath_; }

    // Serves in a thread of its own until stop().
    void start();
    void stop();
    // Serves in the calling thread until stopFlag becomes true or the device
    // vanished.
    void serve(const std::atomic<bool>& stopFlag);

    // The device disappears now, as if unplugged.
    void vanish();
    bool vanished() const { return vanished_; }

    // Holds the radio still while a test looks at or changes it.
    std::mutex& radioMutex() { return mutex_; }

private:
    using Clock = std::chrono::steady_clock;
    struct Pending {
        Clock::time_point at;
        std::uint8_t byte;
        bool hangUp;
    };
    void closeDevice();
    void takeInput();
    void sendDue();
    std::uint32_t milliseconds(Clock::time_point t) const;

    RadioEmulator& radio_;
    std::chrono::nanoseconds byteTime_;
    int master_ = -1;
    int slave_ = -1;
    std::string devicePath_;
    std::deque<Pending> pending_;
    Clock::time_point lineFree_{};
    Clock::time_point started_ = Clock::now();
    std::atomic<bool> vanished_{false};
    std::atomic<bool> stopFlag_{false};
    std::thread thread_;
    std::mutex mutex_;
};
