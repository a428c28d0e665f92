#pragma once
// The four alignment windows that run fixed procedures of their own: the
// voltage limit measured and stored at every point, the three received
// signal-strength thresholds, the two battery thresholds, and the power
// amplifier's supply-current target set live. Each is a tuning window base:
// the port on the service link, the radio reset on removal, the identity
// check. None changes the working copy.

#include <cstdint>

#include "shell/tuning/TuneWindowBase.h"

struct ModelRecord;

// How the battery window finds the model record of the working copy's model
// code (the model table unless a test gives records of its own).
using AlignmentModelLookup = const ModelRecord& (*)(std::uint16_t code);
void setAlignmentModelLookup(AlignmentModelLookup lookup);

// The voltage-limit run's figures, worked out from the two readings at the
// limit settings 30 and 40: the reading r of a point then stores r × slope +
// offset. 0 when the readings cannot give a slope (B not above A).
struct VoltageLimitLine {
    double slope = 0;
    double offset = 0;
};
int voltageLimitLine(std::int32_t readingAt30, std::int32_t readingAt40, VoltageLimitLine& line);
// The limit setting stored for a reading, within 0..63.
std::uint16_t voltageLimitSetting(const VoltageLimitLine& line, std::int32_t reading);
// The power setting for a point whose RF power word has hi and lo (lo not
// 0), for the maximum-power byte v and the power factor, within 0..63.
std::uint16_t voltageLimitPower(int hi, int lo, int maximumPower, double powerFactor);

class VoltageLimitWindow : public TuneWindowBase {
public:
    explicit VoltageLimitWindow(int commandId);
    int event(const ui::Event& event) override;
    int fieldCallback(ui::Object& field, const ui::Event& event, int code) override;

private:
    // The automatic run; 1 when every step succeeded.
    int run(double powerFactor);
    int measurePoint(int point, const VoltageLimitLine& line, int maximumPower, double powerFactor);
};

class RssiWindow : public TuneWindowBase {
public:
    explicit RssiWindow(int commandId);
    int event(const ui::Event& event) override;
    int fieldCallback(ui::Object& field, const ui::Event& event, int code) override;

private:
    void showCodePlugLevels();
    void refreshStoredThresholds();
    void storeThreshold(int threshold);
};

class BatteryThresholdWindow : public TuneWindowBase {
public:
    explicit BatteryThresholdWindow(int commandId);
    int event(const ui::Event& event) override;
    int fieldCallback(ui::Object& field, const ui::Event& event, int code) override;

private:
    void store(std::uint16_t which);
    bool flagA_ = false;
};

class BiasVoltageWindow : public TuneWindowBase {
public:
    explicit BiasVoltageWindow(int commandId);
    int event(const ui::Event& event) override;
    int fieldCallback(ui::Object& field, const ui::Event& event, int code) override;

private:
    int start();
    std::int16_t target() const;
};
