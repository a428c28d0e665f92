#pragma once
// The radio's own data at the start of the image: its identity (header),
// its analogue tuning values (alignment) and the default data of its
// integrated circuits with the frequency base. The common part owns the
// three records; the field table, the file formats and the alignment windows
// reach single members through the accessors.

#include <cstddef>
#include <cstdint>

#include "model/DescribedRecord.h"

class ByteArrayTable;
class FrequencyBaseCodec;
class FrequencyListTable;
class PowerLevelCodec;

// Image 0..19: electronic serial number, model code, serial number text and
// code plug version, with their two checksum bytes.
class HeaderRecord : public DescribedRecord {
public:
    enum Member : std::size_t {
        esnGroup1,
        esnGroup3High,  // bits 16-17 of the third group
        esnGroup2,
        esnGroup3Low,   // bits 0-15 of the third group
        headerByte4,
        esnChecksum,    // byte 5 over 0..4
        modelNumberIdentifier,
        serialNumberText,
        cpVersionMajor,
        cpVersionMinor,
        modelChecksum,  // byte 19 over 6..18
        kMemberCount,
    };

    // Every member is in both views: validate and state check all eleven,
    // the checksum bytes and the serial number text included.
    explicit HeaderRecord(CodePlug* owner);

    // Bytes 0..19 of the source but the checksum bytes 5 and 19.
    void copyFrom(const HeaderRecord& source) { copyStretchFrom(source); }

    StringCodec& serialNumber() const { return static_cast<StringCodec&>(member(serialNumberText)); }
    // The 18-bit third group of the serial number: esnGroup3High * 65536 + esnGroup3Low.
    std::int32_t esnGroup3() const;
};

// Image 20..84: the tuning values, in two views of bytes 20..41 and 79.
class AlignmentRecord : public DescribedRecord {
public:
    enum Member : std::size_t {
        txLowPower,
        txHighPower,
        txLowPowerCoarse,
        txHighPowerCoarse,
        kcp,
        mcp,
        paVoltageLimit,
        paBiasVoltage,
        squelchAttenuator,
        vcoAttenuation,
        modulationAttenuation,
        referenceAttenuator,
        frontEndFilter,
        ctdInflection,
        ctdHotTemperature,
        ctdColdTemperature,
        ctdLinear,
        referenceOscillatorWarp,
        rssiThresholdL0,
        rssiThresholdL1,
        rssiThresholdL2,
        txLowBatteryThreshold,
        txHighBatteryThreshold,
        rxLowBatteryThreshold,
        mptDeviation,
        dtmfDeviation,
        ratedAudioVolume,
        alignmentByte83,
        alignmentByte84,
        kMemberCount,
    };

    explicit AlignmentRecord(CodePlug* owner);

    // Bytes 20..84 of the source.
    void copyFrom(const AlignmentRecord& source) { copyStretchFrom(source); }

    // A seven-point member (txLowPower, txHighPower, kcp, mcp,
    // paVoltageLimit, squelchAttenuator, vcoAttenuation,
    // modulationAttenuation, frontEndFilter); null for the others.
    ByteArrayTable* pointTable(Member which) const;
};

// Image 85..119: the frequency base, the seven tuning frequencies, the RSSI
// levels, the maximum power and the rest of the IC default data.
class IcDefaultDataRecord : public DescribedRecord {
public:
    enum Member : std::size_t {
        radioFrequencyBase,
        icWord87,
        icNibble89High,
        icNibble89Low,
        tuningFrequencyList,
        icWord104,
        icNibble106High,
        icNibble107High,
        icNibble106HighWide,  // same bits as icNibble106High, variant 1
        icNibble106Low,
        icNibble107HighWide,  // same bits as icNibble107High, variant 1
        icNibble107Low,
        rssiLevel0,
        rssiLevel1,
        rssiLevel2,
        icSigned111,
        icSigned112,
        icSigned113,
        icSigned114,
        maximumPowerLevel,
        icBits116,
        icBits117,
        icByte118,
        icBit119,
        icBits119Upper,
        icBits119Middle,
        icBits119Lower,
        kMemberCount,
    };

    explicit IcDefaultDataRecord(CodePlug* owner);

    // Bytes 85..119 of the source: the base and the frequency words move
    // together, so the points keep their frequencies in Hz.
    void copyFrom(const IcDefaultDataRecord& source) { copyStretchFrom(source); }

    FrequencyBaseCodec& frequencyBase() const;
    FrequencyListTable& tuningFrequencies() const;
    PowerLevelCodec& maximumPower() const;
};
