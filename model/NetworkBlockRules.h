#pragma once
// The single fields whose validity depends on other fields: the network
// block (network type, channel bounds, hunting, conventional mode, fleet
// block sizes), the model and version fields, the power levels, the call
// set-up options and the alarm interlocks. Each is a byte or word codec with
// its check, its limits or its conversion replaced.
//
// A rule that depends on other fields tries the proposed value (TrialValue),
// asks the dependent fields or tables without report, notes each that fails
// in the DependencyList and puts the stored value back: 1 when nothing
// failed, else 4.

#include "model/FieldCodec.h"

// NETWORK_TYPE: a new type must keep valid every field whose range follows it.
class NetworkTypeCodec : public ByteBitsCodec {
public:
    using ByteBitsCodec::ByteBitsCodec;
    ValidationResult checkValue(std::int32_t value, std::uint16_t report) override;
};

// LOWEST_CHANNEL_NUMBER and HIGHEST_CHANNEL_NUMBER: each bounds the other,
// and the listed control channels must stay within them.
class ChannelBoundCodec : public WordBitsCodec {
public:
    using WordBitsCodec::WordBitsCodec;
    ValidationResult checkValue(std::int32_t value, std::uint16_t report) override;
    std::int32_t getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                           std::uint16_t report) override;
};

// HUNT_OPTION: 1 needs a home control channel, 2 a preferential NDD entry.
class HuntOptionCodec : public ByteBitsCodec {
public:
    using ByteBitsCodec::ByteBitsCodec;
    ValidationResult checkValue(std::int32_t value, std::uint16_t report) override;
};

// A one-bit flag shown as the opposite of the stored bit (SUPPRESS_COMPREHENSIVE_HUNT).
class InvertedBitCodec : public ByteBitsCodec {
public:
    using ByteBitsCodec::ByteBitsCodec;
    void getValue(std::int32_t& value) override;
    void setValue(std::int32_t value) override;
};

// CONVENTIONAL_MODE_INHIBIT: 3 allows exactly one conventional personality at
// 420 MHz both ways, 0 allows none.
class ConventionalModeInhibitCodec : public ByteBitsCodec {
public:
    using ByteBitsCodec::ByteBitsCodec;
    ValidationResult checkValue(std::int32_t value, std::uint16_t report) override;
};

// BLOCK_L_SIZE <= BLOCK_M_SIZE <= BLOCK_S_SIZE <= 10.
class BlockSizeCodec : public ByteBitsCodec {
public:
    using ByteBitsCodec::ByteBitsCodec;
    std::int32_t getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                           std::uint16_t report) override;
};

// MODEL_NUMBER_IDENTIFIER: a model code must be known to the model table.
class ModelCodeCodec : public WordBitsCodec {
public:
    using WordBitsCodec::WordBitsCodec;
    ValidationResult checkValue(std::int32_t value, std::uint16_t report) override;
};

// CP_VERSION_MAJOR: up to 2; never reports.
class CodePlugVersionCodec : public ByteBitsCodec {
public:
    using ByteBitsCodec::ByteBitsCodec;
    ValidationResult checkValue(std::int32_t value, std::uint16_t report) override;
};

// A power level: the stored byte b shows as (b / 20) squared, rounded half up.
class PowerLevelCodec : public ByteBitsCodec {
public:
    using ByteBitsCodec::ByteBitsCodec;
    void getValue(std::int32_t& value) override;
    // Stores 20 * sqrt(value) rounded half up, at most 255.
    void setValue(std::int32_t value) override;
};

// LOW_POWER_LEVEL: up to the value of HIGH_POWER_LEVEL.
class LowPowerLevelCodec : public PowerLevelCodec {
public:
    using PowerLevelCodec::PowerLevelCodec;
    std::int32_t getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                           std::uint16_t report) override;
};

// HIGH_POWER_LEVEL: from LOW_POWER_LEVEL up to the radio's maximum power.
class HighPowerLevelCodec : public PowerLevelCodec {
public:
    using PowerLevelCodec::PowerLevelCodec;
    ValidationResult checkValue(std::int32_t value, std::uint16_t report) override;
    std::int32_t getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                           std::uint16_t report) override;
};

// OACSU_IMITATE_ENABLE: a new value must keep INDIVIDUAL_CALL_RING valid.
class OacsuCodec : public ByteBitsCodec {
public:
    using ByteBitsCodec::ByteBitsCodec;
    ValidationResult checkValue(std::int32_t value, std::uint16_t report) override;
};

// INDIVIDUAL_CALL_RING: only 0 while OACSU_IMITATE_ENABLE is 2.
class IndividualCallRingCodec : public ByteBitsCodec {
public:
    using ByteBitsCodec::ByteBitsCodec;
    ValidationResult checkValue(std::int32_t value, std::uint16_t report) override;
    std::int32_t getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                           std::uint16_t report) override;
};

// NETWORK_OPERATOR_SERVICES: only 0 in the plain ident plan (3).
class NetworkOperatorServicesCodec : public ByteBitsCodec {
public:
    using ByteBitsCodec::ByteBitsCodec;
    ValidationResult checkValue(std::int32_t value, std::uint16_t report) override;
    std::int32_t getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                           std::uint16_t report) override;
};

// CALL_IN_ABSENCE_ENABLE and EXTERNAL_ALARM_ENABLE: on models with flag A the
// short-form dial string that the option takes over must be empty once the
// conventional personalities reach it.
class AlarmInterlockCodec : public ByteBitsCodec {
public:
    using ByteBitsCodec::ByteBitsCodec;
    ValidationResult checkValue(std::int32_t value, std::uint16_t report) override;
};
