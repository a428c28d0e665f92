/*
 * Reads, writes and checks single values held as bit groups, bytes or short texts in a code plug
 * image. The base class supplies inert defaults; RangedCodec adds range and step checks on top of
 * the virtual getValue, setValue and getLimits, and the derived codecs define how the bits are
 * stored. Each access asks the owner for its image again through imageBytes; without one, value
 * reads leave their output alone and writes do nothing. Setters do not check ranges, so callers
 * check a value first. They do not refresh checksums either: ChecksumCodec::update has to run
 * after the last write into its stretch.
 */
#include "model/FieldCodec.h"

#include <bit>

#include "base/Messages.h"
#include "model/CodePlug.h"
#include "model/ErrorList.h"

namespace {

// Lines of the fatal errors this module reports.
constexpr int kEmptyMaskLine = 439;  // a ranged codec without bits

}  // namespace

// The owner is kept as a plain pointer and has to outlive the codec. It may be null; the codec
// then acts as one without an image.
FieldCodec::FieldCodec(CodePlug* owner, std::uint16_t offset, FieldId id)
    : id_(id), owner_(owner), offset_(offset) {}

void FieldCodec::getTextAt(std::int32_t, std::int32_t, const char*&) {}
void FieldCodec::getText(const char*&) {}
void FieldCodec::getValueAt(std::int32_t&, std::int32_t, std::int32_t) {}
void FieldCodec::getValue(std::int32_t&) {}
void FieldCodec::setTextAt(const char*, std::int32_t, std::int32_t) {}
void FieldCodec::setText(const char*) {}
void FieldCodec::setValueAt(std::int32_t, std::int32_t, std::int32_t) {}
void FieldCodec::setValue(std::int32_t) {}
// The isValid forms do not call the check forms here, so a derived class has to override both for
// their answers to agree.
int FieldCodec::isValidAt(std::int32_t, std::int32_t, std::uint16_t) { return 0; }
int FieldCodec::isColumnValid(std::int32_t, std::uint16_t) { return 0; }
int FieldCodec::isValid(std::uint16_t) { return 0; }
ValidationResult FieldCodec::checkTextAt(const char*, std::int32_t, std::int32_t, std::uint16_t) {
    return ResultInvalid;
}
ValidationResult FieldCodec::checkText(const char*, std::uint16_t) { return ResultInvalid; }
ValidationResult FieldCodec::checkPair(std::int32_t, std::int32_t, std::uint16_t) { return ResultInvalid; }
ValidationResult FieldCodec::checkValueAt(std::int32_t, std::int32_t, std::int32_t, std::uint16_t) {
    return ResultInvalid;
}
ValidationResult FieldCodec::checkValue(std::int32_t, std::uint16_t) { return ResultInvalid; }
void FieldCodec::getLimitsAt(std::int32_t, std::int32_t, std::int32_t&, std::int32_t&, std::int32_t&,
                             std::uint16_t) {}
std::int32_t FieldCodec::getLimits(std::int32_t&, std::int32_t&, std::int32_t&, std::uint16_t) { return 0; }
void FieldCodec::decode() {}
void FieldCodec::encode() {}
void FieldCodec::setDefault() {}
void FieldCodec::clear() {}
FieldId FieldCodec::fieldId() const { return id_; }

CodePlugImage* FieldCodec::image() const { return owner_ ? owner_->image() : nullptr; }

std::uint8_t* FieldCodec::imageBytes(std::uint16_t at, std::uint16_t count) const {
    CodePlugImage* bytes = image();
    // The sum is formed in unsigned int, not in 16 bits: 0xFFFF + 2 gives 65537 and is refused
    // instead of wrapping round to 1.
    if (!bytes || static_cast<unsigned>(at) + count > kImageSize) return nullptr;
    return bytes->bytes + at;
}

RangedCodec::RangedCodec(CodePlug* owner, std::uint16_t offset, FieldId id, std::int32_t min, std::int32_t max,
                         std::int32_t step, std::uint16_t mask)
    : FieldCodec(owner, offset, id), min_(min), max_(max), step_(step), mask_(mask), shift_(0) {
    if (mask == 0) fatalError("c_code", kEmptyMaskLine);
    // A mask of 0x30 gives shift 4, so the group's lowest bit lands on bit 0. An empty mask has no
    // such bit, which is why it is ruled out first.
    shift_ = static_cast<std::uint16_t>(std::countr_zero(mask));
}

// Without an image getValue leaves the 0 set here, and that 0 is what gets checked. Any result but
// ResultValid gives 0, ResultValidWithNotice included.
int RangedCodec::isValid(std::uint16_t report) {
    std::int32_t value = 0;
    getValue(value);
    return checkValue(value, report) == ResultValid ? 1 : 0;
}

// Checks in two stages, so that the result tells a value that is never possible from one that
// other settings rule out. Say the own range is 0 to 100 and an override of getLimits narrows it
// to 10 to 50 in steps of 5: 120 is ResultInvalid, 60 is ResultConflict, 12 is ResultInvalid
// because it is off the step, and 15 is valid.
ValidationResult RangedCodec::checkValue(std::int32_t value, std::uint16_t report) {
    ValidationResult result;
    // Starting from the codec's own range keeps it in force if an override of getLimits leaves an
    // output alone.
    std::int32_t low = min_, high = max_, step = step_;
    if (value < min_ || value > max_) {
        result = ResultInvalid;
    } else {
        // Steps are counted from the lower limit in force, not from min_. The difference is taken
        // in 64 bits because two 32-bit values can lie further apart than 32 bits hold.
        getLimits(low, high, step, report);
        if (value < low || value > high)
            result = ResultConflict;
        else
            // A step of 0 is no step (nothing would divide); -1 accepts all.
            result = (step == 0 || (static_cast<std::int64_t>(value) - low) % step == 0) ? ResultValid
                                                                                          : ResultInvalid;
    }
    // Valid results are passed on too: reportValidation shows nothing for them, but it empties
    // DependencyList and clears MoreItemsFollow.
    if (report) reportValidation(result, fieldId());
    return result;
}

std::int32_t RangedCodec::getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step, std::uint16_t) {
    min = min_;
    max = max_;
    step = step_;
    return step_;
}

// Asks the virtual getLimits, so a narrowed range moves the default with it. The report flag is 0
// to keep this quiet.
void RangedCodec::setDefault() {
    std::int32_t low = min_, high = max_, step = step_;
    getLimits(low, high, step, 0);
    setValue(low);
}

ByteBitsCodec::ByteBitsCodec(CodePlug* owner, std::uint16_t offset, FieldId id, std::int32_t min,
                             std::int32_t max, std::int32_t step, std::uint16_t mask)
    : RangedCodec(owner, offset, id, min, max, step, mask) {}

// With mask 0x30 a stored 0xA5 gives 0x20, shifted down to 2. For the inverted field the whole
// byte is flipped first: 0x5A gives 0x10, so 1.
bool ByteBitsCodec::readBits(std::uint32_t& bits) const {
    const std::uint8_t* byte = imageBytes(offset_, 1);
    if (!byte) return false;
    std::uint8_t stored = *byte;
    if (id_ == STANDARD_MPT1343_TONE) stored = static_cast<std::uint8_t>(~stored);
    bits = static_cast<std::uint32_t>(stored & mask_) >> shift_;
    return true;
}

// Writing 1 under mask 0x30 into 0xA5 clears the group to 0x85, then sets 0x10, giving 0x95. Bits
// too high for the group are masked off, so 5 is stored as 1 and the neighbouring bits are not
// touched.
void ByteBitsCodec::writeBits(std::uint32_t bits) {
    std::uint8_t* byte = imageBytes(offset_, 1);
    if (!byte) return;
    // All bits are flipped before the shift; the mask below keeps just those of the group,
    // matching the flip in readBits.
    if (id_ == STANDARD_MPT1343_TONE) bits = ~bits;
    std::uint32_t placed = (bits << shift_) & mask_;
    *byte = static_cast<std::uint8_t>((*byte & ~mask_) | placed);
}

void ByteBitsCodec::getValue(std::int32_t& value) {
    // Left unset on purpose: it is used only after readBits has filled it.
    std::uint32_t bits;
    if (readBits(bits)) value = static_cast<std::int32_t>(bits);
}

void ByteBitsCodec::setValue(std::int32_t value) { writeBits(static_cast<std::uint32_t>(value)); }

// Sets the shown value 0, which need not mean zero bits. setValue is virtual, so ElevenMinusCodec
// stores 11 under its mask, and the inverted field gets its group filled with ones. The range is
// not consulted, unlike in setDefault.
void ByteBitsCodec::clear() { setValue(0); }

WordBitsCodec::WordBitsCodec(CodePlug* owner, std::uint16_t offset, FieldId id, std::int32_t min,
                             std::int32_t max, std::int32_t step, std::uint16_t mask)
    : RangedCodec(owner, offset, id, min, max, step, mask) {}

// The bytes 0x12 0x34 form 0x1234; mask 0x0FF0 leaves 0x0230, shifted down to 0x23.
bool WordBitsCodec::readBits(std::uint32_t& bits) const {
    const std::uint8_t* word = imageBytes(offset_, 2);
    if (!word) return false;
    std::uint32_t stored = (static_cast<std::uint32_t>(word[0]) << 8) | word[1];
    bits = (stored & mask_) >> shift_;
    return true;
}

void WordBitsCodec::writeBits(std::uint32_t bits) {
    std::uint8_t* word = imageBytes(offset_, 2);
    if (!word) return;
    std::uint32_t stored = (static_cast<std::uint32_t>(word[0]) << 8) | word[1];
    // Writing 0x5A under mask 0x0FF0 into 0x1234 keeps 0x1004 and adds 0x05A0. The result 0x15A4
    // goes back as 0x15 0xA4, high byte first.
    stored = (stored & ~static_cast<std::uint32_t>(mask_)) | ((bits << shift_) & mask_);
    word[0] = static_cast<std::uint8_t>(stored >> 8);
    word[1] = static_cast<std::uint8_t>(stored);
}

void WordBitsCodec::getValue(std::int32_t& value) {
    std::uint32_t bits;
    if (readBits(bits)) value = static_cast<std::int32_t>(bits);
}

void WordBitsCodec::setValue(std::int32_t value) { writeBits(static_cast<std::uint32_t>(value)); }

void WordBitsCodec::clear() { setValue(0); }

ChecksumCodec::ChecksumCodec(CodePlug* owner, std::uint16_t offset, FieldId id, std::uint16_t first,
                             std::uint16_t end)
    : ByteBitsCodec(owner, offset, id, 0, 255, 1, 0xFF), first_(first), end_(end) {}

// With NO_FIELD as its id the codec cannot be entered in an error list, since addError ignores
// that id.
ChecksumCodec::ChecksumCodec(CodePlug* owner, const ChecksumStretch& stretch)
    : ChecksumCodec(owner, stretch.checksumByte, NO_FIELD, stretch.first, stretch.end) {}

// The 0 for a missing image looks like a real checksum of 0, so callers here test the stored
// byte's pointer as well.
std::uint8_t ChecksumCodec::compute() const {
    const CodePlugImage* bytes = image();
    return bytes ? stretchChecksum(*bytes, first_, end_) : 0;
}

void ChecksumCodec::update() {
    std::uint8_t* byte = imageBytes(offset_, 1);
    if (byte) *byte = compute();
}

int ChecksumCodec::isValid(std::uint16_t) {
    const std::uint8_t* byte = imageBytes(offset_, 1);
    return byte && *byte == compute() ? 1 : 0;
}

// Compares with the byte as stored, not with the computed sum as isValid does, so the two can
// differ until update has run.
ValidationResult ChecksumCodec::checkValue(std::int32_t value, std::uint16_t report) {
    const std::uint8_t* byte = imageBytes(offset_, 1);
    ValidationResult result = byte && value == *byte ? ResultValid : ResultInvalid;
    if (report) reportValidation(result, fieldId());
    return result;
}

StringCodec::StringCodec(CodePlug* owner, std::uint16_t offset, FieldId id) : FieldCodec(owner, offset, id) {}

void StringCodec::getText(const char*& text) {
    const std::uint8_t* stored = imageBytes(offset_, kLength);
    // Without an image the buffer is filled with NULs, so the caller gets an empty text and not
    // the one read last.
    for (std::uint16_t i = 0; i < kLength; ++i) text_[i] = stored ? static_cast<char>(stored[i]) : '\0';
    text_[kLength] = '\0';
    text = text_;
}

// "AB" stores two characters and eight zero bytes, so nothing of a longer old text remains. A null
// text empties the field, and a text of ten or more characters fills all ten bytes with no
// terminator.
void StringCodec::setText(const char* text) {
    std::uint8_t* stored = imageBytes(offset_, kLength);
    if (!stored) return;
    std::uint16_t i = 0;
    for (; text && i < kLength && text[i] != '\0'; ++i) stored[i] = static_cast<std::uint8_t>(text[i]);
    for (; i < kLength; ++i) stored[i] = 0x00;
}

int StringCodec::isValid(std::uint16_t report) {
    // Every text is accepted, yet the result is still reported so that DependencyList and
    // MoreItemsFollow are reset as after any other check.
    if (report) reportValidation(ResultValid, fieldId());
    return 1;
}

ValidationResult StringCodec::checkText(const char*, std::uint16_t report) {
    if (report) reportValidation(ResultValid, fieldId());
    return ResultValid;
}

// A stored 4 is shown as 7, and setting 7 stores 4 again: the same subtraction serves both
// directions.
void ElevenMinusCodec::getValue(std::int32_t& value) {
    std::uint32_t bits;
    if (readBits(bits)) value = 11 - static_cast<std::int32_t>(bits);
}

// Unsigned, so that any value wraps instead of overflowing; the mask keeps
// the same low bits as the signed difference.
void ElevenMinusCodec::setValue(std::int32_t value) { writeBits(11u - static_cast<std::uint32_t>(value)); }
