/*
 * Maps a field id to the slot holding its control, controller and handler, and changes bound
 * controls through that slot. Ids without a slot of their own share one spare, so callers test the
 * members of a binding and not the binding itself. Control changes set an object flag and then
 * redisplay; the free functions at the end apply the same operations to the program-wide instance.
 * A changed field is announced through the application's queue, while a window refresh is
 * delivered by a direct call.
 */
#include "shell/forms/FieldBindings.h"

#include "base/CommandTable.h"
#include "base/ProgramEvents.h"
#include "model/FieldId.h"
#include "model/LayoutVersion.h"
#include "shell/FormWindow.h"
#include "ui/Application.h"
#include "ui/EventManager.h"
#include "ui/Object.h"

namespace {

void redisplayControl(ui::Object& control) {
    control.flagsChanged();
    control.event(ui::Event(ui::event::redisplay));
}

}  // namespace

FieldBinding& FieldBindings::binding(std::int32_t fieldId) {
    if (fieldId >= 0 && fieldId < FieldTable::kStaticRecords) return static_[static_cast<std::size_t>(fieldId)];
    if (fieldId >= FIRST_RUNTIME_FIELD && fieldId <= LAST_RUNTIME_FIELD)
        return runtime_[static_cast<std::size_t>(fieldId - FIRST_RUNTIME_FIELD)];
    // Look-ups that end here return the same object, so a reference kept from an earlier one is
    // wiped too.
    spare_ = FieldBinding{};
    return spare_;
}

FieldBinding& FieldBindings::binding(const FieldRecord& record) {
    if (table_.isNotFound(record)) {
        spare_ = FieldBinding{};
        return spare_;
    }
    return binding(static_cast<std::int32_t>(record.fieldId));
}

void FieldBindings::installHandler(FieldHandlerId id, FieldHandler handler) {
    // Without this test the handler would go to every static record whose handlerId is None.
    if (id == FieldHandlerId::None) return;
    for (std::int32_t fieldId = 0; fieldId < FieldTable::kStaticRecords; ++fieldId)
        if (table_.fieldRecordById(fieldId).handlerId == id) static_[static_cast<std::size_t>(fieldId)].handler = handler;
}

int FieldBindings::checkApplicability(const FieldRecord& record, std::uint32_t mask, CommandTable& commands) {
    if (isFieldApplicable(record, mask)) return 0;
    if (ui::Object* control = binding(record).control) {
        CommandEntry& entry = commands.findCommandById(record.windowCommandId);
        // While the window is closed openWindow is null, and the control takes the nonSelectable
        // branch.
        const bool viewOnlyWindow = entry.openWindow && entry.openWindow->isViewOnly();
        if (viewOnlyWindow) {
            control->setFlag(ui::objectflag::viewOnly, true);
            if (control->isA("UIW_COMBO_BOX")) control->setFlag(ui::objectflag::noCurrent, true);
        } else {
            control->setFlag(ui::objectflag::nonSelectable, true);
        }
        redisplayControl(*control);
    }
    // The answer is 1 even when no control is bound, as it tells of the field and not of the
    // control.
    return 1;
}

void FieldBindings::switchFieldControl(const FieldRecord& record, bool enable) {
    if (record.kind == FieldKind::None) return;
    ui::Object* control = binding(record).control;
    // Skipping a control already in the wanted state saves a redisplay.
    if (!control || control->isSelectable() == enable) return;
    control->setFlag(ui::objectflag::nonSelectable, !enable);
    redisplayControl(*control);
}

void FieldBindings::enableLinkedField(const FieldRecord& record, bool enable) {
    if (!record.enablesLinkedField()) return;
    switchFieldControl(table_.fieldRecordById(record.linkOrColumn), enable);
}

FieldBindings& fieldBindings() {
    static FieldBindings bindings(fieldTable());
    return bindings;
}

int checkApplicability(const FieldRecord& record) {
    return fieldBindings().checkApplicability(record, RestrictionMask, commandTable());
}

void enableLinkedField(const FieldRecord& record, bool enable) { fieldBindings().enableLinkedField(record, enable); }

void postFieldChanged(const FieldRecord& record) {
    ui::Application* application = ui::Application::current();
    if (!application) return;
    application->events().put(ui::Event(program_event::FieldChangedEvent, static_cast<std::int32_t>(record.fieldId)));
}

void refreshOpenWindow(std::uint16_t commandId, CommandTable& commands) {
    CommandEntry& entry = commands.findCommandById(commandId);
    if (entry.openWindow) entry.openWindow->event(ui::Event(program_event::RefreshFieldsEvent));
}

void refreshOpenWindow(std::uint16_t commandId) { refreshOpenWindow(commandId, commandTable()); }
