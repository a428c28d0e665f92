#pragma once
// The event queue: first in, first out, with put at the end and at the
// front, a get that waits for input or a timer, and the timer devices and
// mouse device it serves.

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "ui/Display.h"
#include "ui/Event.h"

namespace ui {

class Object;

// A timer device: while switched on it puts an event::timer (data: the
// device, target: its target) into the queue each interval, or once.
class TimerDevice {
public:
    explicit TimerDevice(std::uint32_t intervalMs, bool repeating = true);
    // A device that goes stops being served.
    ~TimerDevice();
    TimerDevice(const TimerDevice&) = delete;
    TimerDevice& operator=(const TimerDevice&) = delete;
    std::uint32_t interval() const { return interval_; }
    bool isRepeating() const { return repeating_; }
    bool isOn() const { return on_; }
    // Switching on starts the interval from now.
    void switchOn();
    void switchOff() { on_ = false; }
    // The object the ticks go to (null: the front window).
    void setTarget(Object* target) { target_ = target; }
    Object* target() const { return target_; }

private:
    friend class EventManager;
    std::uint32_t interval_;
    bool repeating_;
    bool on_ = false;
    std::uint32_t due_ = 0;
    Object* target_ = nullptr;
    class EventManager* manager_ = nullptr;
};

// The 200 ms and the one-second devices the program uses.
inline constexpr std::uint32_t kShortTimerMs = 200;
inline constexpr std::uint32_t kSecondTimerMs = 1000;

enum class Wait { no, yes };

class EventManager {
public:
    explicit EventManager(Display& display);
    ~EventManager();
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    void put(const Event& event);
    void putFront(const Event& event);
    // The next event: queued events first, then due timer ticks, then
    // input. With Wait::yes it waits for one; false when none came (no
    // waiting asked, or the display's input ended and no timer runs).
    bool get(Event& out, Wait wait);
    bool hasQueued() const { return !queue_.empty(); }
    std::size_t queued() const { return queue_.size(); }
    void clear() { queue_.clear(); }

    // Timers are owned by their users; the manager only serves them.
    void addTimer(TimerDevice& timer);
    void removeTimer(TimerDevice& timer);
    bool serves(const TimerDevice& timer) const;

    // Sends an image to a device; the mouse device (30) shows it as its pointer.
    void deviceImage(int deviceType, int image);
    int pointerImage() const { return pointerImage_; }

    // Runs before the manager waits (the application redraws here).
    void setIdleHook(std::function<void()> hook) { idle_ = std::move(hook); }

private:
    bool takeDueTimer(Event& out);
    // Milliseconds until the next timer is due, or -1 when none is on.
    int untilNextTimer() const;

    Display& display_;
    std::deque<Event> queue_;
    std::vector<TimerDevice*> timers_;
    int pointerImage_ = kPointerImageNormal;
    std::function<void()> idle_;
};

}  // namespace ui
