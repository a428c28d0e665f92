#pragma once
// A reported-field lookup for tests: every field is a plain field (kind 1)
// whose caption is its field name, so a message box shows which fields a
// check blamed.

#include <cstdint>

#include "model/ErrorList.h"
#include "model/FieldId.h"

inline ReportedField namedReportedField(std::uint16_t id) {
    ReportedField field;
    if (const char* name = fieldName(id)) field.caption = name;
    field.kind = 1;
    return field;
}
