#include "files/NetworkFormats.h"

#include <algorithm>
#include <vector>

#include "base/Messages.h"
#include "files/FileHeader.h"
#include "model/CodePlug.h"
#include "model/NetworkPart.h"

namespace {

// Lines of the fatal errors this module reports.
constexpr int kTableShapeLine = 1;  // a network table other than the layout expects

}  // namespace

namespace {

// Error record: category 6 (file header), code 34 (damaged file).
constexpr int kHeaderCategory = 6;
constexpr int kDamagedFile = 34;

constexpr std::size_t kValueSize = 4;
constexpr std::uint16_t kRecordValuesOffset = kFileHeaderSize;
// Members 1..68 lie at 220 + 4 * (member - 1) in every layout.
constexpr std::size_t kCommonMemberCount = NetworkParamsRecord::blockLSize;
constexpr std::uint16_t kNotCarried = 0;

// Indexed by NetworkLayout. The three keys differ, as do the three
// patterns; none of the keys turns the header signature into the start of a
// QLN file (byte 8 never becomes 60).
constexpr NetworkLayoutShape kShapes[kNetworkLayoutCount] = {
    {1201, 496, {0x5A, 0xC3, 0x17, 0x8E, 0x2B, 0xD4, 0x69}, {0xA5, 0x3C, 0x96, 0x0F, 0x71, 0xE8, 0x4D, 0xB2, 0x1E}},
    {1229, 524, {0x3E, 0x91, 0x6C, 0xF5, 0x08, 0xB7, 0x42}, {0x5B, 0xE1, 0x27, 0x9C, 0x64, 0x0D, 0xF3, 0x88, 0x36}},
    {1265, 560, {0xC7, 0x2D, 0x84, 0x59, 0xEA, 0x13, 0x7B}, {0x69, 0xD2, 0x0B, 0xB4, 0x47, 0xFE, 0x21, 0x9A, 0x53}},
};

// The members after the first 68, in member order, with their offset in
// each layout (indexed by NetworkLayout); kNotCarried where a layout lacks one.
struct FurtherMember {
    NetworkParamsRecord::Member member;
    std::uint16_t offset[kNetworkLayoutCount];
};

constexpr FurtherMember kFurtherMembers[] = {
    {NetworkParamsRecord::blockLSize, {kNotCarried, 492, 492}},
    {NetworkParamsRecord::blockMSize, {kNotCarried, 496, 496}},
    {NetworkParamsRecord::blockSSize, {kNotCarried, 500, 500}},
    {NetworkParamsRecord::rescanLastChannel, {kNotCarried, 504, 504}},
    {NetworkParamsRecord::longShortLoop, {kNotCarried, 508, 508}},
    {NetworkParamsRecord::l2Parameter, {kNotCarried, 512, 512}},
    {NetworkParamsRecord::networkBits207, {kNotCarried, kNotCarried, 516}},
    {NetworkParamsRecord::networkBits208, {kNotCarried, kNotCarried, 520}},
    {NetworkParamsRecord::rssiMarginLevelLm5, {kNotCarried, 516, 524}},
    {NetworkParamsRecord::networkWord209, {492, kNotCarried, kNotCarried}},
};

// The tables in file order, each over its full capacity.
enum class NetworkTableId { PreferentialNdd, ControlChannelList, AccessAuthorisation, ChannelFrequencyPlan };

struct FileTable {
    NetworkTableId table;
    std::int32_t rows;
    std::int32_t columns;
};

constexpr FileTable kFileTables[] = {
    {NetworkTableId::PreferentialNdd, 6, 3},
    {NetworkTableId::ControlChannelList, 32, 3},
    {NetworkTableId::AccessAuthorisation, 8, 2},
    {NetworkTableId::ChannelFrequencyPlan, 15, 3},
};

CodePlugTable& tableOf(NetworkPart& part, const FileTable& entry) {
    CodePlugTable* table = nullptr;
    switch (entry.table) {
    case NetworkTableId::PreferentialNdd: table = &part.preferentialNdd(); break;
    case NetworkTableId::ControlChannelList: table = &part.controlChannelList(); break;
    case NetworkTableId::AccessAuthorisation: table = &part.accessAuthorisation(); break;
    case NetworkTableId::ChannelFrequencyPlan: table = &part.channelFrequencyPlan(); break;
    }
    // The file's capacities are fixed; a table of another shape cannot be stored.
    if (!table || table->rows() != entry.rows || table->columns() != entry.columns) fatalError("c_net", kTableShapeLine);
    return *table;
}

using Block = std::vector<std::uint8_t>;

std::int32_t valueAt(const Block& block, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < kValueSize; ++i) value |= std::uint32_t{block[at + i]} << (8 * i);
    return static_cast<std::int32_t>(value);
}

void putValue(Block& block, std::size_t at, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < kValueSize; ++i) block[at + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

std::size_t layoutIndex(NetworkLayout layout) { return static_cast<std::size_t>(layout); }

// Calls visitMember(member, offset) for every record member the layout
// carries, in member order, then visitCell(table, row, column, offset) for
// every table cell in file order.
template <typename VisitMember, typename VisitCell>
void forEachValue(NetworkPart& part, NetworkLayout layout, VisitMember visitMember, VisitCell visitCell) {
    NetworkParamsRecord& params = part.params();
    for (std::size_t member = 0; member < kCommonMemberCount; ++member)
        visitMember(params.member(member), kRecordValuesOffset + kValueSize * member);
    for (const FurtherMember& further : kFurtherMembers)
        if (const std::uint16_t at = further.offset[layoutIndex(layout)]; at != kNotCarried)
            visitMember(params.member(further.member), at);
    std::size_t at = networkLayoutShape(layout).tableOffset;
    for (const FileTable& entry : kFileTables) {
        CodePlugTable& table = tableOf(part, entry);
        for (std::int32_t row = 0; row < entry.rows; ++row)
            for (std::int32_t column = 0; column < entry.columns; ++column, at += kValueSize)
                visitCell(table, row, column, at);
    }
}

// Seek to 0 and read count bytes; the stream's result.
int readBytes(DataStream& stream, Block& block, std::size_t count) {
    block.assign(count, 0);
    int result = stream.seek(0);
    if (result == 0) result = stream.read(block.data(), static_cast<std::uint16_t>(count));
    return result;
}

// The block of the layout from the stream, unscrambled; the stream's result.
int readBlock(DataStream& stream, NetworkLayout layout, Block& block) {
    const int result = readBytes(stream, block, networkLayoutShape(layout).blockSize);
    if (result == 0) NetworkFormat::scramble(block, layout);
    return result;
}

bool sumHolds(const Block& block, NetworkLayout layout) {
    return block.back() == NetworkFormat::blockSum(block, layout);
}

bool headerHolds(const Block& block) {
    return checkHeader(FileHeaderView(block.data(), kFileHeaderSize), kFileTypeNetwork) == 1;
}

}  // namespace

const NetworkLayoutShape& networkLayoutShape(NetworkLayout layout) { return kShapes[layoutIndex(layout)]; }

NetworkLayout networkLayoutForVersion(int layoutVersion) {
    if (layoutVersion <= 1) return NetworkLayout::Layout01;
    if (layoutVersion == 2) return NetworkLayout::Layout2;
    return NetworkLayout::Layout3;
}

void NetworkFormat::scramble(std::span<std::uint8_t> bytes, NetworkLayout layout) {
    const auto& key = networkLayoutShape(layout).scrambleKey;
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] ^= key[i % key.size()];
}

std::uint8_t NetworkFormat::blockSum(std::span<const std::uint8_t> block, NetworkLayout layout) {
    const std::size_t summed = std::min<std::size_t>(block.size(), networkLayoutShape(layout).blockSize - 1u);
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < summed; ++i) sum = static_cast<std::uint8_t>(sum + block[i]);
    return sum;
}

int NetworkFormat::probe(DataStream& stream, NetworkLayout layout) {
    Block block;
    if (readBlock(stream, layout, block) != 0 || !sumHolds(block, layout)) return 0;
    return headerHolds(block) ? 1 : 0;
}

int NetworkFormat::read(CodePlug& plug) {
    NetworkPart* part = findNetworkPart(plug);
    if (!part || !plug.image()) return 1;
    Block block;
    if (int result = readBlock(stream(), layout_, block); result != 0) return result;
    if (!sumHolds(block, layout_) || !headerHolds(block)) {
        setError(kHeaderCategory, kDamagedFile);
        return 1;
    }
    forEachValue(
        *part, layout_, [&](FieldCodec& member, std::size_t at) { member.setValue(valueAt(block, at)); },
        [&](CodePlugTable& table, std::int32_t row, std::int32_t column, std::size_t at) {
            table.setValueAt(valueAt(block, at), row, column);
        });
    // The frequencies just read go into their channel words, and byte 399
    // is computed afresh over everything stored (the file's copy is ignored).
    part->encode();
    return 0;
}

int NetworkFormat::readDescription(DataStream& stream, std::string& text) {
    Block buffer;
    const int result = readBytes(stream, buffer, kFileHeaderCheckOffset);
    if (result != 0) return result;
    scramble(buffer, layout_);
    // The NUL after the field keeps a description without its own NUL to 200 characters.
    buffer[kFileHeaderConstantsOffset] = 0;
    text.assign(reinterpret_cast<const char*>(buffer.data() + kFileHeaderDescriptionOffset));
    return 0;
}

int NetworkFormat::write(CodePlug& plug, std::string_view description, FormatHandler& handler,
                         NetworkLayout layout) {
    NetworkPart* part = findNetworkPart(plug);
    if (!part || !plug.image()) return 1;
    const NetworkLayoutShape& shape = networkLayoutShape(layout);
    Block block(shape.blockSize);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = shape.fillPattern[i % shape.fillPattern.size()];
    buildHeader(FileHeaderBytes(block.data(), kFileHeaderSize), kFileTypeNetwork, description);
    forEachValue(
        *part, layout,
        [&](FieldCodec& member, std::size_t at) {
            std::int32_t value = 0;
            member.getValue(value);
            putValue(block, at, value);
        },
        [&](CodePlugTable& table, std::int32_t row, std::int32_t column, std::size_t at) {
            std::int32_t value = 0;
            table.getValueAt(value, row, column);
            putValue(block, at, value);
        });
    std::int32_t check = 0;
    part->checksum().getValue(check);
    putValue(block, block.size() - 5, check);
    block.back() = blockSum(block, layout);
    scramble(block, layout);

    DataStream& stream = handler.stream();
    if (int result = stream.seek(0); result != 0) return result;
    if (int result = stream.write(block.data(), static_cast<std::uint16_t>(block.size())); result != 0) return result;
    return stream.commit();
}
