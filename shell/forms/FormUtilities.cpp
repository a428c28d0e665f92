/*
 * Carries field events upward from a control to whatever handles them, and offers small helpers
 * over a window's controls. An event climbs the parent chain until a window or a field record ends
 * the search; a climb that meets neither gives 0. The iterator keeps its place in a small stack
 * with one level per open group, so first() has to run before next(), because it puts the window
 * on the stack.
 */
#include "shell/forms/FormUtilities.h"

#include "model/FieldTable.h"
#include "shell/FormWindow.h"
#include "shell/forms/BoundField.h"
#include "shell/forms/FieldController.h"
#include "ui/ObjectTable.h"
#include "ui/Window.h"

int routeUserEvent(ui::Object& object, const ui::Event& event, int code) {
    // The walk begins with the object itself. A table column's record does not end it, so an event
    // in a cell climbs on to the table's record.
    for (ui::Object* current = &object; current != nullptr; current = current->parent()) {
        if (current->isA("UIW_WINDOW")) {
            if (auto* form = dynamic_cast<FormWindow*>(current)) form->fieldCallback(object, event, code);
            return 0;
        }
        FieldRecord& record = findFieldRecord(current->name().c_str());
        if (record.kind != FieldKind::None && !record.isColumn()) {
            FieldController* controller = boundController(record);
            return controller ? controller->event(object, event, code, record) : 0;
        }
    }
    return 0;
}

void registerFormCallback() { ui::userFunctionTable().registerFunction("callback", routeUserEvent); }

ui::Object* ChildIterator::first() {
    depth_ = 0;
    levels_[0] = Level{&window_, 0};
    return next();
}

ui::Object* ChildIterator::next() {
    while (true) {
        Level& level = levels_[static_cast<std::size_t>(depth_)];
        const auto& children = level.parent->children();
        if (level.index < children.size()) {
            ui::Object* child = children[level.index++].get();
            // A group nested inside two open groups is still returned, but its children are passed
            // over because the stack has no further level.
            if (child->isA("UIW_GROUP") && depth_ < kMaxGroupsOpen)
                levels_[static_cast<std::size_t>(++depth_)] = Level{child, 0};
            return child;
        }
        if (depth_ == 0) return nullptr;
        --depth_;
    }
}

void setRangePrompts(ui::Object& object, const std::string& min, const std::string& max, const std::string& step) {
    ui::Window* window = object.window();
    if (!window) return;
    const std::pair<const char*, const std::string*> prompts[] = {{"WFP_MIN", &min}, {"WFP_MAX", &max}, {"WFP_STEP", &step}};
    for (const auto& [name, text] : prompts) {
        ui::Object* prompt = window->find(name);
        // Drawn with the next frame, after the event that changed them.
        if (prompt && prompt->text() != *text) prompt->setText(*text);
    }
}

void clearRangePrompts(ui::Object& object) { setRangePrompts(object, {}, {}, {}); }

void enableFieldControl(std::int32_t fieldId, bool enable) { switchFieldControl(fieldRecordById(fieldId), enable); }
