/*
 * Simulates a serial wire in virtual time: a written byte goes straight to the emulated radio, and
 * what the radio answers is queued with the time at which it becomes readable. writeByte fills
 * that queue, readByte hands out what is due, and time passes only when a caller waits on the
 * clock or advances it. A hang-up travels through the same queue and ends the line for good.
 */
#include "tests/radio/emulator/VirtualRadioLine.h"

#include <algorithm>

namespace {

constexpr std::uint16_t kLineFailed = 0x40;

// True when a is later than b on the wrapping millisecond clock.
bool later(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b) > 0; }

}  // namespace

void VirtualClock::waitUntil(std::uint32_t deadline, int /*fd*/) {
    // One past the deadline, so that now is later than it on return: from 1000 with deadline 1050
    // the clock stops at 1051, or at 1003 if a byte arrives then.
    std::uint32_t target = deadline + 1;
    std::uint32_t arrival = 0;
    // Wake for the next byte still on its way; one already due is for a pause
    // that is not reading, so it does not stop the clock.
    if (line_ && line_->nextArrival(arrival) && later(arrival, now_) && later(target, arrival)) target = arrival;
    if (later(target, now_)) now_ = target;
}

VirtualRadioLine::VirtualRadioLine(RadioEmulator& radio, VirtualClock& clock, std::uint32_t byteTimeMs)
    : radio_(radio), clock_(clock), byteTimeMs_(byteTimeMs) {
    clock_.setLine(this);
    setMillisecondClock(&clock_);
}

VirtualRadioLine::~VirtualRadioLine() {
    setMillisecondClock(nullptr);
    clock_.setLine(nullptr);
}

int VirtualRadioLine::writeByte(std::uint8_t byte) {
    if (vanished_) return 0;
    written.push_back(byte);
    std::uint32_t now = clock_.now();
    // Bytes line up behind whatever occupies the wire: at time 1000 with 1 ms per byte, two writes
    // in a row are sent at 1001 and 1002.
    std::uint32_t sentAt = (later(lineFreeAt_, now) ? lineFreeAt_ : now) + byteTimeMs_;
    lineFreeAt_ = sentAt;
    std::uint32_t cursor = sentAt;
    auto schedule = [this](std::uint32_t at, std::uint8_t b, bool hangUp) {
        // Goes behind entries of the same time, so a hang-up stays after the last byte before it.
        auto place = std::find_if(arrivals_.begin(), arrivals_.end(),
                                  [at](const Arrival& a) { return later(a.at, at); });
        arrivals_.insert(place, Arrival{at, b, hangUp});
    };
    for (const EmulatorOutput& output : radio_.receiveByte(byte, sentAt)) {
        if (output.echo) {
            cursor = sentAt + output.delayMs;
            schedule(cursor, output.bytes.front(), false);
        } else {
            std::uint32_t at = cursor + output.delayMs;
            // A reply waits for the wire, but an echo does not occupy it again.
            if (later(lineFreeAt_, at)) at = lineFreeAt_;
            for (std::uint8_t b : output.bytes) {
                at += byteTimeMs_;
                schedule(at, b, false);
            }
            cursor = at;
            if (later(cursor, lineFreeAt_)) lineFreeAt_ = cursor;
        }
        if (output.hangUp) schedule(cursor, 0, true);
    }
    return 1;
}

int VirtualRadioLine::readByte() {
    if (vanished_ || arrivals_.empty() || later(arrivals_.front().at, clock_.now())) return -1;
    Arrival next = arrivals_.front();
    arrivals_.pop_front();
    if (next.hangUp) {
        vanished_ = true;
        errors_ |= kLineFailed;
        arrivals_.clear();
        return -1;
    }
    return next.byte;
}

std::uint16_t VirtualRadioLine::takeErrors() {
    std::uint16_t errors = errors_;
    errors_ = 0;
    return errors;
}

bool VirtualRadioLine::nextArrival(std::uint32_t& at) const {
    if (vanished_ || arrivals_.empty()) return false;
    at = arrivals_.front().at;
    return true;
}
