/*
 * Runs an edit window from construction to removal: it builds the window of a command, ties its
 * children to field records while it is shown, and moves values between the working and document
 * sides. The show event binds controls and controllers in the shared field bindings, and removal
 * releases them again. Buttons become program events, and CommitEvent and RevertEvent lead to
 * commitWindow, which checks the source values before copying. Because the bindings are shared by
 * the edit windows, the code checks that a bound control belongs to this window before using or
 * clearing it.
 */
#include "shell/forms/EditWindow.h"

#include <algorithm>
#include <cstdlib>

#include "base/CommandTable.h"
#include "base/EditionData.h"
#include "base/Messages.h"
#include "base/ProgramEvents.h"
#include "model/FieldCodec.h"
#include "model/FieldTable.h"
#include "model/LayoutVersion.h"
#include "shell/MainWindow.h"
#include "shell/forms/BoundField.h"
#include "shell/forms/FieldControllers.h"
#include "shell/forms/FieldHandlers.h"
#include "shell/forms/FormUtilities.h"
#include "shell/forms/ProgramEventPost.h"
#include "shell/forms/SpinFields.h"
#include "shell/forms/TableController.h"

namespace {

// The message appended to the title of a read-only window.
constexpr int kReadOnlyTitleMessage = 118;
// A field the program cannot run ends it.
constexpr int kNoControllerMessage = 26;
constexpr int kNoControllerExitCode = 1;
// The call-enable window is read-only in the customer edition.
constexpr int kCallEnableCommand = command_id::CallEnable;
// The buttons a read-only window loses.
constexpr const char* kEditButtons[] = {"BTN_OK", "BTN_ADD", "BTN_DELETE"};
constexpr int kCascadeSteps = 10;
// Rows the cascade keeps free below a window.
constexpr int kCascadeMarginRows = 5;
constexpr unsigned kEditWindowHotKey = 255;

// Shared by all edit windows; placeInCascade keeps it from 0 to 9 as the row of the next window.
int gCascade = 0;

// Runs before the base class is built, so it uses only the command table; a command without a
// window name gives an empty one.
const char* windowNameOf(int commandId) {
    const char* name = commandTable().findCommandById(commandId).windowName;
    return name ? name : "";
}

// Record lookup by name returns a reference, so kind None, not a null pointer, marks a child that
// is no field.
bool isKnownKind(const FieldRecord& record) { return record.kind != FieldKind::None; }

// A missing table and a missing message both give empty text, so a title it is appended to stays
// as it was.
std::string messageText(int number) {
    const MessageTable* table = messageTable();
    if (!table) return {};
    return table->text(number).value_or(std::string{});
}

}  // namespace

int EditWindow::cascadePosition() { return gCascade; }
void EditWindow::resetCascade() { gCascade = 0; }

EditWindow::EditWindow(MainWindow& main, int commandId) : FormWindow(windowNameOf(commandId)), commandId_(commandId) {
    // A window that failed to load returns before it is entered in the command table, so
    // openWindow does not point to it.
    if (loadFailed()) return;
    CommandEntry& entry = commandTable().findCommandById(commandId);
    const EditionMode mode = editionBlock.editionMode;
    // Each edition locks its own kind of window: personality edits in Network, network edits in
    // Radio, and the call-enable command in CustomerRadio.
    if ((mode == EditionMode::Network && entry.kind == CommandKind::PersonalityEdit) ||
        (mode == EditionMode::Radio && entry.kind == CommandKind::NetworkEdit) ||
        (mode == EditionMode::CustomerRadio && commandId == kCallEnableCommand))
        makeReadOnly();
    entry.openWindow = this;
    replaceSpinPlaceholders();
    placeInCascade(main);
    setHotKey(kEditWindowHotKey);
}

EditWindow::~EditWindow() {
    // The bindings outlive this window and must not keep pointers into it. After a removed event
    // the lists are already empty and this does nothing.
    unbindControllers();
}

void EditWindow::makeReadOnly() {
    for (const char* name : kEditButtons) {
        // A layout need not have all three buttons; those it lacks are skipped.
        if (ui::Object* button = find(name); button && button->parent()) button->parent()->remove(*button);
    }
    setTitle(title() + messageText(kReadOnlyTitleMessage));
}

void EditWindow::replaceSpinPlaceholders() {
    // Collected first: building a spin field changes the children.
    std::vector<std::string> names;
    ChildIterator children(*this);
    // The first four characters of the name are a prefix; the rest is the suffix passed to
    // buildSpinField. Names of four characters or fewer would leave an empty suffix and are passed
    // over.
    for (ui::Object* child = children.first(); child; child = children.next())
        if (child->isA("UIW_SPIN_CONTROL") && child->name().size() > 4) names.push_back(child->name().substr(4));
    for (const std::string& suffix : names) buildSpinField(suffix, *this);
}

void EditWindow::placeInCascade(const MainWindow& main) {
    const int w = width();
    const int h = height();
    // A window moves one row down per step and one column right every three steps: at 7 it sits in
    // column 2, row 7. If it would not fit there, it goes to the top left corner and the cascade
    // restarts.
    if (gCascade / 3 + w > main.clientWidth() || gCascade + h + kCascadeMarginRows > main.clientHeight()) gCascade = 0;
    setRegion(ui::Rect{gCascade / 3, gCascade, w, h});
    // After row 9 the next window starts at row 0 again.
    gCascade = (gCascade + 1) % kCascadeSteps;
}

void EditWindow::makeFirstFieldCurrent() {
    for (const auto& child : children()) {
        const bool field = child->isSelectable() && !child->isA("UIW_TABLE") && child->name().rfind("WFI_", 0) == 0;
        if (child->isA("UIW_GROUP") || field) {
            // The search ends at the first group or field found; if that one refuses the focus, no
            // later child is tried.
            if (!child->takesFocus()) return;
            // Building left it current without a word; entered afresh, its
            // controller hears it and shows the field's limits at once.
            setCurrentQuietly(nullptr);
            focus(*child);
            return;
        }
    }
}

int EditWindow::fieldCallback(ui::Object&, const ui::Event&, int) { return 0; }

// Visits the children whose record still names them as its control. A field that another window
// has bound since is skipped, so the visitor does not touch that window's control.
template <typename Visit>
void EditWindow::forEachBoundField(Visit visit) {
    ChildIterator children(*this);
    for (ui::Object* child = children.first(); child; child = children.next()) {
        FieldRecord& record = findFieldRecord(child->name().c_str());
        if (isKnownKind(record) && boundControl(record) == child) visit(*child, record);
    }
}

void EditWindow::bindControllers() {
    // Makes a repeated show event harmless: the old controllers are dropped before new ones are
    // made.
    unbindControllers();
    clearRangePrompts(*this);
    ChildIterator children(*this);
    std::vector<std::pair<ui::Object*, FieldRecord*>> fields;
    for (ui::Object* child = children.first(); child; child = children.next()) {
        FieldRecord& record = findFieldRecord(child->name().c_str());
        if (!isKnownKind(record)) continue;
        // This first pass binds all the controls before any controller is created, so a display or
        // handler called in the second pass can already reach the other fields of the window. The
        // controller pointer is cleared so that none left from an earlier binding is used
        // meanwhile.
        boundControl(record) = child;
        boundController(record) = nullptr;
        boundFieldIds_.push_back(record.fieldId);
        fields.emplace_back(child, &record);
    }
    for (auto [control, record] : fields) {
        std::unique_ptr<FieldController> controller;
        if (record->kind == FieldKind::Table) {
            controller = std::make_unique<TableController>(*record);
            tableFieldName_ = control->name();
        } else {
            controller = makeController(*record);
        }
        if (!controller) {
            askMessage(kNoControllerMessage, 0);
            std::exit(kNoControllerExitCode);
        }
        // The binding holds a plain pointer while controllers_ owns the object. Growth of the
        // vector moves only the unique_ptr, so the pointer stays valid until unbindControllers.
        boundController(*record) = controller.get();
        controllers_.push_back(std::move(controller));
        controllers_.back()->display(*record);
        // The handler hears show after the controller has displayed the value, so it finds the
        // field filled.
        if (FieldHandler handler = boundHandler(*record)) handler(control, ui::Event(ui::event::show), *record);
    }
}

void EditWindow::unbindControllers() {
    for (std::uint32_t id : boundFieldIds_) {
        FieldBinding& binding = fieldBindings().binding(static_cast<std::int32_t>(id));
        // Only what this window bound: another window may show the field by now.
        if (binding.control && binding.control->isDescendantOf(*this)) binding.control = nullptr;
        // A controller counts as ours when controllers_ owns it. The comparison needs that list
        // intact, so it is emptied only after the loop.
        const bool ours = std::any_of(controllers_.begin(), controllers_.end(),
                                      [&](const auto& controller) { return controller.get() == binding.controller; });
        if (ours) binding.controller = nullptr;
    }
    boundFieldIds_.clear();
    controllers_.clear();
    tableFieldName_.clear();
}

ui::Object* EditWindow::tableControl() const {
    // The name is empty before the first show, after unbinding and in windows without a table;
    // callers must expect null.
    if (tableFieldName_.empty()) return nullptr;
    return boundControl(findFieldRecord(tableFieldName_.c_str()));
}

// Works as all or nothing: one invalid field stops the copy in either direction, and
// EditWindowClosedEvent is not posted. The loop does not stop at the first failure, so the
// remaining fields are still checked.
void EditWindow::commitWindow(int direction) {
    const std::uint16_t modelBits = fieldflag::modelPropertyBits;
    bool valid = true;
    forEachBoundField([&](ui::Object& control, FieldRecord& record) {
        if (!record.workingCodec) return;
        if (!isFieldApplicable(record, RestrictionMask)) return;
        // A field a model property switches on counts even where its control is greyed.
        if ((record.flags & modelBits) == 0 && !control.isSelectable()) return;
        // The side being read is the one checked: the working codec before writing to the
        // document, the document codec before restoring the working values.
        FieldCodec* codec = direction == kToDocument ? record.workingCodec : record.documentCodec;
        if (codec && !codec->isValid(1)) valid = false;
    });
    if (!valid) return;
    copyWindowFields(direction);
    postAboutWindow(program_event::EditWindowClosedEvent, *this, commandId_);
}

// Copies every bound field that has a controller and a working codec, including those commitWindow
// left out of its check as not applicable or greyed.
void EditWindow::copyWindowFields(int direction) {
    forEachBoundField([&](ui::Object&, FieldRecord& record) {
        FieldController* controller = boundController(record);
        if (controller && record.workingCodec) controller->copy(direction, record);
    });
    if (direction == kToDocument) postAboutWindow(program_event::ModifiedEvent, *this);
    modified_ = 0;
}

int EditWindow::event(const ui::Event& e) {
    switch (e.type) {
    case ui::event::show: {
        // The base class handles show first, then the fields are bound, and only then is the first
        // one focused, because its controller must exist to hear that it was entered.
        const int answer = ui::Window::event(e);
        bindControllers();
        makeFirstFieldCurrent();
        return answer;
    }
    case ui::event::removed: {
        releaseCommandEntry();
        // The table and the handlers are told while the bindings still exist; after
        // unbindControllers neither tableControl nor forEachBoundField would find them. The table
        // gets the event here, so the loop below leaves it out.
        if (ui::Object* table = tableControl()) table->event(e);
        // The fields hear that their window goes (the alarm options tell the
        // short-form window, whose rows they take).
        forEachBoundField([&](ui::Object& control, FieldRecord& record) {
            if (FieldHandler handler = boundHandler(record); handler && record.kind != FieldKind::Table)
                handler(&control, e, record);
        });
        unbindControllers();
        return ui::Window::event(e);
    }
    // The buttons change no values here. OK becomes CommitEvent and Cancel becomes RevertEvent,
    // and both end in commitWindow further down, with opposite directions.
    case button_value::Ok: postAboutWindow(program_event::CommitEvent, *this); return e.type;
    case button_value::Cancel: postAboutWindow(program_event::RevertEvent, *this); return e.type;
    case button_value::AddRow: postAboutWindow(program_event::AddRowEvent, *this); return e.type;
    case button_value::DeleteRow: postAboutWindow(program_event::DeleteRowEvent, *this); return e.type;
    case program_event::ModifiedEvent: modified_ = 1; return e.type;
    case program_event::RefreshFieldsEvent:
        forEachBoundField([](ui::Object&, FieldRecord& record) {
            if (FieldController* controller = boundController(record)) controller->display(record);
        });
        return e.type;
    case program_event::TableResetEvent:
    case program_event::AddRowEvent:
    case program_event::DeleteRowEvent:
        if (ui::Object* table = tableControl()) table->event(e);
        return e.type;
    case program_event::ShortformChangedEvent:
        if (ui::Object* table = tableControl()) table->event(ui::Event(ui::event::redisplay));
        return e.type;
    // The event carries a field id, and the field may be bound in another window or in none. It is
    // passed on only when the control lies inside this window.
    case program_event::FieldChangedEvent: {
        FieldRecord& record = fieldRecordById(e.value);
        FieldController* controller = boundController(record);
        ui::Object* control = boundControl(record);
        if (controller && control && control->isDescendantOf(*this))
            controller->event(*control, e, program_event::FieldChangedEvent, record);
        return e.type;
    }
    case program_event::SpinStepEvent: {
        ui::Object* control = boundControl(fieldRecordById(e.value));
        // Stepping a spin control moves the focus to its field, provided the field is in this
        // window and accepts it.
        if (control && control->isDescendantOf(*this) && control->takesFocus()) focus(*control);
        return e.type;
    }
    case program_event::RedisplayCurrentEvent: {
        ui::Object* field = current();
        // Only a group is redrawn this way; with any other current field, or none, the event is
        // answered as unknown.
        if (!field || !field->isA("UIW_GROUP")) return ui::event::unknown;
        field->event(ui::Event(ui::event::redisplay));
        return e.type;
    }
    case program_event::ReleaseMouseEvent:
        // Nothing holds the mouse on this display.
        return e.type;
    case program_event::CommitEvent: commitWindow(kToDocument); return e.type;
    case program_event::RevertEvent: commitWindow(kToWorking); return e.type;
    default: return ui::Window::event(e);
    }
}

// Has to run before the first edit window is shown: bindControllers calls the handlers found in
// fieldBindings(), the same object that is filled here.
void installFormClasses() {
    TableControl::registerClass();
    ScrollBarControl::registerClass();
    registerFormCallback();
    installFieldHandlers(fieldBindings());
}
