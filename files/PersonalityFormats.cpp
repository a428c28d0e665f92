#include "files/PersonalityFormats.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Messages.h"
#include "files/FileHeader.h"
#include "model/CodePlug.h"
#include "model/CommonPart.h"
#include "model/LayoutVersion.h"
#include "model/NetworkPart.h"
#include "model/PersonalityPart.h"
#include "model/ShortFormDigitStore.h"
#include "model/ShortformDiallingTable.h"

namespace {

// Lines of the fatal errors this module reports.
constexpr int kUnknownItemLine = 1;  // a member the item table does not hold
constexpr int kUnknownSourceLine = 2;  // a source without a codec
constexpr int kNotAGridLine = 3;  // a grid shape asked of a source that is no table

}  // namespace

namespace {

// Error record: category 6 (file header), code 34 (damaged file).
constexpr int kHeaderCategory = 6;
constexpr int kDamagedFile = 34;

using Block = std::vector<std::uint8_t>;
using BlockView = std::span<const std::uint8_t>;

std::int32_t valueAt(BlockView block, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < kPersonalityValueSize; ++i) value |= std::uint32_t{block[at + i]} << (8 * i);
    return static_cast<std::int32_t>(value);
}

void putValue(Block& block, std::size_t at, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < kPersonalityValueSize; ++i)
        block[at + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// The text of a slot up to its NUL; nothing when the slot holds none.
std::optional<std::string_view> slotText(BlockView block, std::size_t at, std::size_t slotSize) {
    const char* first = reinterpret_cast<const char*>(block.data() + at);
    const char* end = static_cast<const char*>(std::memchr(first, '\0', slotSize));
    if (!end) return std::nullopt;
    return std::string_view(first, static_cast<std::size_t>(end - first));
}

// A text into a zero-filled slot: at most slotSize - 1 characters, then the NUL.
void putText(Block& block, std::size_t at, std::size_t slotSize, const char* text) {
    if (!text) return;
    const std::size_t length = std::min(std::strlen(text), slotSize - 1);
    std::memcpy(block.data() + at, text, length);
}

bool isCommonSource(PersonalitySource source) { return source <= PersonalitySource::TrailerTail; }

const PersonalityFileItem& findItem(PersonalitySource source, std::size_t member) {
    for (const PersonalityFileItem& item : personalityFileItems())
        if (item.source == source && item.member == member) return item;
    fatalError("c_per", kUnknownItemLine);
}

std::size_t layout5Offset(PersonalitySource source, std::size_t member) {
    return static_cast<std::size_t>(findItem(source, member).offsetIn(PersonalityLayout::Layout5));
}

struct Parts {
    CommonPart& common;
    PersonalityPart& personality;
};

std::optional<Parts> partsOf(CodePlug& plug) {
    CommonPart* common = findCommonPart(plug);
    PersonalityPart* personality = findPersonalityPart(plug);
    if (!common || !personality || !plug.image()) return std::nullopt;
    return Parts{*common, *personality};
}

// The codec of a Value, Points or Grid item.
FieldCodec& codecOf(const Parts& parts, const PersonalityFileItem& item) {
    CommonPart& common = parts.common;
    PersonalityPart& personality = parts.personality;
    switch (item.source) {
    case PersonalitySource::Header: return common.header().member(item.member);
    case PersonalitySource::Alignment: return common.alignment().member(item.member);
    case PersonalitySource::IcDefaultData: return common.icDefaultData().member(item.member);
    case PersonalitySource::CommonBytes120: return common.bytes120().member(item.member);
    case PersonalitySource::CommonBytes123: return common.bytes123().member(item.member);
    case PersonalitySource::CommonChecksum: return common.commonChecksum();
    case PersonalitySource::Trailer: return common.trailer().member(item.member);
    case PersonalitySource::TrailerTail: return common.trailerTail().member(item.member);
    case PersonalitySource::Identity: return personality.identity().member(item.member);
    case PersonalitySource::Options: return personality.options().member(item.member);
    case PersonalitySource::OwnGroupNumbers: return personality.ownGroupNumbers();
    case PersonalitySource::ConventionalPersonalities: return personality.conventionalPersonalities();
    case PersonalitySource::PersonalityChecksum: return personality.checksum();
    case PersonalitySource::FiveDigitLookup: return personality.fiveDigitLookup();
    case PersonalitySource::DialStrings:
    case PersonalitySource::ShortformEntries: return personality.shortformDialling();
    }
    fatalError("c_per", kUnknownSourceLine);
}

struct GridShape {
    std::int32_t rows;      // rows the layout carries
    std::int32_t capacity;  // rows of the table
    std::int32_t columns;
};

GridShape gridShape(PersonalitySource source, PersonalityLayout layout) {
    switch (source) {
    case PersonalitySource::OwnGroupNumbers: return {15, 15, 3};
    case PersonalitySource::ConventionalPersonalities:
        return {personalityLayoutShape(layout).conventionalRows, 16, 7};
    case PersonalitySource::FiveDigitLookup: return {40, 40, 4};
    default: fatalError("c_per", kNotAGridLine);
    }
}

// The four codecs of short-form entry e, in the order the file holds them.
std::array<FieldCodec*, kShortformEntryValues> entryCodecsInFileOrder(ShortformDiallingTable& table,
                                                                      std::size_t entry) {
    const ShortformDiallingTable::EntryCodecs codecs = table.entryCodecs(static_cast<std::int32_t>(entry));
    return {&codecs.flag, &codecs.prefix, &codecs.ident, &codecs.unit};
}

using DialTexts = std::array<std::string_view, kDialSlots>;

// The dial strings of the block, when every one can be stored: each ends
// with a NUL inside its slot, holds only dial characters, and all of them
// together fit the packed store. Checked before anything is stored.
std::optional<DialTexts> storableDialStrings(BlockView block, std::size_t at) {
    DialTexts texts;
    int packedBytes = 0;
    for (std::size_t k = 0; k < kDialSlots; ++k) {
        const auto text = slotText(block, at + k * kDialSlotSize, kDialSlotSize);
        if (!text || !ShortFormDigitStore::isDialText(*text)) return std::nullopt;
        packedBytes += ShortFormDigitStore::packedSize(text->size());
        texts[k] = *text;
    }
    if (packedBytes > ShortFormDigitStore::kSize) return std::nullopt;
    return texts;
}

// All seventeen strings replace the old ones. Emptying every string first
// lets each new one find room, since together they are known to fit.
void storeDialStrings(ShortformDiallingTable& table, const DialTexts& texts) {
    for (std::size_t k = 0; k < kDialSlots; ++k) table.setTextAt("", static_cast<std::int32_t>(k), 0);
    for (std::size_t k = 0; k < kDialSlots; ++k) {
        const std::string text(texts[k]);
        table.setTextAt(text.c_str(), static_cast<std::int32_t>(k), 0);
    }
}

// One item of the block into the code plug.
void readItem(const Parts& parts, const PersonalityFileItem& item, PersonalityLayout layout,
              BlockView block, const DialTexts& dialTexts) {
    const auto at = static_cast<std::size_t>(item.offsetIn(layout));
    switch (item.kind) {
    case PersonalityItemKind::Value: codecOf(parts, item).setValue(valueAt(block, at)); break;
    case PersonalityItemKind::Points: {
        FieldCodec& codec = codecOf(parts, item);
        for (std::size_t row = 0; row < kSevenPoints; ++row)
            codec.setValueAt(valueAt(block, at + row * kPersonalityValueSize), static_cast<std::int32_t>(row), 0);
        break;
    }
    case PersonalityItemKind::Grid: {
        FieldCodec& codec = codecOf(parts, item);
        const GridShape shape = gridShape(item.source, layout);
        std::size_t cell = at;
        for (std::int32_t row = 0; row < shape.rows; ++row)
            for (std::int32_t column = 0; column < shape.columns; ++column, cell += kPersonalityValueSize)
                codec.setValueAt(valueAt(block, cell), row, column);
        // Rows a shorter layout lacks are emptied, not left from before.
        for (std::int32_t row = shape.rows; row < shape.capacity; ++row)
            for (std::int32_t column = 0; column < shape.columns; ++column) codec.setValueAt(0, row, column);
        break;
    }
    case PersonalityItemKind::SerialText: {
        // The slot's text up to its NUL; the codec keeps at most ten characters.
        const char* first = reinterpret_cast<const char*>(block.data() + at);
        const std::string text(first, strnlen(first, kSerialSlotSize));
        codecOf(parts, item).setText(text.c_str());
        break;
    }
    case PersonalityItemKind::DialSlots: storeDialStrings(parts.personality.shortformDialling(), dialTexts); break;
    case PersonalityItemKind::Entries:
        for (std::size_t entry = 0; entry < kShortformEntryCount; ++entry) {
            std::size_t value = at + entry * kShortformEntryValues * kPersonalityValueSize;
            for (FieldCodec* codec : entryCodecsInFileOrder(parts.personality.shortformDialling(), entry)) {
                codec->setValue(valueAt(block, value));
                value += kPersonalityValueSize;
            }
        }
        break;
    }
}

// One item of the code plug into the block.
void writeItem(const Parts& parts, const PersonalityFileItem& item, PersonalityLayout layout,
               Block& block) {
    const auto at = static_cast<std::size_t>(item.offsetIn(layout));
    switch (item.kind) {
    case PersonalityItemKind::Value: {
        std::int32_t value = 0;
        codecOf(parts, item).getValue(value);
        putValue(block, at, value);
        break;
    }
    case PersonalityItemKind::Points: {
        FieldCodec& codec = codecOf(parts, item);
        for (std::size_t row = 0; row < kSevenPoints; ++row) {
            std::int32_t value = 0;
            codec.getValueAt(value, static_cast<std::int32_t>(row), 0);
            putValue(block, at + row * kPersonalityValueSize, value);
        }
        break;
    }
    case PersonalityItemKind::Grid: {
        FieldCodec& codec = codecOf(parts, item);
        const GridShape shape = gridShape(item.source, layout);
        std::size_t cell = at;
        for (std::int32_t row = 0; row < shape.rows; ++row)
            for (std::int32_t column = 0; column < shape.columns; ++column, cell += kPersonalityValueSize) {
                std::int32_t value = 0;
                codec.getValueAt(value, row, column);
                putValue(block, cell, value);
            }
        break;
    }
    case PersonalityItemKind::SerialText: {
        const char* text = nullptr;
        codecOf(parts, item).getText(text);
        putText(block, at, kSerialSlotSize, text);
        break;
    }
    case PersonalityItemKind::DialSlots: {
        ShortformDiallingTable& table = parts.personality.shortformDialling();
        for (std::size_t k = 0; k < kDialSlots; ++k) {
            const char* text = nullptr;
            table.getTextAt(static_cast<std::int32_t>(k), 0, text);
            putText(block, at + k * kDialSlotSize, kDialSlotSize, text);
        }
        break;
    }
    case PersonalityItemKind::Entries:
        for (std::size_t entry = 0; entry < kShortformEntryCount; ++entry) {
            std::size_t value = at + entry * kShortformEntryValues * kPersonalityValueSize;
            for (FieldCodec* codec : entryCodecsInFileOrder(parts.personality.shortformDialling(), entry)) {
                std::int32_t shown = 0;
                codec->getValue(shown);
                putValue(block, value, shown);
                value += kPersonalityValueSize;
            }
        }
        break;
    }
}

// The sum byte and the header of a block of the layout's size.
bool isSoundBlock(BlockView block, PersonalityLayout layout) {
    if (PersonalityFormat::blockSum(block, layout) != block.back()) return false;
    return checkHeader(FileHeaderView(block.data(), kFileHeaderSize), kFileTypePersonality) == 1;
}

// Seek to 0 and read the layout's block; the stream's result.
int readBlock(DataStream& stream, PersonalityLayout layout, Block& block) {
    block.assign(personalityLayoutShape(layout).blockSize, 0);
    int result = stream.seek(0);
    if (result == 0) result = stream.read(block.data(), static_cast<std::uint16_t>(block.size()));
    return result;
}

// Code plugs of their own for looking at a block through the codecs,
// without touching the code plug the block may later be read into: one with
// the common part only (the header values), and one with every part.
struct ScratchHeader {
    ScratchHeader() { plug.attachParts(&common, nullptr, nullptr); }

    CodePlug plug;
    CommonPart common{&plug};
};

struct ScratchPlug {
    ScratchPlug() { plug.attachParts(&common, &network, &personality); }

    CodePlug plug;
    CommonPart common{&plug};
    NetworkPart network{&plug};
    PersonalityPart personality{&plug};
};

std::int32_t shownValue(FieldCodec& codec) {
    std::int32_t value = 0;
    codec.getValue(value);
    return value;
}

// Whether bytes 983 and 987 repeat the bytes of the group number word at
// 979 as the layout-5 writer stores them (under the group dialling flag).
bool holdsLayout5Repetition(BlockView block) {
    using enum PersonalitySource;
    ScratchPlug scratch;
    if (!scratch.plug.image()) return false;
    IdentityRecord& identity = scratch.personality.identity();
    for (std::size_t member : {IdentityRecord::twoThreeDigitGroupDial, IdentityRecord::lowestCallableGroupNumb})
        identity.member(member).setValue(valueAt(block, layout5Offset(Identity, member)));
    for (std::size_t member : {IdentityRecord::highestCallableGrpNot27, IdentityRecord::lowestCallableGrpNot27})
        if (shownValue(identity.member(member)) != valueAt(block, layout5Offset(Identity, member))) return false;
    return true;
}

// A sound 3333-byte block that is of layout 4 rather than 5.
bool isLayout4Block(BlockView block) {
    return personalityBlockLayoutVersion(block) == 4 && !holdsLayout5Repetition(block);
}

}  // namespace

int personalityBlockLayoutVersion(std::span<const std::uint8_t> block) {
    using enum PersonalitySource;
    if (block.size() < personalityLayoutShape(PersonalityLayout::Layout5).blockSize) return 6;
    ScratchHeader scratch;
    if (!scratch.plug.image()) return 6;
    HeaderRecord& header = scratch.common.header();
    for (std::size_t member : {HeaderRecord::modelNumberIdentifier, HeaderRecord::cpVersionMajor,
                               HeaderRecord::cpVersionMinor})
        header.member(member).setValue(valueAt(block, layout5Offset(Header, member)));
    return codePlugLayoutVersion(scratch.plug);
}

std::uint8_t PersonalityFormat::blockSum(std::span<const std::uint8_t> block, PersonalityLayout layout) {
    const std::size_t summed = std::min<std::size_t>(block.size(), personalityLayoutShape(layout).blockSize - 1u);
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < summed; ++i) sum = static_cast<std::uint8_t>(sum + block[i]);
    return sum;
}

int PersonalityFormat::probe(DataStream& stream, PersonalityLayout layout) {
    Block block;
    if (readBlock(stream, layout, block) != 0 || !isSoundBlock(block, layout)) return 0;
    switch (layout) {
    case PersonalityLayout::Layout5: return isLayout4Block(block) ? 0 : 1;
    case PersonalityLayout::Layout4: return isLayout4Block(block) ? 1 : 0;
    default: return 1;
    }
}

int PersonalityFormat::read(CodePlug& plug) {
    const std::optional<Parts> parts = partsOf(plug);
    if (!parts) return 1;
    Block block;
    if (int result = readBlock(stream(), layout_, block); result != 0) return result;

    // Everything that can refuse the file is decided before the first value is stored.
    const auto dialStrings =
        storableDialStrings(block, static_cast<std::size_t>(
                                       findItem(PersonalitySource::DialStrings, 0).offsetIn(layout_)));
    if (!isSoundBlock(block, layout_) || !dialStrings) {
        setError(kHeaderCategory, kDamagedFile);
        return 1;
    }

    const auto items = personalityFileItems();
    auto readPart = [&](bool common) {
        for (const PersonalityFileItem& item : items)
            if (isCommonSource(item.source) == common && item.use == PersonalityItemUse::ReadWrite &&
                item.offsetIn(layout_) != kNotCarried)
                readItem(*parts, item, layout_, block, *dialStrings);
    };
    readPart(true);
    parts->common.refresh();
    readPart(false);
    parts->personality.options().setRadioWriteMark(0);
    // The conventional frequencies just read go into their channel words
    // too, and the check byte covers them.
    parts->personality.encode();
    return 0;
}

int PersonalityFormat::write(CodePlug& plug, std::string_view description, FormatHandler& handler,
                             PersonalityLayout layout) {
    const std::optional<Parts> parts = partsOf(plug);
    if (!parts) return 1;
    // Bytes no value fills stay 0: nothing else of the program's memory reaches the file.
    Block block(personalityLayoutShape(layout).blockSize, 0);
    buildHeader(FileHeaderBytes(block.data(), kFileHeaderSize), kFileTypePersonality, description);
    for (const PersonalityFileItem& item : personalityFileItems())
        if (item.offsetIn(layout) != kNotCarried) writeItem(*parts, item, layout, block);
    block.back() = blockSum(block, layout);

    DataStream& stream = handler.stream();
    if (int result = stream.seek(0); result != 0) return result;
    if (int result = stream.write(block.data(), static_cast<std::uint16_t>(block.size())); result != 0) return result;
    return stream.commit();
}
