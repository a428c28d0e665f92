#pragma once
// The control, controller and handler bound to a field while its edit
// window is open, as the forms reach them.

#include "shell/forms/FieldBindings.h"

inline ui::Object*& boundControl(const FieldRecord& record) { return fieldBindings().binding(record).control; }
inline FieldController*& boundController(const FieldRecord& record) {
    return fieldBindings().binding(record).controller;
}
inline FieldHandler boundHandler(const FieldRecord& record) { return fieldBindings().binding(record).handler; }
// Makes the control of a field selectable or not and redraws it.
inline void switchFieldControl(const FieldRecord& record, bool enable) {
    fieldBindings().switchFieldControl(record, enable);
}
