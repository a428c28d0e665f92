/*
 * Turns stored bit groups into shown numbers and back, and judges values that may lie in several
 * separate ranges. Reading goes through readBits and leaves the caller's variable untouched when
 * that fails; writing undoes the transform and hands the result to writeBits. A range check first
 * looks for the value in the fixed ranges, then asks the virtual getLimits for the limits in
 * force, so a derived codec moves its limits by overriding getLimits. Those limits can depend on
 * other fields of the owner, which are noted in DependencyList. A value that fits some range but
 * not the present limits is a conflict rather than invalid.
 */
#include "model/DerivedCodecs.h"

#include <initializer_list>

#include "model/CodePlug.h"
#include "model/ErrorList.h"
#include "model/LinkedFields.h"

namespace {

constexpr std::int32_t kPlainIdentPlan = 3;
constexpr std::int32_t kPrefixShownOffset = 200;
constexpr std::int32_t kAccessAuthIdentColumn = 0;

bool networkPresent(CodePlug* owner)
{
    // A null owner answers false before it is dereferenced, so PrefixCodec then keeps to the
    // limits 0..127.
    return owner && ::networkPresent(*owner);
}

ValueRanges makeRanges(std::initializer_list<ValueRanges::Range> list)
{
    ValueRanges ranges;
    for (const ValueRanges::Range& range : list) {
        // A range beyond kMaxRanges is dropped, which keeps the write inside the fixed array.
        if (ranges.count < ValueRanges::kMaxRanges)
            ranges.ranges[ranges.count++] = range;
    }
    return ranges;
}

// The active range of a two-range codec: the first while NETWORK_TYPE is 1.
std::int32_t networkTypeLimits(CodePlug* owner, const ValueRanges& ranges, std::int32_t ownStep, std::int32_t& min,
                               std::int32_t& max, std::int32_t& step)
{
    // Every NETWORK_TYPE other than 1 picks the second range, not just 0.
    const ValueRanges::Range& active = ranges.ranges[ownerFieldValue(owner, NETWORK_TYPE) == 1 ? 0 : 1];
    min = active.min;
    max = active.max;
    step = ownStep;
    return step;
}

// Steps count from the low limit, not from zero: with low 5 and step 10, 25 passes (20 % 10 is 0)
// and 30 does not. The difference is taken in 64 bits because two distant 32-bit values could
// overflow.
bool onStep(std::int32_t value, std::int32_t low, std::int32_t step)
{
    // A step of -1 (any value) or 0 (none given) accepts every value.
    return step <= 0 || (static_cast<std::int64_t>(value) - low) % step == 0;
}

}  // namespace

// With a count of zero nothing is contained.
bool ValueRanges::contains(std::int32_t value) const
{
    for (int i = 0; i < count; ++i) {
        if (value >= ranges[i].min && value <= ranges[i].max)
            return true;
    }
    return false;
}

// Works in two stages: outside all ranges is ResultInvalid, and inside one but outside the current
// limits is ResultConflict. For a PrefixCodec whose limits are now 200..327, 150 is invalid while
// 5 is a conflict, since 5 would fit under the other limits.
ValidationResult checkInRanges(FieldCodec& codec, const ValueRanges& ranges, std::int32_t value,
                               std::uint16_t report)
{
    ValidationResult result = ResultInvalid;
    if (ranges.contains(value)) {
        // The limits start at the value itself with an open step, so whatever getLimits leaves
        // unset cannot fail the value.
        std::int32_t low = value, high = value, step = -1;
        codec.getLimits(low, high, step, report);
        result = (value < low || value > high || !onStep(value, low, step)) ? ResultConflict : ResultValid;
    }
    if (report)
        reportValidation(result, codec.fieldId());
    return result;
}

// ---------------------------------------------------------------------------

void AddOneCodec::getValue(std::int32_t& value)
{
    std::uint32_t bits = 0;
    if (readBits(bits))
        value = static_cast<std::int32_t>(bits) + 1;
}

void AddOneCodec::setValue(std::int32_t value)
{
    // Unsigned arithmetic makes shown 0 wrap to 0xFFFFFFFF before writeBits instead of risking
    // signed overflow; shown 1 stores 0.
    writeBits(static_cast<std::uint32_t>(value) - 1u);
}

void StepScaledCodec::getValue(std::int32_t& value)
{
    std::uint32_t bits = 0;
    // A step of zero or less, such as kAnyStep, scales by 1, so it neither blanks nor negates the
    // value. The product is formed in 64 bits.
    if (readBits(bits))
        value = static_cast<std::int32_t>(static_cast<std::int64_t>(bits) * (step_ > 0 ? step_ : 1));
}

void StepScaledCodec::setValue(std::int32_t value)
{
    // Division truncates, so an off-step value does not survive a round trip: with step 5, 23 is
    // stored as 4 and shown as 20.
    writeBits(static_cast<std::uint32_t>(value / (step_ > 0 ? step_ : 1)));
}

// The sign comes from bit 7 of what readBits gives, not from the top bit of the mask: 0xFF shows
// as -1, while anything below 128 stays positive.
void SignedBitsCodec::getValue(std::int32_t& value)
{
    std::uint32_t bits = 0;
    if (readBits(bits))
        value = static_cast<std::int8_t>(static_cast<std::uint8_t>(bits));
}

void BaseIdentCodec::getValue(std::int32_t& value)
{
    std::uint32_t bits = 0;
    // Halving drops the lowest stored bit: 6 and 7 both show as 2003, and writing 2003 back stores
    // 6.
    if (readBits(bits))
        value = static_cast<std::int32_t>(bits / 2) + 2000;
}

void BaseIdentCodec::setValue(std::int32_t value)
{
    writeBits(static_cast<std::uint32_t>((static_cast<std::int64_t>(value) - 2000) * 2));
}

// ---------------------------------------------------------------------------

TwoRangeByteCodec::TwoRangeByteCodec(CodePlug* owner, std::uint16_t offset, FieldId id, std::int32_t min1,
                                     std::int32_t max1, std::int32_t min2, std::int32_t max2, std::int32_t step,
                                     std::uint16_t mask)
    : ByteBitsCodec(owner, offset, id, min1, max1, step, mask), ranges_(makeRanges({{min1, max1}, {min2, max2}}))
{
}

// Passing *this lets checkInRanges reach a derived class's getLimits, which is how PrefixCodec
// gets its check without overriding this method.
ValidationResult TwoRangeByteCodec::checkValue(std::int32_t value, std::uint16_t report)
{
    return checkInRanges(*this, ranges_, value, report);
}

TwoRangeWordCodec::TwoRangeWordCodec(CodePlug* owner, std::uint16_t offset, FieldId id, std::int32_t min1,
                                     std::int32_t max1, std::int32_t min2, std::int32_t max2, std::int32_t step,
                                     std::uint16_t mask)
    : WordBitsCodec(owner, offset, id, min1, max1, step, mask), ranges_(makeRanges({{min1, max1}, {min2, max2}}))
{
}

ValidationResult TwoRangeWordCodec::checkValue(std::int32_t value, std::uint16_t report)
{
    return checkInRanges(*this, ranges_, value, report);
}

// The tests run from the widest block to the narrowest and a later match overwrites an earlier
// one, so their order matters. With l 2, m 5 and s 10 the bounds are 23, 29 and 49: fleet 22 gives
// 999, 23 gives 909, 27 gives 950, 40 gives 933 and 50 gives 916.
std::int32_t highestBlockGroup(std::int32_t fleet, std::int32_t l, std::int32_t m, std::int32_t s)
{
    std::int32_t highest = 916;
    if (fleet <= 3 * s + 19)
        highest = 933;
    if (fleet <= 2 * m + 19)
        highest = 950;
    if (fleet <= 2 * l + 19)
        highest = (fleet % 2 != 0) ? 909 : 999;
    return highest;
}

// The fleet is held to this codec's current limits, without a step test, and failing them is
// invalid. The group is not compared with ranges_: it must lie between 900 and the fleet's highest
// group, or the pair is a conflict.
ValidationResult TwoRangeWordCodec::checkPair(std::int32_t fleet, std::int32_t group, std::uint16_t report)
{
    ValidationResult result;
    std::int32_t low = min_, high = max_, step = step_;
    getLimits(low, high, step, report);
    if (fleet < low || fleet > high) {
        result = ResultInvalid;
    } else {
        const std::int32_t highest =
            highestBlockGroup(fleet, ownerFieldValue(owner_, BLOCK_L_SIZE),
                              ownerFieldValue(owner_, BLOCK_M_SIZE), ownerFieldValue(owner_, BLOCK_S_SIZE));
        result = (group >= 900 && group <= highest) ? ResultValid : ResultConflict;
    }
    if (report)
        reportValidation(result, fieldId());
    return result;
}

ThreeRangeByteCodec::ThreeRangeByteCodec(CodePlug* owner, std::uint16_t offset, FieldId id, std::int32_t min1,
                                         std::int32_t max1, std::int32_t min2, std::int32_t max2,
                                         std::int32_t min3, std::int32_t max3, std::int32_t step,
                                         std::uint16_t mask)
    : ByteBitsCodec(owner, offset, id, min1, max1, step, mask),
      ranges_(makeRanges({{min1, max1}, {min2, max2}, {min3, max3}}))
{
}

ValidationResult ThreeRangeByteCodec::checkValue(std::int32_t value, std::uint16_t report)
{
    return checkInRanges(*this, ranges_, value, report);
}

FourRangeWordCodec::FourRangeWordCodec(CodePlug* owner, std::uint16_t offset, FieldId id, std::int32_t min1,
                                       std::int32_t max1, std::int32_t min2, std::int32_t max2, std::int32_t min3,
                                       std::int32_t max3, std::int32_t min4, std::int32_t max4, std::int32_t step,
                                       std::uint16_t mask)
    : WordBitsCodec(owner, offset, id, min1, max1, step, mask),
      ranges_(makeRanges({{min1, max1}, {min2, max2}, {min3, max3}, {min4, max4}}))
{
}

ValidationResult FourRangeWordCodec::checkValue(std::int32_t value, std::uint16_t report)
{
    return checkInRanges(*this, ranges_, value, report);
}

// ---------------------------------------------------------------------------

PrefixCodec::PrefixCodec(CodePlug* owner, std::uint16_t offset, FieldId id, std::uint16_t mask)
    : TwoRangeByteCodec(owner, offset, id, 0, 127, 200, 327, 1, mask)
{
}

void PrefixCodec::getValue(std::int32_t& value)
{
    std::uint32_t bits = 0;
    if (!readBits(bits))
        return;
    value = static_cast<std::int32_t>(bits);
    // The offset is added on reading and is not part of the stored bits, so a change of dialling
    // plan alters what is shown without rewriting the image.
    if (networkPresent(owner_) && ownerFieldValue(owner_, NETWORK_DIALLING_PLAN) != kPlainIdentPlan)
        value += kPrefixShownOffset;
}

void PrefixCodec::setValue(std::int32_t value)
{
    // Both forms are accepted whatever the plan: 205 and 5 each store 5.
    writeBits(static_cast<std::uint32_t>(value >= kPrefixShownOffset ? value - kPrefixShownOffset : value));
}

std::int32_t PrefixCodec::getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step, std::uint16_t report)
{
    step = 1;
    min = 0;
    max = 127;
    if (networkPresent(owner_)) {
        // The plan is noted before its value is tested, because it decides the limits either way.
        addError(NETWORK_DIALLING_PLAN, report, -1, -1, &DependencyList);
        if (ownerFieldValue(owner_, NETWORK_DIALLING_PLAN) != kPlainIdentPlan) {
            min = 200;
            max = 327;
        }
    }
    return step;
}

// ---------------------------------------------------------------------------

ValidationResult NetworkTypeRangeByteCodec::checkNetworkTypeRange(std::int32_t value, std::uint16_t report)
{
    // A value in neither range fails under every network type, so NETWORK_TYPE is not noted for
    // it.
    if (!ranges_.contains(value))
        return ResultInvalid;
    std::int32_t low = value, high = value, step = -1;
    getLimits(low, high, step, report);
    if (value < low || value > high || !onStep(value, low, step)) {
        addError(NETWORK_TYPE, report, -1, -1, &DependencyList);
        return ResultConflict;
    }
    return ResultValid;
}

ValidationResult NetworkTypeRangeByteCodec::checkValue(std::int32_t value, std::uint16_t report)
{
    // The shared check does not report its result, so AreaZoneLengthCodec can add its trial and
    // still report once.
    const ValidationResult result = checkNetworkTypeRange(value, report);
    if (report)
        reportValidation(result, fieldId());
    return result;
}

std::int32_t NetworkTypeRangeByteCodec::getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                                                  std::uint16_t)
{
    return networkTypeLimits(owner_, ranges_, step_, min, max, step);
}

std::int32_t NetworkTypeRangeWordCodec::getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                                                  std::uint16_t report)
{
    // checkInRanges calls this for any value within a range, so the note is made even when the
    // value turns out valid.
    addError(NETWORK_TYPE, report, -1, -1, &DependencyList);
    return networkTypeLimits(owner_, ranges_, step_, min, max, step);
}

ValidationResult AreaZoneLengthCodec::checkValue(std::int32_t value, std::uint16_t report)
{
    ValidationResult result = checkNetworkTypeRange(value, report);
    std::uint32_t remembered = 0;
    // The trial needs a length that already passed, a linked table and a readable old value to put
    // back; otherwise the range result stands.
    if (result == ResultValid && accessAuthorisation_ && readBits(remembered)) {
        // Try the length on the authorisation idents, without letting their
        // own checks report into the list.
        writeBits(static_cast<std::uint32_t>(value));
        // The previous setting is saved and put back rather than simply switched on, so a caller
        // that had collecting off keeps it off.
        const std::uint16_t collecting = DependencyList.isCollecting();
        DependencyList.setCollecting(0);
        const int identsValid = accessAuthorisation_->isColumnValid(kAccessAuthIdentColumn, 0);
        DependencyList.setCollecting(collecting);
        // The old bits return whatever the outcome, so a check leaves the stored length as it was.
        // Any exit added between the two writes would leave the trial length in place.
        writeBits(remembered);
        if (!identsValid) {
            addError(ACCESS_AUTH_IDENT, report, -1, -1, &DependencyList);
            result = ResultConflict;
        }
    }
    if (report)
        reportValidation(result, fieldId());
    return result;
}
