#include "model/DescribedRecord.h"

#include <algorithm>

#include "model/CodePlugTable.h"
#include "model/DerivedCodecs.h"
#include "model/FrequencyCodecs.h"
#include "model/NetworkBlockRules.h"
#include "model/SevenPointTables.h"

namespace {

std::unique_ptr<FieldCodec> buildMember(CodePlug* owner, const MemberDescriptor& row) {
    const std::uint16_t at = row.offset;
    switch (row.codec) {
    case MemberCodec::ByteBits:
        return std::make_unique<ByteBitsCodec>(owner, at, row.id, row.min, row.max, row.step, row.mask);
    case MemberCodec::WordBits:
        return std::make_unique<WordBitsCodec>(owner, at, row.id, row.min, row.max, row.step, row.mask);
    case MemberCodec::SignedBits:
        return std::make_unique<SignedBitsCodec>(owner, at, row.id, row.min, row.max, row.step, row.mask);
    case MemberCodec::PowerLevel:
        return std::make_unique<PowerLevelCodec>(owner, at, row.id, row.min, row.max, row.step, row.mask);
    case MemberCodec::ModelCode:
        return std::make_unique<ModelCodeCodec>(owner, at, row.id, row.min, row.max, row.step, row.mask);
    case MemberCodec::CodePlugVersion:
        return std::make_unique<CodePlugVersionCodec>(owner, at, row.id, row.min, row.max, row.step, row.mask);
    case MemberCodec::FrequencyBase:
        return std::make_unique<FrequencyBaseCodec>(owner, at, row.id);
    case MemberCodec::Checksum:
        return std::make_unique<ChecksumCodec>(owner, at, row.id, static_cast<std::uint16_t>(row.min),
                                               static_cast<std::uint16_t>(row.max));
    case MemberCodec::Text:
        return std::make_unique<StringCodec>(owner, at, row.id);
    case MemberCodec::ByteArray:
        return std::make_unique<ByteArrayTable>(owner, at, row.id, row.min, row.max, row.step, row.mask);
    case MemberCodec::FrequencyList:
        return std::make_unique<FrequencyListTable>(owner, at, row.id, row.min, row.max, row.step);
    }
    return nullptr;
}

bool isTable(MemberCodec codec) { return codec == MemberCodec::ByteArray || codec == MemberCodec::FrequencyList; }

// Both kinds of table hold one row per tuning frequency point.
constexpr std::int32_t kTablePoints = ByteArrayTable::kPoints;
static_assert(FrequencyListTable::kPoints == kTablePoints);

}  // namespace

DescribedRecord::DescribedRecord(CodePlug* owner, std::span<const MemberDescriptor> descriptors,
                                 std::uint16_t first, std::uint16_t end, std::span<const std::uint8_t> checkOrder)
    : CodePlugRecord(owner), descriptors_(descriptors), checkOrder_(checkOrder), first_(first), end_(end) {
    members_.reserve(descriptors.size());
    for (const MemberDescriptor& row : descriptors) members_.push_back(buildMember(owner, row));
}

FieldCodec* DescribedRecord::findMember(FieldId field) const {
    if (field == NO_FIELD) return nullptr;
    for (std::size_t i = 0; i < descriptors_.size(); ++i)
        if (descriptors_[i].field == field) return members_[i].get();
    return nullptr;
}

bool DescribedRecord::selected(std::size_t index, std::uint16_t variant) const {
    switch (descriptors_[index].view) {
    case MemberView::Variant0: return variant == 0;
    case MemberView::Variant1: return variant != 0;
    case MemberView::Both: break;
    }
    return true;
}

template <typename Visit>
void DescribedRecord::forEachChecked(std::uint16_t variant, Visit visit) {
    const std::size_t count = checkOrder_.empty() ? members_.size() : checkOrder_.size();
    for (std::size_t n = 0; n < count; ++n) {
        const std::size_t index = checkOrder_.empty() ? n : checkOrder_[n];
        if (index < members_.size() && selected(index, variant)) visit(index);
    }
}

void DescribedRecord::refresh() {
    for (std::size_t i = 0; i < members_.size(); ++i)
        if (descriptors_[i].codec == MemberCodec::Checksum) static_cast<ChecksumCodec&>(*members_[i]).update();
}

int DescribedRecord::validate(std::uint16_t variant, ErrorList* list) {
    int result = 1;
    // A table counts as one member: validateField asks it whole.
    forEachChecked(variant, [&](std::size_t index) {
        if (!validateField(*members_[index], list)) result = 0;
    });
    return result;
}

ValidationResult DescribedRecord::state(std::uint16_t variant) {
    ResultFold fold;
    forEachChecked(variant, [&](std::size_t index) {
        FieldCodec& codec = *members_[index];
        const MemberCodec kind = descriptors_[index].codec;
        if (kind == MemberCodec::Text) {
            const char* text = "";
            codec.getText(text);
            fold.add(codec.checkText(text, 1));
        } else if (isTable(kind)) {
            for (std::int32_t point = 0; point < kTablePoints; ++point) {
                std::int32_t value = 0;
                codec.getValueAt(value, point, 0);
                fold.add(codec.checkValueAt(value, point, 0, 1));
            }
        } else {
            std::int32_t value = 0;
            codec.getValue(value);
            fold.add(codec.checkValue(value, 1));
        }
    });
    return fold.state();
}

void DescribedRecord::copyStretchFrom(const DescribedRecord& source) {
    if (&source == this || source.first_ != first_ || source.end_ != end_) return;
    const CodePlugImage* from = source.owner() ? source.owner()->image() : nullptr;
    CodePlugImage* to = owner() ? owner()->image() : nullptr;
    if (!from || !to || end_ > kImageSize) return;
    for (std::uint16_t at = first_; at < end_; ++at) {
        const bool checksumByte =
            std::any_of(descriptors_.begin(), descriptors_.end(), [at](const MemberDescriptor& row) {
                return row.codec == MemberCodec::Checksum && row.offset == at;
            });
        if (!checksumByte) (*to)[at] = (*from)[at];
    }
}
