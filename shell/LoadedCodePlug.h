#pragma once
// What follows every load into the working copy (a file opened, a template
// loaded, a radio read, the code plug cleared): the loaded parts are
// validated, the parts that pass count as present and valid, the user is
// asked about those that do not, and the main window's displays and menus
// follow. The document copy serves as scratch space meanwhile and equals
// the working copy afterwards.

#include <string>

class MainWindow;

// The parts a load brought.
enum LoadedParts : int {
    kLoadedNothing = 0,
    kLoadedAll = 1,
    kLoadedNetwork = 2,
    kLoadedPersonality = 3,             // common and personality parts
    kLoadedNetworkAndPersonality = 4,   // network, common and personality parts
};

// 1 when the loaded parts were accepted, else 0 (after a question or a
// message).
int validateLoadedParts(int parts);

// validateLoadedParts, then the source, model and serial displays, the menu
// state, and the child windows closed. sourceText names where the code plug
// came from (a file name, the radio); it is shown for the parts loaded.
int onCodePlugLoaded(MainWindow& main, int parts, const std::string& sourceText);
