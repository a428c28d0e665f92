/*
 * Builds a record's codecs from its descriptor table and runs validation, state folding, checksum
 * updates and copying by walking that table. Member i always belongs to descriptor i, and the
 * methods rely on this match to choose casts, views and the way a value is read. Built codecs are
 * owned by the record, while row-count codecs are borrowed and must outlive it. validate and state
 * share one walk that applies the check order and the variant; refresh and copyStretchFrom ignore
 * both.
 */
#include "model/DescribedRecord.h"

#include <algorithm>

#include "base/Messages.h"
#include "model/CodePlugTable.h"
#include "model/DerivedCodecs.h"
#include "model/ErrorList.h"
#include "model/FrequencyCodecs.h"
#include "model/NetworkBlockRules.h"
#include "model/NumberingPlans.h"
#include "model/SevenPointTables.h"

namespace {

// The internal error of a record built without all the row counts it borrows.
constexpr int kRowCountsMismatchLine = 1;

// The one builder of every record's members; a RowCount row is lent, not built.
std::unique_ptr<FieldCodec> buildMember(CodePlug* owner, const MemberDescriptor& row) {
    const std::uint16_t at = row.offset;
    const FieldId id = row.id;
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a new kind that lacks a builder.
    switch (row.codec) {
    case MemberCodec::ByteBits:
        return std::make_unique<ByteBitsCodec>(owner, at, id, row.min, row.max, row.step, row.mask);
    case MemberCodec::WordBits:
        return std::make_unique<WordBitsCodec>(owner, at, id, row.min, row.max, row.step, row.mask);
    case MemberCodec::SignedBits:
        return std::make_unique<SignedBitsCodec>(owner, at, id, row.min, row.max, row.step, row.mask);
    case MemberCodec::StepScaled:
        return std::make_unique<StepScaledCodec>(owner, at, id, row.min, row.max, row.step, row.mask);
    case MemberCodec::InvertedBit:
        return std::make_unique<InvertedBitCodec>(owner, at, id, row.min, row.max, row.step, row.mask);
    // Here the min and max columns are image offsets rather than value limits, hence the narrowing
    // to 16 bits.
    case MemberCodec::Checksum:
        return std::make_unique<ChecksumCodec>(owner, at, id, static_cast<std::uint16_t>(row.min),
                                               static_cast<std::uint16_t>(row.max));
    case MemberCodec::Text: return std::make_unique<StringCodec>(owner, at, id);
    case MemberCodec::PowerLevel:
        return std::make_unique<PowerLevelCodec>(owner, at, id, row.min, row.max, row.step, row.mask);
    case MemberCodec::ModelCode:
        return std::make_unique<ModelCodeCodec>(owner, at, id, row.min, row.max, row.step, row.mask);
    case MemberCodec::CodePlugVersion:
        return std::make_unique<CodePlugVersionCodec>(owner, at, id, row.min, row.max, row.step, row.mask);
    // The row's range, step and mask are not passed on, so editing them for this kind changes
    // nothing.
    case MemberCodec::FrequencyBase: return std::make_unique<FrequencyBaseCodec>(owner, at, id);
    case MemberCodec::ByteArray:
        return std::make_unique<ByteArrayTable>(owner, at, id, row.min, row.max, row.step, row.mask);
    case MemberCodec::FrequencyList:
        return std::make_unique<FrequencyListTable>(owner, at, id, row.min, row.max, row.step);
    case MemberCodec::NetworkType:
        return std::make_unique<NetworkTypeCodec>(owner, at, id, row.min, row.max, row.step, row.mask);
    // The order of the pairs carries meaning: the codec uses the first while NETWORK_TYPE is 1 and
    // the typeZero pair otherwise.
    case MemberCodec::NetworkTypeRangeByte:
        return std::make_unique<NetworkTypeRangeByteCodec>(owner, at, id, row.min, row.max, row.typeZeroMin,
                                                           row.typeZeroMax, row.step, row.mask);
    case MemberCodec::NetworkTypeRangeWord:
        return std::make_unique<NetworkTypeRangeWordCodec>(owner, at, id, row.min, row.max, row.typeZeroMin,
                                                           row.typeZeroMax, row.step, row.mask);
    case MemberCodec::AreaZoneLength:
        return std::make_unique<AreaZoneLengthCodec>(owner, at, id, row.min, row.max, row.typeZeroMin,
                                                     row.typeZeroMax, row.step, row.mask);
    case MemberCodec::DiallingPlan:
        return std::make_unique<DiallingPlanCodec>(owner, at, id, row.min, row.max, row.step, row.mask);
    case MemberCodec::ChannelBound:
        return std::make_unique<ChannelBoundCodec>(owner, at, id, row.min, row.max, row.step, row.mask);
    case MemberCodec::HuntOption:
        return std::make_unique<HuntOptionCodec>(owner, at, id, row.min, row.max, row.step, row.mask);
    case MemberCodec::ConventionalModeInhibit:
        return std::make_unique<ConventionalModeInhibitCodec>(owner, at, id, row.min, row.max, row.step, row.mask);
    case MemberCodec::BlockSize:
        return std::make_unique<BlockSizeCodec>(owner, at, id, row.min, row.max, row.step, row.mask);
    case MemberCodec::Prefix: return std::make_unique<PrefixCodec>(owner, at, id, row.mask);
    case MemberCodec::FleetNumber: return std::make_unique<FleetNumberCodec>(owner, at, id, row.mask);
    // The row's id is not handed over, so validateMember lists whatever id the codec itself
    // carries; findMember still goes by the row's names.
    case MemberCodec::OwnFleetGroupNumber: return std::make_unique<OwnFleetGroupNumberCodec>(owner, at, row.mask);
    case MemberCodec::GroupNumber: return std::make_unique<GroupNumberCodec>(owner, at, id);
    case MemberCodec::DigitDialFlag:
        return std::make_unique<DigitDialFlagCodec>(owner, at, id, row.min, row.max, row.step, row.mask);
    case MemberCodec::AlarmInterlock:
        return std::make_unique<AlarmInterlockCodec>(owner, at, id, row.min, row.max, row.step, row.mask);
    case MemberCodec::Oacsu:
        return std::make_unique<OacsuCodec>(owner, at, id, row.min, row.max, row.step, row.mask);
    case MemberCodec::LowPowerLevel:
        return std::make_unique<LowPowerLevelCodec>(owner, at, id, row.min, row.max, row.step, row.mask);
    case MemberCodec::HighPowerLevel:
        return std::make_unique<HighPowerLevelCodec>(owner, at, id, row.min, row.max, row.step, row.mask);
    case MemberCodec::NetworkOperatorServices:
        return std::make_unique<NetworkOperatorServicesCodec>(owner, at, id, row.min, row.max, row.step, row.mask);
    case MemberCodec::IndividualCallRing:
        return std::make_unique<IndividualCallRingCodec>(owner, at, id, row.min, row.max, row.step, row.mask);
    // The constructor takes RowCount rows from the lent codecs before it would call this function,
    // so the null below does not enter the member list.
    case MemberCodec::RowCount: break;
    }
    return nullptr;
}

bool isTable(MemberCodec codec) { return codec == MemberCodec::ByteArray || codec == MemberCodec::FrequencyList; }

// Both kinds of table hold one row per tuning frequency point.
constexpr std::int32_t kTablePoints = ByteArrayTable::kPoints;
// foldMember runs one loop bound over both table kinds; unequal sizes would make it skip points or
// ask for points that do not exist.
static_assert(FrequencyListTable::kPoints == kTablePoints);

}  // namespace

// The descriptors and the check order are kept as spans, not copied, so the arrays behind them
// must live as long as the record. The rowCounts span itself is read only during construction.
DescribedRecord::DescribedRecord(CodePlug* owner, std::span<const MemberDescriptor> descriptors,
                                 std::uint16_t first, std::uint16_t end, std::span<const std::uint8_t> checkOrder,
                                 std::span<FieldCodec* const> rowCounts)
    : CodePlugRecord(owner), descriptors_(descriptors), checkOrder_(checkOrder), first_(first), end_(end) {
    // Every lent row count must be there, or a member would be missing.
    if (rowCounts.size() != rowCountMembers(descriptors)) fatalError("c_record", kRowCountsMismatchLine);
    members_.reserve(descriptors.size());
    // Counts the lent codecs used so far: the second RowCount row takes rowCounts[1], wherever it
    // stands in the table. The index has no bound test here and relies on the size comparison
    // above.
    std::size_t nextCount = 0;
    for (const MemberDescriptor& row : descriptors) {
        if (row.codec == MemberCodec::RowCount) {
            members_.push_back(rowCounts[nextCount++]);
            continue;
        }
        // The raw pointer taken next stays valid when owned_ grows, because moving a unique_ptr
        // does not move the codec it holds.
        owned_.push_back(buildMember(owner, row));
        members_.push_back(owned_.back().get());
    }
}

// The first row that carries the name wins, and NO_FIELD matches no row, so it gives null. The
// record or its table set keeps ownership of the result.
FieldCodec* DescribedRecord::findMember(FieldId field) const {
    for (std::size_t i = 0; i < descriptors_.size(); ++i)
        if (descriptors_[i].names.contains(field)) return members_[i];
    return nullptr;
}

bool DescribedRecord::selected(std::size_t index, std::uint16_t variant) const {
    switch (descriptors_[index].view) {
    case MemberView::Variant0: return variant == 0;
    // Any nonzero variant counts as variant 1, so 2 selects the same members as 1.
    case MemberView::Variant1: return variant != 0;
    case MemberView::Unchecked: return false;
    case MemberView::Both: break;
    }
    return true;
}

// A non-empty check order is the complete list of what is asked: with three members and the order
// {2, 0}, member 2 comes first, then 0, and member 1 is not visited. An index listed twice is
// visited twice.
template <typename Visit>
void DescribedRecord::forEachChecked(std::uint16_t variant, Visit visit) {
    const std::size_t count = checkOrder_.empty() ? members_.size() : checkOrder_.size();
    for (std::size_t n = 0; n < count; ++n) {
        const std::size_t index = checkOrder_.empty() ? n : checkOrder_[n];
        // Entries past the last member are skipped before selected would index the descriptors
        // with them.
        if (index < members_.size() && selected(index, variant)) visit(index);
    }
}

void DescribedRecord::refresh() {
    // The unchecked cast is sound because buildMember makes a ChecksumCodec for this kind. The
    // variant plays no part, so checksums outside the current view are updated too.
    for (std::size_t i = 0; i < members_.size(); ++i)
        if (descriptors_[i].codec == MemberCodec::Checksum) static_cast<ChecksumCodec&>(*members_[i]).update();
}

bool DescribedRecord::validateMember(std::size_t index, ErrorList* list, bool counts) {
    FieldCodec& codec = *members_[index];
    // The codec is asked even when the failure does not count; in that case the answer is true and
    // nothing is listed.
    if (codec.isValid(0) || !counts) return true;
    addError(codec.fieldId(), 1, -1, -1, list);
    return false;
}

// Reads the member's current value and gives it back to the same codec's check, adding one result
// to the fold, or one per point for a table. The row's kind decides which pair of calls is used,
// so a new text or table kind needs a branch here or in isTable.
void DescribedRecord::foldMember(std::size_t index, ResultFold& fold, std::uint16_t report) {
    FieldCodec& codec = *members_[index];
    const MemberCodec kind = descriptors_[index].codec;
    if (kind == MemberCodec::Text) {
        // Starting from an empty string means checkText still gets a usable pointer if getText
        // sets none.
        const char* text = "";
        codec.getText(text);
        fold.add(codec.checkText(text, report));
    } else if (isTable(kind)) {
        for (std::int32_t point = 0; point < kTablePoints; ++point) {
            // Declared inside the loop so that a point whose read sets nothing is checked as 0,
            // not as the previous point's value.
            std::int32_t value = 0;
            codec.getValueAt(value, point, 0);
            fold.add(codec.checkValueAt(value, point, 0, report));
        }
    } else {
        std::int32_t value = 0;
        codec.getValue(value);
        fold.add(codec.checkValue(value, report));
    }
}

int DescribedRecord::validate(std::uint16_t variant, ErrorList* list) {
    int result = 1;
    // A table counts as one member: it is asked whole.
    forEachChecked(variant, [&](std::size_t index) {
        // The walk goes on after a failure so that the list names all failing members, not just
        // the first. If no member is selected, the result stays 1.
        if (!validateMember(index, list)) result = 0;
    });
    return result;
}

ValidationResult DescribedRecord::state(std::uint16_t variant) {
    ResultFold fold;
    // Uses foldMember's default report of 1, so unlike validate this walk has the checks report.
    forEachChecked(variant, [&](std::size_t index) { foldMember(index, fold); });
    return fold.state();
}

void DescribedRecord::copyStretchFrom(const DescribedRecord& source) {
    // Equal bounds are required because bytes are copied to the same offsets; copying a record
    // onto itself would change nothing.
    if (&source == this || source.first_ != first_ || source.end_ != end_) return;
    const CodePlugImage* from = source.owner() ? source.owner()->image() : nullptr;
    CodePlugImage* to = owner() ? owner()->image() : nullptr;
    // Either side may lack an owner or an image, and a stretch that ends past the image would
    // index outside it; in these cases nothing is copied.
    if (!from || !to || end_ > kImageSize) return;
    for (std::uint16_t at = first_; at < end_; ++at) {
        // This record's own table decides which bytes stay, one byte per checksum row. For a
        // stretch [16, 20) with a checksum at 19, bytes 16 to 18 are copied and 19 keeps its old
        // value, which may not match the new data until the checksum is updated.
        const bool checksumByte =
            std::any_of(descriptors_.begin(), descriptors_.end(), [at](const MemberDescriptor& row) {
                return row.codec == MemberCodec::Checksum && row.offset == at;
            });
        if (!checksumByte) (*to)[at] = (*from)[at];
    }
}
