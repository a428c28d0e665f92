#pragma once
// Milliseconds since the program started. Every link time-out and pause is
// measured on it; tests install a virtual clock so that waits take no time.

#include <cstdint>

class MillisecondClock {
public:
    virtual ~MillisecondClock() = default;
    virtual std::uint32_t now() = 0;
    // Sleeps until now() has passed deadline or, when fd >= 0, until fd has a
    // byte to read, whichever comes first. A virtual clock advances itself.
    virtual void waitUntil(std::uint32_t deadline, int fd) = 0;
};

// The monotonic clock of the machine, counted from its first use.
class SteadyMillisecondClock : public MillisecondClock {
public:
    SteadyMillisecondClock();
    std::uint32_t now() override;
    void waitUntil(std::uint32_t deadline, int fd) override;

private:
    std::int64_t startNanoseconds_;
};

// The clock in force (the steady clock unless a test installed another).
MillisecondClock& millisecondClock();
void setMillisecondClock(MillisecondClock* clock);   // null restores the steady clock

// A pause of ms milliseconds: passes when the clock is greater than start + ms.
void pauseMilliseconds(std::uint32_t ms);
// True when the clock is greater than deadline.
bool deadlinePassed(std::uint32_t deadline);
