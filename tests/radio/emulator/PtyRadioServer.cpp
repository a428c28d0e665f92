/*
 * Runs a radio emulator behind a pseudo-terminal and turns its delays into times on a wire. The
 * serving loop sleeps until input comes or output is due, feeds what it read to the radio, queues
 * the answers in pending_ by due time and writes those whose time has come. One mutex covers the
 * radio and the queue during this work, while the stop and vanished flags are atomic. open() must
 * succeed before start() or serve(), since without a master the loop ends at once.
 */
#include "tests/radio/emulator/PtyRadioServer.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The longest sleep between looks at the stop flag.
constexpr auto kIdleWait = std::chrono::milliseconds(10);

}  // namespace

PtyRadioServer::PtyRadioServer(RadioEmulator& radio, double byteMicros)
    : radio_(radio), byteTime_(static_cast<std::int64_t>(byteMicros * 1000.0)) {}

PtyRadioServer::~PtyRadioServer() {
    // The thread uses the descriptors, so it is joined before they close.
    stop();
    closeDevice();
}

bool PtyRadioServer::open() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master_ < 0) return false;
    if (grantpt(master_) != 0 || unlockpt(master_) != 0) {
        closeDevice();
        return false;
    }
    const char* name = ptsname(master_);
    if (!name) {
        closeDevice();
        return false;
    }
    devicePath_ = name;
    // Holding the terminal open keeps the master readable between clients,
    // and raw mode keeps the line discipline from echoing or translating.
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave_ < 0) {
        closeDevice();
        return false;
    }
    termios settings{};
    tcgetattr(slave_, &settings);
    cfmakeraw(&settings);
    tcsetattr(slave_, TCSANOW, &settings);
    return true;
}

void PtyRadioServer::closeDevice() {
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
    master_ = slave_ = -1;
}

void PtyRadioServer::start() {
    // Cleared before the thread exists; a flag left over from stop() would end serve() at once.
    stopFlag_ = false;
    thread_ = std::thread([this] { serve(stopFlag_); });
}

void PtyRadioServer::stop() {
    stopFlag_ = true;
    if (thread_.joinable()) thread_.join();
}

void PtyRadioServer::vanish() {
    std::lock_guard lock(mutex_);
    closeDevice();
    vanished_ = true;
}

std::uint32_t PtyRadioServer::milliseconds(Clock::time_point t) const {
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(t - started_).count());
}

void PtyRadioServer::takeInput() {
    std::uint8_t buffer[512];
    std::lock_guard lock(mutex_);
    while (master_ >= 0) {
        ssize_t got = ::read(master_, buffer, sizeof buffer);
        if (got <= 0) return;
        Clock::time_point now = Clock::now();
        for (ssize_t i = 0; i < got; ++i) {
            // Bytes read in one go are spread over the wire: at 1042 microseconds a byte, three
            // unanswered ones that find the line free end 1.042, 2.084 and 3.126 ms from now. The
            // radio is given these times, so its gap check goes by wire time.
            Clock::time_point sentAt = std::max(now, lineFree_) + byteTime_;
            lineFree_ = sentAt;
            Clock::time_point cursor = sentAt;
            for (const EmulatorOutput& output : radio_.receiveByte(buffer[i], milliseconds(sentAt))) {
                auto delay = std::chrono::milliseconds(output.delayMs);
                if (output.echo) {
                    cursor = sentAt + delay;
                    pending_.push_back({cursor, output.bytes.front(), false});
                } else {
                    // A reply waits for both its delay and the line. Each of its bytes is due at
                    // the end of its byte time, not at the start.
                    Clock::time_point at = std::max(cursor + delay, lineFree_);
                    for (std::uint8_t b : output.bytes) {
                        at += byteTime_;
                        pending_.push_back({at, b, false});
                    }
                    cursor = at;
                    lineFree_ = std::max(lineFree_, cursor);
                }
                if (output.hangUp) pending_.push_back({cursor, 0, true});
            }
        }
        // A delayed echo can be queued ahead of output that is due earlier. The sort must be
        // stable, as bytes with equal times and a hang-up behind its echo have to keep their
        // order.
        std::stable_sort(pending_.begin(), pending_.end(),
                         [](const Pending& a, const Pending& b) { return a.at < b.at; });
    }
}

// The caller holds mutex_ and has checked that master_ is open.
void PtyRadioServer::sendDue() {
    Clock::time_point now = Clock::now();
    std::uint8_t out[512];
    std::size_t count = 0;
    while (!pending_.empty() && pending_.front().at <= now && count < sizeof out) {
        if (pending_.front().hangUp) {
            // Bytes ahead of the hang-up are written first; it stays in front for the next call.
            if (count > 0) break;
            pending_.clear();
            closeDevice();
            vanished_ = true;
            return;
        }
        out[count++] = pending_.front().byte;
        pending_.pop_front();
    }
    std::size_t done = 0;
    while (done < count) {
        ssize_t written = ::write(master_, out + done, count - done);
        // A full terminal ends the loop. The rest goes back last byte first: with A B C and one
        // written, C and then B are pushed, which leaves B C in front.
        if (written <= 0) break;
        done += static_cast<std::size_t>(written);
    }
    // What the terminal would not take yet goes first next time.
    for (std::size_t i = count; i > done; --i) pending_.push_front({now, out[i - 1], false});
}

void PtyRadioServer::serve(const std::atomic<bool>& stopFlag) {
    while (!stopFlag && !vanished_) {
        Clock::time_point wake = Clock::now() + kIdleWait;
        int master = -1;
        {
            // Held only for this look: takeInput() locks the same non-recursive mutex, and
            // vanish() or a test must be able to get in during the sleep.
            std::lock_guard lock(mutex_);
            master = master_;
            if (master < 0) break;
            if (!pending_.empty()) wake = std::min(wake, pending_.front().at);
        }
        // An overdue byte makes the difference negative, which ppoll would refuse, so it becomes 0
        // and the call returns at once.
        auto wait = std::max<Clock::duration>(wake - Clock::now(), Clock::duration::zero());
        auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
        timespec timeout{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
        pollfd p{master, POLLIN, 0};
        int ready = ppoll(&p, 1, &timeout, nullptr);
        if (ready > 0 && (p.revents & POLLIN)) takeInput();
        std::lock_guard lock(mutex_);
        // vanish() may have closed the device since the look above.
        if (master_ >= 0) sendDue();
    }
}
