/*
 * Moves the code plug between radio memory and the in-memory copies. Reading fetches the whole
 * image into a scratch code plug, converts it if the radio keeps an older layout, checks
 * checksums, and only then touches DocumentCopy and WorkingCopy. Writing marks and refreshes the
 * plug, cuts out the part's region, repacks it section by section for an older layout, and sends
 * it as one run of bytes.
 */
#include "radio/RadioImage.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "base/Messages.h"
#include "files/FormatHandler.h"
#include "model/CodePlug.h"
#include "model/CodePlugImage.h"
#include "model/CommonPart.h"
#include "model/FieldCodec.h"
#include "model/PersonalityPart.h"

namespace {

// Lines of the fatal errors this module reports.
constexpr int kUnknownTransferLine = 252;  // a read of a transfer part outside 1..4
constexpr int kEarlySectionLine = 362;  // a first section the early layout does not have
constexpr int kFamily4SectionLine = 438;  // a first section the family-4 layout does not have

}  // namespace

namespace {

constexpr int kRadioDataCategory = 9;
constexpr int kCommonChecksumCode = 31;
constexpr int kNetworkChecksumCode = 32;
constexpr int kPersonalityChecksumCode = 33;
constexpr int kMemoryCategory = 2;
constexpr int kNoMemoryCode = 8;

// Bytes 0..5 (factory data) and 966..969 never go to the radio.
constexpr std::uint16_t kFirstWritten = 6;
constexpr std::uint16_t kWrittenEnd = 966;
// The most an older layout sends at once (TransferAll of the early layout is 876 bytes).
constexpr std::size_t kPackBufferSize = 959;

// Used directly when the plug has no personality part. Both older personality packers copy byte
// 441 unchanged, so the mark survives repacking.
constexpr std::uint16_t kRadioWriteMarkByte = 441;
constexpr std::uint8_t kRadioWriteMarkBit = 0x02;

constexpr std::uint16_t kSectionCommon = 6;
constexpr std::uint16_t kSectionNetwork = 147;
constexpr std::uint16_t kSectionPersonality = 400;
constexpr std::uint16_t kSectionTrailer = 954;

// High byte first: bytes 0x05 and 0x12 give 0x0512, which radioLayoutOf takes as family 5.
std::uint16_t modelCodeOf(const CodePlugImage& image) { return static_cast<std::uint16_t>(image[6] << 8 | image[7]); }
int majorVersionOf(const CodePlugImage& image) { return image[18] >> 5; }

bool checksumValid(CodePlug& plug, const ChecksumStretch& stretch) {
    ChecksumCodec codec(&plug, stretch);
    return codec.isValid(0) != 0;
}

std::uint8_t sum(const CodePlugImage& image, std::uint16_t first, std::uint16_t last) {
    std::uint8_t total = 0;
    for (std::uint16_t i = first; i <= last; ++i) total = static_cast<std::uint8_t>(total + image[i]);
    return total;
}

// Collects the bytes of the sections an older layout sends.
class SectionWriter {
public:
    explicit SectionWriter(const CodePlugImage& image) : image_(image) { bytes_.reserve(kPackBufferSize); }
    void copy(std::uint16_t first, std::uint16_t last) {
        for (std::uint16_t i = first; i <= last; ++i) bytes_.push_back(image_[i]);
    }
    void put(std::uint8_t byte) { bytes_.push_back(byte); }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    const CodePlugImage& image_;
    std::vector<std::uint8_t> bytes_;
};

// Packs image bytes 400 to 953 into 470: the low three bits of byte 442 move into byte 433, and
// bytes 756 to 839 are left out. The next section then lies at 400 + 470 = 870, the early trailer
// offset in packOlderLayout.
void earlyPersonality(const CodePlugImage& image, SectionWriter& out) {
    std::uint8_t old433 = image[433], old442 = image[442];
    auto new433 = static_cast<std::uint8_t>((old433 & 0xF8) | (old442 & 0x07));
    auto new442 = static_cast<std::uint8_t>(old442 & 0xE0);
    // comp is how far the byte sum drops. With 433 = 0x1D and 442 = 0xA3 the new bytes are 0x1B
    // and 0xA0, so comp is 5 plus the sum of the omitted bytes; the stored checksum is lowered by
    // the same amount.
    auto comp = static_cast<std::uint8_t>(old433 + old442 - new433 - new442 + sum(image, 756, 839));
    out.copy(400, 432);
    out.put(new433);
    out.copy(434, 441);
    out.put(new442);
    out.copy(443, 755);
    out.copy(840, 952);
    out.put(static_cast<std::uint8_t>(image[953] - comp));
}

// Shifts bits 1 to 5 of byte 197 up by one, keeps bits 0 and 7 and drops bit 6, so 0x93 becomes
// 0xA5. Leaving out bytes 204 to 210 makes the section 246 bytes, and 147 + 246 = 393 is where the
// personality follows.
void family4Network(const CodePlugImage& image, SectionWriter& out) {
    std::uint8_t old197 = image[197];
    auto new197 = static_cast<std::uint8_t>((old197 & 0x81) | ((old197 & 0x3E) << 1));
    auto comp = static_cast<std::uint8_t>(old197 - new197 + sum(image, 204, 210));
    out.copy(147, 196);
    out.put(new197);
    out.copy(198, 203);
    out.copy(211, 398);
    out.put(static_cast<std::uint8_t>(image[399] - comp));
}

// Like earlyPersonality, but bytes 427 to 429, 442 and 443 go as well, so only the low three bits
// of 442 survive, in byte 433. That leaves 465 bytes, and 393 + 465 = 858 is the trailer's offset.
void family4Personality(const CodePlugImage& image, SectionWriter& out) {
    std::uint8_t old433 = image[433], old442 = image[442], old443 = image[443];
    auto new433 = static_cast<std::uint8_t>((old433 & 0xF8) | (old442 & 0x07));
    auto comp = static_cast<std::uint8_t>(sum(image, 427, 429) + old433 + old442 + old443 - new433 +
                                          sum(image, 756, 839));
    out.copy(400, 426);
    out.copy(430, 432);
    out.put(new433);
    out.copy(434, 441);
    out.copy(444, 755);
    out.copy(840, 952);
    out.put(static_cast<std::uint8_t>(image[953] - comp));
}

// Sends eight bytes where the early layout sends twelve. If bytes 962 to 964 all hold 0xFF, the
// last one is -(4 * 0xFF) modulo 256, that is 4.
void family4Trailer(const CodePlugImage& image, SectionWriter& out) {
    out.copy(954, 960);
    // old961 - (old962 + old961 + old962 + old963 + old964): 961 cancels out.
    out.put(static_cast<std::uint8_t>(-(2 * image[962] + image[963] + image[964])));
}

// The sections of an older layout from the region's first byte on, and the
// radio offset of the first one.
void packOlderLayout(const CodePlugImage& image, RadioLayout layout, int part, std::uint16_t first,
                     SectionWriter& out, std::uint16_t& radioOffset) {
    bool family4 = layout == RadioLayout::family4;
    const std::uint16_t sections[] = {kSectionCommon, kSectionNetwork, kSectionPersonality, kSectionTrailer};
    // Radio offsets of the same sections. They follow one another without gaps after packing, so
    // the first section's offset is enough for the whole run.
    const std::uint16_t offsets[] = {6, 147, static_cast<std::uint16_t>(family4 ? 393 : 400),
                                     static_cast<std::uint16_t>(family4 ? 858 : 870)};
    int start = -1;
    for (int i = 0; i < 4; ++i)
        if (sections[i] == first) start = i;
    if (start < 0) fatalError("pqxradio", family4 ? kFamily4SectionLine : kEarlySectionLine);
    // TransferNetwork ends after the network, TransferPersonality and
    // TransferNetworkAndPersonality after the personality, TransferAll and
    // TransferTrailer after the trailer.
    int last = part == TransferNetwork                                             ? 1
               : part == TransferPersonality || part == TransferNetworkAndPersonality ? 2
                                                                                      : 3;
    radioOffset = offsets[start];
    for (int section = start; section <= last; ++section) {
        switch (section) {
        case 0: out.copy(6, 146); break;
        case 1: family4 ? family4Network(image, out) : out.copy(147, 399); break;
        case 2: family4 ? family4Personality(image, out) : earlyPersonality(image, out); break;
        case 3: family4 ? family4Trailer(image, out) : out.copy(954, 965); break;
        }
    }
}

}  // namespace

// The high byte is the family. Family 4 wins whatever the version; 0x0512 is early with major
// version 1 and current with 2.
RadioLayout radioLayoutOf(std::uint16_t modelCode, int majorVersion) {
    int family = modelCode >> 8;
    if (family == 4) return RadioLayout::family4;
    if ((family == 5 || family == 6) && majorVersion < 2) return RadioLayout::early;
    return RadioLayout::current;
}

int readRadioImage(FormatHandler& handler, int part) {
    if (part < TransferAll || part > TransferNetworkAndPersonality) fatalError("pqxradio", kUnknownTransferLine);
    std::array<std::uint8_t, kImageSize> buffer;
    buffer.fill(0xFF);
    DataStream& stream = handler.stream();
    if (stream.seek(static_cast<std::int32_t>(ImageRadioAddress)) != 0) return 1;
    if (stream.read(buffer.data(), kImageSize) != kImageSize) return 1;

    // Convert and check in a scratch code plug, so that a failed read leaves
    // the document copy as it was.
    CodePlug scratch;
    if (!scratch.image()) {
        setError(kMemoryCategory, kNoMemoryCode);
        return 1;
    }
    ImageBuffer radioBytes(buffer.data(), kImageSize);
    // Loaded as the current layout first, because the model code and version that tell the layout
    // sit in the image itself.
    scratch.loadImage(RegionWholeImage, radioBytes);
    const CodePlugImage& image = *scratch.image();
    // The model code and version are acted on only when this checksum holds. The conversion starts
    // again from the raw radio bytes, not from the image just loaded.
    if (checksumValid(scratch, kHeaderChecksum2) &&
        radioLayoutOf(modelCodeOf(image), majorVersionOf(image)) != RadioLayout::current)
        scratch.loadOldImage(radioBytes);

    bool wantsNetwork = part != TransferPersonality;
    bool wantsCommon = part != TransferNetwork;
    if (wantsNetwork && !checksumValid(scratch, kNetworkChecksum)) {
        setError(kRadioDataCategory, kNetworkChecksumCode);
        return 1;
    }
    if (wantsCommon) {
        for (const ChecksumStretch& stretch : {kHeaderChecksum1, kHeaderChecksum2, kTrailerChecksum, kCommonChecksum}) {
            if (!checksumValid(scratch, stretch)) {
                setError(kRadioDataCategory, kCommonChecksumCode);
                return 1;
            }
        }
        // Matters for TransferPersonality, which skipped the earlier network check; for the other
        // parts that get here it has already passed.
        if (!checksumValid(scratch, kNetworkChecksum)) {
            setError(kRadioDataCategory, kNetworkChecksumCode);
            return 1;
        }
        if (!checksumValid(scratch, kPersonalityChecksum)) {
            setError(kRadioDataCategory, kPersonalityChecksumCode);
            return 1;
        }
    }

    // Every failure return lies above this line, which keeps the copies untouched by a failed
    // read.
    DocumentCopy.loadImage(RegionWholeImage, ImageBuffer(scratch.image()->bytes, kImageSize));
    switch (part) {
    case TransferAll:
    case TransferNetworkAndPersonality:
        WorkingCopy.copyFrom(DocumentCopy);
        break;
    case TransferNetwork:
        // DocumentCopy only carries the read image here: its network goes into WorkingCopy, and
        // then DocumentCopy takes over the whole result. Copying back earlier would overwrite the
        // network just read.
        if (WorkingCopy.networkPart() && DocumentCopy.networkPart())
            WorkingCopy.networkPart()->copyFrom(*DocumentCopy.networkPart());
        DocumentCopy.copyFrom(WorkingCopy);
        break;
    case TransferPersonality:
        if (WorkingCopy.commonPart() && DocumentCopy.commonPart())
            WorkingCopy.commonPart()->copyFrom(*DocumentCopy.commonPart());
        if (WorkingCopy.personalityPart() && DocumentCopy.personalityPart())
            WorkingCopy.personalityPart()->copyFrom(*DocumentCopy.personalityPart());
        DocumentCopy.copyFrom(WorkingCopy);
        break;
    }
    return 0;
}

int writeRadioImage(FormatHandler& handler, int part, CodePlug& plug) {
    CodePlugImage* image = plug.image();
    if (!image || part < TransferAll || part > TransferTrailer) return 1;
    if (PersonalityPart* personality = findPersonalityPart(plug)) personality->options().setRadioWriteMark(1);
    else (*image)[kRadioWriteMarkByte] |= kRadioWriteMarkBit;
    plug.refresh();
    // The trailer always goes out erased.
    if (CommonPart* common = findCommonPart(plug)) common->trailer().erase();
    else std::fill(image->bytes + kTrailerFirst, image->bytes + kTrailerChecksum.checksumByte + 1, 0xFF);

    std::uint16_t first = 0, length = 0;
    std::uint8_t* pointer = nullptr;
    plug.partRegion(part, first, length, pointer);
    // A region of 970 bytes from 0 is cut to 966 here and to 960 from byte 6 below, so bytes 6 to
    // 965 go out.
    if (first + length >= kWrittenEnd) length = static_cast<std::uint16_t>(kWrittenEnd - first);
    if (first < kFirstWritten) {
        length = static_cast<std::uint16_t>(length - (kFirstWritten - first));
        first = kFirstWritten;
    }

    const std::uint8_t* bytes = image->bytes + first;
    std::uint16_t radioOffset = first;
    // Lives to the end of the function because bytes may point into its buffer during the write.
    SectionWriter packed(*image);
    RadioLayout layout = radioLayoutOf(modelCodeOf(*image), majorVersionOf(*image));
    if (layout != RadioLayout::current) {
        // From here first only selects the starting section; the length comes from the packed
        // bytes. A family-4 personality goes to 3456 + 393 = 3849 in the radio.
        packOlderLayout(*image, layout, part, first, packed, radioOffset);
        bytes = packed.bytes().data();
        length = static_cast<std::uint16_t>(packed.bytes().size());
    }
    DataStream& stream = handler.stream();
    if (stream.seek(static_cast<std::int32_t>(ImageRadioAddress + radioOffset)) != 0) return 1;
    if (stream.write(bytes, length) != length) return 1;
    return 0;
}
