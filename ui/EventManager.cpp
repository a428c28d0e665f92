/*
 * Hands out events from three sources in a fixed order: the queue, timers that are due, then the
 * display's input. get first tries them all without waiting; if told to wait, it then runs the
 * idle hook and blocks in readInput until input comes or the next timer is due. Manager and
 * devices point at each other, so whichever is destroyed first undoes the link.
 */
#include "ui/EventManager.h"

#include <algorithm>

#include "platform/MillisecondClock.h"

namespace ui {

namespace {
// Whether a is at or past b on the wrapping millisecond clock.
bool reached(std::uint32_t now, std::uint32_t due) { return static_cast<std::int32_t>(now - due) >= 0; }
}  // namespace

TimerDevice::TimerDevice(std::uint32_t intervalMs, bool repeating) : interval_(intervalMs), repeating_(repeating) {}

TimerDevice::~TimerDevice() {
    if (manager_ != nullptr) manager_->removeTimer(*this);
}

void TimerDevice::switchOn() {
    on_ = true;
    // The sum may wrap, which reached allows for by taking a signed difference: switched on at
    // 0xFFFFFFF0 with interval 0x20, the timer is due at 0x10, and the difference starts at -32.
    due_ = millisecondClock().now() + interval_;
}

EventManager::EventManager(Display& display) : display_(display) {}

EventManager::~EventManager() {
    for (TimerDevice* timer : timers_) timer->manager_ = nullptr;
}

void EventManager::put(const Event& event) { queue_.push_back(event); }

void EventManager::putFront(const Event& event) { queue_.push_front(event); }

void EventManager::addTimer(TimerDevice& timer) {
    if (serves(timer)) return;
    // A device has one manager at most; taking it from the old one also drops its ticks queued
    // there.
    if (timer.manager_ != nullptr) timer.manager_->removeTimer(timer);
    timers_.push_back(&timer);
    timer.manager_ = this;
}

void EventManager::removeTimer(TimerDevice& timer) {
    timers_.erase(std::remove(timers_.begin(), timers_.end(), &timer), timers_.end());
    if (timer.manager_ == this) timer.manager_ = nullptr;
    // Ticks already queued must not reach a device that may be gone.
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(),
                                [&](const Event& e) { return e.type == event::timer && e.data == &timer; }),
                 queue_.end());
}

bool EventManager::serves(const TimerDevice& timer) const {
    return std::find(timers_.begin(), timers_.end(), &timer) != timers_.end();
}

void EventManager::deviceImage(int deviceType, int image) {
    if (deviceType != kMouseDevice) return;
    pointerImage_ = image;
    display_.setPointerImage(image);
}

bool EventManager::takeDueTimer(Event& out) {
    std::uint32_t now = millisecondClock().now();
    for (TimerDevice* timer : timers_) {
        if (!timer->on_ || !reached(now, timer->due_)) continue;
        if (timer->repeating_) {
            // Counted from now, not from the missed time: a 200 ms timer served 450 ms late gives
            // one tick, not three, and the next comes 200 ms later.
            timer->due_ = now + timer->interval_;
        } else {
            // The device stays in timers_, so switchOn alone arms it again.
            timer->on_ = false;
        }
        out = Event(event::timer);
        out.data = timer;
        out.target = timer->target_;
        return true;
    }
    return false;
}

int EventManager::untilNextTimer() const {
    std::uint32_t now = millisecondClock().now();
    int best = -1;
    for (const TimerDevice* timer : timers_) {
        if (!timer->on_) continue;
        int left = reached(now, timer->due_) ? 0 : static_cast<int>(timer->due_ - now);
        if (best < 0 || left < best) best = left;
    }
    return best;
}

bool EventManager::get(Event& out, Wait wait) {
    while (true) {
        if (!queue_.empty()) {
            out = queue_.front();
            queue_.pop_front();
            return true;
        }
        if (takeDueTimer(out)) return true;
        if (display_.readInput(out, 0) == InputResult::event) return true;
        if (wait == Wait::no) return false;
        if (idle_) idle_();
        // The hook may have queued events; waiting now would hold them back until input or a timer
        // came.
        if (!queue_.empty()) continue;
        int timeout = untilNextTimer();
        InputResult result = display_.readInput(out, timeout);
        if (result == InputResult::event) return true;
        // While a timer is on, ended input is no reason to stop: the loop goes round and delivers
        // the tick.
        if (result == InputResult::ended && timeout < 0) return false;
    }
}

}  // namespace ui
