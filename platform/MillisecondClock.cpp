/*
 * Supplies milliseconds from the monotonic clock, or from an installed replacement, and builds
 * deadlines and pauses on them. The free functions fetch the clock through millisecondClock() on
 * each use, so a replacement takes effect at once.
 */
#include "platform/MillisecondClock.h"

#include <poll.h>
#include <time.h>

namespace {

std::int64_t monotonicNanoseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

MillisecondClock* gClock = nullptr;

}  // namespace

SteadyMillisecondClock::SteadyMillisecondClock() : startNanoseconds_(monotonicNanoseconds()) {}

std::uint32_t SteadyMillisecondClock::now() {
    return static_cast<std::uint32_t>((monotonicNanoseconds() - startNanoseconds_) / 1000000);
}

void SteadyMillisecondClock::waitUntil(std::uint32_t deadline, int fd) {
    // Sleep in poll() rather than spin: a transfer must not hold a CPU core.
    while (true) {
        std::uint32_t current = now();
        // The signed difference survives the wrap of the 32-bit counter: with deadline 0xFFFFFFF0
        // and current 5 it is 21, so the deadline has passed. Deadlines must therefore lie less
        // than 2^31 ms away.
        if (static_cast<std::int32_t>(current - deadline) > 0) return;
        // One more because reaching the deadline is not passing it; at equality the sleep is 1 ms,
        // not 0.
        int timeout = static_cast<int>(deadline - current) + 1;
        if (fd >= 0) {
            pollfd p{fd, POLLIN, 0};
            int ready = poll(&p, 1, timeout);
            if (ready != 0) return;   // a byte, a hang-up or an error: let the caller look
        } else {
            poll(nullptr, 0, timeout);
        }
    }
}

MillisecondClock& millisecondClock() {
    static SteadyMillisecondClock steady;
    return gClock ? *gClock : steady;
}

// Only the pointer is kept, so the clock must live until another is installed.
void setMillisecondClock(MillisecondClock* clock) { gClock = clock; }

bool deadlinePassed(std::uint32_t deadline) {
    return static_cast<std::int32_t>(millisecondClock().now() - deadline) > 0;
}

void pauseMilliseconds(std::uint32_t ms) {
    MillisecondClock& clock = millisecondClock();
    std::uint32_t deadline = clock.now() + ms;
    while (!deadlinePassed(deadline)) clock.waitUntil(deadline, -1);
}
