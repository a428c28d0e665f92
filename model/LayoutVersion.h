#pragma once
// Two classifications of a code plug that decide which fields, file layouts
// and radio conversions apply: the layout version, from the radio family and
// the code plug version, and the restriction mask, which joins the edition,
// the model's flags and the layout version into the bits every field's flags
// are compared with.

#include <cstdint>

#include "base/EditionData.h"

class CodePlug;
struct ModelRecord;

// 0..6 from the model code (family = high byte), CP_VERSION_MAJOR and the
// minor version of the code plug, computed afresh on every call.
int codePlugLayoutVersion(CodePlug& plug);
// The same for the working copy.
int codePlugLayoutVersion();

// Bits of the mask's high word; field flags carry the same values.
inline constexpr std::uint16_t kRestrictDealerEditions = 0x8000;   // EditionMode 0 or 1
inline constexpr std::uint16_t kRestrictCustomerEdition = 0x4000;  // EditionMode 3
inline constexpr std::uint16_t kRestrictNetworkEdition = 0x2000;   // EditionMode 2
inline constexpr std::uint16_t kRestrictFlagA = 0x1000;
inline constexpr std::uint16_t kRestrictNoFlagA = 0x0800;
inline constexpr std::uint16_t kRestrictFlagC = 0x0400;
inline constexpr std::uint16_t kRestrictFlagB = 0x0200;
inline constexpr std::uint16_t kRestrictSinglePowerModel = 0x0040;  // model codes 0x042C, 0x042D, 0x0436, 0x0437
inline constexpr std::uint16_t kRestrictLayout0 = 0x0020;
inline constexpr std::uint16_t kRestrictLayout2 = 0x0010;
inline constexpr std::uint16_t kRestrictLayout1 = 0x0008;
inline constexpr std::uint16_t kRestrictLayout4 = 0x0004;
inline constexpr std::uint16_t kRestrictLayout6 = 0x0038;

// The program's mask. Its low word is always 0. It starts at the edition's
// start value and is recomputed by the menu update.
extern std::uint32_t RestrictionMask;

// The model record the mask and the menu rules go by: the code plug's model
// when its personality part is present and valid, else the default record.
const ModelRecord& restrictionModelRecord(CodePlug& plug);

// The mask of an edition, a model record and a layout version, and the mask
// for an edition and a code plug. An EditionMode outside 0..3 is an internal
// error.
std::uint32_t restrictionMaskFor(EditionMode mode, const ModelRecord& model, int layoutVersion);
std::uint32_t computeRestrictionMask(EditionMode mode, CodePlug& plug);
// RestrictionMask from the program's edition and the working copy.
void recomputeRestrictionMask();
