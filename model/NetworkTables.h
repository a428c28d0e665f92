#pragma once
// The four tables of the network part: PREFERENTIAL_NDD,
// CONTROL_CHANNEL_LIST, ACCESS_AUTHORISATION and CHANNEL_FREQUENCY_PLAN,
// with the rules each adds to the table base.

#include "model/CodePlugTable.h"
#include "model/DerivedCodecs.h"

class PreferentialNddTable : public CodePlugTable {
public:
    static constexpr std::uint16_t kFirstByte = 211;
    static constexpr std::uint16_t kStride = 3;
    explicit PreferentialNddTable(CodePlug* owner);

    int isColumnValid(std::int32_t column, std::uint16_t report) override;
    int isValid(std::uint16_t report) override;
    ValidationResult checkValueAt(std::int32_t value, std::int32_t row, std::int32_t column,
                                  std::uint16_t report) override;
    void getLimitsAt(std::int32_t row, std::int32_t column, std::int32_t& min, std::int32_t& max,
                     std::int32_t& step, std::uint16_t report) override;

private:
    ValidationResult checkFieldLength(std::int32_t value, std::int32_t row, std::uint16_t report);
    ValidationResult checkSubField(std::int32_t value, std::int32_t row, std::uint16_t report);
    // The hunting option must still hold with the table as it stands.
    bool huntOptionHolds(std::uint16_t report);
};

// The channel-range rule of CONTROL_CHANNEL_CONTROL: within
// LOWEST_CHANNEL_NUMBER..HIGHEST_CHANNEL_NUMBER.
class ControlChannelCodec : public WordBitsCodec {
public:
    using WordBitsCodec::WordBitsCodec;
    ValidationResult checkValue(std::int32_t value, std::uint16_t report) override;
    std::int32_t getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                           std::uint16_t report) override;
};

class ControlChannelListTable : public CodePlugTable {
public:
    static constexpr std::uint16_t kFirstByte = 229;
    static constexpr std::uint16_t kStride = 2;
    explicit ControlChannelListTable(CodePlug* owner);

    int isColumnValid(std::int32_t column, std::uint16_t report) override;
    int isValid(std::uint16_t report) override;
    ValidationResult checkValueAt(std::int32_t value, std::int32_t row, std::int32_t column,
                                  std::uint16_t report) override;

    // Whether some used row is a home channel.
    bool hasHomeChannel();

private:
    // While HUNT_OPTION is 1 a home channel must be listed; false (and
    // HUNT_OPTION noted) when it is not.
    bool homeRuleHolds(std::uint16_t report);
};

class AccessAuthorisationTable : public CodePlugTable {
public:
    static constexpr std::uint16_t kFirstByte = 293;
    static constexpr std::uint16_t kStride = 2;
    explicit AccessAuthorisationTable(CodePlug* owner);

    int isValidAt(std::int32_t row, std::int32_t column, std::uint16_t report) override;
    int isColumnValid(std::int32_t column, std::uint16_t report) override;
    int isValid(std::uint16_t report) override;
    ValidationResult checkValueAt(std::int32_t value, std::int32_t row, std::int32_t column,
                                  std::uint16_t report) override;
    void getLimitsAt(std::int32_t row, std::int32_t column, std::int32_t& min, std::int32_t& max,
                     std::int32_t& step, std::uint16_t report) override;

private:
    // The ident limits a class gives (0..2^n - 1) and the field that sets n.
    void identLimits(std::int32_t accessClass, std::int32_t& max, FieldId& lengthField);
    ValidationResult checkIdent(std::int32_t value, std::int32_t row, std::uint16_t report);
    ValidationResult checkClass(std::int32_t value, std::int32_t row, std::uint16_t report);
    ValidationResult checkCell(std::int32_t value, std::int32_t row, std::int32_t column, std::uint16_t report);
    int cellsValid(std::int32_t column);
    bool identsUnique(std::uint16_t report);
};

class ChannelFrequencyPlanTable : public CodePlugTable {
public:
    static constexpr std::uint16_t kFirstByte = 309;
    static constexpr std::uint16_t kStride = 6;
    explicit ChannelFrequencyPlanTable(CodePlug* owner);

    int isColumnValid(std::int32_t column, std::uint16_t report) override;
    int isValid(std::uint16_t report) override;
    ValidationResult checkValueAt(std::int32_t value, std::int32_t row, std::int32_t column,
                                  std::uint16_t report) override;
    int deleteRow(std::int32_t row) override;

private:
    // Whether the value occurs in the other frequency column of any used row.
    bool inOtherFrequencyColumn(std::int32_t value, std::int32_t column);
    bool receiveMeetsTransmit();
};

// The network part's tables with their row counts. The set owns the four
// count codecs over bytes 190 and 191; each table counts its rows through
// its own, and NetworkParamsRecord shows the same objects as its count
// members, so the counts have one codec each.
class NetworkTables {
public:
    explicit NetworkTables(CodePlug& plug);
    ~NetworkTables();
    NetworkTables(const NetworkTables&) = delete;
    NetworkTables& operator=(const NetworkTables&) = delete;

    ByteBitsCodec accessAuthorisationCount;
    ByteBitsCodec channelFrequencyPlanCount;
    ByteBitsCodec preferentialNddCount;
    AddOneCodec controlChannelListCount;

    PreferentialNddTable preferentialNdd;
    ControlChannelListTable controlChannelList;
    AccessAuthorisationTable accessAuthorisation;
    ChannelFrequencyPlanTable channelFrequencyPlan;

    CodePlugTable* tables[4];

private:
    CodePlug& plug_;
};
