#pragma once
// A record of a code plug part built from a table of member descriptors: one
// row per member codec, in construction order. The record validates, folds
// and copies its members by walking that table; the concrete records only
// name their table, their stretch of the image and their members.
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

// The codec class a descriptor row builds.
enum class MemberCodec : std::uint8_t {
    ByteBits,         // ByteBitsCodec
    WordBits,         // WordBitsCodec
    SignedBits,       // SignedBitsCodec
    PowerLevel,       // PowerLevelCodec
    ModelCode,        // ModelCodeCodec (MODEL_NUMBER_IDENTIFIER)
    CodePlugVersion,  // CodePlugVersionCodec (CP_VERSION_MAJOR)
    FrequencyBase,    // FrequencyBaseCodec (RADIO_FREQUENCY_BASE), which keeps its own range
    Checksum,         // ChecksumCodec over the stretch [min, max)
    Text,             // StringCodec of ten characters
    ByteArray,        // ByteArrayTable: seven bytes, one per tuning point
    FrequencyList,    // FrequencyListTable: seven words, one per tuning point
};

// In which variant validate and state test a member.
enum class MemberView : std::uint8_t { Both, Variant0, Variant1 };

inline constexpr std::int32_t kAnyStep = -1;

struct MemberDescriptor {
    std::uint16_t offset;
    std::uint16_t mask;  // not used by checksum, text, frequency and word-list members
    MemberCodec codec;
    std::int32_t min;
    std::int32_t max;
    std::int32_t step;
    FieldId id;     // the id the codec carries and reports under
    FieldId field;  // the field table's name for the member, NO_FIELD when it has none
    MemberView view;
};

class DescribedRecord : public CodePlugRecord {
public:
    std::size_t memberCount() const { return members_.size(); }
    FieldCodec& member(std::size_t index) const { return *members_[index]; }
    const MemberDescriptor& descriptor(std::size_t index) const { return descriptors_[index]; }
    // The member the field table names with this id, or null.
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
    // them; empty means member order.
    DescribedRecord(CodePlug* owner, std::span<const MemberDescriptor> descriptors, std::uint16_t first,
                    std::uint16_t end, std::span<const std::uint8_t> checkOrder = {});

    // Copies the record's stretch of the source's image byte for byte, bits
    // that no member covers included; its checksum bytes stay, for the part
    // recomputes them. Records of different stretches copy nothing.
    void copyStretchFrom(const DescribedRecord& source);

private:
    bool selected(std::size_t index, std::uint16_t variant) const;
    template <typename Visit>
    void forEachChecked(std::uint16_t variant, Visit visit);

    std::span<const MemberDescriptor> descriptors_;
    std::span<const std::uint8_t> checkOrder_;
    std::vector<std::unique_ptr<FieldCodec>> members_;
    std::uint16_t first_;
    std::uint16_t end_;
};
