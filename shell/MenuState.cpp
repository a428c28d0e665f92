/*
 * Corrects the loaded code plug to what its model and layout support, then works out which menu
 * items can be selected. updateMenuState drives this: it fixes values in WorkingCopy, copies the
 * result to DocumentCopy, gathers a MenuFacts snapshot and applies the states that menuItemStates
 * returns. That decision rests on the facts and on kMenuRows, where a row pairs an item with a
 * rule and the editions it applies to. The order matters, because the facts are read from the
 * corrected values and the recomputed restriction mask.
 */
#include "shell/MenuState.h"

#include <string>

#include "base/CommandTable.h"
#include "base/CommandValues.h"
#include "base/Messages.h"
#include "model/CodePlug.h"
#include "model/CodePlugParts.h"
#include "model/CodePlugTable.h"
#include "model/FieldTable.h"
#include "model/LayoutVersion.h"
#include "model/ModelTable.h"
#include "shell/MainWindow.h"
#include "ui/Menus.h"

namespace {

constexpr int kUnknownEditionLine = 1724;
constexpr int kCallEnableCommand = command_id::CallEnable;
constexpr int kFiveDigitLookupCommand = command_id::FiveDigitLookup;
// Values compared with NETWORK_DIALLING_PLAN. Both rule out the five-digit lookup; plan 3 also
// lets call enable ignore whether the lookup window is open.
constexpr std::int32_t kMpt1327Plan = 3;
constexpr std::int32_t kHqldPlan = 4;

// Which editions a row applies to: one bit per edition mode.
constexpr std::uint8_t modeBit(EditionMode mode) { return static_cast<std::uint8_t>(1u << static_cast<unsigned>(mode)); }
// Covers mode values 0 to 3: value 2, for instance, gives 1 << 2 = 4, which is inside 0x0F. A mode
// numbered 4 would give 0x10 and need a wider mask.
constexpr std::uint8_t kAllModes = 0x0F;
constexpr std::uint8_t kDealerModes = modeBit(EditionMode::Radio) | modeBit(EditionMode::Dealer);
constexpr std::uint8_t kSaveModes = kDealerModes | modeBit(EditionMode::Network);
constexpr std::uint8_t kWriteModes = kDealerModes | modeBit(EditionMode::CustomerRadio);
constexpr std::uint8_t kCustomerMode = modeBit(EditionMode::CustomerRadio);

// Each condition has its case in ruleHolds; a new one without a case would leave its items
// disabled.
enum class Rule {
    RadioAndCommon,
    Network,
    NetworkAndPersonality,
    VkeLink,
    VkeLinkNew,
    FiveDigitLookup,
    CallEnable,
    ConventionalPersonality,
    TxLowPower,
    RadioCommonFlagAClear,
    RadioCommonFlagASet,
    ProgramDefault,
    Save,
    WriteRadio,
    FindField,
};

struct MenuRow {
    const char* item;
    Rule rule;
    std::uint8_t modes;
};

// Rows may name items a given window lacks, because enableMenuItem skips those. The two call timer
// items share a rule and differ only in their editions.
constexpr MenuRow kMenuRows[] = {
    {"WFM_RADIO_INFO", Rule::RadioAndCommon, kAllModes},
    {"WFM_MPT_NETWORK_SPECIFIC", Rule::Network, kAllModes},
    {"WFM_HUNT_OPTIONS", Rule::Network, kAllModes},
    {"WFM_RADIO_FLAGS", Rule::Network, kAllModes},
    {"WFM_PREFERENTIAL_NDD_DATA", Rule::Network, kAllModes},
    {"WFM_ACCESS_AUTHORISATION", Rule::Network, kAllModes},
    {"WFM_CONTROL_CHANNEL_LIST", Rule::Network, kAllModes},
    {"WFM_CHANNEL_FREQUENCY_PLAN", Rule::Network, kAllModes},
    {"WFM_COUNTERS", Rule::Network, kAllModes},
    {"WFM_TIMERS", Rule::Network, kAllModes},
    {"WFM_MPT_PERSONALITY", Rule::NetworkAndPersonality, kAllModes},
    {"WFM_CALL_TIMERS", Rule::NetworkAndPersonality, kAllModes},
    {"WFM_VKE_LINK", Rule::VkeLink, kAllModes},
    {"WFM_VKE_LINK_NEW", Rule::VkeLinkNew, kAllModes},
    {"WFM_FIVE_DIGIT_LOOKUP", Rule::FiveDigitLookup, kAllModes},
    {"WFM_CUSTOMER_CALL_TIMERS", Rule::NetworkAndPersonality, kCustomerMode},
    {"WFM_CALL_ENABLE", Rule::CallEnable, kAllModes},
    {"WFM_ANNOUNCEMENT_GROUP", Rule::NetworkAndPersonality, kAllModes},
    {"WFM_SHORTFORM_DIALLING", Rule::NetworkAndPersonality, kAllModes},
    {"WFM_CONVENTIONAL_PERSONALITY", Rule::ConventionalPersonality, kAllModes},
    {"WFM_COMMON_RADIO_PARAMETERS", Rule::NetworkAndPersonality, kAllModes},
    {"WFM_TX_LOW_POWER", Rule::TxLowPower, kDealerModes},
    {"WFM_TX_HIGH_POWER", Rule::RadioCommonFlagAClear, kDealerModes},
    {"WFM_VOLTAGE_LIMIT", Rule::RadioCommonFlagASet, kDealerModes},
    {"WFM_RF_POWER_TUNING", Rule::RadioCommonFlagASet, kDealerModes},
    {"WFM_VCO_ATTENUATION", Rule::RadioAndCommon, kDealerModes},
    {"WFM_MODULATION_ATTENUATION", Rule::RadioAndCommon, kDealerModes},
    {"WFM_REFERENCE_OSCILLATOR", Rule::RadioAndCommon, kDealerModes},
    {"WFM_SIGNALLING_DEVIATION", Rule::RadioAndCommon, kDealerModes},
    {"WFM_REFERENCE_ATTENUATION", Rule::RadioAndCommon, kDealerModes},
    {"WFM_RSSI", Rule::RadioAndCommon, kDealerModes},
    {"WFM_BATTERY_THRESHOLD", Rule::RadioCommonFlagASet, kDealerModes},
    {"WFM_BIAS_VOLTAGE_TUNING", Rule::RadioCommonFlagASet, kDealerModes},
    {"WFM_SQUELCH_ATTENUATION", Rule::RadioAndCommon, kDealerModes},
    {"WFM_FRONT_END_FILTER", Rule::RadioCommonFlagASet, kDealerModes},
    {"WFM_RATED_VOLUME", Rule::RadioAndCommon, kDealerModes},
    {"WFM_PROGRAM_DEFAULT", Rule::ProgramDefault, kDealerModes},
    {"WFM_SAVE", Rule::Save, kSaveModes},
    {"WFM_WRITE_RADIO", Rule::WriteRadio, kWriteModes},
    {"WFM_HELP_FIND_FIELD", Rule::FindField, kAllModes},
};

bool ruleHolds(Rule rule, const MenuFacts& f) {
    // With any source but the radio, the rows built on this stay disabled however valid the common
    // part is.
    const bool radioCommon = f.sourceIsRadio && f.commonValid;
    const bool both = f.networkPresent && f.personalityValid;
    const bool dealer = isDealerFamily(f.mode);
    switch (rule) {
    case Rule::RadioAndCommon: return radioCommon;
    case Rule::Network: return f.networkPresent;
    case Rule::NetworkAndPersonality: return both;
    // Layout 1 enables the new item instead of this one, layout 0 enables neither, and any other
    // layout, such as 2, enables this one.
    case Rule::VkeLink: return both && f.layoutVersion != 0 && f.layoutVersion != 1;
    case Rule::VkeLinkNew: return both && f.layoutVersion == 1;
    case Rule::FiveDigitLookup:
        // This rule and CallEnable keep two windows from being opened together: under plan 1, an
        // open window of either kind disables the other's item. Under plan 3 the lookup is ruled
        // out anyway, so call enable needs only both parts.
        return f.diallingPlan != kMpt1327Plan && f.diallingPlan != kHqldPlan && both && !f.callEnableOpen &&
               f.interFleetCalls;
    case Rule::CallEnable: return both && (f.diallingPlan == kMpt1327Plan || !f.fiveDigitLookupOpen);
    case Rule::ConventionalPersonality:
        if (!both) return false;
        // An inhibit value of 1 enables the item for the dealer family but not for CustomerRadio,
        // which needs exactly 2. The remaining edition ignores the value.
        if (dealer) return f.conventionalModeInhibit != 0;
        if (f.mode == EditionMode::CustomerRadio) return f.conventionalModeInhibit == 2;
        return true;
    case Rule::TxLowPower:
        // The restriction bit is tested in the upper half of the mask, hence the shift by 16.
        return radioCommon && !f.flagA && ((f.restrictionMask >> 16) & kRestrictSinglePowerModel) == 0;
    case Rule::RadioCommonFlagAClear: return radioCommon && !f.flagA;
    case Rule::RadioCommonFlagASet: return radioCommon && f.flagA;
    case Rule::ProgramDefault: return f.programDefault;
    // The dealer family can save with either part alone, yet needs both to write; the other
    // editions look at a single part for each.
    case Rule::Save: return dealer ? (f.networkPresent || f.personalityValid) : f.networkPresent;
    case Rule::WriteRadio: return dealer ? both : f.personalityValid;
    case Rule::FindField:
        if (dealer) return f.networkPresent || f.personalityValid || f.commonValid;
        if (f.mode == EditionMode::Network) return f.networkPresent;
        return f.personalityValid;
    }
    return false;
}

bool presentAndValid(const CodePlugPart* part) { return part != nullptr && part->present() && part->valid(); }

// A field without a codec reads as 0, just like a stored zero, so callers cannot tell the two
// apart.
std::int32_t workingValue(FieldId id) {
    std::int32_t value = 0;
    if (FieldCodec* codec = findFieldCodec(WorkingCopy, id)) codec->getValue(value);
    return value;
}

// Does nothing for a field without a codec, so the steps below need not check that a field exists.
void setWorkingValue(FieldId id, std::int32_t value) {
    if (FieldCodec* codec = findFieldCodec(WorkingCopy, id)) codec->setValue(value);
}

bool commandWindowOpen(int commandId) {
    CommandTable& commands = commandTable();
    // An unknown id yields the end record, which has to be ruled out before openWindow means
    // anything; such a command counts as closed.
    CommandEntry& entry = commands.findCommandById(commandId);
    return !commands.isEndRecord(entry) && entry.openWindow != nullptr;
}

// What the model or the layout cannot hold goes, in this order.
void clearUnsupportedValues(const ModelRecord& model, int layout, bool personalityValid) {
    // The keypad lock is set to 1, unlike the other fields here, which go to 0.
    if (!model.flagB) setWorkingValue(KEYPAD_LOCK, 1);
    if (layout == 0 && personalityValid) {
        setWorkingValue(HELP_CALL_ENABLE, 0);
        setWorkingValue(INDIVIDUAL_CALL_RING, 0);
    }
    // Layout 0 clears these two even without a valid personality, while layout 1 needs one. With
    // FOLLOW_RX_TALKGROUP at 0, applyFollowTalkgroup then returns early.
    if (layout == 0 || (layout == 1 && personalityValid)) {
        setWorkingValue(FOLLOW_RX_TALKGROUP, 0);
        setWorkingValue(NETWORK_OPERATOR_SERVICES, 0);
    }
    // Layout 2 leaves FOLLOW_RX_TALKGROUP alone, so it can still be in force there.
    if (layout == 2 && personalityValid) {
        setWorkingValue(INDIVIDUAL_CALL_RING, 0);
        setWorkingValue(NETWORK_OPERATOR_SERVICES, 0);
    }
    // Reads the global mask, so recomputeRestrictionMask must have run first; a stale mask could
    // clear or keep this field for another model.
    if (((RestrictionMask >> 16) & kRestrictFlagB) == 0) setWorkingValue(ACOUSTIC_FEEDBACK, 0);
}

// With follow-talkgroup on, the short-form rows after the conventional
// personalities' share dial the talkgroups of the rows before them. It reads
// the personality's tables, so it runs only on a personality that is there
// and valid: the counts of anything else mean nothing.
void applyFollowTalkgroup(bool personalityValid) {
    if (!personalityValid || workingValue(FOLLOW_RX_TALKGROUP) == 0) return;
    auto* shortform = dynamic_cast<CodePlugTable*>(findFieldCodec(WorkingCopy, SHORTFORM_DIALLING));
    auto* conventional = dynamic_cast<CodePlugTable*>(findFieldCodec(WorkingCopy, CONVENTIONAL_PERSONALITIES));
    // A codec that is missing or is no table gives null, and the function leaves before any row is
    // touched.
    if (shortform == nullptr || conventional == nullptr) return;
    const std::int32_t rows = shortform->rowCount();
    // With 10 short-form rows and 4 conventional ones, n is 6: rows 1 to 6 take the talkgroups of
    // rows 0 to 5, while row 0 and rows 7 to 9 keep their numbers. If n is zero or less, neither
    // loop runs.
    const std::int32_t n = rows - conventional->rowCount();
    const std::int32_t numberColumn = fieldRecordById(SHORTFORM_NUMBER).linkOrColumn;
    const std::int32_t talkgroupColumn = fieldRecordById(TALKGROUP).linkOrColumn;
    // The text setters and getters leave rows beyond the row count alone.
    auto inside = [rows](std::int32_t row) { return row >= 0 && row < rows; };
    for (std::int32_t row = 1; row <= n; ++row)
        if (inside(row)) shortform->setTextAt("", row, numberColumn);
    for (std::int32_t i = 0; i < n; ++i) {
        // Matters when there are no conventional rows: with 10 rows n is 10, and the last step
        // would write to row 10, one past the end.
        if (!inside(i) || !inside(i + 1)) continue;
        const char* talkgroup = nullptr;
        shortform->getTextAt(i, talkgroupColumn, talkgroup);
        // Copied first: the next text call may reuse the table's buffer.
        const std::string text = talkgroup ? talkgroup : "";
        shortform->setTextAt(text.c_str(), i + 1, numberColumn);
    }
}

}  // namespace

std::vector<MenuItemState> menuItemStates(const MenuFacts& facts) {
    // Checked first, because modeBit shifts by the mode and an unknown one would select no
    // meaningful rows.
    if (!isKnownEditionMode(facts.mode)) fatalError("c_main", kUnknownEditionLine);
    std::vector<MenuItemState> states;
    for (const MenuRow& row : kMenuRows) {
        // A skipped row yields no state, so the item keeps its present flag instead of being
        // disabled.
        if ((row.modes & modeBit(facts.mode)) == 0) continue;
        states.push_back({row.item, ruleHolds(row.rule, facts)});
    }
    return states;
}

// More than a read: updateProgramDefaultItem may move its item to the service menu and sets its
// state. The restriction mask is taken as it stands, so it has to be current before the call.
MenuFacts currentMenuFacts(MainWindow& main) {
    MenuFacts facts;
    facts.mode = editionBlock.editionMode;
    facts.commonValid = presentAndValid(WorkingCopy.commonPart());
    // The network part needs only to be present, whereas the common and personality parts must
    // also be valid.
    facts.networkPresent = WorkingCopy.networkPart() != nullptr && WorkingCopy.networkPart()->present();
    facts.personalityValid = presentAndValid(WorkingCopy.personalityPart());
    facts.sourceIsRadio = main.sourceIsRadio != 0;
    facts.flagA = restrictionModelRecord(WorkingCopy).flagA != 0;
    facts.restrictionMask = RestrictionMask;
    facts.layoutVersion = codePlugLayoutVersion();
    facts.diallingPlan = workingValue(NETWORK_DIALLING_PLAN);
    facts.callEnableOpen = commandWindowOpen(kCallEnableCommand);
    facts.fiveDigitLookupOpen = commandWindowOpen(kFiveDigitLookupCommand);
    facts.interFleetCalls = workingValue(INTER_FLEET_CALLS_ENABLED) != 0 || workingValue(INTER_FLEET_GRP_CALL_ENABLE) != 0;
    facts.conventionalModeInhibit = workingValue(CONVENTIONAL_MODE_INHIBIT);
    facts.programDefault = updateProgramDefaultItem(main) != 0;
    return facts;
}

void updateMenuState(MainWindow& main) {
    // Comes first, since the steps below read the parts of WorkingCopy.
    attachProgramCodePlugParts();
    const bool personalityValid = presentAndValid(WorkingCopy.personalityPart());
    const ModelRecord& model = restrictionModelRecord(WorkingCopy);
    recomputeRestrictionMask();
    clearUnsupportedValues(model, codePlugLayoutVersion(), personalityValid);
    applyFollowTalkgroup(personalityValid);
    // Copied after both corrections, so DocumentCopy receives the adjusted values too.
    DocumentCopy.copyFrom(WorkingCopy);
    for (const MenuItemState& state : menuItemStates(currentMenuFacts(main)))
        main.enableMenuItem(state.item, state.enabled);
}

int updateProgramDefaultItem(MainWindow& main) {
    ui::MenuItem* service = main.serviceMenu();
    ui::MenuItem* item = main.programDefaultItem();
    // Editions outside the dealer family have neither pointer, so for them the result is 0 and
    // nothing moves.
    if (service == nullptr || item == nullptr) return 0;
    // Moves the item only once: afterwards its parent is the service menu and later calls skip
    // this. The object itself is handed over, so the pointer the main window keeps remains good.
    if (item->parent() != service && item->parent() != nullptr) {
        std::unique_ptr<ui::Object> moved = item->parent()->remove(*item);
        if (moved) service->add(std::move(moved));
    }
    // Goes by valid() alone, without the present() test that presentAndValid adds.
    auto validWord = [](const CodePlugPart* part) { return part != nullptr && part->valid() != 0; };
    const int available = validWord(WorkingCopy.networkPart()) && validWord(WorkingCopy.personalityPart()) &&
                                  validWord(WorkingCopy.commonPart())
                              ? 1
                              : 0;
    // Set here as well as through the menu rows, because the main window's constructor calls this
    // function on its own.
    main.enableMenuItem("WFM_PROGRAM_DEFAULT", available != 0);
    return available;
}
