#pragma once
// The find-field window (W_FIND_FIELD): the captions of every code plug
// field that can be edited now, sorted without regard to letter case. The
// user types the start of a caption or picks one; OK opens the window that
// holds the field when the text names a caption exactly, else moves the
// list to the nearest caption.

#include <string>
#include <vector>

#include "shell/FormWindow.h"

namespace ui {
class VtList;
}

// A caption the window lists, and the command of the window that holds it.
struct FindableField {
    std::string caption;
    int commandId = 0;
};

// The fields that can be edited in the working copy as it is now: those of
// the windows whose part is valid, for the dialling plan in force, and the
// tuning windows' fields the model has.
std::vector<FindableField> findableFields();

class FindFieldWindow : public FormWindow {
public:
    explicit FindFieldWindow(int commandId);
    ~FindFieldWindow() override;

    int event(const ui::Event& event) override;
    int fieldCallback(ui::Object& field, const ui::Event& event, int code) override;

private:
    void fillList();
    void findTyped();
    void close();

    ui::VtList* list_ = nullptr;
    ui::Object* typed_ = nullptr;
};
