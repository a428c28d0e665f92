#pragma once
// How a spin field steps its value: on the grid of the codec's step with
// wrap-around at the limits, or, for the two own-fleet numbers under the
// HQLD block plan, from block boundary to block boundary.

#include <cstdint>

namespace forms {

struct StepLimits {
    std::int32_t min = 0;
    std::int32_t max = 0;
    std::int32_t step = 1;  // below 1 steps by 1
};

// An off-grid value moves to the neighbouring grid value in the direction of
// the step; stepping past either limit wraps to the other.
std::int32_t gridStep(std::int32_t value, const StepLimits& limits, bool up);

// The block sizes of the HQLD plan (BLOCK_L_SIZE, BLOCK_M_SIZE, BLOCK_S_SIZE).
struct BlockSizes {
    std::int32_t large = 0;
    std::int32_t medium = 0;
    std::int32_t small = 0;
};

// The next own-fleet number under the block plan: individual numbers skip
// the odd fleets of the first blocks; neither direction applies a range check
// except the wraps at the ends.
std::int32_t blockStep(std::int32_t value, std::int32_t min, std::int32_t max, const BlockSizes& blocks,
                       bool individual, bool up);

}  // namespace forms
