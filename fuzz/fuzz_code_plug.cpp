// A code plug image comes from a file or a radio and may hold anything:
// loading it, validating every part and copying it into the other code plug
// must neither crash, read outside the image nor end the program.
//
// Input: up to 970 image bytes (zero-filled when shorter); a 971st byte, when
// present, chooses which parts count as present (bits 0, 1, 2: common,
// network, personality), since several rules look at the other parts'
// presence. Without it every part is present.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "model/CodePlug.h"
#include "model/CodePlugParts.h"
#include "model/ErrorList.h"
#include "tests/support/RecordingPresenter.h"

namespace {

struct TwoCodePlugs {
    RecordingPresenter presenter;  // a message box answers at once
    NumberedMessageTable messages;
    CodePlug loaded;
    CodePlug other;
    CodePlugParts loadedParts{loaded};
    CodePlugParts otherParts{other};
};

TwoCodePlugs& plugs() {
    static TwoCodePlugs instance;
    return instance;
}

void validateAll(CodePlug& plug, ErrorList& list) {
    for (CodePlugPart* part : {plug.commonPart(), plug.networkPart(), plug.personalityPart()}) {
        // The valid word of the common part decides whether frequencies
        // are checked against the base, as after a real load.
        part->setValid(static_cast<std::uint16_t>(part->validate(&list)));
        part->state();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TwoCodePlugs& p = plugs();
    std::array<std::uint8_t, kImageSize> buffer{};
    std::copy_n(data, std::min<std::size_t>(size, kImageSize), buffer.begin());
    const std::uint8_t present = size > kImageSize ? data[kImageSize] : 0x07;

    p.loaded.loadImage(RegionWholeImage, ImageBuffer(buffer));
    CodePlugPart* parts[] = {p.loaded.commonPart(), p.loaded.networkPart(), p.loaded.personalityPart()};
    for (int i = 0; i < 3; ++i) setPartPresent(static_cast<std::uint16_t>((present >> i) & 1), parts[i]);

    ErrorList list;
    validateAll(p.loaded, list);
    p.other.copyFrom(p.loaded);
    validateAll(p.other, list);
    std::uint16_t offset = 0;
    std::uint16_t length = 0;
    std::uint8_t* bytes = nullptr;
    p.other.partRegion(RegionWholeImage, offset, length, bytes);

    p.presenter.boxes.clear();
    DependencyList.clear();
    return 0;
}
