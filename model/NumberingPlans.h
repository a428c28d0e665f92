#pragma once
// The rules of the MPT numbering plans. NETWORK_DIALLING_PLAN chooses the
// fleet-and-unit plans (0, 1, 2), the plain ident plan (3) or the HQLD block
// plan (4); TWO_THREE_DIGIT_INDIV_DIAL and TWO_THREE_DIGIT_GROUP_DIAL choose
// 2- or 3-digit unit and group numbers; in plan 4 the block sizes L <= M <= S
// divide the fleets 20..79 into blocks.

#include "model/DerivedCodecs.h"
#include "model/FieldCodec.h"

inline constexpr std::int32_t kPlainIdentPlan = 3;
inline constexpr std::int32_t kBlockPlan = 4;
// 3-digit group numbers are stored minus this.
inline constexpr std::int32_t kThreeDigitGroupBase = 900;

// The values of the numbering plan fields of one code plug.
struct NumberingPlan {
    explicit NumberingPlan(CodePlug& plug);

    bool networkPresent;
    std::int32_t plan;          // NETWORK_DIALLING_PLAN
    std::int32_t indiv;         // TWO_THREE_DIGIT_INDIV_DIAL
    std::int32_t group;         // TWO_THREE_DIGIT_GROUP_DIAL
    std::int32_t l, m, s;       // BLOCK_L_SIZE, BLOCK_M_SIZE, BLOCK_S_SIZE

    // The highest fleet of the block plan (20..79) and its step.
    std::int32_t blockFleetMaximum(std::int32_t& step) const;
    // The highest fleet a group fleet column may hold in the block plan.
    std::int32_t groupFleetMaximum() const;
    // Fleets in the ranges the block sizes leave without groups.
    bool inBlockGap(std::int32_t fleet) const;
};

// NETWORK_DIALLING_PLAN: a new plan must keep the own numbers valid.
class DiallingPlanCodec : public ByteBitsCodec {
public:
    using ByteBitsCodec::ByteBitsCodec;
    ValidationResult checkValue(std::int32_t value, std::uint16_t report) override;
};

// TWO_THREE_DIGIT_INDIV_DIAL and TWO_THREE_DIGIT_GROUP_DIAL: a change needs
// the dependent numbers reset. With report set the user is asked; on
// agreement they take their new lower limits (result 6) and the caller then
// stores the new flag; a cancelled question gives 0.
class DigitDialFlagCodec : public ByteBitsCodec {
public:
    using ByteBitsCodec::ByteBitsCodec;
    ValidationResult checkValue(std::int32_t value, std::uint16_t report) override;

private:
    void resetDependents();
};

// The own fleet and unit numbers and the unit limits (word codecs): limits
// by plan, order rules between the fields, and the reported id by plan.
class FleetNumberCodec : public WordBitsCodec {
public:
    FleetNumberCodec(CodePlug* owner, std::uint16_t offset, FieldId id, std::uint16_t mask = 0xFFFF);

    ValidationResult checkValue(std::int32_t value, std::uint16_t report) override;
    std::int32_t getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                           std::uint16_t report) override;
    FieldId fieldId() const override;

private:
    void baseLimits(const NumberingPlan& numbering, std::int32_t& min, std::int32_t& max, std::int32_t& step);
    ValidationResult baseCheck(const NumberingPlan& numbering, std::int32_t value, std::uint16_t report);
};

// The group numbers and group limits (byte codecs); a 3-digit number is
// stored minus 900. A number the byte cannot hold under the current
// TWO_THREE_DIGIT_GROUP_DIAL is refused, never stored cut.
class GroupNumberCodec : public ByteBitsCodec {
public:
    GroupNumberCodec(CodePlug* owner, std::uint16_t offset, FieldId id);

    void getValue(std::int32_t& value) override;
    void setValue(std::int32_t value) override;
    void clear() override;
    ValidationResult checkValue(std::int32_t value, std::uint16_t report) override;
    std::int32_t getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                           std::uint16_t report) override;

    // Whether the byte can hold the number under the flag.
    static bool fitsByte(std::int32_t value, std::int32_t group);

private:
    void baseLimits(const NumberingPlan& numbering, std::int32_t& min, std::int32_t& max, std::int32_t& step);
    ValidationResult baseCheck(const NumberingPlan& numbering, std::int32_t value, std::uint16_t report);
};

// OWN_FLEET_GROUP_NUMBER (HIGHEST_CALLABLE_GROUP_NUMB in plan 3).
class OwnFleetGroupNumberCodec : public TwoRangeWordCodec {
public:
    OwnFleetGroupNumberCodec(CodePlug* owner, std::uint16_t offset, std::uint16_t mask);

    ValidationResult checkValue(std::int32_t value, std::uint16_t report) override;
    std::int32_t getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                           std::uint16_t report) override;
    FieldId fieldId() const override;
};

// The fleet column of OWN_GROUP_NUMBERS; in plan 3 it holds the group ident
// and reports as OWN_GROUP_GROUP27.
class OwnGroupFleetCodec : public TwoRangeWordCodec {
public:
    OwnGroupFleetCodec(CodePlug* owner, std::uint16_t offset);

    std::int32_t getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                           std::uint16_t report) override;
    FieldId fieldId() const override;
};

// The group column of OWN_GROUP_NUMBERS: 255 stands for itself; 3-digit
// groups are stored as (group - 900) with bit 7 set. A group the byte cannot
// hold under the current flag is refused, never stored cut.
class OwnGroupGroupCodec : public ThreeRangeByteCodec {
public:
    OwnGroupGroupCodec(CodePlug* owner, std::uint16_t offset);

    void getValue(std::int32_t& value) override;
    void setValue(std::int32_t value) override;
    void clear() override;
    ValidationResult checkValue(std::int32_t value, std::uint16_t report) override;
    std::int32_t getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                           std::uint16_t report) override;

    static bool fitsByte(std::int32_t value, std::int32_t group);
};
