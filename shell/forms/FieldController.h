#pragma once
// The base of the objects that run one field's control in an edit window:
// show the stored value in the control, take the user's entry back through
// the field's codec, and copy the value between the two code plugs. A
// field's controller is bound by field id while its window is open; the
// edit windows own them.

#include <cstdint>

namespace ui {
class Object;
struct Event;
}  // namespace ui

struct FieldRecord;

// Directions of FieldController::copy and the edit window's commit.
inline constexpr int kToDocument = 1;  // working copy to document copy (OK)
inline constexpr int kToWorking = 0;   // document copy to working copy (Cancel)

class FieldController {
public:
    virtual ~FieldController() = default;
    // An event of the field's control (or of an object inside it); code is
    // the user function's code. Answers 0.
    virtual int event(ui::Object& control, const ui::Event& event, int code, FieldRecord& record) = 0;
    // Copies the field's value between the two code plugs (kToDocument, kToWorking).
    virtual void copy(int direction, FieldRecord& record) = 0;
    // Shows the stored value in the control.
    virtual void display(FieldRecord& record) = 0;
};
