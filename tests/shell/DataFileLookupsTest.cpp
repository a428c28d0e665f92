// Every window the program builds from the English data file, every object
// it then finds in one by name, with the class the code takes it for, and
// the buttons and menu items whose values the code answers. A name, a class
// or a value that goes missing from the data file fails here, not as a
// fatalError or a dead window at a user's desk. One row per lookup.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/ProgramEvents.h"
#include "shell/MainRoutine.h"
#include "shell/MainWindow.h"
#include "tests/shell/ProgramFolder.h"
#include "ui/Buttons.h"
#include "ui/Menus.h"
#include "ui/MessageBox.h"
#include "ui/Window.h"
#include "ui/storage/ClassTable.h"
#include "ui/storage/StorageFile.h"

namespace {

using startup_testing::builtProgramDirectory;

// Checks a table of expected names, classes and values against the data file that the build made.
// The rows are joined into one list, and each becomes a test of its own that hands its row to a
// common check. That check looks the object up in the stored description first and then in a
// window built from the same file, so a fault in the data can be told from one in the building.
// Opened files are kept for the whole run and shared by the tests. Separate tests cover the help
// and manual files, the message table, and the building of every stored window.
enum class Need {
    // An object that is absent leaves a count of 0 where checkLookup asserts 1, so the row fails.
    always,     // the window's code relies on it
    // Only absence is forgiven. Once the window holds the object, the row goes through the same
    // checks as any other, including the one against duplicates.
    ifPresent,  // the code copes without it; its class is checked when the window has it
};

// What the code casts the object to, beyond its class name.
using Fits = bool (*)(const ui::Object&);
// Each instantiation is a plain function with the signature of Fits, so its address can be stored
// in a table row. That lets a row name a C++ type without the table code knowing about it.
template <typename T>
bool is(const ui::Object& object) {
    // The pointer form of dynamic_cast gives nullptr on a mismatch, where the reference form would
    // throw. Classes derived from T pass too, so a row can ask for a base class.
    return dynamic_cast<const T*>(&object) != nullptr;
}

// One row of the tables. It is an aggregate, so the rows fill the fields by position and the order
// of the members must not change without changing every row. Trailing fields may be left out and
// take their defaults: a prompt row usually ends after its class name. To reach a later field the
// ones before it must be written out, which is why the WFM_WINDOW rows spell out kAlways and 0
// before kMenuItem.
struct Lookup {
    // Name under which the window is stored in the file. It is used both to read the description
    // and to build the window, and it is the first half of the test's name.
    const char* window;
    // Searched for at any depth below the window, so the row need not say which group or menu
    // holds the object.
    const char* object;
    // Compared with the class name in the stored description and again with the one the built
    // object reports.
    const char* className;
    Need need = Need::always;
    // The value the program answers when the object sends it (a button's
    // value, a menu item's command id); 0 when the code reads none.
    int value = 0;
    // Null skips the check. It is set where the matching class name alone would not show that the
    // cast in the code succeeds, as with the two menu item classes that are both used as
    // ui::MenuItem.
    Fits fits = nullptr;
};

// Names a failing row in the test output.
void PrintTo(const Lookup& lookup, std::ostream* out) { *out << lookup.window << " / " << lookup.object; }

constexpr auto kAlways = Need::always;
constexpr auto kIfPresent = Need::ifPresent;
// Pointer to the instantiation for menu items. It accepts UIW_PULL_DOWN_ITEM and UIW_POP_UP_ITEM
// rows alike, provided that the built object is, or derives from, ui::MenuItem.
constexpr auto kMenuItem = &is<ui::MenuItem>;

// The version check of every language file (data, help and manual file).
const Lookup kVersionLookups[] = {
    {"W_VERSION", "WFP_VERSION", "UIW_PROMPT"},
};

// What the program's windows find in the data file. The main windows make
// the same lookups in both editions; the network edition's window has no
// radio or personality displays, and only the dealer edition asks for the
// service menu.
const Lookup kDataFileLookups[] = {
    // TuneWindow: the buttons it answers, the prompts it fills, the coarse value it may lock
    {"W_RF_POWER_TUNING", "BTN_TRANSMIT", "UIW_BUTTON", kAlways, button_value::Transmit},
    {"W_RF_POWER_TUNING", "BTN_PROGRAM", "UIW_BUTTON", kAlways, button_value::Program},
    {"W_RF_POWER_TUNING", "BTN_CANCEL", "UIW_BUTTON", kAlways, button_value::Cancel},
    {"W_RF_POWER_TUNING", "WFP_TX", "UIW_PROMPT", kIfPresent},
    {"W_RF_POWER_TUNING", "WFP_FREQ", "UIW_PROMPT", kIfPresent},
    {"W_RF_POWER_TUNING", "WFP_MIN", "UIW_PROMPT", kIfPresent},
    {"W_RF_POWER_TUNING", "WFP_MAX", "UIW_PROMPT", kIfPresent},
    {"W_RF_POWER_TUNING", "WFP_STEP", "UIW_PROMPT", kIfPresent},
    {"W_TRANSMIT_HIGH_POWER", "BTN_TRANSMIT", "UIW_BUTTON", kAlways, button_value::Transmit},
    {"W_TRANSMIT_HIGH_POWER", "BTN_PROGRAM", "UIW_BUTTON", kAlways, button_value::Program},
    {"W_TRANSMIT_HIGH_POWER", "BTN_CANCEL", "UIW_BUTTON", kAlways, button_value::Cancel},
    {"W_TRANSMIT_HIGH_POWER", "WFP_TX", "UIW_PROMPT", kIfPresent},
    {"W_TRANSMIT_HIGH_POWER", "WFP_FREQ", "UIW_PROMPT", kIfPresent},
    {"W_TRANSMIT_HIGH_POWER", "WFP_MIN", "UIW_PROMPT", kIfPresent},
    {"W_TRANSMIT_HIGH_POWER", "WFP_MAX", "UIW_PROMPT", kIfPresent},
    {"W_TRANSMIT_HIGH_POWER", "WFP_STEP", "UIW_PROMPT", kIfPresent},
    {"W_TRANSMIT_LOW_POWER", "BTN_TRANSMIT", "UIW_BUTTON", kAlways, button_value::Transmit},
    {"W_TRANSMIT_LOW_POWER", "BTN_PROGRAM", "UIW_BUTTON", kAlways, button_value::Program},
    {"W_TRANSMIT_LOW_POWER", "BTN_CANCEL", "UIW_BUTTON", kAlways, button_value::Cancel},
    {"W_TRANSMIT_LOW_POWER", "WFP_TX", "UIW_PROMPT", kIfPresent},
    {"W_TRANSMIT_LOW_POWER", "WFP_FREQ", "UIW_PROMPT", kIfPresent},
    {"W_TRANSMIT_LOW_POWER", "WFP_MIN", "UIW_PROMPT", kIfPresent},
    {"W_TRANSMIT_LOW_POWER", "WFP_MAX", "UIW_PROMPT", kIfPresent},
    {"W_TRANSMIT_LOW_POWER", "WFP_STEP", "UIW_PROMPT", kIfPresent},
    {"W_VCO_ATTENUATION", "BTN_TRANSMIT", "UIW_BUTTON", kAlways, button_value::Transmit},
    {"W_VCO_ATTENUATION", "BTN_PROGRAM", "UIW_BUTTON", kAlways, button_value::Program},
    {"W_VCO_ATTENUATION", "BTN_CANCEL", "UIW_BUTTON", kAlways, button_value::Cancel},
    {"W_VCO_ATTENUATION", "WFP_TX", "UIW_PROMPT", kIfPresent},
    {"W_VCO_ATTENUATION", "WFP_FREQ", "UIW_PROMPT", kIfPresent},
    {"W_VCO_ATTENUATION", "WFP_MIN", "UIW_PROMPT", kIfPresent},
    {"W_VCO_ATTENUATION", "WFP_MAX", "UIW_PROMPT", kIfPresent},
    {"W_VCO_ATTENUATION", "WFP_STEP", "UIW_PROMPT", kIfPresent},
    {"W_MODULATION_ATTENUATION", "BTN_TRANSMIT", "UIW_BUTTON", kAlways, button_value::Transmit},
    {"W_MODULATION_ATTENUATION", "BTN_PROGRAM", "UIW_BUTTON", kAlways, button_value::Program},
    {"W_MODULATION_ATTENUATION", "BTN_CANCEL", "UIW_BUTTON", kAlways, button_value::Cancel},
    {"W_MODULATION_ATTENUATION", "WFP_TX", "UIW_PROMPT", kIfPresent},
    {"W_MODULATION_ATTENUATION", "WFP_FREQ", "UIW_PROMPT", kIfPresent},
    {"W_MODULATION_ATTENUATION", "WFP_MIN", "UIW_PROMPT", kIfPresent},
    {"W_MODULATION_ATTENUATION", "WFP_MAX", "UIW_PROMPT", kIfPresent},
    {"W_MODULATION_ATTENUATION", "WFP_STEP", "UIW_PROMPT", kIfPresent},
    {"W_REFERENCE_OSCILLATOR", "BTN_TRANSMIT", "UIW_BUTTON", kAlways, button_value::Transmit},
    {"W_REFERENCE_OSCILLATOR", "BTN_PROGRAM", "UIW_BUTTON", kAlways, button_value::Program},
    {"W_REFERENCE_OSCILLATOR", "BTN_CANCEL", "UIW_BUTTON", kAlways, button_value::Cancel},
    {"W_REFERENCE_OSCILLATOR", "WFP_TX", "UIW_PROMPT", kIfPresent},
    {"W_REFERENCE_OSCILLATOR", "WFP_FREQ", "UIW_PROMPT", kIfPresent},
    {"W_REFERENCE_OSCILLATOR", "WFP_MIN", "UIW_PROMPT", kIfPresent},
    {"W_REFERENCE_OSCILLATOR", "WFP_MAX", "UIW_PROMPT", kIfPresent},
    {"W_REFERENCE_OSCILLATOR", "WFP_STEP", "UIW_PROMPT", kIfPresent},
    {"W_REFERENCE_ATTENUATION", "BTN_TRANSMIT", "UIW_BUTTON", kAlways, button_value::Transmit},
    {"W_REFERENCE_ATTENUATION", "BTN_PROGRAM", "UIW_BUTTON", kAlways, button_value::Program},
    {"W_REFERENCE_ATTENUATION", "BTN_CANCEL", "UIW_BUTTON", kAlways, button_value::Cancel},
    {"W_REFERENCE_ATTENUATION", "WFP_TX", "UIW_PROMPT", kIfPresent},
    {"W_REFERENCE_ATTENUATION", "WFP_FREQ", "UIW_PROMPT", kIfPresent},
    {"W_REFERENCE_ATTENUATION", "WFP_MIN", "UIW_PROMPT", kIfPresent},
    {"W_REFERENCE_ATTENUATION", "WFP_MAX", "UIW_PROMPT", kIfPresent},
    {"W_REFERENCE_ATTENUATION", "WFP_STEP", "UIW_PROMPT", kIfPresent},
    {"W_SQUELCH_ATTENUATION", "BTN_TRANSMIT", "UIW_BUTTON", kAlways, button_value::Transmit},
    {"W_SQUELCH_ATTENUATION", "BTN_PROGRAM", "UIW_BUTTON", kAlways, button_value::Program},
    {"W_SQUELCH_ATTENUATION", "BTN_CANCEL", "UIW_BUTTON", kAlways, button_value::Cancel},
    {"W_SQUELCH_ATTENUATION", "WFP_TX", "UIW_PROMPT", kIfPresent},
    {"W_SQUELCH_ATTENUATION", "WFP_FREQ", "UIW_PROMPT", kIfPresent},
    {"W_SQUELCH_ATTENUATION", "WFP_MIN", "UIW_PROMPT", kIfPresent},
    {"W_SQUELCH_ATTENUATION", "WFP_MAX", "UIW_PROMPT", kIfPresent},
    {"W_SQUELCH_ATTENUATION", "WFP_STEP", "UIW_PROMPT", kIfPresent},
    {"W_RATED_VOLUME", "BTN_TRANSMIT", "UIW_BUTTON", kAlways, button_value::Transmit},
    {"W_RATED_VOLUME", "BTN_PROGRAM", "UIW_BUTTON", kAlways, button_value::Program},
    {"W_RATED_VOLUME", "BTN_CANCEL", "UIW_BUTTON", kAlways, button_value::Cancel},
    {"W_RATED_VOLUME", "WFP_TX", "UIW_PROMPT", kIfPresent},
    {"W_RATED_VOLUME", "WFP_FREQ", "UIW_PROMPT", kIfPresent},
    {"W_RATED_VOLUME", "WFP_MIN", "UIW_PROMPT", kIfPresent},
    {"W_RATED_VOLUME", "WFP_MAX", "UIW_PROMPT", kIfPresent},
    {"W_RATED_VOLUME", "WFP_STEP", "UIW_PROMPT", kIfPresent},
    {"W_FRONT_END_FILTER", "BTN_TRANSMIT", "UIW_BUTTON", kAlways, button_value::Transmit},
    {"W_FRONT_END_FILTER", "BTN_PROGRAM", "UIW_BUTTON", kAlways, button_value::Program},
    {"W_FRONT_END_FILTER", "BTN_CANCEL", "UIW_BUTTON", kAlways, button_value::Cancel},
    {"W_FRONT_END_FILTER", "WFP_TX", "UIW_PROMPT", kIfPresent},
    {"W_FRONT_END_FILTER", "WFP_FREQ", "UIW_PROMPT", kIfPresent},
    {"W_FRONT_END_FILTER", "WFP_MIN", "UIW_PROMPT", kIfPresent},
    {"W_FRONT_END_FILTER", "WFP_MAX", "UIW_PROMPT", kIfPresent},
    {"W_FRONT_END_FILTER", "WFP_STEP", "UIW_PROMPT", kIfPresent},
    {"W_SIGNALLING_DEVIATION", "BTN_TRANSMIT", "UIW_BUTTON", kAlways, button_value::Transmit},
    {"W_SIGNALLING_DEVIATION", "BTN_PROGRAM", "UIW_BUTTON", kAlways, button_value::Program},
    {"W_SIGNALLING_DEVIATION", "BTN_CANCEL", "UIW_BUTTON", kAlways, button_value::Cancel},
    {"W_SIGNALLING_DEVIATION", "WFP_TX", "UIW_PROMPT", kIfPresent},
    {"W_SIGNALLING_DEVIATION", "WFP_FREQ", "UIW_PROMPT", kIfPresent},
    {"W_SIGNALLING_DEVIATION", "WFP_MIN", "UIW_PROMPT", kIfPresent},
    {"W_SIGNALLING_DEVIATION", "WFP_MAX", "UIW_PROMPT", kIfPresent},
    {"W_SIGNALLING_DEVIATION", "WFP_STEP", "UIW_PROMPT", kIfPresent},
    {"W_TRANSMIT_HIGH_POWER", "WFI_INT_COARSE", "UIW_INTEGER"},
    {"W_TRANSMIT_HIGH_POWER", "WFI_SLD_COARSE", "UIW_SCROLL_BAR"},
    // The alignment windows
    {"W_VOLTAGE_LIMIT", "WFI_POWER_FACTOR", "UIW_REAL"},
    {"W_VOLTAGE_LIMIT", "BTN_PROGRAM", "UIW_BUTTON", kAlways, button_value::Program},
    {"W_VOLTAGE_LIMIT", "BTN_CANCEL", "UIW_BUTTON", kAlways, button_value::Cancel},
    {"W_RSSI", "WFD_RSSI_LEVEL_0", "UIW_PROMPT"},
    {"W_RSSI", "WFD_RSSI_LEVEL_1", "UIW_PROMPT"},
    {"W_RSSI", "WFD_RSSI_LEVEL_2", "UIW_PROMPT"},
    {"W_RSSI", "WFD_RSSI_T0", "UIW_PROMPT"},
    {"W_RSSI", "WFD_RSSI_T1", "UIW_PROMPT"},
    {"W_RSSI", "WFD_RSSI_T2", "UIW_PROMPT"},
    {"W_RSSI", "BTN_STORE_0", "UIW_BUTTON", kAlways, button_value::StoreRssiThreshold0},
    {"W_RSSI", "BTN_STORE_1", "UIW_BUTTON", kAlways, button_value::StoreRssiThreshold1},
    {"W_RSSI", "BTN_STORE_2", "UIW_BUTTON", kAlways, button_value::StoreRssiThreshold2},
    {"W_RSSI", "BTN_CANCEL", "UIW_BUTTON", kAlways, button_value::Cancel},
    {"W_BATTERY_THRESHOLD", "WFP_HIGH", "UIW_PROMPT"},
    {"W_BATTERY_THRESHOLD", "WFD_HIGH", "UIW_PROMPT"},
    {"W_BATTERY_THRESHOLD", "WFD_LOW", "UIW_PROMPT"},
    {"W_BATTERY_THRESHOLD", "BTN_HIGH", "UIW_BUTTON", kAlways, button_value::StoreHighBattery},
    {"W_BATTERY_THRESHOLD", "BTN_LOW", "UIW_BUTTON", kAlways, button_value::StoreLowBattery},
    {"W_BATTERY_THRESHOLD", "BTN_CANCEL", "UIW_BUTTON", kAlways, button_value::Cancel},
    {"W_BIAS_VOLTAGE_TUNING", "WFI_SUPPLY_CURRENT_TARGET", "UIW_INTEGER"},
    {"W_BIAS_VOLTAGE_TUNING", "BTN_ZERO", "UIW_BUTTON", kAlways, button_value::ClearSupplyTarget},
    {"W_BIAS_VOLTAGE_TUNING", "BTN_PROGRAM", "UIW_BUTTON", kAlways, button_value::Program},
    {"W_BIAS_VOLTAGE_TUNING", "BTN_CANCEL", "UIW_BUTTON", kAlways, button_value::Cancel},
    {"W_VOLTAGE_LIMIT", "WFP_TX", "UIW_PROMPT", kIfPresent},
    {"W_VOLTAGE_LIMIT", "WFP_FREQ", "UIW_PROMPT", kIfPresent},
    {"W_RSSI", "WFP_TX", "UIW_PROMPT", kIfPresent},
    {"W_RSSI", "WFP_FREQ", "UIW_PROMPT", kIfPresent},
    {"W_BATTERY_THRESHOLD", "WFP_TX", "UIW_PROMPT", kIfPresent},
    {"W_BATTERY_THRESHOLD", "WFP_FREQ", "UIW_PROMPT", kIfPresent},
    {"W_BIAS_VOLTAGE_TUNING", "WFP_TX", "UIW_PROMPT", kIfPresent},
    {"W_BIAS_VOLTAGE_TUNING", "WFP_FREQ", "UIW_PROMPT", kIfPresent},
    // StartupWindow
    {"W_STARTUP", "WFD_SWVER_NO", "UIW_PROMPT"},
    {"W_STARTUP", "WFD_SWVER_DATE", "UIW_PROMPT"},
    {"W_STARTUP", "WFD_KIT_NUMBER", "UIW_PROMPT"},
    {"W_STARTUP", "WFP_KIT_NUMBER", "UIW_PROMPT"},
    {"W_STARTUP", "BTN_OK", "UIW_BUTTON", kAlways, button_value::Ok},
    // PasswordWindow and askStartupPassword
    {"W_PASSWORD", "WFP_PASSWORD", "UIW_PROMPT"},
    {"W_PASSWORD", "WFI_PASSWORD", "UIW_STRING"},
    {"W_PASSWORD", "BTN_OK", "UIW_BUTTON", kAlways, button_value::Ok},
    {"W_PASSWORD", "BTN_CANCEL", "UIW_BUTTON", kAlways, button_value::Cancel},
    // ConfigWindow of both editions
    {"W_CONFIGURE", "WFI_COMPORT", "UIW_GROUP"},
    {"W_CONFIGURE", "WFI_LANGUAGE", "UIW_GROUP"},
    {"W_CONFIGURE", "WFI_PASSWORD", "UIW_STRING"},
    {"W_CONFIGURE", "BTN_OK", "UIW_BUTTON", kAlways, button_value::Ok},
    {"W_CONFIGURE", "BTN_CANCEL", "UIW_BUTTON", kAlways, button_value::Cancel},
    {"W_CONFIGURE_NETWORK", "WFI_LANGUAGE", "UIW_GROUP"},
    {"W_CONFIGURE_NETWORK", "WFI_PASSWORD", "UIW_STRING"},
    {"W_CONFIGURE_NETWORK", "BTN_OK", "UIW_BUTTON", kAlways, button_value::Ok},
    {"W_CONFIGURE_NETWORK", "BTN_CANCEL", "UIW_BUTTON", kAlways, button_value::Cancel},
    // FindFieldWindow
    {"W_FIND_FIELD", "WFI_FIND", "UIW_STRING"},
    {"W_FIND_FIELD", "WFI_FIND_VT", "UIW_VT_LIST"},
    {"W_FIND_FIELD", "BTN_OK", "UIW_BUTTON", kAlways, button_value::Ok},
    {"W_FIND_FIELD", "BTN_CANCEL", "UIW_BUTTON", kAlways, button_value::Cancel},
    // fatalError's window
    {ui::kFatalErrorWindowName, ui::kFatalErrorInfoName, "UIW_PROMPT"},
    {ui::kFatalErrorWindowName, "BTN_OK", "UIW_BUTTON", kAlways, ui::kOkValue},
    // MainWindow, dealer edition
    {"W_MAIN_RESTRICT", "WFM_WINDOW", "UIW_PULL_DOWN_ITEM", kAlways, 0, kMenuItem},
    {"W_MAIN_RESTRICT", "WFD_MODEL_NUMBER", "UIW_PROMPT"},
    {"W_MAIN_RESTRICT", "WFD_SERIAL_NUMBER", "UIW_PROMPT"},
    {"W_MAIN_RESTRICT", "WFD_NETWORK_SOURCE", "UIW_PROMPT"},
    {"W_MAIN_RESTRICT", "WFD_PERSONALITY_SOURCE", "UIW_PROMPT"},
    {"W_MAIN_RESTRICT", "WFM_SERVICE", "UIW_PULL_DOWN_ITEM", kAlways, 0, kMenuItem},
    {"W_MAIN_RESTRICT", "WFM_PROGRAM_DEFAULT", "UIW_POP_UP_ITEM", kAlways, command_id::ProgramDefaultCodePlug,
     kMenuItem},
    {"W_MAIN_RESTRICT", "WFM_CONFIGURE", "UIW_POP_UP_ITEM", kAlways, command_id::Configure},
    {"W_MAIN_RESTRICT", "WFM_CASCADE", "UIW_POP_UP_ITEM", kAlways, button_value::CascadeWindows},
    {"W_MAIN_RESTRICT", "WFM_EXIT", "UIW_POP_UP_ITEM", kAlways, command_id::Exit},
    {"W_MAIN_RESTRICT", "WFM_SAVE", "UIW_POP_UP_ITEM", kAlways, command_id::SaveAs},
    {"W_MAIN_RESTRICT", "WFM_WRITE_RADIO", "UIW_POP_UP_ITEM", kAlways, command_id::WriteAll},
    {"W_MAIN_RESTRICT", "WFM_RADIO_INFO", "UIW_POP_UP_ITEM", kAlways, command_id::RadioInformation},
    {"W_MAIN_RESTRICT", "WFM_HELP_FIND_FIELD", "UIW_POP_UP_ITEM", kAlways, command_id::FindField},
    // MainWindow, network edition
    {"W_MAIN_NETWORK", "WFM_WINDOW", "UIW_PULL_DOWN_ITEM", kAlways, 0, kMenuItem},
    {"W_MAIN_NETWORK", "WFD_MODEL_NUMBER", "UIW_PROMPT", kIfPresent},
    {"W_MAIN_NETWORK", "WFD_SERIAL_NUMBER", "UIW_PROMPT", kIfPresent},
    {"W_MAIN_NETWORK", "WFD_NETWORK_SOURCE", "UIW_PROMPT"},
    {"W_MAIN_NETWORK", "WFD_PERSONALITY_SOURCE", "UIW_PROMPT", kIfPresent},
    {"W_MAIN_NETWORK", "WFM_CONFIGURE", "UIW_POP_UP_ITEM", kAlways, command_id::Configure},
    {"W_MAIN_NETWORK", "WFM_CASCADE", "UIW_POP_UP_ITEM", kAlways, button_value::CascadeWindows},
    {"W_MAIN_NETWORK", "WFM_EXIT", "UIW_POP_UP_ITEM", kAlways, command_id::Exit},
    {"W_MAIN_NETWORK", "WFM_SAVE", "UIW_POP_UP_ITEM", kAlways, command_id::SaveAs},
    {"W_MAIN_NETWORK", "WFM_MPT_NETWORK_SPECIFIC", "UIW_POP_UP_ITEM", kAlways, command_id::MptNetworkSpecific},
    {"W_MAIN_NETWORK", "WFM_TIMERS", "UIW_POP_UP_ITEM", kAlways, command_id::Timers},
    {"W_MAIN_NETWORK", "WFM_HELP_FIND_FIELD", "UIW_POP_UP_ITEM", kAlways, command_id::FindField},
    // TransferWindow
    {"W_RADIO_READ", "WFP_PERCENT_COMPLETE", "UIW_PROMPT"},
    {"W_RADIO_WRITE", "WFP_PERCENT_COMPLETE", "UIW_PROMPT"},
    {"W_MAIN_RESTRICT", "WFM_READ_RADIO", "UIW_POP_UP_ITEM", kAlways, command_id::ReadAll},
    {"W_MAIN_RESTRICT", "WFM_READ_NETWORK", "UIW_POP_UP_ITEM", kAlways, command_id::ReadNetwork},
    {"W_MAIN_RESTRICT", "WFM_READ_PERSONALITY", "UIW_POP_UP_ITEM", kAlways, command_id::ReadPersonality},
    {"W_MAIN_RESTRICT", "WFM_WRITE_NETWORK", "UIW_POP_UP_ITEM", kAlways, command_id::WriteNetwork},
    {"W_MAIN_RESTRICT", "WFM_WRITE_PERSONALITY", "UIW_POP_UP_ITEM", kAlways, command_id::WritePersonality},
    {"W_MAIN_RESTRICT", "WFM_WRITE_NETWORK_PERSONALITY", "UIW_POP_UP_ITEM", kAlways,
     command_id::WriteNetworkAndPersonality},
    // RadioInfoWindow
    {"W_RADIO_INFO", "WFD_MODEL_NUMBER", "UIW_PROMPT"},
    {"W_RADIO_INFO", "WFD_CP_VER", "UIW_PROMPT"},
    {"W_RADIO_INFO", "WFD_SERIAL_NUMBER", "UIW_PROMPT"},
    {"W_RADIO_INFO", "WFD_SW_VER", "UIW_PROMPT"},
    {"W_RADIO_INFO", "WFD_ESN", "UIW_PROMPT"},
    {"W_RADIO_INFO", "WFD_DESCRIPTION", "UIW_PROMPT"},
    {"W_RADIO_INFO", "WFD_RAD_POWER", "UIW_PROMPT"},
    {"W_RADIO_INFO", "WFD_TX_FREQ", "UIW_PROMPT"},
    {"W_RADIO_INFO", "WFD_RX_FREQ", "UIW_PROMPT"},
    {"W_RADIO_INFO", "WFD_CHAN_SPC", "UIW_PROMPT"},
    {"W_RADIO_INFO", "BTN_OK", "UIW_BUTTON", kAlways, button_value::Ok},
    // ProgramCodePlugWindow
    {"W_PROGRAM_DEFAULT", "WFI_PRESERVE_XTAL", "UIW_COMBO_BOX"},
    {"W_PROGRAM_DEFAULT", "WFB_1", "UIW_BUTTON"},
    {"W_PROGRAM_DEFAULT", "WFI_SERIAL_NUM", "UIW_STRING"},
    {"W_PROGRAM_DEFAULT", "BTN_OK", "UIW_BUTTON", kAlways, button_value::Ok},
    {"W_PROGRAM_DEFAULT", "BTN_CANCEL", "UIW_BUTTON", kAlways, button_value::Cancel},
    {"W_PROGRAM_DEFAULT", "BTN_HELP", "UIW_BUTTON", kAlways, button_value::ContextHelp},
    // SelectWindow on W_FILE_OPEN
    {"W_FILE_OPEN", "WFI_FILENAME", "UIW_STRING"},
    {"W_FILE_OPEN", "WFP_DIRNAME", "UIW_PROMPT"},
    {"W_FILE_OPEN", "WFI_DESCRIPTION", "UIW_STRING"},
    {"W_FILE_OPEN", "WFI_FILE_LIST", "UIW_VT_LIST"},
    {"W_FILE_OPEN", "WFI_DIR_LIST", "UIW_VT_LIST"},
    {"W_FILE_OPEN", "WFI_FILE_FILTERS", "UIW_GROUP"},
    {"W_FILE_OPEN", "WFI_DRIVE_LIST", "UIW_VT_LIST"},
    {"W_FILE_OPEN", "WFB_FILTER_A", "UIW_RADIO_BUTTON"},
    {"W_FILE_OPEN", "WFB_FILTER_N", "UIW_RADIO_BUTTON"},
    {"W_FILE_OPEN", "WFB_FILTER_P", "UIW_RADIO_BUTTON"},
    {"W_FILE_OPEN", "BTN_OK", "UIW_BUTTON", kAlways, button_value::Ok},
    {"W_FILE_OPEN", "BTN_CANCEL", "UIW_BUTTON", kAlways, button_value::Cancel},
    {"W_FILE_OPEN", "BTN_HELP", "UIW_BUTTON", kAlways, button_value::ContextHelp},
    // SelectWindow on W_FILE_SAVE_RESTRICTED
    {"W_FILE_SAVE_RESTRICTED", "WFI_FILENAME", "UIW_STRING"},
    {"W_FILE_SAVE_RESTRICTED", "WFP_DIRNAME", "UIW_PROMPT"},
    {"W_FILE_SAVE_RESTRICTED", "WFI_DESCRIPTION", "UIW_STRING"},
    {"W_FILE_SAVE_RESTRICTED", "WFI_FILE_LIST", "UIW_VT_LIST"},
    {"W_FILE_SAVE_RESTRICTED", "WFI_DIR_LIST", "UIW_VT_LIST"},
    {"W_FILE_SAVE_RESTRICTED", "WFI_FILE_FILTERS", "UIW_GROUP"},
    {"W_FILE_SAVE_RESTRICTED", "WFI_DRIVE_LIST", "UIW_VT_LIST"},
    {"W_FILE_SAVE_RESTRICTED", "WFB_FILTER_A", "UIW_RADIO_BUTTON"},
    {"W_FILE_SAVE_RESTRICTED", "WFB_FILTER_N", "UIW_RADIO_BUTTON"},
    {"W_FILE_SAVE_RESTRICTED", "WFB_FILTER_P", "UIW_RADIO_BUTTON"},
    {"W_FILE_SAVE_RESTRICTED", "BTN_OK", "UIW_BUTTON", kAlways, button_value::Ok},
    {"W_FILE_SAVE_RESTRICTED", "BTN_CANCEL", "UIW_BUTTON", kAlways, button_value::Cancel},
    {"W_FILE_SAVE_RESTRICTED", "BTN_HELP", "UIW_BUTTON", kAlways, button_value::ContextHelp},
    // SelectWindow on W_FILE_SAVE
    {"W_FILE_SAVE", "WFI_FILENAME", "UIW_STRING"},
    {"W_FILE_SAVE", "WFP_DIRNAME", "UIW_PROMPT"},
    {"W_FILE_SAVE", "WFI_DESCRIPTION", "UIW_STRING"},
    {"W_FILE_SAVE", "WFI_FILE_LIST", "UIW_VT_LIST"},
    {"W_FILE_SAVE", "WFI_DIR_LIST", "UIW_VT_LIST"},
    {"W_FILE_SAVE", "WFI_FILE_FILTERS", "UIW_GROUP"},
    {"W_FILE_SAVE", "WFI_DRIVE_LIST", "UIW_VT_LIST"},
    {"W_FILE_SAVE", "WFB_FILTER_A", "UIW_RADIO_BUTTON"},
    {"W_FILE_SAVE", "WFB_FILTER_N", "UIW_RADIO_BUTTON"},
    {"W_FILE_SAVE", "WFB_FILTER_P", "UIW_RADIO_BUTTON"},
    {"W_FILE_SAVE", "BTN_OK", "UIW_BUTTON", kAlways, button_value::Ok},
    {"W_FILE_SAVE", "BTN_CANCEL", "UIW_BUTTON", kAlways, button_value::Cancel},
    {"W_FILE_SAVE", "BTN_HELP", "UIW_BUTTON", kAlways, button_value::ContextHelp},
    // SaveAsWindow, network edition: the file kinds
    {"W_FILE_SAVE", "WFI_FILE_FORMAT", "UIW_GROUP"},
    {"W_FILE_SAVE", "WFI_FILE_FORMAT_O", "UIW_RADIO_BUTTON"},
    {"W_FILE_SAVE", "WFI_FILE_FORMAT_N", "UIW_RADIO_BUTTON"},
    {"W_FILE_SAVE", "WFI_FILE_FORMAT_P", "UIW_RADIO_BUTTON"},
    // NewCodePlugWindow and the dealer edition's menu item that opens it
    {"W_FILE_NEW", "WFI_MODEL_LIST", "UIW_VT_LIST"},
    {"W_FILE_NEW", "BTN_OK", "UIW_BUTTON", kAlways, button_value::Ok},
    {"W_FILE_NEW", "BTN_CANCEL", "UIW_BUTTON", kAlways, button_value::Cancel},
    {"W_MAIN_RESTRICT", "WFM_NEW_MODEL", "UIW_POP_UP_ITEM", kAlways, command_id::NewCodePlug},
    // PrintWindow on W_PRINT_START and the job's W_PRINT_PROGRESS
    {"W_PRINT_START", "WFI_SECTION_PRN", "UIW_GROUP"},
    {"W_PRINT_START", "WFB_0", "UIW_RADIO_BUTTON"},
    {"W_PRINT_START", "WFB_1", "UIW_RADIO_BUTTON"},
    {"W_PRINT_START", "WFB_2", "UIW_RADIO_BUTTON"},
    {"W_PRINT_START", "WFB_3", "UIW_RADIO_BUTTON"},
    {"W_PRINT_START", "WFI_PRN_TO_FILE_ENABLE", "UIW_CHECK_BOX"},
    {"W_PRINT_START", "WFI_PRN_FILENAME", "UIW_STRING"},
    {"W_PRINT_START", "WFI_HEADER", "UIW_STRING"},
    {"W_PRINT_START", "BTN_OK", "UIW_BUTTON", kAlways, button_value::Ok},
    {"W_PRINT_START", "BTN_CANCEL", "UIW_BUTTON", kAlways, button_value::Cancel},
    {"W_PRINT_START", "BTN_HELP", "UIW_BUTTON", kAlways, button_value::ContextHelp},
    {"W_PRINT_PROGRESS", "BTN_CANCEL", "UIW_BUTTON", kAlways, button_value::Cancel},
};

// Joins the two tables into the parameter list of the DataFileLookup tests. The version rows are a
// table of their own because the help and manual files are checked against them too, while the
// other rows apply to the data file alone.
std::vector<Lookup> everyDataFileLookup() {
    std::vector<Lookup> rows(std::begin(kVersionLookups), std::end(kVersionLookups));
    // Copies the rows, which is cheap: a row holds pointers, not text, and the names it points to
    // outlive the vector. A row added to kDataFileLookups becomes a test with no further change
    // here.
    rows.insert(rows.end(), std::begin(kDataFileLookups), std::end(kDataFileLookups));
    return rows;
}

// Gives the opened file of that name from the build's program directory. The reference stays valid
// to the end of the run, because a std::map does not move its elements when others are added, so
// callers may keep it while asking for another file.
const ui::StorageFile& builtFile(const std::string& name) {
    // Static, so the few hundred parameterized tests share one opened file when they run in one
    // process, instead of opening it once for each row.
    static std::map<std::string, ui::StorageFile> files;
    auto found = files.find(name);
    // A file that could not be read is stored as well, with its error. Nothing is reported here;
    // the callers assert on hasError or on the result of their read.
    if (found == files.end())
        found = files.emplace(name, ui::StorageFile((builtProgramDirectory() / name).string())).first;
    return found->second;
}

// Appends every object called name below description, at any depth, to found. The description
// itself is not compared, so a window that shares its name with the object sought is not counted.
// The pointers lead into the caller's tree and are valid only as long as that tree is alive and
// unchanged.
void collectNamed(const ui::ObjectDescription& description, std::string_view name,
                  std::vector<const ui::ObjectDescription*>& found) {
    for (const ui::ObjectDescription& child : description.children) {
        // A parent is added before its own children are searched, so found is in the order of a
        // depth-first walk from the top.
        if (child.name == name) found.push_back(&child);
        // The search goes on inside a match and after it. Stopping at the first one would hide a
        // duplicate, and checkLookup needs the full count to report it.
        collectNamed(child, name, found);
    }
}

// The value a built button or menu item sends; -1 for other classes.
int sentValue(const ui::Object& object) {
    // The class has to be found by casting, since the lookup hands over a plain ui::Object. An
    // object that was both a button and a menu item would be judged by its button value.
    if (auto* button = dynamic_cast<const ui::Button*>(&object)) return button->value();
    if (auto* item = dynamic_cast<const ui::MenuItem*>(&object)) return item->value();
    // Lets a row with an expected value fail by ordinary comparison when the object is of a class
    // that sends none: if BTN_OK were built as a prompt, -1 would be compared with
    // button_value::Ok.
    return -1;
}

// Checks one lookup in a file twice: in the stored description and in the
// window the ui layer builds from it, as the program's windows are built.
void checkLookup(const ui::StorageFile& file, const Lookup& lookup) {
    // The ASSERT macros return from this function only, which is why it returns void. A caller
    // that loops over rows goes on with the next one after a failure.
    ASSERT_FALSE(file.hasError()) << file.path() << ": " << file.error();
    // Held in a local for the whole function, because the pointers collected below lead into it.
    std::optional<ui::ObjectDescription> description = file.readObject(lookup.window);
    ASSERT_TRUE(description.has_value()) << lookup.window << " is not in the file";
    // The name could belong to a stored object of another class, which would make the building
    // step below fail with a less telling message.
    ASSERT_EQ(description->className, "UIW_WINDOW") << lookup.window;

    std::vector<const ui::ObjectDescription*> stored;
    collectNamed(*description, lookup.object, stored);
    // The row passes here without a window being built. W_VOLTAGE_LIMIT / WFP_TX, for example, is
    // fine when the window has no such prompt. A missing object that is required falls through to
    // the count below.
    if (stored.empty() && lookup.need == Need::ifPresent) return;
    // Fails for 0 as well as for 2 or more, so front() below has an element to return. It has to
    // come after the early return, or optional objects that are absent would fail.
    ASSERT_EQ(stored.size(), 1u) << lookup.window << " holds " << stored.size() << " objects named " << lookup.object
                                 << "; the code finds only the first";
    // An EXPECT, so that a wrong class in the file does not stop the building checks; one run then
    // shows both sides of the mismatch.
    EXPECT_EQ(stored.front()->className, lookup.className) << lookup.object;

    // The window is given the file's address. The file comes from the cache in builtFile and
    // therefore outlives this local window.
    ui::Window built(lookup.window, &file);
    // Has to hold before the search: in a window that was only partly built, a missing object
    // would say nothing about the row itself.
    ASSERT_FALSE(built.storageError()) << lookup.window << " does not build";
    ui::Object* object = built.find(lookup.object);
    // The description has just shown that the object is stored, so a null here points to the
    // building or to the search by name, not to the data file.
    ASSERT_NE(object, nullptr) << lookup.object << " was not built";
    // Repeats the class comparison on the built object, which catches an object that is stored
    // under one class and built as another.
    EXPECT_EQ(object->className(), lookup.className) << lookup.object;
    // Most rows leave this null and rely on the class name alone.
    if (lookup.fits) {
        EXPECT_TRUE(lookup.fits(*object)) << lookup.object << " is not of the class the code casts to";
    }
    // 0 stands for no expectation. W_PROGRAM_DEFAULT / WFB_1 is such a row: its class is checked,
    // and whatever value the button sends is accepted. An expected value that is itself 0 could
    // not be checked this way.
    if (lookup.value != 0) {
        EXPECT_EQ(sentValue(*object), lookup.value) << lookup.object;
    }
}

// Adds nothing to the base class; it gives the suite its name and gives the test body access to
// GetParam().
class DataFileLookup : public ::testing::TestWithParam<Lookup> {};

// Runs once for each row, so a failure in one lookup neither hides nor stops the others.
TEST_P(DataFileLookup, IsInTheDataFileWithItsClass) { checkLookup(builtFile("heronset.en"), GetParam()); }

INSTANTIATE_TEST_SUITE_P(English, DataFileLookup, ::testing::ValuesIn(everyDataFileLookup()),
                         [](const ::testing::TestParamInfo<Lookup>& info) {
                             // Joins window and object, so W_RSSI with BTN_CANCEL gives a test
                             // ending in "/W_RSSI_BTN_CANCEL". GoogleTest accepts only letters,
                             // digits and underscores here and needs each name to be unique, so
                             // the same pair must not be listed twice. The first part is made a
                             // std::string because two C strings cannot be added.
                             return std::string(info.param.window) + "_" + info.param.object;
                         });

TEST(DataFileLookups, HelpAndManualFilesHoldTheVersionCheck) {
    const std::string code = "en";
    // The files the program checks are among those the build makes.
    for (const std::string& name : {helpFileName(code), manualFileName(code)}) {
        // Compares by content, since one side is a std::string. The name is streamed after it
        // because the assertion itself compares iterators, whose values would not tell which file
        // is absent from the list.
        EXPECT_NE(std::ranges::find(startup_testing::kLanguageFiles, name), std::end(startup_testing::kLanguageFiles))
            << name;
    }
    // Covers the whole list of language files, not just the two names looked for above.
    for (const char* name : startup_testing::kLanguageFiles) {
        // Most messages of checkLookup name the window and the object but not the file. The trace
        // adds the file, without which a failure in this loop could come from any of them.
        SCOPED_TRACE(name);
        for (const Lookup& lookup : kVersionLookups) checkLookup(builtFile(name), lookup);
    }
}

TEST(DataFileLookups, MessageTableIsUnderTheNameTheMainWindowReads) {
    // The optional keeps two faults apart: no value when the table cannot be read under that name,
    // and an empty map when it is there but holds no texts.
    std::optional<std::map<int, std::string>> texts = builtFile("heronset.en").readMessageTable(kMessageTableName);
    // Ends the test on a missing table, since the line after it dereferences the optional.
    ASSERT_TRUE(texts.has_value()) << kMessageTableName;
    EXPECT_FALSE(texts->empty());
}

// Complements the rows above: it also builds the windows that no lookup mentions, and so finds
// objects in them that cannot be built. It checks no names, classes or values.
TEST(DataFileLookups, EveryStoredWindowBuildsThroughTheObjectTable) {
    const ui::StorageFile& file = builtFile("heronset.en");
    ASSERT_FALSE(file.hasError()) << file.error();
    // Counts the windows met, so that the test cannot pass by finding none.
    int windows = 0;
    for (const ui::StorageEntry* entry : file.list()) {
        // The file holds entries of other classes too, and these are not windows that can be built
        // by name. They are passed over before the count.
        if (entry->classId != ui::kWindowClassId) continue;
        ++windows;
        ui::Window built(entry->name, &file);
        // An EXPECT, so the loop goes on and one run names every window that fails to build.
        EXPECT_FALSE(built.storageError()) << entry->name << " holds an object the object table cannot build";
    }
    // Without this a listing that came back empty, or a class id that no longer matched any entry,
    // would leave the loop with nothing to check and the test would still succeed.
    EXPECT_GT(windows, 0);
}

}  // namespace
