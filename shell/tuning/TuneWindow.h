#pragma once
// The generic tuning window: one class for every window of the tuning
// table, driven by its row. Each editable value is an integer or real field
// and a slider named after a tuning field row; the user picks a field,
// switches the transmitter on, adjusts the value live, switches it off and
// stores the values in the radio with the program button. The window keeps
// its own set of field entries, so two tuning windows never share one.

#include <cstdint>
#include <memory>
#include <vector>

#include "shell/tuning/TuneTables.h"
#include "shell/tuning/TuneWindowBase.h"

class Softpot;

class TuneWindow : public TuneWindowBase {
public:
    explicit TuneWindow(int commandId);
    ~TuneWindow() override;

    int event(const ui::Event& event) override;
    int fieldCallback(ui::Object& field, const ui::Event& event, int code) override;

    bool transmitting() const { return transmitting_; }
    bool coarseLocked() const { return coarseLock_; }
    const TuneFieldEntry* currentEntry() const { return current_; }
    // The entry of a field row, or null when no control of the window uses it.
    const TuneFieldEntry* entryNamed(const char* rowName) const;

private:
    int layoutTuneWindow();
    // Binds one slider, integer or real field to its entry; 0 on a failure
    // (reported).
    int layoutValueField(ui::Object& field);
    int storeTuneFields();
    void enableTuneButtons(bool enable);
    void showTuneRange(int minimum, int maximum, int step);
    void switchTransmitter();
    void fieldBecameCurrent(TuneFieldEntry& entry);
    void valueChanged(TuneFieldEntry& entry, ui::Object& field);
    // Shows value (in softpot units) in a slider or a numeric field.
    void showValue(ui::Object& field, std::uint16_t value);
    std::uint16_t fieldValue(ui::Object& field) const;
    bool changeAllowed(const TuneFieldEntry& entry) const;
    bool isNumeric(const ui::Object& field) const;

    TuneFieldEntry& entryFor(const TuneFieldRow& row);
    TuneFieldEntry* entryOf(const ui::Object& field);
    void setSelectable(ui::Object& object, bool selectable);
    std::int32_t frequencyOfCurrent() const;

    const TuneWindowDescriptor& descriptor_;
    bool transmitting_ = false;
    std::int32_t scale_ = 1;
    std::unique_ptr<Softpot> softpot_;
    std::vector<std::unique_ptr<TuneFieldEntry>> entries_;
    TuneFieldEntry* current_ = nullptr;
    bool coarseLock_ = false;
};
