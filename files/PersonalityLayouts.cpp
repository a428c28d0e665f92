/*
 * Maps each stored value to its byte position in the five block layouts and gives the size and row
 * count of each block. The rows are built at compile time by item(). Both tables share one index:
 * the numeric value of PersonalityLayout selects an offset column in kItems and a row in kShapes.
 * A code plug version can thus be turned into a layout, the layout into a shape, and each item
 * asked for its offset in that layout. The data is constant and no code plug is touched, so no
 * call depends on an earlier one.
 */
#include "files/PersonalityLayouts.h"

#include "model/CommonRecords.h"
#include "model/PersonalityRecords.h"

namespace {

using enum PersonalitySource;
using enum PersonalityItemKind;
using Use = PersonalityItemUse;
using Offsets = std::array<std::int16_t, kPersonalityLayoutCount>;
// Marks a column whose layout has no place for the value: climp, with {1043, no, no, no, no}, lies
// at 1043 in layout 5 and nowhere in the other four. An offset has to be compared with kNotCarried
// before it is used as an index, because -1 converted to std::size_t becomes the largest value of
// that type. A column left out of a row is not the same thing: std::array fills it with 0, which
// looks like a real offset.
constexpr std::int16_t no = kNotCarried;

// Bytes 0..978 are the same in every layout.
constexpr Offsets every(std::int16_t at) { return {at, at, at, at, at}; }

// Builds one row of kItems. A row that gives only source, member and offsets is a plain 4-byte
// value that is both read and written. A write-only row has to name its kind as well, since use is
// the last parameter. The offsets have to stand in the order of the enum, layouts 5, 4, 3, 2 and
// 0/1: {991, 983, 983, no, no} for remoteTransmitControl means 991 in layout 5 and 983 in layouts
// 4 and 3.
constexpr PersonalityFileItem item(PersonalitySource source, std::size_t member, Offsets at,
                                   PersonalityItemKind kind = Value, Use use = Use::ReadWrite) {
    // The member index is kept in one byte, so an index above 255 would lose its upper bits here
    // without a diagnostic, the cast being explicit. The braces fill PersonalityFileItem in the
    // order its fields are declared, which differs from the parameter order: kind and use come
    // before at. A field moved in the struct has to move here too.
    return {source, static_cast<std::uint8_t>(member), kind, use, at};
}

using H = HeaderRecord;
using A = AlignmentRecord;
using Ic = IcDefaultDataRecord;
using Id = IdentityRecord;
using Op = OptionsRecord;

// The columns are the layouts 5 (and 6), 4, 3, 2, 0 (and 1).
constexpr PersonalityFileItem kItems[] = {
    // Common part: header and alignment values.
    item(Header, H::modelNumberIdentifier, every(220)),
    item(Header, H::serialNumberText, every(224), SerialText),
    item(Header, H::cpVersionMajor, every(235)),
    item(Header, H::cpVersionMinor, every(239)),
    item(Header, H::modelChecksum, every(243), Value, Use::WriteOnly),
    item(Alignment, A::txLowPower, every(247), Points),
    item(Alignment, A::txHighPower, every(275), Points),
    item(Alignment, A::txLowPowerCoarse, every(303)),
    item(Alignment, A::txHighPowerCoarse, every(307)),
    item(Alignment, A::kcp, every(311), Points),
    item(Alignment, A::mcp, every(339), Points),
    item(Alignment, A::paVoltageLimit, every(367), Points),
    item(Alignment, A::paBiasVoltage, every(395)),
    item(Alignment, A::squelchAttenuator, every(399), Points),
    item(Alignment, A::vcoAttenuation, every(427), Points),
    item(Alignment, A::modulationAttenuation, every(455), Points),
    item(Alignment, A::referenceAttenuator, every(483)),
    item(Alignment, A::frontEndFilter, every(487), Points),
    item(Alignment, A::ctdInflection, every(515)),
    item(Alignment, A::ctdHotTemperature, every(519)),
    item(Alignment, A::ctdColdTemperature, every(523)),
    item(Alignment, A::ctdLinear, every(527)),
    item(Alignment, A::referenceOscillatorWarp, every(531)),
    item(Alignment, A::rssiThresholdL0, every(535)),
    item(Alignment, A::rssiThresholdL1, every(539)),
    item(Alignment, A::rssiThresholdL2, every(543)),
    item(Alignment, A::txLowBatteryThreshold, every(547)),
    item(Alignment, A::txHighBatteryThreshold, every(551)),
    item(Alignment, A::rxLowBatteryThreshold, every(555)),
    item(Alignment, A::mptDeviation, every(559)),
    item(Alignment, A::dtmfDeviation, every(563)),
    item(Alignment, A::ratedAudioVolume, every(567)),
    item(Alignment, A::alignmentByte83, every(571)),
    item(Alignment, A::alignmentByte84, every(575)),

    // Common part: IC default data (the base before the frequencies it scales).
    item(IcDefaultData, Ic::radioFrequencyBase, every(579)),
    item(IcDefaultData, Ic::icWord87, every(583)),
    item(IcDefaultData, Ic::icNibble89High, every(587)),
    item(IcDefaultData, Ic::icNibble89Low, every(591)),
    item(IcDefaultData, Ic::tuningFrequencyList, every(595), Points),
    item(IcDefaultData, Ic::icWord104, every(623)),
    item(IcDefaultData, Ic::icNibble106High, every(627)),
    item(IcDefaultData, Ic::icNibble107High, every(631)),
    item(IcDefaultData, Ic::icNibble106HighWide, every(635)),
    item(IcDefaultData, Ic::icNibble106Low, every(639)),
    item(IcDefaultData, Ic::icNibble107HighWide, every(643)),
    item(IcDefaultData, Ic::icNibble107Low, every(647)),
    item(IcDefaultData, Ic::rssiLevel0, every(651)),
    item(IcDefaultData, Ic::rssiLevel1, every(655)),
    item(IcDefaultData, Ic::rssiLevel2, every(659)),
    item(IcDefaultData, Ic::icSigned111, every(663)),
    item(IcDefaultData, Ic::icSigned112, every(667)),
    item(IcDefaultData, Ic::icSigned113, every(671)),
    item(IcDefaultData, Ic::icSigned114, every(675)),
    item(IcDefaultData, Ic::maximumPowerLevel, every(679)),
    item(IcDefaultData, Ic::icBits116, every(683)),
    item(IcDefaultData, Ic::icBits117, every(687)),
    item(IcDefaultData, Ic::icByte118, every(691)),
    item(IcDefaultData, Ic::icBit119, every(695)),
    item(IcDefaultData, Ic::icBits119Upper, every(699)),
    item(IcDefaultData, Ic::icBits119Middle, every(703)),
    item(IcDefaultData, Ic::icBits119Lower, every(707)),

    // Common part: the unnamed bytes 120..145 and the common check byte.
    item(CommonBytes120, 0, every(711)),
    item(CommonBytes120, 1, every(715)),
    item(CommonBytes120, 2, every(719)),
    item(CommonBytes120, 3, every(723)),
    item(CommonBytes120, 4, every(727)),
    item(CommonBytes120, 5, every(731)),
    item(CommonBytes123, 0, every(735)),
    item(CommonBytes123, 1, every(739)),
    item(CommonBytes123, 2, every(743)),
    item(CommonBytes123, 3, every(747)),
    item(CommonBytes123, 4, every(751)),
    item(CommonBytes123, 5, every(755)),
    item(CommonBytes123, 6, every(759)),
    item(CommonBytes123, 7, every(763)),
    item(CommonBytes123, 8, every(767)),
    item(CommonBytes123, 9, every(771)),
    item(CommonBytes123, 10, every(775)),
    item(CommonBytes123, 11, every(779)),
    item(CommonBytes123, 12, every(783)),
    item(CommonBytes123, 13, every(787)),
    item(CommonBytes123, 14, every(791)),
    item(CommonBytes123, 15, every(795)),
    item(CommonBytes123, 16, every(799)),
    item(CommonBytes123, 17, every(803)),
    item(CommonBytes123, 18, every(807)),
    item(CommonBytes123, 19, every(811)),
    item(CommonBytes123, 20, every(815)),
    item(CommonBytes123, 21, every(819)),
    item(CommonBytes123, 22, every(823)),
    item(CommonBytes123, 23, every(827)),
    item(CommonBytes123, 24, every(831)),
    item(CommonChecksum, 0, every(835), Value, Use::WriteOnly),

    // Common part: the trailer (image 954..959 and 966..969; the word at
    // 960-961 and the trailer check byte are not carried).
    item(Trailer, 0, {3264, 3264, 3244, 2848, 2836}),
    item(Trailer, 1, {3268, 3268, 3248, 2852, 2840}),
    item(Trailer, 2, {3272, 3272, 3252, 2856, 2844}),
    item(Trailer, 3, {3276, 3276, 3256, 2860, 2848}),
    item(Trailer, 4, {3280, 3280, 3260, 2864, 2852}),
    item(Trailer, 5, {3284, 3284, 3264, 2868, 2856}),
    item(Trailer, 6, {3288, 3288, 3268, 2872, 2860}),
    item(Trailer, 7, {3292, 3292, 3272, 2876, 2864}),
    item(Trailer, 8, {3296, 3296, 3276, 2880, 2868}),
    item(Trailer, 9, {3300, 3300, 3280, 2884, 2872}),
    item(Trailer, 10, {3304, 3304, 3284, 2888, 2876}),
    item(Trailer, 11, {3308, 3308, 3288, 2892, 2880}),
    item(TrailerTail, 0, {3316, 3316, 3296, 2900, 2888}),
    item(TrailerTail, 1, {3320, 3320, 3300, 2904, 2892}),
    item(TrailerTail, 2, {3324, 3324, 3304, 2908, 2896}),
    item(TrailerTail, 3, {3328, 3328, 3308, 2912, 2900}),

    // Personality part: the two dialling flags first, for the group numbers
    // are stored under them.
    item(Identity, Id::twoThreeDigitIndivDial, every(915)),
    item(Identity, Id::twoThreeDigitGroupDial, every(919)),
    item(Identity, Id::ownPrefix, every(839)),
    item(Identity, Id::ownFleetIndividualNumber, every(843)),
    item(Identity, Id::ownUnitNumber, every(847)),
    item(Identity, Id::highestUnitNumbInFleet, every(851)),
    item(Identity, Id::lowestCallableUnitNumb, every(855)),
    item(Identity, Id::highestCallableUnitNumb, every(859)),
    item(Identity, Id::ownFleetGroupNumber, every(863)),
    item(Identity, Id::highestGroupNumber, every(867)),
    item(Identity, Id::clim, every(871)),
    item(Identity, Id::clime, every(875)),
    item(Identity, Id::pabxCallsEnabled, every(879)),
    item(Identity, Id::pstnCallsEnabled, every(883)),
    item(Identity, Id::groupCallsEnabled, every(887)),
    item(Identity, Id::statusCallsEnabled, every(891)),
    item(Identity, Id::interFleetCallsEnabled, every(895)),
    item(Identity, Id::interPrefixCallsEnabled, every(899)),
    item(Identity, Id::broadcastCallsEnabled, every(903)),
    item(Identity, Id::emergencyCallsEnabled, every(907)),
    item(Identity, Id::priorityCallsEnabled, every(911)),
    item(Identity, Id::interFleetGrpCallEnable, every(923)),
    item(Identity, Id::callDiversion, every(927)),
    item(Identity, Id::callInAbsenceEnable, every(931)),
    item(Identity, Id::mptPowerLevel, every(935)),
    item(Identity, Id::npdCalls, every(939)),
    item(Identity, Id::dtmfOverdialing, every(943)),
    item(Identity, Id::callDurationTimerMode, every(947)),
    item(Identity, Id::callInAbsenceTimer, every(951)),
    item(Identity, Id::oacsuImitateEnable, every(955)),
    item(Identity, Id::userselHomeChannelEnable, every(959)),
    item(Identity, Id::forwardGroupType, every(963)),
    item(Identity, Id::ownGroupNumbersCount, every(967)),
    item(Identity, Id::lowPowerLevel, every(971)),
    item(Identity, Id::highPowerLevel, every(975)),
    // The two bytes of the word at 979, as layout 5 repeats them.
    item(Identity, Id::highestCallableGrpNot27, {983, no, no, no, no}, Value, Use::WriteOnly),
    item(Identity, Id::lowestCallableGrpNot27, {987, no, no, no, no}, Value, Use::WriteOnly),
    item(Identity, Id::remoteTransmitControl, {991, 983, 983, no, no}),
    item(Identity, Id::callIncludeEnabled, {995, 987, 987, no, no}),
    item(Identity, Id::networkOperatorServices, {999, 991, no, no, no}),
    item(Identity, Id::normalSyswdCallEnabled, {1003, 995, no, no, no}),
    item(Identity, Id::prioritySyswdCallEnabled, {1007, 999, no, no, no}),
    item(Identity, Id::emergSyswdCallEnabled, {1011, 1003, no, no, no}),
    item(Identity, Id::groupInitiatorIdDisplay, {1015, 1007, no, no, no}),
    item(Identity, Id::lowestCallableGroupNumb, every(979)),
    item(Identity, Id::trafficChannelDisplay, {1019, 1011, 991, 983, no}),
    item(Identity, Id::dynamicRegroupEnable, {1023, 1015, 995, 987, no}),
    item(Identity, Id::individualCallRing, {1027, 1019, 999, 991, 983}),
    item(Identity, Id::remoteKillEnable, {1031, 1023, 1003, 995, 987}),
    item(Identity, Id::consoleCallEnable, {1035, 1027, 1007, 999, 991}),
    item(Identity, Id::helpCallEnable, {1039, 1031, 1011, 1003, 995}),
    item(Identity, Id::climp, {1043, no, no, no, no}),

    // Personality part: the options.
    item(Options, Op::minimumDtmfToneDuration, {1075, 1075, 1055, 1007, 999}),
    item(Options, Op::minDtmfIntertoneDuration, {1079, 1079, 1059, 1011, 1003}),
    item(Options, Op::maximumDtmfToneDuration, {1083, 1083, 1063, 1015, 1007}),
    item(Options, Op::keypadLock, {1087, 1087, 1067, 1019, 1011}),
    item(Options, Op::acousticFeedback, {1091, 1091, 1071, 1023, 1015}),
    item(Options, Op::conventionalDtmfEnable, {1095, 1095, 1075, 1027, 1019}),
    item(Options, Op::displayBacklightMode, {1099, 1099, 1079, 1031, 1023}),
    item(Options, Op::conventionalPersonalitiesCount, {1103, 1103, 1083, 1035, 1027}),
    item(Options, Op::minimumAudioVolume, {1107, 1107, 1087, 1039, 1031}),
    item(Options, Op::alertToneVolumeOffset, {1111, 1111, 1091, 1043, 1035}),
    item(Options, Op::standardMpt1343Tone, {1115, 1115, 1095, 1047, 1039}),
    item(Options, Op::clearOfferFlag, {1119, 1119, 1099, 1051, 1043}),
    item(Options, Op::emergencyCallKeyDelay, {1123, 1123, 1103, 1055, 1047}),
    item(Options, Op::normalCallKeyDelay, {1127, 1127, 1107, 1059, 1051}),
    item(Options, Op::externalAlarm, {1131, 1131, 1111, 1063, 1055}),
    item(Options, Op::conventionalTimeout, {1135, 1135, 1115, 1067, 1059}),
    item(Options, Op::korvellHandset, {1139, 1139, 1119, 1071, 1063}),
    item(Options, Op::byte440Flag, {1143, 1143, 1123, 1075, 1067}),
    item(Options, Op::defaultConvTxPowerLevel, {1147, 1147, 1127, 1079, 1071}),
    item(Options, Op::helpCallAutoTxDuration, {1151, 1151, 1131, 1083, 1075}),
    item(Options, Op::convChnlDisplayDirection, {1155, 1155, no, no, no}),
    item(Options, Op::idleIdDisplay, {1159, 1159, no, no, no}),
    item(Options, Op::followRxTalkgroup, {1163, 1163, 1143, 1087, no}),
    item(Options, Op::byte441Flag, {1167, 1167, 1147, 1091, 1079}),
    item(Options, Op::acousticVolumeOffset, {1171, 1171, no, no, no}),

    // Personality part: the tables, the short-form store and the check byte.
    item(OwnGroupNumbers, 0, {1175, 1175, 1155, 1095, 1083}, Grid),
    item(ConventionalPersonalities, 0, {1355, 1355, 1335, 1275, 1263}, Grid),
    item(DialStrings, 0, {1803, 1803, 1783, 1387, 1375}, DialSlots),
    item(ShortformEntries, 0, {2364, 2364, 2344, 1948, 1936}, Entries),
    item(PersonalityChecksum, 0, {2620, 2620, 2600, 2204, 2192}, Value, Use::WriteOnly),
    item(FiveDigitLookup, 0, {2624, 2624, 2604, 2208, 2196}, Grid),
};

// Layouts 2 and 0/1 hold only the first four conventional personalities.
constexpr PersonalityLayoutShape kShapes[kPersonalityLayoutCount] = {
    {3333, 16},
    {3333, 16},
    {3313, 16},
    {2917, 4},
    {2905, 4},
};

}  // namespace

// Both numbers of a shape have to agree with the offsets in kItems. The size is the end of the
// last value plus the sum byte: in layout 2 that value starts at 2912, so 2912 + 4 + 1 = 2917. The
// rows fill the space up to the dial strings: 1783 - 1335 = 448 bytes in layout 3 are 16 rows of 7
// cells of 4 bytes, while 1387 - 1275 = 112 bytes in layout 2 are 4 rows. Taking 16 rows in layout
// 2 would run on into the dial strings.
const PersonalityLayoutShape& personalityLayoutShape(PersonalityLayout layout) {
    // The layout's number is used as the row index without a range check, so the argument has to
    // be one of the five enumerators. The reference is to constant data that lives as long as the
    // program, so it may be kept.
    return kShapes[static_cast<std::size_t>(layout)];
}

// Goes by a list because versions and enum values run in opposite directions: version 0 gives
// Layout01, whose value is 4, and version 5 gives Layout5, whose value is 0. Casting the version
// to the enum would pick the wrong columns. Each result is a valid index for
// personalityLayoutShape() and offsetIn().
PersonalityLayout personalityLayoutForVersion(int layoutVersion) {
    switch (layoutVersion) {
    case 0:
    // Versions 0 and 1 share one block of 2905 bytes, so the layout alone does not tell which of
    // the two was asked for.
    case 1: return PersonalityLayout::Layout01;
    case 2: return PersonalityLayout::Layout2;
    case 3: return PersonalityLayout::Layout3;
    case 4: return PersonalityLayout::Layout4;
    // Takes 5 and 6 but also numbers such as -1 or 7, so the result cannot show that a version was
    // unknown. A caller that has to refuse one must test the number before the call.
    default: return PersonalityLayout::Layout5;
    }
}

// The order of this list is a rule, and it is not the order of the offsets: the dialling flags at
// 915 and 919 come before the group numbers at 863 and 867. Sorting the rows by offset would set
// those numbers before the flags they are stored under. The list is the same for all layouts, so a
// walk has to skip items the chosen layout does not carry, and a reader also the write-only ones.
std::span<const PersonalityFileItem> personalityFileItems() { return kItems; }
