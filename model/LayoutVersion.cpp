/*
 * Turns a code plug's header values into a layout number, and joins that number with the edition
 * and the model's flags into one 32-bit mask. Both start from headerValue, which reads through the
 * attached common part, so a code plug without that part ends in a fatal error. RestrictionMask is
 * a stored result: it does not follow later changes to the working copy or the edition until
 * recomputeRestrictionMask runs.
 */
#include "model/LayoutVersion.h"

#include "base/Messages.h"
#include "model/CodePlug.h"
#include "model/CommonPart.h"
#include "model/LinkedFields.h"
#include "model/ModelTable.h"

namespace {

// Lines of the fatal errors this module reports.
constexpr int kUnknownEditionModeLine = 1469;  // an edition mode outside 0..3

}  // namespace

std::uint32_t RestrictionMask = editionBlock.restrictionMask;

namespace {

// The header values the layout version is made of, read through the header
// record's own members.
std::int32_t headerValue(CodePlug& plug, HeaderRecord::Member which) {
    std::int32_t value = 0;
    attachedCommonPart(plug).header().member(which).getValue(value);
    return value;
}

std::uint16_t modelCode(CodePlug& plug) {
    return static_cast<std::uint16_t>(headerValue(plug, HeaderRecord::modelNumberIdentifier));
}

int versionMajor(CodePlug& plug) { return headerValue(plug, HeaderRecord::cpVersionMajor); }
int versionMinor(CodePlug& plug) { return headerValue(plug, HeaderRecord::cpVersionMinor); }

bool isSinglePowerModel(std::uint16_t code) {
    return code == 0x042C || code == 0x042D || code == 0x0436 || code == 0x0437;
}

// Layout 6 has no bit of its own: 0x0038 is the bits of layouts 0, 1 and 2 together (0x20, 0x08
// and 0x10), so a test for one of those bits also hits on layout 6.
std::uint16_t layoutBits(int layout) {
    switch (layout) {
    case 0: return kRestrictLayout0;
    case 1: return kRestrictLayout1;
    case 2: return kRestrictLayout2;
    case 4: return kRestrictLayout4;
    case 6: return kRestrictLayout6;
    default: return 0;  // layouts 3 and 5 carry no bit
    }
}

}  // namespace

// Family 4 is split by bit 1 of the code alone: 0x042C gives 0 and 0x0436 gives 1. The version
// counts only in family 5, where 2.0, 2.1 and 2.2 give 3, 4 and 5. A family 5 major version other
// than 1 or 2 falls through to 6, as do the remaining families.
int codePlugLayoutVersion(CodePlug& plug) {
    std::uint16_t code = modelCode(plug);
    int family = code >> 8;
    if (family == 4) return (code & 0x02) ? 1 : 0;
    if (family == 5) {
        int major = versionMajor(plug);
        if (major == 1) return 2;
        if (major == 2) {
            int minor = versionMinor(plug);
            if (minor == 0) return 3;
            if (minor == 1) return 4;
            return 5;
        }
    }
    return 6;
}

int codePlugLayoutVersion() { return codePlugLayoutVersion(WorkingCopy); }

const ModelRecord& restrictionModelRecord(CodePlug& plug) {
    const CodePlugPart* personality = plug.personalityPart();
    if (personality && personality->present() && personality->valid()) return findModelByCode(modelCode(plug));
    return findModelByCode(0xFFFF);
}

std::uint32_t restrictionMaskFor(EditionMode mode, const ModelRecord& model, int layoutVersion) {
    std::uint16_t high = 0;
    switch (mode) {
    case EditionMode::Radio:
    case EditionMode::Dealer: high |= kRestrictDealerEditions; break;
    case EditionMode::Network: high |= kRestrictNetworkEdition; break;
    case EditionMode::CustomerRadio: high |= kRestrictCustomerEdition; break;
    default: fatalError("c_main", kUnknownEditionModeLine);
    }

    high |= model.flagA ? kRestrictFlagA : kRestrictNoFlagA;
    if (model.flagB) high |= kRestrictFlagB;
    if (model.flagC) high |= kRestrictFlagC;
    if (isSinglePowerModel(model.modelCode)) high |= kRestrictSinglePowerModel;

    high |= layoutBits(layoutVersion);
    // Widened before the shift, because a 16-bit value with 0x8000 set would otherwise be shifted
    // as a signed int. Dealer, flag A alone and layout 4 give 0x8000 + 0x1000 + 0x0004 = 0x9004,
    // so the mask is 0x90040000.
    return static_cast<std::uint32_t>(high) << 16;
}

std::uint32_t computeRestrictionMask(EditionMode mode, CodePlug& plug) {
    return restrictionMaskFor(mode, restrictionModelRecord(plug), codePlugLayoutVersion(plug));
}

void recomputeRestrictionMask() { RestrictionMask = computeRestrictionMask(editionBlock.editionMode, WorkingCopy); }
