// The field handlers switch other fields' controls by the values of the
// working copy; the program's scroll bar runs its keys the other way round.

#include <gmock/gmock.h>

#include <utility>
#include <vector>

#include "shell/forms/BoundField.h"
#include "shell/forms/FieldHandlers.h"
#include "tests/shell/forms/EditWindowFixture.h"
#include "ui/TextFields.h"

namespace forms_testing {
namespace {

// Runs field handlers directly and looks at what they do to the control of another field. A case
// writes values into the working copy, binds a bare control to the target's field record, calls
// the handler bound to the handled field and reads whether the control can be selected. The field
// records outlive the test's controls, so a binding must be taken off again before its control
// goes. The scroll bar test needs no records: it sends the same keys to the program's bar and a
// plain one and compares their moves.
struct HandlerCase {
    const char* what;
    FieldId handled;                                  // the field whose handler runs
    std::vector<std::pair<FieldId, std::int32_t>> set;  // working values first
    FieldId target;                                   // the control it switches
    bool enabled;
};

class FieldHandlersTest : public EditWindowFixture {};

TEST_F(FieldHandlersTest, HandlersSwitchTheControlsTheyGovern) {
    // The call duration timer needs one limit above zero, so CLIME at 60 is enough. The help call
    // id opens for the value 1 but not for 2. The volume offset needs both feedback on and major
    // version 2.
    const HandlerCase cases[] = {
        {"all three call limits off", CLIM_ENABLE, {{CLIM, 0}, {CLIME, 0}, {CLIMP, 0}}, CALL_DURATION_TIMER_MODE, false},
        {"one call limit on", CLIME_ENABLE, {{CLIM, 0}, {CLIME, 60}, {CLIMP, 0}}, CALL_DURATION_TIMER_MODE, true},
        {"help call 1", HELP_CALL_ENABLE, {{HELP_CALL_ENABLE, 1}}, HELP_CALL_ID, true},
        {"help call 2", HELP_CALL_ENABLE, {{HELP_CALL_ENABLE, 2}}, HELP_CALL_ID, false},
        {"family 5 before version 2", ACOUSTIC_FEEDBACK, {{CP_VERSION_MAJOR, 1}, {ACOUSTIC_FEEDBACK, 1}},
         ACOUSTIC_VOLUME_OFFSET, false},
        {"family 5 from version 2", ACOUSTIC_FEEDBACK, {{CP_VERSION_MAJOR, 2}, {ACOUSTIC_FEEDBACK, 1}},
         ACOUSTIC_VOLUME_OFFSET, true},
        {"feedback off", ACOUSTIC_FEEDBACK, {{CP_VERSION_MAJOR, 2}, {ACOUSTIC_FEEDBACK, 0}}, ACOUSTIC_VOLUME_OFFSET, false},
        {"block plan", NETWORK_DIALLING_PLAN, {{NETWORK_DIALLING_PLAN, 4}}, BLOCK_M_SIZE, true},
        {"plain plan", NETWORK_DIALLING_PLAN, {{NETWORK_DIALLING_PLAN, 3}}, BLOCK_M_SIZE, false},
    };
    for (const HandlerCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh code plug for each case keeps the values set by one case out of the next.
        prepareCodePlug();
        for (const auto& [id, value] : c.set) fieldRecordById(id).workingCodec->setValue(value);
        // The governed control starts the other way round.
        ui::StringField control;
        // The flag has the opposite sense of enabled: a control expected to end selectable starts
        // with it set, so a handler that does nothing fails the case.
        control.setFlag(ui::objectflag::nonSelectable, c.enabled);
        FieldRecord& target = fieldRecordById(c.target);
        boundControl(target) = &control;
        FieldRecord& handled = fieldRecordById(c.handled);
        // Stops here when no handler is bound, as the next line calls through the pointer.
        ASSERT_NE(boundHandler(handled), nullptr);
        boundHandler(handled)(nullptr, ui::Event(ui::event::select), handled);
        EXPECT_EQ(control.isSelectable(), c.enabled);
        // The control is a local of the loop body, and the record would otherwise keep a pointer
        // to a destroyed object.
        boundControl(target) = nullptr;
    }
}

TEST_F(FieldHandlersTest, BackgroundHuntIsTheNetworkEditionsOnly) {
    ui::StringField control;
    // The control starts locked and has to stay locked although BACKGROUND_HUNT is 1.
    control.setFlag(ui::objectflag::nonSelectable, true);
    FieldRecord& th = fieldRecordById(TH);
    boundControl(th) = &control;
    fieldRecordById(BACKGROUND_HUNT).workingCodec->setValue(1);
    handleBackgroundHunt(nullptr, ui::Event(ui::event::select), fieldRecordById(BACKGROUND_HUNT));
    EXPECT_FALSE(control.isSelectable());
    boundControl(th) = nullptr;
}

TEST_F(FieldHandlersTest, TheScrollBarControlMovesDownOnTheUpArrow) {
    ScrollBarControl bar;
    // Both bars start from the same range at 50, far enough from 0 and 100 that neither limit cuts
    // a move short.
    bar.setRange(ui::ScrollRange{50, 0, 100, 10, 1});
    ui::ScrollBar plain;
    plain.setRange(ui::ScrollRange{50, 0, 100, 10, 1});
    for (ui::Key key : {ui::Key::up, ui::Key::down, ui::Key::pageUp, ui::Key::pageDown}) {
        // The position carries over from key to key, so moves are compared and not positions.
        const int barBefore = bar.value();
        const int plainBefore = plain.value();
        bar.event(ui::Event::keyDown(key));
        plain.event(ui::Event::keyDown(key));
        EXPECT_EQ(bar.value() - barBefore, -(plain.value() - plainBefore)) << ui::keyName(key);
        // Two bars that both stood still would pass the comparison above, as 0 equals -0; this
        // check rules that out.
        EXPECT_NE(bar.value(), barBefore) << ui::keyName(key);
    }
}

}  // namespace
}  // namespace forms_testing
