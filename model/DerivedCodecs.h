#pragma once
// Values shown otherwise than the radio stores them (a count stored minus
// one, a duration in units of its step, a signed offset, a prefix shown plus
// 200, a doubled fleet offset), and values valid in one of several separate
// ranges. Each codec adds one transform or range rule to a byte or word codec.

#include <cstdint>

#include "model/FieldCodec.h"

// Shows the stored value plus one (the CONTROL_CHANNEL_LIST row count).
class AddOneCodec : public ByteBitsCodec {
public:
    using ByteBitsCodec::ByteBitsCodec;

    void getValue(std::int32_t& value) override;
    void setValue(std::int32_t value) override;
};

// Shows the stored value times the step; stores shown / step.
class StepScaledCodec : public ByteBitsCodec {
public:
    using ByteBitsCodec::ByteBitsCodec;

    void getValue(std::int32_t& value) override;
    void setValue(std::int32_t value) override;
};

// Shows the bit group as a signed 8-bit number.
class SignedBitsCodec : public ByteBitsCodec {
public:
    using ByteBitsCodec::ByteBitsCodec;

    void getValue(std::int32_t& value) override;
};

// Shows stored / 2 + 2000; stores (shown - 2000) * 2 (BASE_IDENT).
class BaseIdentCodec : public WordBitsCodec {
public:
    using WordBitsCodec::WordBitsCodec;

    void getValue(std::int32_t& value) override;
    void setValue(std::int32_t value) override;
};

// Up to four separate ranges, both ends included; the first is the codec's
// own min and max.
struct ValueRanges {
    static constexpr int kMaxRanges = 4;
    struct Range {
        std::int32_t min;
        std::int32_t max;
    };
    Range ranges[kMaxRanges]{};
    int count = 0;

    bool contains(std::int32_t value) const;
};

// The check of every multi-range codec: 0 in no range; 4 outside the limits
// in force or off their step; else 1.
ValidationResult checkInRanges(FieldCodec& codec, const ValueRanges& ranges, std::int32_t value,
                               std::uint16_t report);

class TwoRangeByteCodec : public ByteBitsCodec {
public:
    TwoRangeByteCodec(CodePlug* owner, std::uint16_t offset, FieldId id, std::int32_t min1, std::int32_t max1,
                      std::int32_t min2, std::int32_t max2, std::int32_t step, std::uint16_t mask);

    ValidationResult checkValue(std::int32_t value, std::uint16_t report) override;

protected:
    ValueRanges ranges_;
};

// The fleet and group numbers of the HQLD block plan: checkPair(fleet,
// group) checks the group against the highest group the fleet may use.
class TwoRangeWordCodec : public WordBitsCodec {
public:
    TwoRangeWordCodec(CodePlug* owner, std::uint16_t offset, FieldId id, std::int32_t min1, std::int32_t max1,
                      std::int32_t min2, std::int32_t max2, std::int32_t step, std::uint16_t mask);

    ValidationResult checkValue(std::int32_t value, std::uint16_t report) override;
    ValidationResult checkPair(std::int32_t fleet, std::int32_t group, std::uint16_t report) override;

protected:
    ValueRanges ranges_;
};

// The highest group number fleet F may use under the block sizes L, M, S.
std::int32_t highestBlockGroup(std::int32_t fleet, std::int32_t l, std::int32_t m, std::int32_t s);

class ThreeRangeByteCodec : public ByteBitsCodec {
public:
    ThreeRangeByteCodec(CodePlug* owner, std::uint16_t offset, FieldId id, std::int32_t min1, std::int32_t max1,
                        std::int32_t min2, std::int32_t max2, std::int32_t min3, std::int32_t max3,
                        std::int32_t step, std::uint16_t mask);

    ValidationResult checkValue(std::int32_t value, std::uint16_t report) override;

private:
    ValueRanges ranges_;
};

class FourRangeWordCodec : public WordBitsCodec {
public:
    FourRangeWordCodec(CodePlug* owner, std::uint16_t offset, FieldId id, std::int32_t min1, std::int32_t max1,
                       std::int32_t min2, std::int32_t max2, std::int32_t min3, std::int32_t max3,
                       std::int32_t min4, std::int32_t max4, std::int32_t step, std::uint16_t mask);

    ValidationResult checkValue(std::int32_t value, std::uint16_t report) override;

private:
    ValueRanges ranges_;
};

// Prefixes: 0..127 stored; shown plus 200 (200..327) while the code plug
// has a network part whose NETWORK_DIALLING_PLAN is not 3.
class PrefixCodec : public TwoRangeByteCodec {
public:
    PrefixCodec(CodePlug* owner, std::uint16_t offset, FieldId id, std::uint16_t mask);

    void getValue(std::int32_t& value) override;
    void setValue(std::int32_t value) override;
    std::int32_t getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                           std::uint16_t report) override;
};

// Two ranges, the first in force while NETWORK_TYPE is 1, the second while
// it is 0. The byte form notes NETWORK_TYPE when its check fails.
class NetworkTypeRangeByteCodec : public TwoRangeByteCodec {
public:
    using TwoRangeByteCodec::TwoRangeByteCodec;

    ValidationResult checkValue(std::int32_t value, std::uint16_t report) override;
    std::int32_t getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                           std::uint16_t report) override;

protected:
    // The range and limit steps of the check, without its report.
    ValidationResult checkNetworkTypeRange(std::int32_t value, std::uint16_t report);
};

// The word form notes NETWORK_TYPE whenever it gives its limits (HOME_ZONE).
class NetworkTypeRangeWordCodec : public TwoRangeWordCodec {
public:
    using TwoRangeWordCodec::TwoRangeWordCodec;

    std::int32_t getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                           std::uint16_t report) override;
};

// LENGTH_OF_AREA and LENGTH_OF_ZONE: ranges by NETWORK_TYPE, and a proposed
// length must keep the ACCESS_AUTH_IDENT column of ACCESS_AUTHORISATION valid.
class AreaZoneLengthCodec : public NetworkTypeRangeByteCodec {
public:
    using NetworkTypeRangeByteCodec::NetworkTypeRangeByteCodec;

    // The code plug links the table once its network part exists; until
    // then the trial is skipped.
    void linkAccessAuthorisation(FieldCodec* accessAuthorisation) { accessAuthorisation_ = accessAuthorisation; }

    ValidationResult checkValue(std::int32_t value, std::uint16_t report) override;

private:
    FieldCodec* accessAuthorisation_ = nullptr;
};
