#pragma once
// The base of the objects that run one field's control in an edit window.
// A field's controller is bound by field id (FieldBindings); the edit
// windows own them.

class FieldController {
public:
    virtual ~FieldController() = default;
};
