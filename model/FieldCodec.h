#pragma once
// The typed view of one value of a code plug image. Every field and every
// code plug table shares this virtual interface, so the field table, the
// controls, the file formats and printing handle any field alike.
//
// Codecs give and take the shown value; they store the radio's encoding.
// Every check takes a report flag: when it is non-zero the check shows its own
// result through reportValidation (model/ErrorList.h).

#include <cstdint>

#include "model/CodePlugImage.h"
#include "model/FieldId.h"
#include "model/ValidationResult.h"

class CodePlug;

class FieldCodec {
public:
    FieldCodec(CodePlug* owner, std::uint16_t offset, FieldId id);
    virtual ~FieldCodec() = default;
    FieldCodec(const FieldCodec&) = delete;
    FieldCodec& operator=(const FieldCodec&) = delete;

    // The defaults do nothing (outputs stay untouched) and every check
    // answers ResultInvalid. Plain codecs ignore the ...At operations; tables
    // use row and column.
    virtual void getTextAt(std::int32_t row, std::int32_t column, const char*& text);
    virtual void getText(const char*& text);
    virtual void getValueAt(std::int32_t& value, std::int32_t row, std::int32_t column);
    virtual void getValue(std::int32_t& value);
    virtual void setTextAt(const char* text, std::int32_t row, std::int32_t column);
    virtual void setText(const char* text);
    virtual void setValueAt(std::int32_t value, std::int32_t row, std::int32_t column);
    virtual void setValue(std::int32_t value);
    // 1 when valid (check result 1), else 0.
    virtual int isValidAt(std::int32_t row, std::int32_t column, std::uint16_t report);
    virtual int isColumnValid(std::int32_t column, std::uint16_t report);
    virtual int isValid(std::uint16_t report);
    virtual ValidationResult checkTextAt(const char* text, std::int32_t row, std::int32_t column,
                                         std::uint16_t report);
    virtual ValidationResult checkText(const char* text, std::uint16_t report);
    virtual ValidationResult checkPair(std::int32_t first, std::int32_t second, std::uint16_t report);
    virtual ValidationResult checkValueAt(std::int32_t value, std::int32_t row, std::int32_t column,
                                          std::uint16_t report);
    virtual ValidationResult checkValue(std::int32_t value, std::uint16_t report);
    virtual void getLimitsAt(std::int32_t row, std::int32_t column, std::int32_t& min, std::int32_t& max,
                             std::int32_t& step, std::uint16_t report);
    // Returns the step (the default returns 0 and leaves the outputs alone).
    virtual std::int32_t getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                                   std::uint16_t report);
    // Image to cached value and back (frequency codecs).
    virtual void decode();
    virtual void encode();
    virtual void setDefault();
    virtual void clear();
    virtual FieldId fieldId() const;

    CodePlug* owner() const { return owner_; }
    std::uint16_t offset() const { return offset_; }

protected:
    // The owner's image, or null when it has none.
    CodePlugImage* image() const;
    // count bytes of the image from `at`, or null when there is no image or
    // they do not lie inside it.
    std::uint8_t* imageBytes(std::uint16_t at, std::uint16_t count) const;

    FieldId id_;
    CodePlug* owner_;
    std::uint16_t offset_;
};

// A value with its own range and step over a bit group of the image.
class RangedCodec : public FieldCodec {
public:
    // step -1 accepts every value of the range; a mask of 0 is fatal.
    RangedCodec(CodePlug* owner, std::uint16_t offset, FieldId id, std::int32_t min, std::int32_t max,
                std::int32_t step, std::uint16_t mask);

    int isValid(std::uint16_t report) override;
    ValidationResult checkValue(std::int32_t value, std::uint16_t report) override;
    std::int32_t getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                           std::uint16_t report) override;
    // The lower limit in force.
    void setDefault() override;

    std::int32_t minimum() const { return min_; }
    std::int32_t maximum() const { return max_; }
    std::int32_t step() const { return step_; }
    std::uint16_t mask() const { return mask_; }
    std::uint16_t shift() const { return shift_; }

protected:
    std::int32_t min_;
    std::int32_t max_;
    std::int32_t step_;
    std::uint16_t mask_;
    std::uint16_t shift_;  // trailing zero bits of the mask
};

// The bit group `mask` of one image byte. STANDARD_MPT1343_TONE is stored inverted.
class ByteBitsCodec : public RangedCodec {
public:
    ByteBitsCodec(CodePlug* owner, std::uint16_t offset, FieldId id, std::int32_t min, std::int32_t max,
                  std::int32_t step, std::uint16_t mask);

    void getValue(std::int32_t& value) override;
    void setValue(std::int32_t value) override;
    void clear() override;

protected:
    // The bit group shifted down; false when there is no image byte.
    bool readBits(std::uint32_t& bits) const;
    // Places the low bits of `bits` into the group; the rest of the byte stays.
    void writeBits(std::uint32_t bits);
};

// The bit group `mask` of the big-endian word at offset, offset + 1.
class WordBitsCodec : public RangedCodec {
public:
    WordBitsCodec(CodePlug* owner, std::uint16_t offset, FieldId id, std::int32_t min, std::int32_t max,
                  std::int32_t step, std::uint16_t mask);

    void getValue(std::int32_t& value) override;  // never negative
    void setValue(std::int32_t value) override;
    void clear() override;

protected:
    bool readBits(std::uint32_t& bits) const;
    void writeBits(std::uint32_t bits);
};

// A checksum byte over the stretch [first, end) of the image.
class ChecksumCodec : public ByteBitsCodec {
public:
    ChecksumCodec(CodePlug* owner, std::uint16_t offset, FieldId id, std::uint16_t first, std::uint16_t end);
    ChecksumCodec(CodePlug* owner, const ChecksumStretch& stretch);

    // Compares the stored byte with the computed checksum; never shows a message.
    int isValid(std::uint16_t report) override;
    // 1 when the value equals the stored byte.
    ValidationResult checkValue(std::int32_t value, std::uint16_t report) override;

    // The checksum of the stretch as it stands (0 without an image).
    std::uint8_t compute() const;
    // Stores the computed checksum in its byte.
    void update();

private:
    std::uint16_t first_;
    std::uint16_t end_;
};

// A fixed text of ten characters, not NUL-terminated in the image.
class StringCodec : public FieldCodec {
public:
    static constexpr std::uint16_t kLength = 10;

    StringCodec(CodePlug* owner, std::uint16_t offset, FieldId id);

    // Hands out the codec's own buffer, valid until its next getText.
    void getText(const char*& text) override;
    // At most ten characters; the rest of the ten bytes become 0x00.
    void setText(const char* text) override;
    int isValid(std::uint16_t report) override;
    ValidationResult checkText(const char* text, std::uint16_t report) override;

private:
    char text_[kLength + 1] = {};
};

// Shows eleven minus the stored bit group (PREF_NDD_PRIORITY).
class ElevenMinusCodec : public ByteBitsCodec {
public:
    using ByteBitsCodec::ByteBitsCodec;

    void getValue(std::int32_t& value) override;
    void setValue(std::int32_t value) override;
};
