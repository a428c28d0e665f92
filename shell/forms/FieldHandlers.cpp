/*
 * Keeps fields that depend on one another in step: when an event reaches a field, its handler
 * reads the current values from WorkingCopy and enables, disables or redisplays the dependent
 * controls. An entry therefore has to be stored before its handler runs, or the old value decides.
 * A few handlers reach further, refreshing the five-digit lookup window, posting a program event
 * or rewriting short-form entries. installFieldHandlers ties the handlers to their ids, and a
 * scroll bar class with reversed keys is registered separately.
 */
#include "shell/forms/FieldHandlers.h"

#include <initializer_list>

#include "base/CommandTable.h"
#include "base/EditionData.h"
#include "base/ProgramEvents.h"
#include "model/CodePlug.h"
#include "model/CodePlugTable.h"
#include "model/LayoutVersion.h"
#include "model/LinkedFields.h"
#include "model/NumberingPlans.h"
#include "shell/FormWindow.h"
#include "shell/forms/BoundField.h"
#include "shell/forms/FieldController.h"
#include "shell/forms/FormUtilities.h"
#include "shell/forms/ProgramEventPost.h"
#include "shell/forms/TableController.h"
#include "ui/ObjectTable.h"
#include "ui/storage/ClassTable.h"

namespace {

constexpr std::uint16_t kFiveDigitLookupCommand = command_id::FiveDigitLookup;
// The model families whose acoustic volume offset never applies, or only from
// code plug version 2 on.
constexpr std::int32_t kFamilyWithoutOffset = 4;
constexpr std::int32_t kFamilyWithLateOffset = 5;
constexpr std::int32_t kFirstVersionWithOffset = 2;
// BACKGROUND_HUNT: 0 off, 1 hunts, 2 hunts with the signal margins.
constexpr std::int32_t kHuntWithMargins = 2;

FieldId idOf(const FieldRecord& record) { return static_cast<FieldId>(record.fieldId); }

// A field without a kind reads as 0, so the handlers treat it as switched off.
std::int32_t value(FieldId id) {
    if (fieldRecordById(id).kind == FieldKind::None) return 0;
    return fieldValue(WorkingCopy, id);
}

void enable(std::initializer_list<FieldId> ids, bool on) {
    for (FieldId id : ids) enableFieldControl(id, on);
}

// Shows the stored value again through the field's controller; a field with no controller bound is
// skipped.
void redisplay(FieldId id) {
    FieldRecord& record = fieldRecordById(id);
    if (FieldController* controller = boundController(record)) controller->display(record);
}

bool isEntry(const ui::Event& e) { return e.type == ui::event::select || e.type == program_event::FieldChangedEvent; }

}  // namespace

void handleCallTimerEnables(ui::Object*, const ui::Event&, FieldRecord& record) {
    const FieldId id = idOf(record);
    if ((id != CLIM_ENABLE && id != CLIME_ENABLE && id != CLIMP_ENABLE) || !isFieldApplicable(record, RestrictionMask))
        return;
    // One enabled call timer is enough: clearing CLIM_ENABLE while CLIME_ENABLE is set leaves the
    // mode enabled.
    enable({CALL_DURATION_TIMER_MODE}, value(CLIM_ENABLE) != 0 || value(CLIME_ENABLE) != 0 || value(CLIMP_ENABLE) != 0);
}

void handleDtmfEnables(ui::Object*, const ui::Event&, FieldRecord& record) {
    const FieldId id = idOf(record);
    if ((id != DTMF_OVERDIALING && id != CONVENTIONAL_DTMF_ENABLE) || !isFieldApplicable(record, RestrictionMask)) return;
    // Both switches share these three durations, so turning one off must not disable them while
    // the other is on.
    enable({MINIMUM_DTMF_TONE_DURATION, MAXIMUM_DTMF_TONE_DURATION, MIN_DTMF_INTERTONE_DURATION},
           value(DTMF_OVERDIALING) != 0 || value(CONVENTIONAL_DTMF_ENABLE) != 0);
}

// Only redisplays the other view after an entry; it stores nothing itself.
void handleBinHexTwins(ui::Object*, const ui::Event& e, FieldRecord& record) {
    if (!isEntry(e)) return;
    // The two views of one byte: binary digits and hexadecimal.
    static constexpr std::pair<FieldId, FieldId> kTwins[] = {
        {NETWORK_OPERATOR_ID_B, NETWORK_OPERATOR_ID_H},
        {RADIO_CONFIG_BYTE_1_B, RADIO_CONFIG_BYTE_1},
        {RADIO_CONFIG_BYTE_2_B, RADIO_CONFIG_BYTE_2},
    };
    for (const auto& [binary, hex] : kTwins) {
        if (idOf(record) == binary) redisplay(hex);
        else if (idOf(record) == hex) redisplay(binary);
    }
}

void handleOwnIdentChange(ui::Object*, const ui::Event& e, FieldRecord& record) {
    const FieldId id = idOf(record);
    // The computed values follow on every event but show. The lookup table below reacts to
    // FieldChangedEvent alone and to other fields: the unit number changes the ident but not the
    // table, the fleet group number the table but not the ident.
    if (e.type != ui::event::show) {
        if (id == OWN_FLEET_INDIVIDUAL_NUMBER || id == OWN_UNIT_NUMBER) redisplay(MPT1327_OWN_IDENT);
        else if (id == OWN_PREFIX) redisplay(MPT1327_OWN_PREFIX);
    }
    if (e.type != program_event::FieldChangedEvent ||
        (id != OWN_PREFIX && id != OWN_FLEET_INDIVIDUAL_NUMBER && id != OWN_FLEET_GROUP_NUMBER))
        return;
    CommandEntry& lookup = commandTable().findCommandById(kFiveDigitLookupCommand);
    if (!lookup.openWindow) return;
    FieldRecord& table = fieldRecordById(FIVE_DIGIT_LOOKUP);
    // The casts give null when no control or controller of that type is bound; the rows are then
    // left alone, but the open window still gets its refresh event.
    if (auto* control = dynamic_cast<TableControl*>(boundControl(table))) {
        if (auto* controller = dynamic_cast<TableController*>(boundController(table))) {
            // Its fixed columns follow the own numbers.
            controller->computeFixedColumns(table);
            controller->resetRows(*control, table);
        }
    }
    lookup.openWindow->event(ui::Event(program_event::RefreshFieldsEvent));
}

void handleBackgroundHunt(ui::Object*, const ui::Event&, FieldRecord&) {
    if (editionBlock.editionMode != EditionMode::Network) return;
    const std::int32_t hunt = value(BACKGROUND_HUNT);
    // A value of 1 enables TH and TL only, 2 enables all five, and 0 disables all five.
    enable({TH, TL}, hunt != 0);
    enable({RSSI_MARGIN_LEVEL_LM5, L2_PARAMETER, LONG_SHORT_LOOP}, hunt == kHuntWithMargins);
}

void handleAlarmEnables(ui::Object*, const ui::Event& e, FieldRecord&) {
    // The flag is looked up in the upper half of the mask, hence the shift by 16.
    const bool flagA = ((RestrictionMask >> 16) & kRestrictFlagA) != 0;
    if (flagA && (e.type == ui::event::change || e.type == ui::event::removed))
        postProgramEvent(program_event::ShortformChangedEvent);
}

void handleHelpCallEnable(ui::Object*, const ui::Event& e, FieldRecord&) {
    // Both fields are views of the same dial string, so a change of the switch has to show in
    // each. The enabling below runs on every event, not just on a selection.
    if (e.type == ui::event::select) {
        redisplay(HELP_CALL_ID);
        redisplay(BASE_CALL_STR);
    }
    enable({HELP_CALL_ID}, value(HELP_CALL_ENABLE) == 1);
}

void handleAcousticFeedback(ui::Object*, const ui::Event&, FieldRecord&) {
    // The family is the second-lowest byte of the model number: 0x0512 gives family 5, which has
    // no offset at version 1 and follows ACOUSTIC_FEEDBACK from version 2 on.
    const std::int32_t family = (value(MODEL_NUMBER_IDENTIFIER) >> 8) & 0xFF;
    const bool fixedOff = family == kFamilyWithoutOffset ||
                          (family == kFamilyWithLateOffset && value(CP_VERSION_MAJOR) < kFirstVersionWithOffset);
    enable({ACOUSTIC_VOLUME_OFFSET}, !fixedOff && value(ACOUSTIC_FEEDBACK) != 0);
}

void handleDiallingPlan(ui::Object*, const ui::Event&, FieldRecord&) {
    // Handles every event alike, so the block sizes are enabled or disabled by the stored plan
    // whenever the handler runs.
    enable({BLOCK_L_SIZE, BLOCK_M_SIZE, BLOCK_S_SIZE}, value(NETWORK_DIALLING_PLAN) == kBlockPlan);
}

void handleFollowRxTalkgroup(ui::Object* control, const ui::Event& e, FieldRecord&) {
    if (e.type != ui::event::select) return;
    auto* shortform = dynamic_cast<CodePlugTable*>(fieldRecordById(SHORTFORM_DIALLING).workingCodec);
    auto* personalities = dynamic_cast<CodePlugTable*>(fieldRecordById(CONVENTIONAL_PERSONALITIES).workingCodec);
    if (value(FOLLOW_RX_TALKGROUP) != 0 && shortform && personalities) {
        // The rows beyond the number of personalities are the ones filled: 10 rows and 4
        // personalities give 6 entries. A result of zero or less skips both loops.
        const std::int32_t entries = shortform->rowCount() - personalities->rowCount();
        // Emptied first, so that the talkgroups find the room the old numbers took.
        for (std::int32_t i = 0; i < entries; ++i) shortform->setTextAt("", i + 1, 0);
        for (std::int32_t i = 0; i < entries; ++i) {
            const char* talkgroup = "";
            shortform->getTextAt(i, 2, talkgroup);
            // Copied into a string before the write, so the text does not depend on the table's
            // own storage while the table changes; a null text counts as empty.
            const std::string copied = talkgroup ? talkgroup : "";
            shortform->setTextAt(copied.c_str(), i + 1, 0);
        }
    }
    // Sent after every selection, even when the option is off and nothing was copied.
    if (control && control->parent()) control->parent()->event(ui::Event(ui::event::redisplay));
}

void installFieldHandlers(FieldBindings& bindings) {
    // A new handler needs a row here, as only the ids in this table are installed by this
    // function.
    static constexpr std::pair<FieldHandlerId, FieldHandler> kHandlers[] = {
        {FieldHandlerId::CallTimerEnables, handleCallTimerEnables},
        {FieldHandlerId::DtmfEnables, handleDtmfEnables},
        {FieldHandlerId::BinHexTwins, handleBinHexTwins},
        {FieldHandlerId::OwnIdentChange, handleOwnIdentChange},
        {FieldHandlerId::BackgroundHunt, handleBackgroundHunt},
        {FieldHandlerId::AlarmEnables, handleAlarmEnables},
        {FieldHandlerId::HelpCallEnable, handleHelpCallEnable},
        {FieldHandlerId::AcousticFeedback, handleAcousticFeedback},
        {FieldHandlerId::DiallingPlan, handleDiallingPlan},
        {FieldHandlerId::FollowRxTalkgroup, handleFollowRxTalkgroup},
        {FieldHandlerId::OwnGroupNumbers, ownGroupNumbersHandler},
        {FieldHandlerId::PreferentialNdd, preferentialNddHandler},
        {FieldHandlerId::AccessAuth, accessAuthHandler},
        {FieldHandlerId::ShortformSpace, shortformSpaceHandler},
    };
    for (const auto& [id, handler] : kHandlers) bindings.installHandler(id, handler);
}

int ScrollBarControl::event(const ui::Event& e) {
    // Only key presses are altered, on a copy because the event is const; other events and keys
    // reach the base class unchanged.
    if (!e.isKeyDown()) return ui::ScrollBar::event(e);
    // The arrows and page keys move the slider the other way round.
    ui::Event swapped = e;
    switch (static_cast<ui::Key>(e.key)) {
    case ui::Key::pageUp: swapped.key = static_cast<int>(ui::Key::pageDown); break;
    case ui::Key::pageDown: swapped.key = static_cast<int>(ui::Key::pageUp); break;
    case ui::Key::up: swapped.key = static_cast<int>(ui::Key::down); break;
    case ui::Key::down: swapped.key = static_cast<int>(ui::Key::up); break;
    default: break;
    }
    return ui::ScrollBar::event(swapped);
}

void ScrollBarControl::registerClass() {
    // Scroll bars that the object table creates under this class id from now on are
    // ScrollBarControl objects and so get the reversed keys.
    ui::objectTable().registerClass(ui::kScrollBarClassId, []() -> std::unique_ptr<ui::Object> {
        return std::make_unique<ScrollBarControl>();
    });
}
