#include "platform/MillisecondClock.h"

#include <gtest/gtest.h>

#include <vector>

#include <unistd.h>

namespace {

// A clock that stands still until someone waits on it, then jumps to just
// past the deadline. It records each wait.
class VirtualClock : public MillisecondClock {
public:
    explicit VirtualClock(std::uint32_t start) : time(start) {}
    std::uint32_t now() override { return time; }
    void waitUntil(std::uint32_t deadline, int fd) override {
        waits.push_back({deadline, fd});
        time = deadline + 1;
    }
    struct Wait {
        std::uint32_t deadline;
        int fd;
    };
    std::uint32_t time;
    std::vector<Wait> waits;
};

class InstalledClock : public ::testing::Test {
protected:
    void install(VirtualClock& clock) { setMillisecondClock(&clock); }
    void TearDown() override { setMillisecondClock(nullptr); }
};

TEST_F(InstalledClock, DeadlinePassesOnlyWhenTheClockIsGreater) {
    struct Case {
        std::uint32_t now;
        std::uint32_t deadline;
        bool passed;
    };
    const Case cases[] = {
        {100, 99, true},
        {100, 100, false},   // equal is not yet passed
        {100, 101, false},
        {0xFFFFFFF0u, 0x10u, false},   // the deadline lies beyond the wrap of the counter
        {0x10u, 0xFFFFFFF0u, true},    // the clock has wrapped past the deadline
    };
    for (const Case& c : cases) {
        VirtualClock clock(c.now);
        install(clock);
        EXPECT_EQ(deadlinePassed(c.deadline), c.passed) << "now " << c.now << " deadline " << c.deadline;
    }
}

TEST_F(InstalledClock, PauseWaitsUntilPastStartPlusDuration) {
    for (std::uint32_t start : {0u, 5000u, 0xFFFFFF00u}) {
        VirtualClock clock(start);
        install(clock);
        pauseMilliseconds(250);
        ASSERT_FALSE(clock.waits.empty());
        EXPECT_EQ(clock.waits.front().deadline, start + 250);
        EXPECT_EQ(clock.waits.front().fd, -1);   // a pause watches no descriptor
        EXPECT_EQ(clock.time, start + 251);
    }
}

TEST_F(InstalledClock, PauseOfZeroStillWaitsForTheNextTick) {
    VirtualClock clock(42);
    install(clock);
    pauseMilliseconds(0);
    EXPECT_EQ(clock.waits.size(), 1u);
    EXPECT_EQ(clock.time, 43u);
}

TEST_F(InstalledClock, NullRestoresTheSteadyClock) {
    VirtualClock clock(123456);
    install(clock);
    EXPECT_EQ(millisecondClock().now(), 123456u);
    setMillisecondClock(nullptr);
    EXPECT_NE(&millisecondClock(), static_cast<MillisecondClock*>(&clock));
}

TEST(SteadyClock, NeverRunsBackwards) {
    SteadyMillisecondClock clock;
    std::uint32_t previous = clock.now();
    for (int i = 0; i < 1000; ++i) {
        std::uint32_t current = clock.now();
        EXPECT_GE(current, previous);
        previous = current;
    }
}

TEST(SteadyClock, WaitReturnsAtOnceForAPastDeadline) {
    SteadyMillisecondClock clock;
    std::uint32_t before = clock.now();
    clock.waitUntil(before - 1, -1);   // one tick before now: already passed
    EXPECT_LT(clock.now() - before, 1000u);
}

TEST(SteadyClock, WaitReturnsWhenTheDescriptorHasAByte) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ASSERT_EQ(::write(fds[1], "x", 1), 1);
    SteadyMillisecondClock clock;
    std::uint32_t before = clock.now();
    // A minute's deadline: only the waiting byte can make this return soon.
    clock.waitUntil(before + 60000, fds[0]);
    EXPECT_LT(clock.now() - before, 30000u);
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST(SteadyClock, WaitWithoutDescriptorLastsPastTheDeadline) {
    SteadyMillisecondClock clock;
    std::uint32_t deadline = clock.now() + 20;
    clock.waitUntil(deadline, -1);
    EXPECT_GT(static_cast<std::int32_t>(clock.now() - deadline), 0);
}

}  // namespace
