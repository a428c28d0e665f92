#pragma once
// The two settings the configuration window changes while the program runs:
// the COM port and the language. The window posts the choice to the main
// window, which makes the change and stores it in "vrq.cfg".

#include <string>
#include <string_view>

namespace ui {
struct Event;
}

// Posted by the configuration window; the language code travels in the
// event itself (two letters), so nothing is left behind when it is dropped.
void postComPortChosen(int index);
void postLanguageChosen(std::string_view code);
std::string languageOfEvent(const ui::Event& event);

// True while a radio window has the serial port attached to a radio link.
bool portHeldByWindow();

// Opens COM port index in place of the open one and stores the index. The
// port open already, or a port a radio window holds, is left as it is. Not
// in the network edition, which has no port.
void changeComPort(int index);

// Switches to the language and stores it; a switch that fails leaves the
// stored language as it was.
void changeLanguage(const std::string& code);
