#pragma once
// The small field utilities every form uses: the user function "callback"
// that routes a field's events to its window or its controller, the walk
// over a window's children through groups, the range prompts of a window
// and the switch that makes a field's control selectable or not.

#include <array>
#include <cstdint>
#include <string>

#include "ui/Event.h"

namespace ui {
class Object;
class Window;
}  // namespace ui

// The body of the user function "callback": the first program window above
// object hears the event through its field callback; a field of its own
// (not a table column) on the way up hears it through its controller.
int routeUserEvent(ui::Object& object, const ui::Event& event, int code);
// Registers routeUserEvent in the user-function table as "callback".
void registerFormCallback();

// Walks a window's children depth-first in window order; a group is given
// itself and then entered, up to two group levels.
class ChildIterator {
public:
    explicit ChildIterator(ui::Object& window) : window_(window) {}
    ui::Object* first();
    ui::Object* next();

private:
    struct Level {
        ui::Object* parent = nullptr;
        std::size_t index = 0;  // the next child of parent
    };
    static constexpr int kMaxGroupsOpen = 2;

    ui::Object& window_;
    std::array<Level, kMaxGroupsOpen + 1> levels_{};
    int depth_ = 0;
};

// Writes the prompts WFP_MIN, WFP_MAX and WFP_STEP of the window that holds
// object (each only when the window has it); nothing outside any window.
void setRangePrompts(ui::Object& object, const std::string& min, const std::string& max, const std::string& step);
void clearRangePrompts(ui::Object& object);

// Makes the control of a field selectable or not and redraws it; nothing for
// the empty record or a field without a control.
void enableFieldControl(std::int32_t fieldId, bool enable);
