#pragma once
// The menu state: after anything changed the working copy or the set of open
// windows, updateMenuState recomputes the restriction mask, clears what the
// radio model or the code plug layout cannot hold, applies the
// follow-talkgroup rule of the short-form table, commits the working copy to
// the document copy and enables or disables every menu item of the main
// window. The rules themselves are a plain table over the facts they read
// (menuItemStates), so that every edition can be checked alone.

#include <cstdint>
#include <vector>

#include "base/EditionData.h"

class MainWindow;

// What the menu rules read.
struct MenuFacts {
    EditionMode mode = EditionMode::Dealer;
    bool commonValid = false;       // common part present and valid
    bool networkPresent = false;    // network part present
    bool personalityValid = false;  // personality part present and valid
    bool sourceIsRadio = false;     // the personality came from the radio
    bool flagA = false;             // of the model record the mask goes by
    std::uint32_t restrictionMask = 0;
    int layoutVersion = 6;
    std::int32_t diallingPlan = 0;  // NETWORK_DIALLING_PLAN
    bool callEnableOpen = false;       // the window of command_id::CallEnable is open
    bool fiveDigitLookupOpen = false;  // the window of command_id::FiveDigitLookup is open
    bool interFleetCalls = false;      // INTER_FLEET_CALLS_ENABLED or INTER_FLEET_GRP_CALL_ENABLE set
    std::int32_t conventionalModeInhibit = 0;
    bool programDefault = false;    // what updateProgramDefaultItem answered
};

struct MenuItemState {
    const char* item;
    bool enabled;
};

// The state of every menu item the edition's rules touch, in rule order;
// items of other editions are left out (they stay as they are). An edition
// mode outside 0..3 is an internal error.
std::vector<MenuItemState> menuItemStates(const MenuFacts& facts);

// The facts of the working copy, the command table and the main window.
// updateProgramDefaultItem runs as part of it.
MenuFacts currentMenuFacts(MainWindow& main);

void updateMenuState(MainWindow& main);

// 1 when the program-default command is available (every part of the
// working copy valid) and the main window has the Service menu item for it,
// else 0; the item is enabled accordingly (and put into the Service menu
// when it is not there).
int updateProgramDefaultItem(MainWindow& main);
