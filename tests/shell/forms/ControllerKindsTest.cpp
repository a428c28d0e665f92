// Each field controller kind through a real control: the stored value as
// the control shows it, and what an entry stores.

#include <gmock/gmock.h>

#include <functional>

#include "base/ProgramEvents.h"
#include "shell/forms/BoundField.h"
#include "shell/forms/FieldControllers.h"
#include "shell/forms/FormUtilities.h"
#include "tests/shell/forms/EditWindowFixture.h"
#include "ui/Buttons.h"
#include "ui/Lists.h"
#include "ui/NumberFields.h"
#include "ui/TextFields.h"

namespace forms_testing {
namespace {

// Chooses which control bind() builds, how enter() puts the entry in and how shownBy() reads the
// result.
enum class Control { Integer, Real, Time, String, Radio, Combo, CheckBox };

struct KindCase {
    FieldId id;
    Control control;
    std::int32_t stored;      // put into the working copy first
    const char* shown;        // what the control then shows
    const char* typed;        // the entry (a button name for radio groups and lists)
    std::int32_t storedAfter; // what the entry stores
};

// bind() builds one control and connects it to its field record and controller, enter() makes an
// entry and shownBy() reads the display. The field records hold plain pointers to the control and
// the controller, so TearDown() has to clear them.
class ControllerKindsTest : public EditWindowFixture {
protected:
    // A window of one control named after the field, bound as an edit window binds it.
    ui::Object& bind(FieldId id, Control kind) {
        auto window = std::make_unique<ui::Window>("Bench", ui::Rect{0, 0, 40, 6});
        std::unique_ptr<ui::Object> control;
        switch (kind) {
        case Control::Integer: control = std::make_unique<ui::IntegerField>(); break;
        case Control::Real: control = std::make_unique<ui::RealField>(); break;
        case Control::Time: control = std::make_unique<ui::TimeField>(); break;
        case Control::String: control = std::make_unique<ui::StringField>(); break;
        case Control::CheckBox: control = std::make_unique<ui::CheckBox>("Box"); break;
        case Control::Radio:
        case Control::Combo: {
            std::unique_ptr<ui::Object> list;
            if (kind == Control::Radio) list = std::make_unique<ui::Group>("Choice");
            else list = std::make_unique<ui::ComboBox>();
            for (int value = 0; value < 3; ++value) {
                std::unique_ptr<ui::Object> item;
                if (kind == Control::Radio) item = std::make_unique<ui::RadioButton>("Value");
                else item = std::make_unique<ui::Button>("Value");
                // Items carry their value in the name, WFB_0 to WFB_2, and the cases use these
                // names both for what is shown and for what is entered.
                item->setName("WFB_" + std::to_string(value));
                list->add(std::move(item));
            }
            control = std::move(list);
            break;
        }
        }
        control->setName(std::string("WFI_") + fieldRecordById(id).name);
        // Passes the control's events on to the controller of its field; without it a commit would
        // change the text and store nothing.
        control->setUserFunction(routeUserEvent);
        ui::Object& placed = window->add(std::move(control));
        screen.show(std::move(window));
        FieldRecord& record = fieldRecordById(id);
        // The control and the controller are entered in the record before display() runs, so that
        // the first display already finds both.
        boundControl(record) = &placed;
        controller = makeController(record);
        boundController(record) = controller.get();
        controller->display(record);
        bound = &record;
        return placed;
    }

    void TearDown() override {
        // The pointers are cleared before the base class takes its windows down, so the record
        // does not keep the address of a destroyed control.
        if (bound) {
            boundControl(*bound) = nullptr;
            boundController(*bound) = nullptr;
        }
        EditWindowFixture::TearDown();
    }

    // Enters the case's entry into the control as the user would commit it.
    void enter(ui::Object& control, const KindCase& c) {
        switch (c.control) {
        case Control::Radio:
            dynamic_cast<ui::RadioButton*>(control.find(c.typed))->select();
            // The edit window hands the posted field change back to the controller.
            controller->event(control, ui::Event(program_event::FieldChangedEvent, c.id), program_event::FieldChangedEvent,
                              fieldRecordById(c.id));
            break;
        case Control::Combo:
            dynamic_cast<ui::ComboBox&>(control).selectItem(control.find(c.typed));
            break;
        case Control::CheckBox:
            // A check box has no text to enter, so the case's entry is ignored and its state is
            // simply reversed.
            dynamic_cast<ui::CheckBox&>(control).toggle();
            break;
        default: {
            auto& field = dynamic_cast<ui::EditField&>(control);
            // The entry is put in as a whole and not key by key; commit() then has it converted
            // and either stored or refused.
            field.restoreEditState({c.typed, std::string(c.typed).size(), true});
            field.commit();
        }
        }
        screen.settle();
    }

    static std::string shownBy(ui::Object& control, Control kind) {
        if (kind == Control::Radio) {
            // A group may have no selected button, and that is returned as an empty string.
            ui::RadioButton* selected = dynamic_cast<ui::Group&>(control).selected();
            return selected ? selected->name() : "";
        }
        if (kind == Control::Combo) return control.current() ? control.current()->name() : "";
        if (kind == Control::CheckBox) return dynamic_cast<ui::CheckBox&>(control).isChecked() ? "checked" : "clear";
        return control.text();
    }

    std::unique_ptr<FieldController> controller;
    FieldRecord* bound = nullptr;
};

TEST_F(ControllerKindsTest, EachKindShowsItsFormAndStoresTheEntry) {
    // Some of the conversions: 12:59 is 12 * 60 + 59 = 779 minutes; 2.25 is 9 steps of 0.25, and
    // 0.3 falls between two steps. The number of digits is stored less 2, so 3 is kept as 1. The
    // operator's "0000011" is 3 in binary, and "3c" is read as hexadecimal.
    const KindCase cases[] = {
        {ALERT_TONE_VOLUME_OFFSET, Control::Integer, -5, "-5", "12", 12},
        {TWO_THREE_DIGIT_INDIV_DIAL, Control::Integer, 1, "3", "2", 0},
        {CONVENTIONAL_TIMEOUT_TIMER, Control::Integer, 30, "30", "0", 30},  // 0 is switched off by the box only
        {CLIM, Control::Time, 779, "12:59", "1:30", 90},
        {CLIM, Control::Time, 90, "1:30", "0:00", 90},  // refused
        {EMERGENCY_CALL_KEY_DELAY, Control::Real, 9, "2.25", "0.5", 2},
        {EMERGENCY_CALL_KEY_DELAY, Control::Real, 9, "2.25", "0.3", 9},  // not a whole step
        // (The network fields are greyed in this edition; the entry here goes
        // to the controller as a commit would, for the conversion.)
        {NETWORK_OPERATOR_ID_B, Control::String, 3, "0000011", "10", 2},
        {NETWORK_OPERATOR_ID_B, Control::String, 3, "0000011", "12", 3},  // not binary
        {RADIO_CONFIG_BYTE_1, Control::String, 0xA5, "A5", "3c", 0x3C},
        // The network part is read-only in this edition: its buttons do not move.
        {NETWORK_TYPE, Control::Radio, 1, "WFB_1", "WFB_0", 1},
        {CALL_DURATION_TIMER_MODE, Control::Combo, 1, "WFB_1", "WFB_0", 0},
        {BROADCAST_CALLS_ENABLED, Control::CheckBox, 0, "clear", "", 1},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(fieldRecordById(c.id).name + std::string(" entry ") + c.typed);
        prepareCodePlug();
        // The value goes in before bind(), because bind() displays it at once and the next
        // expectation compares that first display.
        fieldRecordById(c.id).workingCodec->setValue(c.stored);
        ui::Object& control = bind(c.id, c.control);
        EXPECT_EQ(shownBy(control, c.control), c.shown);
        enter(control, c);
        // For a refused entry storedAfter equals stored, so this line also proves that a refusal
        // leaves the value alone.
        EXPECT_EQ(working(c.id), c.storedAfter);
        // A refused entry shows the stored value again.
        if (c.storedAfter == c.stored && c.control != Control::CheckBox) {
            EXPECT_EQ(shownBy(control, c.control), c.shown);
        }
        // Called by hand so that the record lets go of this round's control and controller before
        // the next bind() replaces them.
        TearDown();
        // The framework calls TearDown() once more after the test; with no field bound, that call
        // skips the record.
        bound = nullptr;
    }
}

TEST_F(ControllerKindsTest, IdentsAreComputedAndNeverStored) {
    prepareCodePlug();
    fieldRecordById(OWN_PREFIX).workingCodec->setValue(100);
    // The expected text is worked out from the value read back, so the test fixes only the offset
    // of 200 between the two fields.
    const std::string shown = std::to_string(working(OWN_PREFIX) - 200);
    ui::Object& prefix = bind(MPT1327_OWN_PREFIX, Control::Integer);
    EXPECT_EQ(prefix.text(), shown);
    // Printing computes the value by itself, without a control, and must agree with the display.
    EXPECT_EQ(printFieldValue(fieldRecordById(MPT1327_OWN_PREFIX), nullptr), shown);
    const std::int32_t before = document(OWN_PREFIX);
    // Copying the computed field to the document must not write through to OWN_PREFIX, the field
    // it is computed from.
    controller->copy(kToDocument, fieldRecordById(MPT1327_OWN_PREFIX));
    EXPECT_EQ(document(OWN_PREFIX), before);
}

TEST_F(ControllerKindsTest, HelpCallIdIsShownWithoutItsPrefix) {
    prepareCodePlug();
    fieldRecordById(HELP_CALL_ENABLE).workingCodec->setValue(1);
    ui::Object& field = bind(HELP_CALL_ID, Control::String);
    // enter() uses only the kind of control and the typed text; the other values of this case are
    // fillers.
    enter(field, KindCase{HELP_CALL_ID, Control::String, 0, "", "123", 0});
    const char* stored = "";
    fieldRecordById(HELP_CALL_ID).workingCodec->getTextAt(0, 0, stored);
    // The prefix "*9*" is added when the entry is stored and taken off for display, so "123" is
    // kept as "*9*123" and still shows as "123".
    EXPECT_STREQ(stored, "*9*123");
    EXPECT_EQ(field.text(), "123");
    EXPECT_TRUE(field.isSelectable());
}

TEST_F(ControllerKindsTest, CheckingACallTimerKeepsATimeAlreadyStored) {
    prepareCodePlug();
    // The timer shows in its own control, bound beside the box.
    auto window = std::make_unique<ui::Window>("Timers", ui::Rect{0, 0, 40, 6});
    // The window owns both controls. The references stay good when the window is moved into the
    // screen, because the controls themselves do not move.
    auto& box = static_cast<ui::CheckBox&>(window->add(std::make_unique<ui::CheckBox>("Limit")));
    auto& time = static_cast<ui::TimeField&>(window->add(std::make_unique<ui::TimeField>()));
    box.setName("WFI_CLIM_ENABLE");
    time.setName("WFI_CLIM");
    screen.show(std::move(window));
    FieldRecord& enable = fieldRecordById(CLIM_ENABLE);
    FieldRecord& timer = fieldRecordById(CLIM);
    // Both fields are bound before the first event, because checking the box also changes the text
    // and the selectable state of the time field.
    boundControl(enable) = &box;
    boundControl(timer) = &time;
    auto boxController = makeController(enable);
    auto timeController = makeController(timer);
    boundController(enable) = boxController.get();
    boundController(timer) = timeController.get();
    // A stored time of 0 means that the timer is off, so the time field must not be selectable at
    // first.
    fieldRecordById(CLIM).workingCodec->setValue(0);
    boxController->display(enable);
    timeController->display(timer);
    EXPECT_FALSE(time.isSelectable());

    box.setChecked(true);
    boxController->event(box, ui::Event(ui::event::change), 0, enable);
    // Checking the box replaces a stored 0 with 60, shown as 1:00.
    EXPECT_EQ(working(CLIM), 60);
    EXPECT_EQ(time.text(), "1:00");
    EXPECT_TRUE(time.isSelectable());

    fieldRecordById(CLIM).workingCodec->setValue(90);
    // The same event with 90 already stored changes nothing: the default of 60 replaces only a 0.
    boxController->event(box, ui::Event(ui::event::change), 0, enable);
    EXPECT_EQ(working(CLIM), 90);

    box.setChecked(false);
    boxController->event(box, ui::Event(ui::event::change), 0, enable);
    // Clearing the box stores 0, so the earlier 90 is gone and checking the box again would start
    // from 60.
    EXPECT_EQ(working(CLIM), 0);
    EXPECT_FALSE(time.isSelectable());
    // This test did not use bind(), so TearDown() knows nothing of these two records. Their
    // pointers must be cleared here, before the local controllers are destroyed.
    for (FieldRecord* record : {&enable, &timer}) {
        boundControl(*record) = nullptr;
        boundController(*record) = nullptr;
    }
}

}  // namespace
}  // namespace forms_testing
