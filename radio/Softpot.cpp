/*
 * Holds the radio's alignment values in memory and moves them to and from the radio through
 * GlobalServiceLink. A successful read must come first, because set and program refuse to work
 * while valid_ is 0. Reading and programming first tune the radio with selectPoint, but none of
 * these operations calls applyMode, so the caller has to set the mode. gCache is shared by all
 * softpot objects: a point or mode chosen through one of them counts as chosen for the others.
 */
#include "radio/Softpot.h"

#include <cmath>

#include "base/Messages.h"
#include "model/CodePlug.h"
#include "radio/ServiceLink.h"

namespace {

// Lines of the fatal errors this module reports.
constexpr int kUnknownSoftpotLine = 188;  // a softpot id the table does not hold
constexpr int kGetByteLine = 285;  // a byte other than 0 or 1 read of a point
constexpr int kGetPointLine = 286;  // a point outside the curve
constexpr int kSetPointsByteLine = 307;  // a byte other than 0 or 1 set into the points
constexpr int kEmptyPairLine = 596;  // a curve pair whose high point is not above its low one
constexpr int kSetCurveByteLine = 518;  // a byte other than 0 or 1 set into the curve

}  // namespace

// The search stops at id -1, so new records go before that one; 0 is a real id and could not mark
// the end.
const SoftpotDescriptor SoftpotTable[] = {
    {17, 0, 1, 0, 3500, 1},  {0, 0, 1, 0, 127, 1}, {2, 128, 1, 0, 255, 1}, {3, 0, 1, 0, 63, 1},
    {11, 129, 1, 0, 127, 1}, {6, 0, 1, 0, 127, 1}, {4, 128, 1, 0, 127, 1}, {5, 5, 1, 0, 31, 1},
    {14, 3, 1, 0, 31, 1},    {7, 0, 0, 0, 63, 1},  {8, 0, 0, 0, 255, 1},   {13, 0, 0, 0, 63, 1},
    {-1, 0, 0, 0, 0, 1},
};

namespace {

// No record has a negative mode, so the first applyMode after a reset always sends its command.
constexpr int kNoMode = -1;
constexpr int kInitialParameter = 2;
constexpr std::uint16_t kAlignmentFrequencyByte = 90;
constexpr std::uint16_t kRasterBit = 0x8000;

// What the radio last acknowledged; a mode or point is entered here only after its command
// succeeded.
struct SoftpotCache {
    int mode = kNoMode;
    int parameter = kInitialParameter;
    int point = kSelectedPoint;
};

SoftpotCache gCache;

}  // namespace

void findSoftpotDescriptor(int id, std::int16_t& flag, std::uint16_t& minimum, std::uint16_t& maximum,
                           std::uint16_t& step, std::int16_t& radioMode) {
    for (const SoftpotDescriptor* d = SoftpotTable; d->id != -1; ++d) {
        if (d->id != id) continue;
        flag = d->flag;
        minimum = static_cast<std::uint16_t>(d->minimum);
        maximum = static_cast<std::uint16_t>(d->maximum);
        step = static_cast<std::uint16_t>(d->step);
        radioMode = d->radioMode;
        return;
    }
    fatalError("softpot", kUnknownSoftpotLine);
}

void resetSoftpotCache() { gCache = SoftpotCache{}; }
int cachedRadioMode() { return gCache.mode; }
int cachedModeParameter() { return gCache.parameter; }
int cachedPoint() { return gCache.point; }

// Each point takes two bytes, high byte first: point 2 is read from image bytes 94 and 95. Without
// a working copy, or for a point outside 0..6, the result is 0.
std::uint16_t alignmentChannelWord(int point) {
    const CodePlugImage* image = WorkingCopy.image();
    if (!image || point < 0 || point >= kAlignmentPoints) return 0;
    auto at = static_cast<std::uint16_t>(kAlignmentFrequencyByte + 2 * point);
    return static_cast<std::uint16_t>((*image)[at] << 8 | (*image)[static_cast<std::uint16_t>(at + 1)]);
}

Softpot::Softpot(int id, int valueSize, int modeParameter)
    : id_(static_cast<std::int16_t>(id)),
      size_(static_cast<std::int16_t>(valueSize)),
      modeParameter_(static_cast<std::int16_t>(modeParameter)) {
    findSoftpotDescriptor(id, flag_, minimum_, maximum_, step_, radioMode_);
}

// kSelectedPoint succeeds without sending anything, even when no point has been selected yet, so
// callers that need a pair must also check pairFor. The channel word is split for the radio link:
// 0x9234 becomes flag 1 and value 0x1234.
int Softpot::selectPoint(int point) {
    if (point == gCache.point || point == kSelectedPoint) return 1;
    if (point < 0 || point >= kAlignmentPoints) return 0;
    std::uint16_t word = alignmentChannelWord(point);
    int result = GlobalServiceLink.selectChannel(word & kRasterBit ? 1 : 0, word & ~kRasterBit & 0xFFFF);
    if (result) gCache.point = point;
    return result;
}

int Softpot::applyMode() {
    if (gCache.mode == radioMode_ && gCache.parameter == modeParameter_) return 1;
    auto mode = static_cast<std::uint8_t>(radioMode_);
    auto parameter = static_cast<std::uint8_t>(modeParameter_);
    // Modes from 128 up are entered by way of mode 0 with the same parameter: softpot 2 sends mode
    // 0, then mode 128.
    if (radioMode_ >= 128 && !GlobalServiceLink.setRadioMode(0, parameter)) return 0;
    if (!GlobalServiceLink.setRadioMode(mode, parameter)) return 0;
    gCache.mode = radioMode_;
    gCache.parameter = modeParameter_;
    return 1;
}

int Softpot::inRange(int /*point*/, int /*byte*/, std::uint16_t value) {
    return value >= minimum_ && value <= maximum_ ? 1 : 0;
}

void Softpot::getLimits(std::uint16_t& minimum, std::uint16_t& maximum, std::uint16_t& step) {
    minimum = minimum_;
    maximum = maximum_;
    step = step_;
}

std::uint16_t SoftpotValue::get(int /*byte*/, int /*point*/) { return value_; }

// The radio is changed first and value_ only after it has acknowledged, so a failed set leaves the
// remembered value as it was.
int SoftpotValue::set(int point, int /*byte*/, std::uint16_t value) {
    if (!valid_ || !selectPoint(point) || !GlobalServiceLink.setSoftpot(static_cast<std::uint8_t>(id_), size_, value))
        return 0;
    value_ = value;
    return 1;
}

// A failed read clears valid_, which blocks set and program until a later read succeeds.
int SoftpotValue::read(int point) {
    valid_ = 1;
    std::int32_t value = 0;
    if (selectPoint(point) && GlobalServiceLink.readSoftpot(static_cast<std::uint8_t>(id_), size_, value))
        value_ = static_cast<std::uint16_t>(value & 0xFFFF);
    else
        valid_ = 0;
    return valid_;
}

int SoftpotValue::program(int point) {
    return valid_ && selectPoint(point) &&
                   GlobalServiceLink.programSoftpot(static_cast<std::uint8_t>(id_), size_, value_)
               ? 1
               : 0;
}

// When no point is selected the cached point is itself 7, so it fails the range check and gives
// null.
SoftpotPoints::Pair* SoftpotPoints::pairFor(int point) {
    if (point == kSelectedPoint) point = gCache.point;
    if (point < 0 || point >= kAlignmentPoints) return nullptr;
    return &pairs_[point];
}

std::uint16_t SoftpotPoints::get(int byte, int point) {
    if (!valid_) return 0;
    if (byte < 0 || byte > 1) fatalError("softpot", kGetByteLine);
    if (point < 0 || point > kSelectedPoint) fatalError("softpot", kGetPointLine);
    const Pair* pair = pairFor(point);
    if (!pair) return 0;
    return byte == 0 ? pair->low : pair->high;
}

int SoftpotPoints::set(int /*point*/, int byte, std::uint16_t value) {
    if (byte < 0 || byte > 1) fatalError("softpot", kSetPointsByteLine);
    // Whatever point is passed, the radio changes the point it is set to.
    Pair* pair = pairFor(kSelectedPoint);
    if (!valid_ || !pair) return 0;
    // The radio takes the whole word, so the half that stays must be sent along: with high 0x01
    // and low 0x20, setting byte 0 to 0x35 sends 0x0135.
    auto word = static_cast<std::uint16_t>(pair->high << 8 | (pair->low & 0xFF));
    if (byte == 0) word = static_cast<std::uint16_t>((word & 0xFF00) | (value & 0xFF));
    else word = static_cast<std::uint16_t>((word & 0x00FF) | (value & 0xFF) << 8);
    int result = GlobalServiceLink.setSoftpot(static_cast<std::uint8_t>(id_), size_, word);
    if (result) {
        if (byte == 1) {
            // The high byte is common to all points, so every pair takes it; otherwise programming
            // another point would send the old one.
            for (Pair& each : pairs_) each.high = value;
        } else {
            pair->low = value;
        }
    }
    return result;
}

// valid_ is a single flag for all seven pairs and tells how the latest read went, whichever point
// it was for.
int SoftpotPoints::read(int point) {
    valid_ = 1;
    std::int32_t value = 0;
    Pair* pair = nullptr;
    if (selectPoint(point) && GlobalServiceLink.readSoftpot(static_cast<std::uint8_t>(id_), size_, value) &&
        (pair = pairFor(point)) != nullptr) {
        pair->low = static_cast<std::uint16_t>(value & 0xFF);
        pair->high = static_cast<std::uint16_t>(value >> 8 & 0xFF);
    } else {
        valid_ = 0;
    }
    return valid_;
}

int SoftpotPoints::program(int point) {
    const Pair* pair = pairFor(point);
    if (!valid_ || !pair || !selectPoint(point)) return 0;
    auto word = static_cast<std::uint16_t>(pair->high * 256 + pair->low);
    return GlobalServiceLink.programSoftpot(static_cast<std::uint8_t>(id_), size_, word);
}

// Turns the radio word into two powers; the word is two bytes whatever size_ says. For 0x6432, hi
// is 100 and lo is 50, so a is 2.6 and low is 676, while upper is 4.1 and high is 1681.
int SoftpotCurve::read(int point) {
    valid_ = 1;
    std::int32_t word = 0;
    Pair* pair = nullptr;
    if (!selectPoint(point) || !GlobalServiceLink.readSoftpot(static_cast<std::uint8_t>(id_), 2, word) ||
        (pair = pairFor(point)) == nullptr) {
        valid_ = 0;
        return valid_;
    }
    double hi = (word >> 8) & 0xFF;
    double lo = word & 0xFF;
    double a = 0.05 * hi - 0.048 * lo;
    auto low = static_cast<std::uint16_t>(std::trunc(100 * a * a + 0.5));
    double upper = std::fabs(a) + 0.03 * lo;
    auto high = static_cast<std::uint16_t>(std::trunc(100 * upper * upper + 0.5));
    pair->low = low;
    pair->high = high;
    if (low > high) valid_ = 0;
    return valid_;
}

int SoftpotCurve::program(int point) {
    const Pair* pair = pairFor(point);
    if (!valid_ || !pair) return 0;
    // The high power must be strictly greater, which makes k negative and the low byte computed
    // from it positive.
    if (pair->high <= pair->low) fatalError("softpot", kEmptyPairLine);
    double sL = std::sqrt(pair->low * 0.01);
    double sH = std::sqrt(pair->high * 0.01);
    // Undoes the formulas of read: the roots differ by 0.03 * lo, so k is -0.001 * lo. For powers
    // 676 and 1681 the roots are 2.6 and 4.1, k is -0.05, and hi and lo come back as 100 and 50.
    double k = (sL - sH) / 30;
    auto hi = static_cast<int>(std::trunc(20 * (sL - 48 * k) + 0.5));
    auto lo = static_cast<int>(std::trunc(-1000 * k + 0.5)) & 0xFF;
    if (!selectPoint(point)) return 0;
    return GlobalServiceLink.programSoftpot(static_cast<std::uint8_t>(id_), 2,
                                            static_cast<std::uint16_t>((hi & 0xFF) * 256 + lo));
}

int SoftpotCurve::set(int /*point*/, int byte, std::uint16_t value) {
    if (byte < 0 || byte > 1) fatalError("softpot", kSetCurveByteLine);
    // Only the stored powers change; the radio hears of them when programmed.
    Pair* pair = pairFor(kSelectedPoint);
    if (!valid_ || !pair) return 0;
    if (byte == 0) pair->low = value;
    else pair->high = value;
    return 1;
}

// Besides the table limits, each power is held against the other so that the pair stays acceptable
// to program: with 676 and 1681 stored, a new low of 1680 passes and 1681 does not.
int SoftpotCurve::inRange(int point, int byte, std::uint16_t value) {
    const Pair* pair = pairFor(point);
    if (!pair || value < minimum_ || value > maximum_) return 0;
    if (byte == 0) return value < pair->high ? 1 : 0;
    if (byte == 1) return value > pair->low ? 1 : 0;
    return 0;
}
