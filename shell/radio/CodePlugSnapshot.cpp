/*
 * Saves and restores a code plug in layers: copyFrom first, then the raw image bytes, then the
 * parts' present and valid words. Both directions keep this order, because each later layer
 * corrects what copyFrom may leave different.
 */
#include "shell/radio/CodePlugSnapshot.h"

#include <algorithm>

namespace {

// This order is the index into words_, so take and restore must share it.
std::array<CodePlugPart*, 3> partsOf(const CodePlug& plug) {
    return {plug.commonPart(), plug.networkPart(), plug.personalityPart()};
}

void copyImage(const CodePlug& from, CodePlug& to) {
    if (from.image() != nullptr && to.image() != nullptr)
        std::copy(from.image()->bytes, from.image()->bytes + kImageSize, to.image()->bytes);
}

}  // namespace

CodePlugSnapshot::CodePlugSnapshot() : parts_(plug_) {}

void CodePlugSnapshot::take(const CodePlug& source) {
    plug_.copyFrom(source);
    // The copy leaves the trailer and recomputes checksums: the bytes
    // themselves make it exact.
    copyImage(source, plug_);
    std::array<CodePlugPart*, 3> parts = partsOf(source);
    // A missing part is recorded as zeros, which keeps the later indexes aligned.
    for (std::size_t i = 0; i < parts.size(); ++i)
        words_[i] = parts[i] ? PartWords{parts[i]->present(), parts[i]->valid()} : PartWords{};
    taken_ = true;
}

void CodePlugSnapshot::restore(CodePlug& target) const {
    if (!taken_) return;
    target.copyFrom(plug_);
    copyImage(plug_, target);
    std::array<CodePlugPart*, 3> parts = partsOf(target);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i] == nullptr) continue;
        setPartPresent(words_[i].present, parts[i]);
        parts[i]->setValid(words_[i].valid);
    }
}
