#pragma once
// A record of a code plug part built from a table of member descriptors: one
// row per member codec, in construction order. The records of all three parts
// (common, network, personality) share the row type, the codec kinds and the
// one builder here. The record validates, folds and copies its members by
// walking its table; the concrete records name their table, their stretch of
// the image and their members, and a few keep rules of their own.
//
// Two members may view the same bits (the two views of the alignment data);
// the view column says in which variant (the model's flag A) a member counts.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "model/CodePlug.h"
#include "model/FieldCodec.h"

// The codec class a descriptor row builds, for the records of every part.
enum class MemberCodec : std::uint8_t {
    // Plain bit groups.
    ByteBits,     // ByteBitsCodec
    WordBits,     // WordBitsCodec
    SignedBits,   // SignedBitsCodec: the byte as a signed number
    StepScaled,   // StepScaledCodec: shown = stored * step
    InvertedBit,  // InvertedBitCodec (SUPPRESS_COMPREHENSIVE_HUNT)
    Checksum,     // ChecksumCodec over the stretch [min, max)
    Text,         // StringCodec of ten characters
    // The common part.
    PowerLevel,       // PowerLevelCodec
    ModelCode,        // ModelCodeCodec (MODEL_NUMBER_IDENTIFIER)
    CodePlugVersion,  // CodePlugVersionCodec (CP_VERSION_MAJOR)
    FrequencyBase,    // FrequencyBaseCodec (RADIO_FREQUENCY_BASE), which keeps its own range
    ByteArray,        // ByteArrayTable: seven bytes, one per tuning point
    FrequencyList,    // FrequencyListTable: seven words, one per tuning point
    // The network part.
    NetworkType,              // NetworkTypeCodec
    NetworkTypeRangeByte,     // NetworkTypeRangeByteCodec (NETWORK_OPERATOR_ID_H)
    NetworkTypeRangeWord,     // NetworkTypeRangeWordCodec (HOME_ZONE)
    AreaZoneLength,           // AreaZoneLengthCodec, tried on ACCESS_AUTHORISATION
    DiallingPlan,             // DiallingPlanCodec (NETWORK_DIALLING_PLAN)
    ChannelBound,             // ChannelBoundCodec
    HuntOption,               // HuntOptionCodec
    ConventionalModeInhibit,  // ConventionalModeInhibitCodec
    BlockSize,                // BlockSizeCodec
    // The personality part. The numbering-plan codecs (Prefix, FleetNumber,
    // OwnFleetGroupNumber, GroupNumber) keep their own ranges.
    Prefix,                   // PrefixCodec (OWN_PREFIX)
    FleetNumber,              // FleetNumberCodec: own and callable unit numbers by plan
    OwnFleetGroupNumber,      // OwnFleetGroupNumberCodec
    GroupNumber,              // GroupNumberCodec: 2- or 3-digit group numbers
    DigitDialFlag,            // DigitDialFlagCodec: the 2/3-digit dialling flags
    AlarmInterlock,           // AlarmInterlockCodec: call-in-absence and external alarm
    Oacsu,                    // OacsuCodec
    LowPowerLevel,            // LowPowerLevelCodec
    HighPowerLevel,           // HighPowerLevelCodec
    NetworkOperatorServices,  // NetworkOperatorServicesCodec
    IndividualCallRing,       // IndividualCallRingCodec
    // Not built: the row count of a table, whose codec the part's table set
    // owns and lends to the record, so that both read one codec.
    RowCount,
};

// In which variant (the model's flag A) validate and state test a member.
// Unchecked members are tested in none; the network record also keeps its
// own bits of them when it copies.
enum class MemberView : std::uint8_t { Both, Variant0, Variant1, Unchecked };

inline constexpr std::int32_t kAnyStep = -1;

// The names under which the field table shows a member: none, one, or two
// (a check box that enables a timer and the timer itself, or one number
// under the names of two dialling plans).
struct MemberNames {
    FieldId first = NO_FIELD;
    FieldId second = NO_FIELD;

    constexpr bool contains(FieldId field) const { return field != NO_FIELD && (field == first || field == second); }
};

// One member of a record. The columns, in this order: where the bits lie,
// the codec class, its range and step, the id it reports under, the field
// names that show it, when it is tested, and the range of the network-type
// codecs while NETWORK_TYPE is 0. The last three may be left out.
struct MemberDescriptor {
    std::uint16_t offset;
    std::uint16_t mask;  // not used by checksum, text, frequency and word-list members
    MemberCodec codec;
    std::int32_t min;  // for the network-type codecs the range while NETWORK_TYPE is 1
    std::int32_t max;
    std::int32_t step;  // kAnyStep accepts every value of the range
    FieldId id;         // the id the codec carries and reports under; NO_FIELD for unnamed members
    MemberNames names = {};
    MemberView view = MemberView::Both;
    std::int32_t typeZeroMin = 0;
    std::int32_t typeZeroMax = 0;
};

// How many rows of a table are row counts lent by a table set.
constexpr std::size_t rowCountMembers(std::span<const MemberDescriptor> rows) {
    std::size_t count = 0;
    for (const MemberDescriptor& row : rows)
        if (row.codec == MemberCodec::RowCount) ++count;
    return count;
}

class DescribedRecord : public CodePlugRecord {
public:
    std::size_t memberCount() const { return members_.size(); }
    FieldCodec& member(std::size_t index) const { return *members_[index]; }
    const MemberDescriptor& descriptor(std::size_t index) const { return descriptors_[index]; }
    // The member the field table shows under this name, or null.
    FieldCodec* findMember(FieldId field) const;

    // Updates every checksum member, in member order.
    void refresh() override;
    // isValid without report of each member the variant selects; every
    // failure makes the result 0 and lists the member's field id.
    int validate(std::uint16_t variant, ErrorList* list) override;
    // Every selected member's value through its check, with report; a table
    // member point by point.
    ValidationResult state(std::uint16_t variant) override;

    // The image stretch [first, end) the record covers.
    std::uint16_t first() const { return first_; }
    std::uint16_t end() const { return end_; }

protected:
    // checkOrder lists member indices in the order validate and state ask
    // them; empty means member order. rowCounts holds the table set's
    // row-count codecs in the order of the RowCount rows.
    DescribedRecord(CodePlug* owner, std::span<const MemberDescriptor> descriptors, std::uint16_t first,
                    std::uint16_t end, std::span<const std::uint8_t> checkOrder = {},
                    std::span<FieldCodec* const> rowCounts = {});

    // isValid without report of one member; a failure that counts lists the
    // member's field id and answers false.
    bool validateMember(std::size_t index, ErrorList* list, bool counts = true);
    // The member's value through its check (a text as text, a table point
    // by point), folded.
    void foldMember(std::size_t index, ResultFold& fold, std::uint16_t report = 1);
    // Whether validate and state test the member in this variant.
    bool selected(std::size_t index, std::uint16_t variant) const;

    // Copies the record's stretch of the source's image byte for byte, bits
    // that no member covers included; its checksum bytes stay, for the part
    // recomputes them. Records of different stretches copy nothing.
    void copyStretchFrom(const DescribedRecord& source);

private:
    template <typename Visit>
    void forEachChecked(std::uint16_t variant, Visit visit);

    std::span<const MemberDescriptor> descriptors_;
    std::span<const std::uint8_t> checkOrder_;
    std::vector<FieldCodec*> members_;
    std::vector<std::unique_ptr<FieldCodec>> owned_;
    std::uint16_t first_;
    std::uint16_t end_;
};
