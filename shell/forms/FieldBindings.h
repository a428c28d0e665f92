#pragma once
// The fields of the field table as the windows show them: for every field id
// the control that shows it, its controller and its handler, and the
// operations that change a field's control, post a field's event or refresh
// the window a field is shown in. The table itself (model/FieldTable.h)
// knows nothing of controls.

#include <array>
#include <cstdint>

#include "model/FieldTable.h"

namespace ui {
class Object;
struct Event;
}  // namespace ui

class FieldController;

// Called after a field changed, with the control, the event and the record.
using FieldHandler = void (*)(ui::Object* control, const ui::Event& event, FieldRecord& record);

struct FieldBinding {
    ui::Object* control = nullptr;          // bound by the edit windows
    FieldController* controller = nullptr;  // bound by the edit windows
    FieldHandler handler = nullptr;         // installed by handler id
};

class FieldBindings {
public:
    explicit FieldBindings(FieldTable& table) : table_(table) {}
    FieldBindings(const FieldBindings&) = delete;
    FieldBindings& operator=(const FieldBindings&) = delete;

    FieldTable& table() { return table_; }

    // The binding of a field id: 0..230 and 32000..32019 have their own;
    // any other id, and the table's not-found record, give a spare binding
    // that is reset on every such look-up, so nothing stored in it survives.
    FieldBinding& binding(std::int32_t fieldId);
    FieldBinding& binding(const FieldRecord& record);

    // Sets the handler of every record that names it.
    void installHandler(FieldHandlerId id, FieldHandler handler);

    // 1 when the field is not applicable under mask and its control (when
    // bound) was made view-only (while the field's window is open and is a
    // view-only window) or disabled; else 0. Never re-enables a control.
    // The command table gives the window the field is shown in.
    int checkApplicability(const FieldRecord& record, std::uint32_t mask, CommandTable& commands);
    // Makes the control of a field selectable or not and redisplays it; a
    // record without a kind or without a control is left alone.
    void switchFieldControl(const FieldRecord& record, bool enable);
    // For a record that enables a linked field: switches that field's control.
    void enableLinkedField(const FieldRecord& record, bool enable);

private:
    FieldTable& table_;
    std::array<FieldBinding, FieldTable::kStaticRecords> static_{};
    std::array<FieldBinding, FieldTable::kMaxRuntimeRecords> runtime_{};
    FieldBinding spare_;
};

// The bindings of the program's field table.
FieldBindings& fieldBindings();

// The operations on the program's bindings, under RestrictionMask and the
// edition's command table.
int checkApplicability(const FieldRecord& record);
void enableLinkedField(const FieldRecord& record, bool enable);

// Posts program_event::FieldChangedEvent with the record's field id to the
// application's queue (nothing without an application).
void postFieldChanged(const FieldRecord& record);
// When the command's window is open, sends it program_event::RefreshFieldsEvent.
void refreshOpenWindow(std::uint16_t commandId, CommandTable& commands);
void refreshOpenWindow(std::uint16_t commandId);
