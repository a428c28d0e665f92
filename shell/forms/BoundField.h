#pragma once
// The control, controller and handler bound to a field while its edit
// window is open, as the forms reach them.

#include "model/FieldTable.h"

inline ui::Object*& boundControl(FieldRecord& record) { return record.control; }
inline FieldController*& boundController(FieldRecord& record) { return record.controller; }
inline FieldHandler boundHandler(FieldRecord& record) { return record.handler; }
