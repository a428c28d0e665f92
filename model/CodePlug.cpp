/*
 * Keeps a code plug's image bytes and the cached values of its parts in step. Loading puts bytes
 * into the image first and then decodes them into the parts; handing out a region encodes the
 * cached values first, so the bytes are current. The parts belong to someone else and stay null
 * until attached, so the loops here skip a missing one. The image can be missing too, when its
 * allocation failed.
 */
#include "model/CodePlug.h"

#include <new>

#include "model/ErrorList.h"
#include "model/FieldCodec.h"

// Built in this order at start-up and destroyed in the reverse order.
CodePlug WorkingCopy;
CodePlug DocumentCopy;
ErrorList DependencyList;

void ResultFold::add(int result) {
    switch (result) {
    case ResultInvalid:
    case ResultOffRaster:
    case ResultValidWithNotice:
    case ResultDuplicate:
    case ResultResetDependents:
        bad_ = true;
        break;
    case ResultConflict:
        conflict_ = true;
        break;
    default:
        break;
    }
}

// Asks bad_ first, so the order of the results does not matter: 1, 4, 3 sets both flags and gives
// invalid, while 1, 4 gives a conflict. With nothing added the state is valid.
ValidationResult ResultFold::state() const {
    if (bad_) return ResultInvalid;
    if (conflict_) return ResultConflict;
    return ResultValid;
}

int validateField(FieldCodec& codec, ErrorList* list) {
    if (codec.isValid(0)) return 1;
    addError(codec.fieldId(), 1, -1, -1, list);
    return 0;
}

std::uint16_t setPartPresent(std::uint16_t value, CodePlugPart* part, EditionMode editionMode) {
    if (!part) return 0;
    std::uint16_t previous = part->present_;
    part->present_ = (editionMode == EditionMode::Network && value != 0) ? 1 : value;
    return previous;
}

std::uint16_t setPartPresent(std::uint16_t value, CodePlugPart* part) {
    return setPartPresent(value, part, editionBlock.editionMode);
}

// A failed allocation leaves image_ null instead of throwing during start-up, which is why loading
// and clearing test it.
CodePlug::CodePlug() : image_(new (std::nothrow) CodePlugImage) {
    if (image_) clearImage(*image_);
}

CodePlug::~CodePlug() = default;

void CodePlug::attachParts(CodePlugPart* common, CodePlugPart* network, CodePlugPart* personality) {
    common_ = common;
    network_ = network;
    personality_ = personality;
}

void CodePlug::refresh() {
    for (CodePlugPart* part : {common_, network_, personality_})
        if (part) part->refresh();
}

void CodePlug::loadImage(int kind, ImageBuffer buffer) {
    if (!image_) return;
    copyImageRegion(kind, buffer, *image_);
    if (kind == RegionNetwork) {
        // Only the network bytes changed; cached personality values stay.
        if (network_) network_->decode();
    } else if (kind != RegionNothing) {
        unpack();
    }
}

void CodePlug::partRegion(int kind, std::uint16_t& offset, std::uint16_t& length, std::uint8_t*& pointer) {
    // Without this the region would lack frequencies that so far exist only as cached values. The
    // pointer leads into the live image, not to a copy, so later changes show through it.
    pack();
    imageRegion(kind, offset, length, pointer, image_.get());
}

void CodePlug::loadOldImage(ImageBuffer buffer) {
    if (!image_) return;
    upgradeImage(buffer, *image_);
    unpack();
}

std::uint16_t CodePlug::clear() {
    if (image_) clearImage(*image_);
    std::uint16_t commonPresent = 0;
    for (CodePlugPart* part : {network_, personality_, common_}) {
        if (!part) continue;
        std::uint16_t previous = setPartPresent(0, part);
        if (part == common_) commonPresent = previous;
        part->setValid(0);
    }
    return commonPresent;
}

void CodePlug::pack() {
    for (CodePlugPart* part : {network_, personality_})
        if (part) part->encode();
}

void CodePlug::unpack() {
    for (CodePlugPart* part : {network_, personality_})
        if (part) part->decode();
}

void CodePlug::copyFrom(const CodePlug& source) {
    if (&source == this) return;
    // Both arrays must list the parts in the same order, because the index alone pairs source and
    // target. A pair with either side missing is skipped.
    const CodePlugPart* from[] = {source.common_, source.network_, source.personality_};
    CodePlugPart* to[] = {common_, network_, personality_};
    for (int i = 0; i < 3; ++i)
        if (from[i] && to[i]) to[i]->copyFrom(*from[i]);
}
