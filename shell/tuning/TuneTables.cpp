/*
 * Holds the rows that describe the tuning windows and their fields, the lookups over them, and the
 * stage callbacks that send a window's extra radio commands. A window finds its row by command id
 * and its fields by control name, then calls the row's callback as it is opened, switched or
 * programmed. When a radio command fails, the callbacks report the error themselves and return 0,
 * so the caller only has to stop. A failed range check before programming only sets the error and
 * leaves the report to the caller.
 */
#include "shell/tuning/TuneTables.h"

#include <cstring>

#include "base/CommandValues.h"
#include "base/Messages.h"
#include "radio/ServiceLink.h"
#include "radio/Softpot.h"

namespace {

using K = TuneSoftpotKind;

// Softpots that the stages set to fixed values.
constexpr std::uint8_t kPowerSoftpot = 0;
constexpr std::uint8_t kVcoSoftpot = 2;
constexpr std::uint8_t kReferenceAttenuationSoftpot = 4;
constexpr std::uint8_t kVoltageLimitSoftpot = 6;
constexpr std::uint16_t kVoltageLimitOpen = 63;
// The power the RF power curve is measured at, for its high and its low end.
constexpr std::uint16_t kHighEndPower = 18;
constexpr std::uint16_t kLowEndPower = 48;
// Modulation is aligned with the reference and the VCO fully attenuated, in
// the two test modes of the modulator.
constexpr std::uint16_t kReferenceAttenuationFull = 127;
constexpr std::uint16_t kVcoAttenuationFull = 255;
constexpr std::uint8_t kModulationModeFirst = 0x81;
constexpr std::uint8_t kModulationModeSecond = 0x82;
constexpr std::uint8_t kModulationModeParameter = 1;

constexpr std::size_t kPrefixLength = 8;  // "WFI_SLD_"
constexpr std::size_t kShortestName = 9;

int fail() {
    reportError();
    return 0;
}

// Sets the selected point's value again, so that the radio holds it in the
// mode or state just entered.
int resend(TuneFieldEntry& e) {
    // Mind the argument order: set takes the point first, get takes the byte first.
    Softpot& softpot = *e.softpot;
    return softpot.set(e.point(), e.byte(), softpot.get(e.byte(), e.point()));
}

// A high-end field (byte 1) gives 18 and a low-end field gives 48.
std::uint16_t curveEndPower(const TuneFieldEntry& e) { return e.byte() == 1 ? kHighEndPower : kLowEndPower; }

// Transmitter on, then the steps; when a step fails the transmitter goes off again.
template <typename Steps>
int transmitThen(Steps steps) {
    // When this fails the transmitter was not switched on, so there is nothing to undo and the
    // steps are not run.
    if (!GlobalServiceLink.setTransmit(true)) return fail();
    if (steps()) return 1;
    reportError();
    GlobalServiceLink.setTransmit(false);
    return 0;
}

}  // namespace

// The lookup stops only at a matching id or at command 0, so the end record must stay last. Rows
// of kind None give the window no softpot, so each of their value fields needs a softpot of its
// own.
const TuneWindowDescriptor TuneWindowTable[] = {
    {command_id::RfPowerTuning, 17, 2, K::Curve, 2, 100, &rfPowerStage},
    {command_id::TransmitHighPower, 0, 0, K::Points, 2, 1, &defaultTuneStage},
    {command_id::TransmitLowPower, 0, 2, K::Points, 2, 1, &defaultTuneStage},
    {command_id::VcoAttenuation, 2, 1, K::Points, 1, 1, &vcoStage},
    {command_id::ModulationAttenuation, 3, 1, K::Points, 1, 1, &modulationStage},
    {command_id::ReferenceOscillator, 11, 2, K::None, 1, 1, &defaultTuneStage},
    {command_id::ReferenceAttenuation, 4, 1, K::Value, 1, 1, &defaultTuneStage},
    {command_id::SquelchAttenuation, 7, 1, K::Points, 1, 1, &defaultTuneStage},
    {command_id::RatedVolume, 8, 1, K::Value, 1, 1, &defaultTuneStage},
    {command_id::FrontEndFilter, 13, 1, K::Points, 1, 1, &defaultTuneStage},
    {command_id::SignallingDeviation, 12, 2, K::None, 1, 1, &defaultTuneStage},
    {0, -1, 2, K::None, 1, 1, nullptr},
};

const TuneWindowDescriptor& findTuneDescriptor(int commandId) {
    const TuneWindowDescriptor* d = TuneWindowTable;
    while (d->commandId != 0 && d->commandId != commandId) ++d;
    return *d;
}

using F = TuneFieldKind;
// The lookup halves this table, so a new row must go in at its sorted place or it may not be
// found. The windows also tell their entries apart by the address of the row.
const TuneFieldRow TuneFieldTable[] = {
    {"COARSE", F::WindowSoftpot, 3, 1},
    {"DTMF", F::Dtmf, 6, 0},
    {"FP1H", F::WindowSoftpot, 0, 1},
    {"FP1L", F::WindowSoftpot, 0, 0},
    {"FP2H", F::WindowSoftpot, 1, 1},
    {"FP2L", F::WindowSoftpot, 1, 0},
    {"FP3H", F::WindowSoftpot, 2, 1},
    {"FP3L", F::WindowSoftpot, 2, 0},
    {"FP4H", F::WindowSoftpot, 3, 1},
    {"FP4L", F::WindowSoftpot, 3, 0},
    {"FP5H", F::WindowSoftpot, 4, 1},
    {"FP5L", F::WindowSoftpot, 4, 0},
    {"FP6H", F::WindowSoftpot, 5, 1},
    {"FP6L", F::WindowSoftpot, 5, 0},
    {"FP7H", F::WindowSoftpot, 6, 1},
    {"FP7L", F::WindowSoftpot, 6, 0},
    {"MPT", F::Mpt, 6, 0},
    {"REF_OSC", F::ReferenceOscillator, 6, 0},
    {"", F::None, 0, 0},
};

namespace {
// Leaves out the end record, whose index this therefore is.
constexpr std::size_t kTuneFieldCount = std::size(TuneFieldTable) - 1;
}

const TuneFieldRow& findTuneField(std::string_view name) {
    const TuneFieldRow& none = TuneFieldTable[kTuneFieldCount];
    // The length check leaves at least one character after the prefix. Characters five to eight
    // are not compared, so WFI_SLD_FP1L, WFI_INT_FP1L and WFP_PRT_FP1L all find the same row.
    if (name.size() < kShortestName || (!name.starts_with("WFI_") && !name.starts_with("WFP_"))) return none;
    std::string_view suffix = name.substr(kPrefixLength);
    std::size_t low = 0;
    std::size_t high = kTuneFieldCount;
    // Searches the half-open span low..high. For FP1L it tries the rows 9 (FP4L), 4 (FP2H), 2
    // (FP1H) and then 3, the match.
    while (low < high) {
        std::size_t middle = (low + high) / 2;
        // Byte-wise, as unsigned characters.
        int order = suffix.compare(TuneFieldTable[middle].name);
        if (order == 0) return TuneFieldTable[middle];
        if (order < 0)
            high = middle;
        else
            low = middle + 1;
    }
    return none;
}

bool isDefaultTuneField(const TuneFieldRow& row) { return row.kind == F::None; }

int ownSoftpotId(TuneFieldKind kind) {
    switch (kind) {
    case F::Dtmf: return 14;
    case F::Mpt: return 5;
    case F::ReferenceOscillator: return 11;
    default: return -1;
    }
}

bool TuneFieldEntry::isCoarse() const { return std::strcmp(row->name, "COARSE") == 0; }

int rfPowerStage(TuneStage stage, TuneFieldEntry* e) {
    switch (stage) {
    case TuneStage::TransmitOn:
        if (!e) return 0;
        // The point is selected while the transmitter is still off; if that fails, it is not
        // switched on.
        if (!e->softpot->selectPoint(e->point())) return fail();
        return transmitThen([e] {
            // The voltage limit is opened before the power is set; when the first command fails
            // the second is not sent.
            return GlobalServiceLink.setSoftpot(kVoltageLimitSoftpot, 1, kVoltageLimitOpen) &&
                   GlobalServiceLink.setSoftpot(kPowerSoftpot, 1, curveEndPower(*e));
        });
    case TuneStage::Program: {
        if (!e) return 0;
        // Every point is tested, so that the check does not stop at the first.
        int passed = 1;
        Softpot& curve = *e->softpot;
        // Checks both ends of every point from the values the softpot object holds; one value out
        // of range refuses the whole curve.
        for (int point = 0; point < kAlignmentPoints; ++point) {
            if (!curve.inRange(point, 0, curve.get(0, point)) || !curve.inRange(point, 1, curve.get(1, point)))
                passed = 0;
        }
        if (!passed) {
            // Only set here, not reported: the window reports it when this stage returns 0.
            setError(9, 13);
            return 0;
        }
        return 1;
    }
    case TuneStage::PointSelected:
        if (!e) return 0;
        // Moving from FP1H to FP1L changes the power from 18 to 48, as each end of the curve has
        // its own.
        return GlobalServiceLink.setSoftpot(kPowerSoftpot, 1, curveEndPower(*e)) ? 1 : fail();
    default:
        return 1;
    }
}

int modulationStage(TuneStage stage, TuneFieldEntry* e) {
    switch (stage) {
    case TuneStage::TransmitOn:
        if (!e) return 0;
        return transmitThen([e] {
            // The order matters: both attenuations are set first, then the value is sent again
            // between the two modes, so that it is set while the first mode is on. The chain stops
            // at the first command that fails, and transmitThen then switches the transmitter off.
            return GlobalServiceLink.setSoftpot(kReferenceAttenuationSoftpot, 1, kReferenceAttenuationFull) &&
                   GlobalServiceLink.setSoftpot(kVcoSoftpot, 1, kVcoAttenuationFull) &&
                   GlobalServiceLink.setRadioMode(kModulationModeFirst, kModulationModeParameter) && resend(*e) &&
                   GlobalServiceLink.setRadioMode(kModulationModeSecond, kModulationModeParameter);
        });
    case TuneStage::PointSelected:
        if (!e) return 0;
        return e->softpot->selectPoint(e->point()) ? 1 : fail();
    case TuneStage::Opened:
    case TuneStage::Removed:
    case TuneStage::TransmitOff:
    case TuneStage::Program:
        return 1;
    }
    // Reached only by a number outside the enumerators.
    return 0;
}

int vcoStage(TuneStage stage, TuneFieldEntry* e) {
    switch (stage) {
    case TuneStage::TransmitOn:
        if (!e) return 0;
        return transmitThen([e] { return resend(*e); });
    case TuneStage::PointSelected:
        if (!e) return 0;
        // The value goes out after the point is selected, because resend sets it for that point.
        return e->softpot->selectPoint(e->point()) && resend(*e) ? 1 : fail();
    case TuneStage::Opened:
    case TuneStage::Removed:
    case TuneStage::TransmitOff:
    case TuneStage::Program:
        return 1;
    }
    return 0;
}

int defaultTuneStage(TuneStage stage, TuneFieldEntry* e) {
    switch (stage) {
    case TuneStage::TransmitOn:
        // Switching on needs nothing beyond sending the value again, which the VCO stage already
        // does.
        return vcoStage(stage, e);
    case TuneStage::PointSelected:
        if (!e) return 0;
        // Unlike the VCO stage, this applies the softpot's mode before it selects the point.
        return e->softpot->applyMode() && e->softpot->selectPoint(e->point()) && resend(*e) ? 1 : fail();
    case TuneStage::Opened:
    case TuneStage::Removed:
    case TuneStage::TransmitOff:
    case TuneStage::Program:
        return 1;
    }
    return 0;
}
