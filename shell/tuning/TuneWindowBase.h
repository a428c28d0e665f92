#pragma once
// The base of every tuning and alignment window: a form window built by the
// name of its command, which puts the program's port on the service link
// for as long as it exists, resets the radio when it is removed (or when it
// fails to open after it sent the radio commands), and checks that the
// connected radio is the one the working copy came from.

#include <string>

#include "shell/FormWindow.h"

// 1 when the connected radio reports the working copy's serial number;
// otherwise 0 with the error recorded ((9, 29) for another radio).
int checkRadioIdentity();

// The frequency in Hz of alignment point 0..6 of the working copy, 0 when
// it has none.
std::int32_t alignmentFrequency(int point);

class TuneWindowBase : public FormWindow {
public:
    explicit TuneWindowBase(int commandId);
    ~TuneWindowBase() override;

    int event(const ui::Event& event) override;
    int commandId() const { return commandId_; }

    // The prompts WFP_TX (transmitting or receiving) and WFP_FREQ (the
    // frequency in MHz, empty for 0), where the window has them.
    void showTransmitState(bool transmitting, std::int32_t frequency);
    // Posts the close event for this window.
    void closeWindow();

protected:
    // From now on the radio may be in a state of this window's making: a
    // window that then fails to open resets it.
    void radioCommandsSent() { radioCommandsSent_ = true; }
    // Sets a prompt's or display's text; a missing object is fatal at line.
    void setShownText(const char* name, const std::string& text, const char* module, int line);

private:
    int commandId_;
    bool radioCommandsSent_ = false;
};
