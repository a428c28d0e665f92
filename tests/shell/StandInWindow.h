#pragma once
// A window that stands for the window a command opens (an edit window, a
// dialog): built from a window of the data file, it takes its command's
// open-window slot as those windows do, records the program events it
// hears, and on Cancel asks the main window to close it (an edit window
// does so after its revert passed).

#include <vector>

#include "base/CommandTable.h"
#include "base/ProgramEvents.h"
#include "shell/FormWindow.h"
#include "shell/PostedEvents.h"

namespace dispatch_testing {

class StandInWindow : public FormWindow {
public:
    StandInWindow(int commandId, const char* name, const char* title = "Stand-in")
        : FormWindow("W_STARTUP"), entry_(commandTable().findCommandById(commandId)) {
        setName(name);
        setTitle(title);
        entry_.openWindow = this;
    }
    ~StandInWindow() override {
        if (entry_.openWindow == this) entry_.openWindow = nullptr;
    }

    int event(const ui::Event& e) override {
        if (e.type >= program_event::ModifiedEvent) heard.push_back(e.type);
        if (e.type == ui::event::removed && removedFlag != nullptr) *removedFlag = true;
        if (e.type == button_value::Cancel) {
            cancelled = true;
            if (closesOnCancel) postWindowEvent(program_event::EditWindowClosedEvent, *this);
            return e.type;
        }
        return ui::Window::event(e);
    }
    int fieldCallback(ui::Object&, const ui::Event&, int) override { return 0; }

    std::vector<int> heard;
    bool closesOnCancel = true;
    bool cancelled = false;
    // Set when the window hears that it was taken out (an edit window then
    // unbinds its fields); it may be deleted right after.
    bool* removedFlag = nullptr;

private:
    CommandEntry& entry_;
};

}  // namespace dispatch_testing
