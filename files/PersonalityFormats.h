#pragma once
// Personality files: the common and personality parts of a code plug as one
// fixed-size block of codec values (files/PersonalityLayouts.h), in the
// layout of the code plug's layout version. One reader and one writer serve
// every layout through the item table; the five format classes only choose
// the layout.
//
// Two layouts have 3333-byte blocks. A block says itself which it is: the
// model code and the version values at 220, 235 and 239 give its layout
// version, and a block that says 4 is layout 4 unless it holds the layout-5
// repetition of the group number word (983 and 987 repeating the bytes of
// 979). The probes of layouts 5 and 4 go by that, so a file written for a
// layout-4 radio reads back as layout 4 although layout 5 is probed first.

#include <cstdint>
#include <span>
#include <string_view>

#include "files/FileFormat.h"
#include "files/PersonalityLayouts.h"

class CodePlug;

class PersonalityFormat : public FileFormat {
public:
    PersonalityFormat(DataStream& stream, PersonalityLayout layout) : FileFormat(stream), layout_(layout) {}

    // The block at the start of the stream into the plug: 0 on success. A
    // failed seek or a short read gives the stream's result; a wrong sum
    // byte, a header that is not a sound personality header, or dial strings
    // that cannot be stored give (6, 34) and 1. On any failure the plug is
    // left exactly as it was. Values the layout does not carry keep what the
    // plug held; radioWriteMark becomes 0.
    int read(CodePlug& plug) override;
    using FileFormat::write;

    PersonalityLayout layout() const { return layout_; }

    // 1 when the stream's first bytes form a sound block of the layout
    // (for the two 3333-byte layouts, one that says it is of this layout),
    // else 0. Changes no code plug; may leave (1, 3) or (6, 34) in the error
    // record.
    static int probe(DataStream& stream, PersonalityLayout layout);
    // The plug's common and personality parts with the description through
    // the handler's stream; every byte no value fills is 0. 0 only when the
    // stream took the whole block and committed it.
    static int write(CodePlug& plug, std::string_view description, FormatHandler& handler,
                     PersonalityLayout layout);
    // The low 8 bits of the sum of every byte of the layout's block but the
    // last (of as many as the span holds).
    static std::uint8_t blockSum(std::span<const std::uint8_t> block, PersonalityLayout layout);

private:
    PersonalityLayout layout_;
};

// The format of one layout, with the probe, writer and block sum of that layout.
template <PersonalityLayout Layout>
class PersonalityFormatOf : public PersonalityFormat {
public:
    static constexpr PersonalityLayout kLayout = Layout;

    explicit PersonalityFormatOf(DataStream& stream) : PersonalityFormat(stream, Layout) {}
    using PersonalityFormat::write;

    static int probe(DataStream& stream) { return PersonalityFormat::probe(stream, Layout); }
    static int write(CodePlug& plug, std::string_view description, FormatHandler& handler) {
        return PersonalityFormat::write(plug, description, handler, Layout);
    }
    static std::uint8_t blockSum(std::span<const std::uint8_t> block) {
        return PersonalityFormat::blockSum(block, Layout);
    }
};

using PersonalityFormat5 = PersonalityFormatOf<PersonalityLayout::Layout5>;    // layout versions 5 and 6
using PersonalityFormat4 = PersonalityFormatOf<PersonalityLayout::Layout4>;    // layout version 4
using PersonalityFormat3 = PersonalityFormatOf<PersonalityLayout::Layout3>;    // layout version 3
using PersonalityFormat2 = PersonalityFormatOf<PersonalityLayout::Layout2>;    // layout version 2
using PersonalityFormat01 = PersonalityFormatOf<PersonalityLayout::Layout01>;  // layout versions 0 and 1

// The personality layouts in the order the open window probes them.
inline constexpr PersonalityLayout kPersonalityProbeOrder[kPersonalityLayoutCount] = {
    PersonalityLayout::Layout5, PersonalityLayout::Layout4, PersonalityLayout::Layout3,
    PersonalityLayout::Layout2, PersonalityLayout::Layout01,
};

// The layout version a block of one of the 3333-byte layouts says it has
// (0..6), from its model code and version values.
int personalityBlockLayoutVersion(std::span<const std::uint8_t> block);
