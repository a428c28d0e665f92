// Feeds arbitrary bytes through the probe and the reader of every
// personality file layout, as the open window does. A refused read must
// leave the code plug exactly as it was; a file that was read must write
// back into a file the same reader accepts. Each input is also tried with
// its header check byte and sum byte made right for the layout, so that the
// values behind the checks are reached too.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "files/FileHeader.h"
#include "files/MemoryStream.h"
#include "files/PersonalityFormats.h"
#include "model/CodePlug.h"
#include "model/CommonPart.h"
#include "model/NetworkPart.h"
#include "model/PersonalityPart.h"
#include "tests/support/RecordingPresenter.h"

namespace {

struct PartedPlug {
    PartedPlug() { plug.attachParts(&common, &network, &personality); }

    // Back to a cleared image, cached values included, for the next input.
    void reset() {
        CodePlugImage cleared;
        clearImage(cleared);
        plug.loadImage(RegionWholeImage, ImageBuffer(cleared.bytes, kImageSize));
    }

    std::vector<std::uint8_t> imageBytes() {
        return {plug.image()->bytes, plug.image()->bytes + kImageSize};
    }

    CodePlug plug;
    CommonPart common{&plug};
    NetworkPart network{&plug};
    PersonalityPart personality{&plug};
};

// The input with the checks of the layout's block right, when it is long enough.
std::vector<std::uint8_t> sealed(std::span<const std::uint8_t> bytes, PersonalityLayout layout) {
    std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
    const std::size_t blockSize = personalityLayoutShape(layout).blockSize;
    if (copy.size() < blockSize) return copy;
    copy[kFileHeaderCheckOffset] = headerChecksum(FileHeaderView(copy.data(), kFileHeaderSize));
    copy[blockSize - 1] = PersonalityFormat::blockSum(copy, layout);
    return copy;
}

// Built once: making code plugs would take most of each run.
PartedPlug& target() {
    static PartedPlug plug;
    return plug;
}

PartedPlug& rereadTarget() {
    static PartedPlug plug;
    return plug;
}

void probeAndRead(std::span<const std::uint8_t> bytes, PersonalityLayout layout) {
    MemoryStream stream(bytes);
    const int accepted = PersonalityFormat::probe(stream, layout);

    PartedPlug& target = ::target();
    target.reset();
    const std::vector<std::uint8_t> before = target.imageBytes();
    PersonalityFormat reader(stream, layout);
    if (reader.read(target.plug) != 0) {
        if (target.imageBytes() != before) __builtin_trap();
        return;
    }
    if (!accepted) return;

    MemoryStream written;
    PersonalityFormat writer(written, layout);
    if (PersonalityFormat::write(target.plug, "again", writer, layout) != 0) __builtin_trap();
    PartedPlug& again = rereadTarget();
    again.reset();
    PersonalityFormat rereader(written, layout);
    if (rereader.read(again.plug) != 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static RecordingPresenter presenter;
    const std::span<const std::uint8_t> bytes(data, size);
    for (PersonalityLayout layout : kPersonalityProbeOrder) {
        probeAndRead(bytes, layout);
        probeAndRead(sealed(bytes, layout), layout);
    }
    return 0;
}
