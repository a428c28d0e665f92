/*
 * Computes the next value of a spin step as plain arithmetic, without touching any control.
 * gridStep snaps a value to the step grid and wraps at the limits. blockStep looks for a block
 * boundary at the current number and jumps over the gap there; away from a boundary it moves by
 * one or two.
 */
#include "shell/forms/SpinRules.h"

namespace forms {

std::int32_t gridStep(std::int32_t value, const StepLimits& limits, bool up) {
    const std::int32_t step = limits.step < 1 ? 1 : limits.step;
    // Wide enough that no value near the ends of a 32-bit range wraps.
    std::int64_t v = value;
    // The grid starts at the minimum, not at 0. With limits 0 to 100 and step 5, 12 has a rest of
    // 2: up goes through 10 to 15, down goes through 15 to 10.
    const std::int64_t rest = (v - limits.min) % step;
    if (up) {
        if (rest != 0) v -= rest;
        v += step;
        if (v < limits.min || v > limits.max) v = limits.min;
    } else {
        if (rest != 0) v += step - rest;
        v -= step;
        if (v < limits.min || v > limits.max) v = limits.max;
    }
    return static_cast<std::int32_t>(v);
}

namespace {

// The fleet below the first large block for a step down into it.
std::int32_t lastOfLargeBlocks(std::int32_t large, bool individual) { return 2 * large + 19 - (individual ? 1 : 0); }

// The first fleet after the medium blocks when stepping up.
std::int32_t afterMediumBlocks(const BlockSizes& b, std::int32_t min) {
    if (b.small != b.medium) return 3 * b.medium + 20;
    if (b.small == 10) return min;
    return 6 * b.small + 20;
}

std::int32_t afterSmallBlocks(const BlockSizes& b, std::int32_t min) { return b.small == 10 ? min : 6 * b.small + 20; }

}  // namespace

std::int32_t blockStep(std::int32_t v, std::int32_t min, std::int32_t max, const BlockSizes& b, bool individual,
                       bool up) {
    const std::int32_t l = b.large, m = b.medium, s = b.small;
    // 0 means that no boundary has been met yet, and the later rules apply only while it holds.
    std::int32_t target = 0;
    if (!up) {
        if (v <= 20) target = max;
        if (s != 10 && v == 6 * s + 20) {
            // With large and medium 10 and small 5, a step down from 50 lands on 34, and a step up
            // from 34 returns to 50.
            if (s != m) target = 3 * s + 19;
            else if (m != l) target = 2 * m + 19;
            else if (l != 0) target = lastOfLargeBlocks(l, individual);
        }
        if (s != m && target == 0 && v == 3 * m + 20) {
            if (m != l) target = 2 * m + 19;
            else if (l != 0) target = lastOfLargeBlocks(l, individual);
        }
        if (m != l && target == 0 && v == 2 * l + 20 && l != 0) target = lastOfLargeBlocks(l, individual);
        if (target != 0) return target;
        if (individual && v <= 2 * l + 20) return v - 2;
        return v - 1;
    }
    if (l != 0) {
        // With large 10, individual numbers go from 22 to 24 and on to 38, where the boundary rule
        // takes over.
        if (individual && v <= 2 * l + 16) {
            target = v + 2;
        } else if ((v == 2 * l + 18 && individual) || (v == 2 * l + 19 && !individual)) {
            target = m != l ? 2 * l + 20 : afterMediumBlocks(b, min);
        }
    }
    if (m != l && target == 0 && v == 2 * m + 19) target = afterMediumBlocks(b, min);
    if (s != m && target == 0 && v == 3 * s + 19) target = afterSmallBlocks(b, min);
    if (s != 10 && target == 0 && v == 79) target = min;
    return target != 0 ? target : v + 1;
}

}  // namespace forms
