/*
 * Exercises FieldTable, which ties a window control to a field's record and that record to its
 * codecs. Look-up by control name or id leads to one record, whose flags, weighed against a
 * restriction mask, decide whether the field applies. Harvesting walks the command table in order,
 * loads windows through a CaptionSource and fills in captions and window ids. Binding gives a
 * record one codec in the working copy and one in the document, and needs the parts of a code plug
 * to exist first.
 */
#include "model/FieldTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "model/CodePlug.h"
#include "model/CodePlugParts.h"
#include "model/CodePlugTable.h"
#include "model/FieldCodec.h"
#include "model/LayoutVersion.h"
#include "model/ModelTable.h"
#include "tests/support/OwnCommands.h"
#include "tests/support/RecordingPresenter.h"

namespace {

// Returns a temporary string, so a c_str() taken from it is good only until the end of the calling
// expression.
std::string controlName(const char* fieldName) { return std::string("WFI_") + fieldName; }

// --- look-up ----------------------------------------------------------------

TEST(FieldTableLookup, EveryNamedFieldIsFoundByItsControlName) {
    FieldTable table;
    for (std::uint16_t id = 0; id < kNamedFieldCount; ++id) {
        FieldRecord& record = table.findFieldRecord(controlName(kFieldNames[id]).c_str());
        EXPECT_EQ(record.fieldId, id) << kFieldNames[id];
        EXPECT_STREQ(record.name, kFieldNames[id]);
        EXPECT_NE(record.kind, FieldKind::None) << kFieldNames[id];
        // Compares addresses: both look-ups must lead to the same object, or a change made through
        // one would be lost to the other.
        EXPECT_EQ(&record, &table.fieldRecordById(id));
    }
}

// The misses sit close to real names: wrong prefix, wrong case, a trailing space, an extra letter,
// the bare prefix. Callers get a record with no kind and no codec instead of a null pointer, so
// they can read it without a check.
TEST(FieldTableLookup, OtherNamesGiveTheNotFoundRecord) {
    FieldTable table;
    EXPECT_EQ(table.findFieldRecord("WFI_TA").fieldId, TA);
    const char* misses[] = {
        "WFP_TA", "TA", "wfi_TA", "WFI_", "WFI", "", "WFI_ta", "WFI_TA ", "WFI_TAA", "WFI_AAAA",
        "WFI_ZZZZ", "WFI_\xFF", "WFI_CLIM_", "WFB_1", nullptr,
    };
    for (const char* name : misses) {
        FieldRecord& record = table.findFieldRecord(name);
        EXPECT_TRUE(table.isNotFound(record)) << (name ? name : "(null)");
        EXPECT_EQ(record.kind, FieldKind::None);
        EXPECT_EQ(record.workingCodec, nullptr);
    }
}

TEST(FieldTableLookup, IdsMapOntoStaticRuntimeAndNotFoundRecords) {
    FieldTable table;
    struct Case {
        std::int32_t id;
        bool found;
        std::uint32_t recordId;
    };
    // Ids 0 to 230 and 32000 to 32019 have records of their own, with each edge tested from both
    // sides. 229 and 230 count as found although their kind is None, so a caller that needs a real
    // field must look at the kind as well.
    const Case cases[] = {
        {0, true, 0},         {228, true, 228},       {229, true, 229},     {230, true, 230},
        {231, false, 0},      {-1, false, 0},         {31999, false, 0},    {32000, true, 32000},
        {32019, true, 32019}, {32020, false, 0},      {65535, false, 0},    {INT32_MIN, false, 0},
    };
    for (const Case& c : cases) {
        FieldRecord& record = table.fieldRecordById(c.id);
        EXPECT_EQ(!table.isNotFound(record), c.found) << c.id;
        // Where an id is not found, the test does not pin the id that the record carries.
        if (c.found) {
            EXPECT_EQ(record.fieldId, c.recordId) << c.id;
        }
    }
    EXPECT_EQ(table.fieldRecordById(NO_FIELD).kind, FieldKind::None);
    EXPECT_EQ(table.fieldRecordById(230).kind, FieldKind::None);
}

// Look-ups return a writable reference even on a miss. The record must come back blank on the next
// miss, or one caller's leftovers would pass for the data of an unknown field.
TEST(FieldTableLookup, TheNotFoundRecordForgetsWhatACallerStoredInIt) {
    FieldTable table;
    FieldRecord& missed = table.findFieldRecord("WFI_NOTHING");
    missed.kind = FieldKind::Integer;
    missed.caption = "left over";
    FieldRecord& again = table.fieldRecordById(-5);
    EXPECT_EQ(again.kind, FieldKind::None);
    EXPECT_TRUE(again.caption.empty());
}

// --- the built-in records ---------------------------------------------------

TEST(FieldTableRecords, FlagGroupsHaveTheirSizes) {
    FieldTable table;
    std::map<std::uint16_t, int> counts;
    // Counts whole flag words, not single bits: a field with 0xC000 does not count under 0x8000.
    // The seven groups cover 197 of the named fields; the rest carry other combinations.
    for (std::uint16_t id = 0; id < kNamedFieldCount; ++id) ++counts[table.fieldRecordById(id).flags];
    EXPECT_EQ(counts[0x8000], 75);
    EXPECT_EQ(counts[0x0000], 45);
    EXPECT_EQ(counts[0x4000], 37);
    EXPECT_EQ(counts[0x0100], 27);
    EXPECT_EQ(counts[0x4038], 5);
    EXPECT_EQ(counts[0x4200], 5);
    EXPECT_EQ(counts[0x403C], 3);
}

// linkOrColumn has two meanings. In the cases with bit 0x0100 it is the column within a table, as
// 2 for TALKGROUP; in those with bit 0x0001 it is the id of the field that the check box switches,
// as CLIMP for CLIMP_ENABLE.
TEST(FieldTableRecords, SampleRecordsCarryKindFlagsAndColumn) {
    FieldTable table;
    struct Case {
        FieldId id;
        FieldKind kind;
        std::uint16_t flags;
        std::uint16_t link;
    };
    const Case cases[] = {
        {ACCESS_AUTHORISATION, FieldKind::Table, 0xC000, 0},
        {IC_DEFAULT_DATA, FieldKind::Integer, 0xE000, 0},
        {CONV_PERS_TX_POWER, FieldKind::OptionList, 0x0140, 2},
        {OWN_GROUP_PREFIX, FieldKind::Integer, 0x4100, 0},
        {OWN_GROUP_FLEET, FieldKind::Integer, 0x4100, 1},
        {SHORTFORM_NUMBER, FieldKind::DigitString, 0x0100, 0},
        {TALKGROUP, FieldKind::DigitString, 0x0100, 2},
        {CHANNEL_FREQ_RX, FieldKind::Frequency, 0x0100, 1},
        {CALL_IN_ABSENCE_ENABLE, FieldKind::CheckBox, 0x0401, CALL_IN_ABSENCE_TIMER},
        {CLIMP_ENABLE, FieldKind::CheckBox, 0x403D, CLIMP},
        {CLIM_ENABLE, FieldKind::CheckBox, 0x4001, CLIM},
        {CONVENTIONAL_TIMEOUT_ENABLE, FieldKind::CheckBox, 0x0001, CONVENTIONAL_TIMEOUT_TIMER},
        {EXTERNAL_ALARM_ENABLE, FieldKind::CheckBox, 0x1001, EXTERNAL_ALARM_DURATION},
        {HIGH_POWER_LEVEL, FieldKind::Integer, 0x5000, 0},
        {IDLE_ID_DISPLAY, FieldKind::OptionList, 0x0238, 0},
        {GROUP_INITIATOR_ID_DISPLAY, FieldKind::CheckBox, 0x4238, 0},
        {NDD_SAMPLE_DURATION, FieldKind::Duration, 0x8000, 0},
        {NETWORK_OPERATOR_ID_B, FieldKind::BinaryByte, 0x8000, 0},
        {HELP_CALL_ID, FieldKind::Text, 0x4000, 0},
        {KCP, FieldKind::TuningValue, 0x0000, 0},
        {MPT1327_OWN_IDENT, FieldKind::Ident, 0x4000, 0},
        {CLIM, FieldKind::MinSec, 0x4000, 0},
        {NETWORK_TYPE, FieldKind::RadioGroup, 0x8000, 0},
    };
    for (const Case& c : cases) {
        const FieldRecord& record = table.fieldRecordById(c.id);
        EXPECT_EQ(record.kind, c.kind) << record.name;
        EXPECT_EQ(record.flags, c.flags) << record.name;
        EXPECT_EQ(record.linkOrColumn, c.link) << record.name;
    }
}

TEST(FieldTableRecords, ExactlyTheListedColumnsAreTableColumns) {
    FieldTable table;
    std::map<std::uint32_t, int> listed;
    int pairs = 0;
    // The list ends at a pair of two zeros. Both halves are tested because 0 is also a valid id,
    // that of ACCESS_AUTHORISATION, which is itself a table.
    for (const ColumnLink* link = kColumnLinkTable; link->table || link->column; ++link, ++pairs) {
        ++listed[link->column];
        EXPECT_EQ(table.fieldRecordById(static_cast<std::int32_t>(link->table)).kind, FieldKind::Table);
    }
    EXPECT_EQ(pairs, 30);
    for (std::uint16_t id = 0; id < kNamedFieldCount; ++id) {
        const FieldRecord& record = table.fieldRecordById(id);
        // A column must be listed exactly once, so it belongs to one table; a field that is no
        // column must not be listed at all. Looking up an unlisted id yields 0.
        EXPECT_EQ(listed[id], record.isColumn() ? 1 : 0) << record.name;
    }
}

TEST(FieldTableRecords, OnlyTheSixCheckBoxesEnableAField) {
    FieldTable table;
    int enabling = 0;
    for (std::uint16_t id = 0; id < kNamedFieldCount; ++id) {
        const FieldRecord& record = table.fieldRecordById(id);
        if (!record.enablesLinkedField()) continue;
        ++enabling;
        EXPECT_EQ(record.kind, FieldKind::CheckBox) << record.name;
        // The link is used as a field id here, so it has to stay within the named fields.
        EXPECT_LT(record.linkOrColumn, kNamedFieldCount) << record.name;
    }
    EXPECT_EQ(enabling, 6);
}

// --- applicability ----------------------------------------------------------

const ModelRecord& anyModelWithFlagC(bool flagC) {
    // Takes the first model whose flag C is as asked. The fallback just gives the function a
    // result when none matches; the tests that compare the two settings depend on the table having
    // a model of each sort.
    for (const ModelRecord& model : modelRecords())
        if ((model.flagC != 0) == flagC) return model;
    return findModelByCode(0);
}

// The layout stays at 5, one of the versions where layout-bound fields apply, so differences
// between the masks come from the edition. A field flagged 0x8000 is closed to the dealer and open
// to the network edition.
TEST(FieldApplicability, EditionBitsMakeTheirFieldsReadOnly) {
    FieldTable table;
    const ModelRecord& model = anyModelWithFlagC(false);
    const std::uint32_t dealer = restrictionMaskFor(EditionMode::Dealer, model, 5);
    const std::uint32_t network = restrictionMaskFor(EditionMode::Network, model, 5);
    for (std::uint16_t id = 0; id < kNamedFieldCount; ++id) {
        const FieldRecord& record = table.fieldRecordById(id);
        if (record.flags == 0x8000) {
            EXPECT_FALSE(isFieldApplicable(record, dealer)) << record.name;
            EXPECT_TRUE(isFieldApplicable(record, network)) << record.name;
        }
        if (record.flags == 0x0000) {
            EXPECT_TRUE(isFieldApplicable(record, dealer)) << record.name;
        }
    }
    const FieldRecord& access = table.fieldRecordById(ACCESS_AUTHORISATION);
    const FieldRecord& icData = table.fieldRecordById(IC_DEFAULT_DATA);
    for (EditionMode mode : {EditionMode::Radio, EditionMode::Dealer, EditionMode::Network, EditionMode::CustomerRadio}) {
        const std::uint32_t mask = restrictionMaskFor(mode, model, 5);
        // 0xC000 on the access field leaves the network edition as the sole one of the four that
        // may edit it, while 0xE000 on the default data shuts out all four.
        EXPECT_EQ(isFieldApplicable(access, mask), mode == EditionMode::Network) << static_cast<int>(mode);
        EXPECT_FALSE(isFieldApplicable(icData, mask)) << static_cast<int>(mode);
    }
}

// Property bits work the other way round from edition bits: an edition bit found in the mask
// closes a field, while a property bit must be found there to open it.
TEST(FieldApplicability, ModelPropertiesDecideTheFieldsThatNeedThem) {
    FieldTable table;
    const FieldRecord& callInAbsence = table.fieldRecordById(CALL_IN_ABSENCE_ENABLE);  // 0x0401: flag C
    EXPECT_TRUE(isFieldApplicable(callInAbsence, restrictionMaskFor(EditionMode::Dealer, anyModelWithFlagC(true), 5)));
    EXPECT_FALSE(isFieldApplicable(callInAbsence, restrictionMaskFor(EditionMode::Dealer, anyModelWithFlagC(false), 5)));
    // HIGH_POWER_LEVEL needs flag A, which no model of the table has.
    const FieldRecord& highPower = table.fieldRecordById(HIGH_POWER_LEVEL);
    // Uses the network edition, so that the edition bit in 0x5000 cannot be what closes the field.
    for (const ModelRecord& model : modelRecords())
        EXPECT_FALSE(isFieldApplicable(highPower, restrictionMaskFor(EditionMode::Network, model, 5)))
            << model.modelCode;
    // A field that needs a property passes on any one of them.
    FieldRecord either;
    // The mask carries its bits in the high word: 0x04000000 stands against flag 0x0400 and
    // 0x02000000 against 0x0200, so each opens 0x0600 alone. 0x08000000 meets neither.
    either.flags = 0x0600;  // flag C or flag B
    EXPECT_TRUE(isFieldApplicable(either, 0x04000000u));
    EXPECT_TRUE(isFieldApplicable(either, 0x02000000u));
    EXPECT_FALSE(isFieldApplicable(either, 0x08000000u));
    // The low word of the mask counts for nothing.
    EXPECT_TRUE(isFieldApplicable(table.fieldRecordById(TA), 0x0000FFFFu));
}

TEST(FieldApplicability, LayoutBitsFollowTheLayoutVersion) {
    FieldTable table;
    const FieldRecord& display = table.fieldRecordById(CONV_CHNL_DISPLAY_DIRECTION);  // 0x0038
    const ModelRecord& model = anyModelWithFlagC(false);
    // Indexed by layout version: the field applies in versions 3, 4 and 5, and both the older ones
    // and 6 close it. Its flags hold no edition bit, so the dealer mode does not interfere.
    const bool editable[] = {false, false, false, true, true, true, false};
    for (int layout = 0; layout <= 6; ++layout)
        EXPECT_EQ(isFieldApplicable(display, restrictionMaskFor(EditionMode::Dealer, model, layout)), editable[layout])
            << "layout " << layout;
}

// --- the caption harvest ------------------------------------------------------

class FakeCaptionSource : public CaptionSource {
public:
    // Notes the name before the search, so a window that fails to load still appears in the list.
    // The window is handed out as a copy, which lets a second harvest start from the same source.
    bool loadWindow(const char* windowName, CaptionWindow& window) override {
        loaded.push_back(windowName);
        auto found = windows.find(windowName);
        if (found == windows.end()) return false;
        window = found->second;
        return true;
    }

    // The returned reference stays good while more windows are added, since std::map does not move
    // its elements.
    CaptionWindow& add(const std::string& name, std::string title) {
        CaptionWindow& window = windows[name];
        window.title = std::move(title);
        return window;
    }
    // The last value of a control tells prompts from fields: false here, true in prompt().
    static void field(CaptionWindow& window, const std::string& name, std::string text = {},
                      std::string parent = {}) {
        window.controls.push_back({name, std::move(text), std::move(parent), false});
    }
    static void prompt(CaptionWindow& window, const std::string& name, std::string text, std::string parent = {}) {
        window.controls.push_back({name, std::move(text), std::move(parent), true});
    }

    std::map<std::string, CaptionWindow> windows;
    std::vector<std::string> loaded;
};

// Sets up one family of windows for all harvest tests. A WFI_ control is a field and the WFP_
// control with the same ending is its prompt; the odd entries each provoke one rule, and the tests
// refer to commands by their position in the list.
class CaptionHarvest : public ::testing::Test {
protected:
    CaptionHarvest() {
        CaptionWindow& network = source.add("W_NETWORK", "Network parameters");
        // The text of this control is a value, not a name, so it must not end up as the caption.
        FakeCaptionSource::field(network, "WFI_TA", "12");
        FakeCaptionSource::prompt(network, "WFP_TA", "Timer A");
        FakeCaptionSource::field(network, "WFI_TB");  // no prompt
        FakeCaptionSource::field(network, "WFI_NETWORK_TYPE", "Network type");  // radio group
        FakeCaptionSource::field(network, "WFI_SCAN_LAST_CTRL_CHAN", "Scan last");  // check box
        // A field name without a record, and below it a control without the field prefix: the
        // harvest has to pass over both.
        FakeCaptionSource::field(network, "WFI_UNKNOWN_FIELD");
        FakeCaptionSource::prompt(network, "WFP_UNKNOWN_FIELD", "Nobody");
        FakeCaptionSource::field(network, "BTN_OK", "OK");

        CaptionWindow& plan = source.add("W_CHANNEL_PLAN", "Channel frequency plan");
        FakeCaptionSource::field(plan, "WFI_CHANNEL_FREQUENCY_PLAN");
        // A table field is named by the title of its window, so this prompt must lose.
        FakeCaptionSource::prompt(plan, "WFP_CHANNEL_FREQUENCY_PLAN", "not this");

        CaptionWindow& counters = source.add("W_COUNTERS", "Counters");
        // The parent text separates counters that share a prompt style: "Continuous" and "Time
        // shared" become part of the caption, "Delays" does not.
        FakeCaptionSource::field(counters, "WFI_NC1_CONTINUOUS", "", "Continuous");
        FakeCaptionSource::prompt(counters, "WFP_NC1_CONTINUOUS", "NC1", "Continuous");
        FakeCaptionSource::field(counters, "WFI_NV_TIME_SHARED", "", "Time shared");
        FakeCaptionSource::prompt(counters, "WFP_NV_TIME_SHARED", "NV", "Time shared");
        FakeCaptionSource::field(counters, "WFI_ND1", "", "Delays");
        FakeCaptionSource::prompt(counters, "WFP_ND1", "ND1", "Delays");
        FakeCaptionSource::field(counters, "WFI_NX1_CONTINUOUS", "", "Continuous");
        FakeCaptionSource::prompt(counters, "WFP_NX1_CONTINUOUS", "NX1", "Continuous");

        // Shows two fields again under other texts, so that a caption tells which window it came
        // from, and adds one that appears nowhere earlier.
        CaptionWindow& other = source.add("W_NETWORK_OTHER_PLAN", "Network parameters, other plan");
        FakeCaptionSource::field(other, "WFI_NETWORK_TYPE", "Type there");
        FakeCaptionSource::field(other, "WFI_NC1_CONTINUOUS");
        FakeCaptionSource::prompt(other, "WFP_NC1_CONTINUOUS", "Continuous there");
        FakeCaptionSource::field(other, "WFI_TD");
        FakeCaptionSource::prompt(other, "WFP_TD", "Timer D here");

        source.add("W_TUNE_HIGH", "High power");
        source.add("W_TUNE_LOW", "Low power");

        CaptionWindow& print = source.add("W_PRINT_NAMES", "Print");
        FakeCaptionSource::prompt(print, "WFP_TB", "Timer B (printed)");
        FakeCaptionSource::prompt(print, "WFP_NETWORK_TYPE", "Network type (printed)");
        FakeCaptionSource::prompt(print, "WFP_TC", "Timer C");
        FakeCaptionSource::prompt(print, "WFP_NOT_A_FIELD", "Nothing");
        // Neither this control nor the next may name NI: one is no prompt, the other has the wrong
        // prefix.
        FakeCaptionSource::field(print, "WFI_NI", "not a prompt");
        FakeCaptionSource::prompt(print, "XFP_NI", "wrong prefix");
    }

    // The order matters. W_NETWORK stands before the other plan and so names the fields they
    // share. The tuning windows stand with 20025 before 20024, which shows that run-time records
    // follow the list and not the command ids. W_DIALOG and W_MISSING have no window in the
    // source.
    OwnCommands commands{{
        CommandEntry(CommandKind::NetworkEdit, 20010, "W_NETWORK"),
        CommandEntry(CommandKind::NetworkEdit, 20011, "W_CHANNEL_PLAN"),
        CommandEntry(CommandKind::NetworkEdit, 20021, "W_COUNTERS"),
        CommandEntry(CommandKind::Dialog, 20040, "W_DIALOG"),
        CommandEntry(CommandKind::Tuning, 20025, "W_TUNE_HIGH"),
        CommandEntry(CommandKind::Tuning, 20024, "W_TUNE_LOW"),
        CommandEntry(CommandKind::PersonalityEdit, 20050, "W_MISSING"),
        CommandEntry(CommandKind::NetworkEdit, 20022, "W_NETWORK_OTHER_PLAN"),
        CommandEntry(CommandKind::NamedOnly, 0, "W_PRINT_NAMES"),
    }};
    FakeCaptionSource source;
    FieldTable table;
};

// The source of a caption depends on the kind of field: a timer takes its prompt, a radio group or
// check box its own text, and a table the title of the window.
TEST_F(CaptionHarvest, CaptionsComeFromPromptsTextsAndTitles) {
    table.harvestCaptions(commands.table(), source);
    EXPECT_EQ(table.fieldRecordById(TA).caption, "Timer A");
    EXPECT_EQ(table.fieldRecordById(TA).windowCommandId, 20010);
    EXPECT_EQ(table.fieldRecordById(NETWORK_TYPE).caption, "Network type");
    EXPECT_EQ(table.fieldRecordById(SCAN_LAST_CTRL_CHAN).caption, "Scan last");
    EXPECT_EQ(table.fieldRecordById(CHANNEL_FREQUENCY_PLAN).caption, "Channel frequency plan");
    EXPECT_EQ(table.fieldRecordById(CHANNEL_FREQUENCY_PLAN).windowCommandId, 20011);
    // The not-found record took nothing.
    EXPECT_TRUE(table.findFieldRecord("WFI_UNKNOWN_FIELD").caption.empty());
}

// The columns have no controls in these windows; they get the command id through the column links
// once their table has been found. The table of TALKGROUP is in none of the windows, so its id
// stays 0.
TEST_F(CaptionHarvest, ColumnsTakeTheWindowOfTheirTable) {
    table.harvestCaptions(commands.table(), source);
    for (FieldId column : {CHANNEL_FREQ_CHANNEL, CHANNEL_FREQ_RX, CHANNEL_FREQ_TX})
        EXPECT_EQ(table.fieldRecordById(column).windowCommandId, 20011) << column;
    EXPECT_EQ(table.fieldRecordById(TALKGROUP).windowCommandId, 0);
}

// The prompt and the parent's text are joined with a space, "NC1" and "Continuous" giving "NC1
// Continuous". Without this the two sorts of counter could not be told apart by caption.
TEST_F(CaptionHarvest, CounterCaptionsNameTheirGroup) {
    table.harvestCaptions(commands.table(), source);
    EXPECT_EQ(table.fieldRecordById(NC1_CONTINUOUS).caption, "NC1 Continuous");
    EXPECT_EQ(table.fieldRecordById(NV_TIME_SHARED).caption, "NV Time shared");
    EXPECT_EQ(table.fieldRecordById(NX1_CONTINUOUS).caption, "NX1 Continuous");
    EXPECT_EQ(table.fieldRecordById(ND1).caption, "ND1");
}

TEST_F(CaptionHarvest, NamedOnlyWindowsNameWhatNoEditWindowNamed) {
    table.harvestCaptions(commands.table(), source);
    // Shown in an edit window without a prompt: the caption from here, the window kept.
    const FieldRecord& tb = table.fieldRecordById(TB);
    EXPECT_EQ(tb.caption, "Timer B (printed)");
    EXPECT_EQ(tb.windowCommandId, 20010);
    // Named by an edit window: left as it was.
    EXPECT_EQ(table.fieldRecordById(NETWORK_TYPE).caption, "Network type");
    EXPECT_EQ(table.fieldRecordById(NETWORK_TYPE).windowCommandId, 20010);
    // In no edit window: named here, without a window.
    EXPECT_EQ(table.fieldRecordById(TC).caption, "Timer C");
    EXPECT_EQ(table.fieldRecordById(TC).windowCommandId, 0);
    // Only prompts count there.
    EXPECT_TRUE(table.fieldRecordById(NI).caption.empty());
}

// Windows that never open together (one per dialling plan) show the same
// fields: the first of them in the command table names the field.
TEST_F(CaptionHarvest, TheFirstEditWindowHoldingAFieldNamesIt) {
    // The later window offers "Type there" and "Continuous there"; neither may overwrite what the
    // earlier windows gave, nor may the window id change.
    table.harvestCaptions(commands.table(), source);
    EXPECT_EQ(table.fieldRecordById(NETWORK_TYPE).caption, "Network type");
    EXPECT_EQ(table.fieldRecordById(NETWORK_TYPE).windowCommandId, 20010);
    EXPECT_EQ(table.fieldRecordById(NC1_CONTINUOUS).caption, "NC1 Continuous");
    EXPECT_EQ(table.fieldRecordById(NC1_CONTINUOUS).windowCommandId, 20021);
    // A field the earlier window does not show is named by the later one.
    EXPECT_EQ(table.fieldRecordById(TD).caption, "Timer D here");
    EXPECT_EQ(table.fieldRecordById(TD).windowCommandId, 20022);
}

// A tuning window has no named field, so the harvest creates a record for it, numbered from
// FIRST_RUNTIME_FIELD up, with the window title as its caption.
TEST_F(CaptionHarvest, TuningWindowsGetRuntimeRecords) {
    table.harvestCaptions(commands.table(), source);
    EXPECT_EQ(table.runtimeCount(), 2);
    const FieldRecord& first = table.fieldRecordById(FIRST_RUNTIME_FIELD);
    EXPECT_EQ(first.kind, FieldKind::TuningWindow);
    EXPECT_EQ(first.caption, "High power");
    EXPECT_EQ(first.windowCommandId, 20025);
    EXPECT_EQ(table.fieldRecordById(FIRST_RUNTIME_FIELD + 1).caption, "Low power");
    EXPECT_EQ(table.fieldRecordById(FIRST_RUNTIME_FIELD + 2).kind, FieldKind::None);
}

TEST_F(CaptionHarvest, TitlesAreCopiedAndOnlyWindowKindsAreLoaded) {
    // Planted to show that titles are cleared for commands whose windows are not loaded, so none
    // survives from before.
    commands.entry(3).windowTitle = "stale";
    table.harvestCaptions(commands.table(), source);
    EXPECT_EQ(commands.entry(0).windowTitle, "Network parameters");
    EXPECT_EQ(commands.entry(4).windowTitle, "High power");
    EXPECT_TRUE(commands.entry(3).windowTitle.empty());  // a dialog: cleared, not loaded
    EXPECT_TRUE(commands.entry(6).windowTitle.empty());  // could not be loaded
    // The list pins the loading order as well as the choice: command table order, without the
    // dialog, but with W_MISSING, whose load was tried and failed.
    EXPECT_EQ(source.loaded, (std::vector<std::string>{"W_NETWORK", "W_CHANNEL_PLAN", "W_COUNTERS", "W_TUNE_HIGH",
                                                       "W_TUNE_LOW", "W_MISSING", "W_NETWORK_OTHER_PLAN",
                                                       "W_PRINT_NAMES"}));
}

// Run-time records are rebuilt too: with one tuning window gone the count falls from 2 to 1, and
// the second record goes back to having no kind.
TEST_F(CaptionHarvest, AnotherHarvestStartsFromEmptyCaptions) {
    table.harvestCaptions(commands.table(), source);
    source.windows.erase("W_NETWORK");
    source.windows.erase("W_TUNE_LOW");
    table.harvestCaptions(commands.table(), source);
    EXPECT_TRUE(table.fieldRecordById(TA).caption.empty());
    EXPECT_TRUE(commands.entry(0).windowTitle.empty());
    EXPECT_EQ(table.runtimeCount(), 1);
    EXPECT_EQ(table.fieldRecordById(FIRST_RUNTIME_FIELD + 1).kind, FieldKind::None);
}

// The ids from FIRST_RUNTIME_FIELD to LAST_RUNTIME_FIELD hold 20 records, so the 21st window has
// no id left.
TEST(CaptionHarvestLimits, ATwentyFirstTuningWindowIsFatal) {
    FakeCaptionSource source;
    std::vector<CommandEntry> entries;
    std::vector<std::string> names;
    // All names are stored before a pointer into one is taken below, because a growing vector may
    // move its strings and leave such pointers dangling.
    for (int i = 0; i < 21; ++i) names.push_back("W_TUNE_" + std::to_string(i));
    for (int i = 0; i < 21; ++i) {
        source.add(names[i], names[i]);
        entries.emplace_back(CommandKind::Tuning, static_cast<std::uint16_t>(20100 + i), names[i].c_str());
    }
    OwnCommands commands(entries);
    FieldTable table;
    FatalErrorTrap trap;
    try {
        table.harvestCaptions(commands.table(), source);
        FAIL() << "no fatal error";
    } catch (const FatalErrorRaised& raised) {
        EXPECT_EQ(raised.module, "c_field");
        EXPECT_EQ(raised.line, 627);
    }
    // The error comes before a record is added, so the first 20 remain counted.
    EXPECT_EQ(table.runtimeCount(), 20);
}

// --- binding to the code plugs -------------------------------------------------

class FieldBinding : public ::testing::Test {
protected:
    CodePlug working;
    CodePlug document;
    CodePlugParts workingParts{working};
    CodePlugParts documentParts{document};
    FieldTable table;
};

// Missing codecs are collected by name and compared at the end, so a failure lists all of them at
// once. Columns are reached through the codec of their table and therefore must stay null.
TEST_F(FieldBinding, EveryFieldWithACodecIsBoundInBothCopies) {
    table.bindCodecs(working, document);
    std::vector<std::string> unbound;
    for (std::uint16_t id = 0; id < kNamedFieldCount; ++id) {
        const FieldRecord& record = table.fieldRecordById(id);
        if (record.isColumn() || id == IC_DEFAULT_DATA) {
            EXPECT_EQ(record.workingCodec, nullptr) << record.name;
            EXPECT_EQ(record.documentCodec, nullptr) << record.name;
            continue;
        }
        if (!record.workingCodec || !record.documentCodec) {
            unbound.push_back(record.name);
            continue;
        }
        EXPECT_EQ(record.workingCodec->owner(), &working) << record.name;
        EXPECT_EQ(record.documentCodec->owner(), &document) << record.name;
        // The same field in both copies (some codecs report under another id).
        EXPECT_EQ(typeid(*record.workingCodec), typeid(*record.documentCodec)) << record.name;
        EXPECT_EQ(record.workingCodec->offset(), record.documentCodec->offset()) << record.name;
        EXPECT_EQ(record.workingCodec->fieldId(), record.documentCodec->fieldId()) << record.name;
    }
    // The group ident and prefix are only ever shown as 0; nothing stores them.
    EXPECT_EQ(unbound, (std::vector<std::string>{"MPT1327_GROUP_IDENT", "MPT1327_GROUP_PREFIX"}));
}

TEST_F(FieldBinding, TableFieldsBindTheirTablesWithEnoughColumns) {
    table.bindCodecs(working, document);
    for (const ColumnLink* link = kColumnLinkTable; link->table || link->column; ++link) {
        // The cast gives null both for a missing codec and for one that is no table, so the
        // assertion below covers both before columns() is called.
        auto* codec = dynamic_cast<CodePlugTable*>(table.fieldRecordById(static_cast<std::int32_t>(link->table)).workingCodec);
        ASSERT_NE(codec, nullptr) << fieldName(static_cast<std::uint16_t>(link->table));
        const FieldRecord& column = table.fieldRecordById(static_cast<std::int32_t>(link->column));
        EXPECT_LT(column.linkOrColumn, codec->columns()) << column.name;
    }
}

// These boxes have no storage of their own: record and timer point to one codec, so a change
// through either is seen by both. CALL_IN_ABSENCE_ENABLE is the exception and has a separate
// codec.
TEST_F(FieldBinding, TheSharedCheckBoxesAreViewsOfTheirTimers) {
    table.bindCodecs(working, document);
    for (FieldId box : {CLIM_ENABLE, CLIME_ENABLE, CLIMP_ENABLE, CONVENTIONAL_TIMEOUT_ENABLE, EXTERNAL_ALARM_ENABLE}) {
        const FieldRecord& record = table.fieldRecordById(box);
        const FieldRecord& timer = table.fieldRecordById(record.linkOrColumn);
        EXPECT_EQ(record.workingCodec, timer.workingCodec) << record.name;
    }
    EXPECT_NE(table.fieldRecordById(CALL_IN_ABSENCE_ENABLE).workingCodec,
              table.fieldRecordById(CALL_IN_ABSENCE_TIMER).workingCodec);
}

// The two copies are bound independently: the working codecs stay null while those of the document
// are still found.
TEST_F(FieldBinding, ACodePlugWithoutPartsBindsNothing) {
    CodePlug bare;
    table.bindCodecs(bare, document);
    for (std::uint16_t id = 0; id < kNamedFieldCount; ++id) EXPECT_EQ(table.fieldRecordById(id).workingCodec, nullptr);
    EXPECT_NE(table.fieldRecordById(TA).documentCodec, nullptr);
}

// Uses the free functions, which work on the program's own table. It arrives already bound, with
// no bindCodecs call by the test.
TEST(ProgramFieldTable, IsBoundToTheProgramsCodePlugs) {
    FieldRecord& record = findFieldRecord("WFI_TA");
    ASSERT_NE(record.workingCodec, nullptr);
    EXPECT_EQ(record.workingCodec->owner(), &WorkingCopy);
    EXPECT_EQ(fieldRecordById(TA).documentCodec->owner(), &DocumentCopy);
    EXPECT_NE(WorkingCopy.personalityPart(), nullptr);
}

// Every window of the edition's table loads, empty: the tuning windows
// stay within the run-time records and only window kinds are read.
class EmptyWindows : public CaptionSource {
public:
    // Succeeds for whatever name it is given and adds no controls, so titles and run-time records
    // are all that the harvest can take from it. The title is built from the name to let the test
    // match it to its command.
    bool loadWindow(const char* windowName, CaptionWindow& window) override {
        loaded.push_back(windowName);
        window.title = std::string("title of ") + windowName;
        return true;
    }
    std::vector<std::string> loaded;
};

// Runs on the shared command table and field table of the program, so the titles and run-time
// records it writes remain after the test.
TEST(ProgramFieldTable, HarvestsThroughTheEditionsCommandTable) {
    EmptyWindows source;
    harvestCaptions(source);
    std::vector<std::string> expected;
    int tuning = 0;
    for (CommandEntry& entry : commandTable().records()) {
        // Restates which kinds of command have a window to read. The expected list is built in
        // table order, since the loads are compared in sequence.
        const bool loads = entry.kind == CommandKind::NetworkEdit || entry.kind == CommandKind::PersonalityEdit ||
                           entry.kind == CommandKind::Tuning || entry.kind == CommandKind::NamedOnly;
        if (loads) expected.push_back(entry.windowName);
        if (entry.kind == CommandKind::Tuning) ++tuning;
        EXPECT_EQ(entry.windowTitle, loads ? std::string("title of ") + entry.windowName : std::string());
    }
    EXPECT_EQ(source.loaded, expected);
    // Equal counts also mean that the tuning windows of this table fit the 20 run-time records;
    // one more would have ended in the fatal error.
    EXPECT_EQ(fieldTable().runtimeCount(), tuning);
}

}  // namespace
