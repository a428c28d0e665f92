#pragma once
// The about window W_STARTUP: the program's release, its date and the
// edition's kit number. Shown at start-up and on command_id::About; it does not
// block and closes on its OK button.

#include "shell/FormWindow.h"

// The release and date the about window shows, the same in both editions.
inline constexpr const char* kReleaseText = "R 03.00.01";
inline constexpr const char* kReleaseDateText = "18 Nov 1998";

class StartupWindow : public FormWindow {
public:
    StartupWindow();

    // Builds the window, centres it across the screen just above the status
    // line (below the main window's status displays) and adds it to the
    // window manager;
    // null when the data file could not give it (message 11 was shown).
    static StartupWindow* open();

    int event(const ui::Event& event) override;
    int fieldCallback(ui::Object& field, const ui::Event& event, int code) override;

private:
    void fillTexts();
};
