/*
 * Checks how field records are tied to the controls that show them: finding a binding, disabling
 * controls or making them view-only, sending field events and installing handlers. Most tests
 * build their own field table and put bindings over it, then store a control in a record's binding
 * and watch what a call does to that control. Whether a control is disabled or becomes view-only
 * depends on the command table too, since the record's window command leads to the window that may
 * be open. Small command tables made by the tests and a window that records its events stand in
 * for the running program.
 */
#include "shell/forms/FieldBindings.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/CommandTable.h"
#include "base/ProgramEvents.h"
#include "model/FieldTable.h"
#include "shell/FormWindow.h"
#include "tests/support/OwnCommands.h"
#include "tests/support/RecordingPresenter.h"
#include "ui/Application.h"
#include "ui/EventManager.h"
#include "ui/HeadlessDisplay.h"
#include "ui/Object.h"
#include "ui/Window.h"

namespace {

// Unknown names and ids out of range still get a binding to write to, but what is stored there is
// gone at the next such lookup. Otherwise a control stored for one missing field would turn up as
// the control of another. 32019 still has a binding of its own, while 32020 is already treated as
// not found.
TEST(FieldBindingLookup, TheNotFoundRecordsBindingForgetsWhatACallerStoredInIt) {
    FieldTable table;
    FieldBindings bindings(table);
    ui::Object control("UIW_STRING", 0);
    FieldRecord& missed = table.findFieldRecord("WFI_NOTHING");
    bindings.binding(missed).control = &control;
    EXPECT_EQ(bindings.binding(table.fieldRecordById(-5)).control, nullptr);
    bindings.binding(-5).control = &control;
    EXPECT_EQ(bindings.binding(32020).control, nullptr);
    // A field's own binding keeps its control, by record and by id.
    bindings.binding(table.fieldRecordById(TA)).control = &control;
    EXPECT_EQ(bindings.binding(TA).control, &control);
    bindings.binding(32019).control = &control;
    EXPECT_EQ(bindings.binding(table.fieldRecordById(32019)).control, &control);
    EXPECT_EQ(bindings.binding(NO_FIELD).control, nullptr);
}

// An open form window that records the events it is sent. Without a data
// file it is load-failed, which does not matter here.
class ProbeWindow : public FormWindow {
public:
    ProbeWindow() : FormWindow("W_PROBE") {}
    // Keeps the event type and passes nothing on to FormWindow, so received holds exactly what was
    // sent, in order.
    int event(const ui::Event& event) override {
        received.push_back(event.type);
        return 0;
    }
    int fieldCallback(ui::Object&, const ui::Event&, int) override { return 0; }
    std::vector<int> received;
};

class ApplicabilityControls : public ::testing::Test {
protected:
    ApplicabilityControls() {
        // The window owns both controls; field and combo are plain pointers to its children and
        // stay good as long as the window does.
        window.add(std::make_unique<ui::Object>("UIW_STRING", 0));
        window.add(std::make_unique<ui::Object>("UIW_COMBO_BOX", 0));
        field = window.children()[0].get();
        combo = window.children()[1].get();
    }

    // The upper half of this mask is 0x8000, the value noted beside TA below, and the check
    // answers 1, not applicable. With 0x20000000 the upper half is 0x2000, which shares no bit
    // with 0x8000, and the answer is 0.
    static constexpr std::uint32_t kDealerMask = 0x80000000u;
    RecordingPresenter presenter;
    FieldTable table;
    FieldBindings bindings{table};
    OwnCommands commands{{CommandEntry(CommandKind::NetworkEdit, 20010, "W_NETWORK")}};
    ProbeWindow window;
    ui::Object* field = nullptr;
    ui::Object* combo = nullptr;
};

TEST_F(ApplicabilityControls, AFieldThatIsNotApplicableIsDisabled) {
    FieldRecord& record = table.fieldRecordById(TA);  // 0x8000
    bindings.binding(record).control = field;
    // The command exists but has no open window, so the control is disabled and not made
    // view-only.
    record.windowCommandId = 20010;
    EXPECT_EQ(bindings.checkApplicability(record, kDealerMask, commands.table()), 1);
    EXPECT_FALSE(field->isSelectable());
    EXPECT_FALSE(field->isViewOnly());
    // Applicable under another mask: left alone, never enabled again.
    EXPECT_EQ(bindings.checkApplicability(record, 0x20000000u, commands.table()), 0);
    EXPECT_FALSE(field->isSelectable());
}

TEST_F(ApplicabilityControls, AnApplicableFieldIsLeftAlone) {
    FieldRecord& record = table.fieldRecordById(ACOUSTIC_VOLUME_OFFSET);  // 0x0000
    bindings.binding(record).control = field;
    // The mask works out to 0xE1FF0000. A record with 0x0000 shares no bit with it, so the field
    // stays applicable although many bits are set.
    EXPECT_EQ(bindings.checkApplicability(record, 0xFFFF0000u & ~0x1E000000u, commands.table()), 0);
    EXPECT_TRUE(field->isSelectable());
}

TEST_F(ApplicabilityControls, InAnOpenViewOnlyWindowTheControlBecomesViewOnly) {
    window.setFlag(ui::objectflag::viewOnly, true);
    // Two things must hold for view-only instead of disabled: the window carries the flag, and the
    // command named by windowCommandId has that window open.
    commands.entry(0).openWindow = &window;
    FieldRecord& text = table.fieldRecordById(TA);
    FieldRecord& option = table.fieldRecordById(AUDIO_PATH);  // 0x8000, an option list
    bindings.binding(text).control = field;
    bindings.binding(option).control = combo;
    text.windowCommandId = option.windowCommandId = 20010;
    EXPECT_EQ(bindings.checkApplicability(text, kDealerMask, commands.table()), 1);
    EXPECT_EQ(bindings.checkApplicability(option, kDealerMask, commands.table()), 1);
    EXPECT_TRUE(field->isViewOnly());
    EXPECT_TRUE(field->isSelectable());
    // The text field can still become current, while the option list also gets noCurrent and
    // cannot be entered.
    EXPECT_FALSE(field->hasFlag(ui::objectflag::noCurrent));
    EXPECT_TRUE(combo->isViewOnly());
    EXPECT_TRUE(combo->hasFlag(ui::objectflag::noCurrent));

    // The same window while its command is not open: disabled.
    commands.entry(0).openWindow = nullptr;
    // A new field and control are needed here, because the first two were already changed by the
    // checks above. The window still has its view-only flag, so the missing open window alone
    // decides the outcome.
    FieldRecord& other = table.fieldRecordById(TB);
    ui::Object& second = window.add(std::make_unique<ui::Object>("UIW_STRING", 0));
    bindings.binding(other).control = &second;
    other.windowCommandId = 20010;
    EXPECT_EQ(bindings.checkApplicability(other, kDealerMask, commands.table()), 1);
    EXPECT_FALSE(second.isSelectable());
    EXPECT_FALSE(second.isViewOnly());
}

TEST_F(ApplicabilityControls, AFieldWithoutControlOnlyAnswers) {
    FieldRecord& record = table.fieldRecordById(TA);
    // The answer comes from the record and the mask, so it is 1 even with no control to change.
    // The not-found record answers 0, as if it were applicable.
    EXPECT_EQ(bindings.checkApplicability(record, kDealerMask, commands.table()), 1);
    FieldRecord& missing = table.findFieldRecord("WFI_MISSING");
    EXPECT_EQ(bindings.checkApplicability(missing, kDealerMask, commands.table()), 0);
}

TEST_F(ApplicabilityControls, ACheckBoxSwitchesTheControlOfItsLinkedField) {
    FieldRecord& box = table.fieldRecordById(CLIM_ENABLE);
    FieldRecord& timer = table.fieldRecordById(CLIM);
    bindings.binding(timer).control = field;
    // The control is reached through the check box's link to CLIM and the binding of that field,
    // not through a binding of the box itself. Unlike the applicability check, this call works
    // both ways and can enable the control again.
    bindings.enableLinkedField(box, false);
    EXPECT_FALSE(field->isSelectable());
    bindings.enableLinkedField(box, true);
    EXPECT_TRUE(field->isSelectable());
    // A record without the flag switches nothing.
    FieldRecord& plain = table.fieldRecordById(CLIM);
    // This is the same record as timer, now linked to itself and still bound to field. If the link
    // were followed without the flag, field would be disabled and the expectation below would
    // fail.
    plain.linkOrColumn = CLIM;  // even with a link it does not act
    bindings.enableLinkedField(plain, false);
    EXPECT_TRUE(field->isSelectable());
    // A linked field without a control is left alone.
    bindings.binding(timer).control = nullptr;
    // There is nothing to compare here; the check is that the call returns with no control to
    // switch.
    bindings.enableLinkedField(box, false);
}

// --- events -------------------------------------------------------------------

TEST(FieldEvents, FieldChangedCarriesTheFieldId) {
    FieldTable table;
    postFieldChanged(table.fieldRecordById(TA));  // no application: nothing happens
    ui::HeadlessDisplay display;
    ui::Application application(display);
    postFieldChanged(table.fieldRecordById(TA));
    postFieldChanged(table.fieldRecordById(32003));
    ui::Event event;
    ASSERT_TRUE(application.events().get(event, ui::Wait::no));
    EXPECT_EQ(event.type, program_event::FieldChangedEvent);
    EXPECT_EQ(event.value, TA);
    // The second event must be 32003. Had the post made before the application existed been kept,
    // TA would come out a second time here.
    ASSERT_TRUE(application.events().get(event, ui::Wait::no));
    EXPECT_EQ(event.value, 32003);
}

TEST(FieldEvents, OnlyAnOpenWindowIsRefreshed) {
    RecordingPresenter presenter;
    ProbeWindow window;
    OwnCommands commands{{CommandEntry(CommandKind::PersonalityEdit, 20053, "W_FIVE_DIGIT_LOOKUP"),
                          CommandEntry(CommandKind::PersonalityEdit, 20056, "W_OTHER")}};
    commands.entry(0).openWindow = &window;
    refreshOpenWindow(20053, commands.table());
    refreshOpenWindow(20056, commands.table());
    // The three calls cover a command with an open window, a command without one, and an id that
    // is not in the table. Only the first may leave an event, and the window has it by the time
    // the call returns.
    refreshOpenWindow(0, commands.table());
    EXPECT_EQ(window.received, (std::vector<int>{program_event::RefreshFieldsEvent}));
}

// --- handlers ----------------------------------------------------------------

int handlerCalls = 0;
void countingHandler(ui::Object*, const ui::Event&, FieldRecord&) { ++handlerCalls; }

TEST(FieldHandlers, AreInstalledOnEveryRecordThatNamesThem) {
    FieldTable table;
    FieldBindings bindings(table);
    bindings.installHandler(FieldHandlerId::BinHexTwins, countingHandler);
    int installed = 0;
    // Handlers are compared by function address, so none of them runs. The expected six is the
    // number of records naming BinHexTwins and changes when such a record is added or removed.
    for (std::uint16_t id = 0; id < kNamedFieldCount; ++id)
        if (bindings.binding(id).handler == countingHandler) ++installed;
    EXPECT_EQ(installed, 6);
    EXPECT_EQ(bindings.binding(RADIO_CONFIG_BYTE_2_B).handler, countingHandler);
    EXPECT_EQ(bindings.binding(TA).handler, nullptr);
    // None marks records without a handler, so installing for it must do nothing. Otherwise TA and
    // the not-found binding would both receive the function.
    bindings.installHandler(FieldHandlerId::None, countingHandler);
    EXPECT_EQ(bindings.binding(TA).handler, nullptr);
    EXPECT_EQ(bindings.binding(NO_FIELD).handler, nullptr);
    EXPECT_EQ(table.fieldRecordById(SHORTFORM_DIALLING).handlerId, FieldHandlerId::ShortformSpace);
    EXPECT_EQ(table.fieldRecordById(TH).handlerId, FieldHandlerId::BackgroundHunt);
}

}  // namespace
