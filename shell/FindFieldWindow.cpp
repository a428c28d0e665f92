/*
 * Gathers the captions of the fields that can be edited at this moment and opens the window that
 * holds the one the user names. The static field records are filtered by the valid parts and the
 * dialling plan, the runtime records by the tuning properties, and every result becomes a list
 * button whose value is a command. Picking an item only copies its text, while Enter and an
 * activation only queue an Ok event, so a caption is turned into a command in a single place, the
 * search behind Ok. That search relies on the list being sorted by the same case-blind order it
 * compares with.
 */
#include "shell/FindFieldWindow.h"

#include <cctype>
#include <memory>
#include <set>
#include <string>

#include "base/CommandTable.h"
#include "base/EditionData.h"
#include "base/Messages.h"
#include "base/ProgramEvents.h"
#include "model/CodePlug.h"
#include "model/CodePlugParts.h"
#include "model/FieldCodec.h"
#include "model/FieldTable.h"
#include "model/LayoutVersion.h"
#include "shell/ContextHelpWindow.h"
#include "shell/HelpIndexWindow.h"
#include "shell/PostedEvents.h"
#include "shell/StorageCaptionSource.h"
#include "shell/forms/FormUtilities.h"
#include "ui/Application.h"
#include "ui/Buttons.h"
#include "ui/Lists.h"
#include "ui/ObjectTable.h"

namespace {

constexpr const char* kModule = "c_find";
// Lines of the fatal errors this module reports.
constexpr int kMissingListLine = 71;
constexpr int kMissingTextLine = 73;
constexpr int kWindowHotKey = 255;

constexpr std::int32_t kMpt1327Plan = 3;
constexpr std::int32_t kHqldPlan = 4;
// The conventional personalities' fields are listed in the customer radio edition when
// CONVENTIONAL_MODE_INHIBIT equals exactly this value; any other value hides them.
constexpr std::int32_t kConventionalAllowed = 2;

// Which dialling plans show the fields of a personality window.
struct PlanWindow {
    int commandId;
    bool (*shownFor)(std::int32_t plan);
};
// The three tests exclude one another and together cover every number, so exactly one window is in
// force. Plan 3 takes the first row, plan 4 the last, and anything else, including the 0 read when
// the plan has no codec, takes the middle one.
constexpr PlanWindow kPlanWindows[] = {
    {command_id::Mpt1327Personality, [](std::int32_t plan) { return plan == kMpt1327Plan; }},
    {command_id::Mpt1343Personality, [](std::int32_t plan) { return plan != kMpt1327Plan && plan != kHqldPlan; }},
    {command_id::HqldPersonality, [](std::int32_t plan) { return plan == kHqldPlan; }},
};

// The tuning windows that only some models have, by the model property of
// the mask's high word they need.
struct TuningNeed {
    int commandId;
    std::uint16_t maskBit;
};
// A command missing from this table needs no property. The bits are compared after the mask has
// been shifted down, so they must be 16-bit values.
constexpr TuningNeed kTuningNeeds[] = {
    {command_id::TransmitLowPower, kRestrictNoFlagA}, {command_id::TransmitHighPower, kRestrictNoFlagA},
    {command_id::VoltageLimit, kRestrictFlagA},       {command_id::FrontEndFilter, kRestrictFlagA},
    {command_id::RfPowerTuning, kRestrictFlagA},      {command_id::BatteryThresholds, kRestrictFlagA},
    {command_id::BiasVoltage, kRestrictFlagA},
};

bool partValid(const CodePlugPart* part) { return part != nullptr && part->valid() != 0; }

// Gives 0 when the field has no codec, so callers cannot tell a missing field from a stored zero.
std::int32_t workingValue(FieldId id) {
    std::int32_t value = 0;
    if (FieldCodec* codec = findFieldCodec(WorkingCopy, id)) codec->getValue(value);
    return value;
}

// The personality window of the dialling plan in force, with the names of
// the controls it shows. The caption pass names a field shared by the plans'
// windows after the first of them; while another plan is in force the
// field is found in that plan's window.
struct PlanWindowInForce {
    int commandId = 0;
    std::set<std::string> controls;
};

PlanWindowInForce planWindowInForce(std::int32_t plan) {
    PlanWindowInForce inForce;
    for (const PlanWindow& window : kPlanWindows)
        if (window.shownFor(plan)) inForce.commandId = window.commandId;
    ui::Application* app = ui::Application::current();
    // Without an application or its data file the control set stays empty. windowShowingNow then
    // leaves every field with its own window, and the fields of the other plans' windows drop out
    // of the list.
    if (app == nullptr || app->defaultStorage() == nullptr) return inForce;
    StorageCaptionSource source(*app->defaultStorage());
    CaptionWindow stored;
    if (source.loadWindow(commandTable().findCommandById(inForce.commandId).windowName, stored))
        for (const CaptionControl& control : stored.controls) inForce.controls.insert(control.name);
    return inForce;
}

bool isPlanWindow(int commandId) {
    for (const PlanWindow& window : kPlanWindows)
        if (window.commandId == commandId) return true;
    return false;
}

// The window in which the field is found now.
int windowShowingNow(const FieldRecord& record, const PlanWindowInForce& inForce) {
    // Under plan 4, a record X filed under the Mpt1343 window moves to the HQLD window if that one
    // has a control WFI_X. If it has none, the record keeps its own window and editableNow rejects
    // it, because that window is not shown for plan 4.
    if (isPlanWindow(record.windowCommandId) && record.windowCommandId != inForce.commandId &&
        inForce.controls.count(std::string("WFI_") + record.name) != 0)
        return inForce.commandId;
    return record.windowCommandId;
}

// Takes the window apart from the record because windowShowingNow may have chosen another than the
// record names; every window test must use the chosen one.
bool editableNow(const FieldRecord& record, int windowCommandId, std::int32_t plan) {
    if (record.caption.empty() || record.kind == FieldKind::None || record.kind == FieldKind::Table) return false;
    CommandTable& commands = commandTable();
    const CommandEntry& entry = commands.findCommandById(windowCommandId);
    if (commands.isEndRecord(entry)) return false;
    // Only network and personality commands can pass, each tied to its own part. A command of
    // another kind fails here even if both parts are valid.
    const bool partOk = (entry.kind == CommandKind::NetworkEdit && partValid(WorkingCopy.networkPart())) ||
                        (entry.kind == CommandKind::PersonalityEdit && partValid(WorkingCopy.personalityPart()));
    if (!partOk) return false;
    for (const PlanWindow& window : kPlanWindows) {
        if (window.commandId == windowCommandId && !window.shownFor(plan)) return false;
    }
    if (editionBlock.editionMode == EditionMode::CustomerRadio && windowCommandId == command_id::ConventionalPersonalities)
        return workingValue(CONVENTIONAL_MODE_INHIBIT) == kConventionalAllowed;
    return true;
}

bool tuningFieldShown(const FieldRecord& record) {
    if (record.kind == FieldKind::None || record.caption.empty()) return false;
    // The model properties sit in the upper half of the mask: 0x00040000 becomes 0x0004 before the
    // bits are tested.
    const std::uint16_t properties = static_cast<std::uint16_t>(RestrictionMask >> 16);
    for (const TuningNeed& need : kTuningNeeds) {
        // The first row for the command settles the answer, so a command must not be given a
        // second row for another bit.
        if (need.commandId == record.windowCommandId) return (properties & need.maskBit) != 0;
    }
    return true;
}

// Letters folded to lower case; the list's order and the search of OK go
// by the same fold, so that the search stops where the sort put the text.
int compareCaseless(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) return x - y;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// Runs as an argument of the base constructor, the last point at which anything can be registered
// before the window is built from the data file.
const char* findWindowName(int commandId) {
    // The list's sort function must be known before the window is read.
    registerHelpFunctions();
    registerFormCallback();
    return commandTable().findCommandById(commandId).windowName;
}

}  // namespace

// The plan and its window are read once, before the loop, since reading the window's controls from
// the data file for every record would be slow. Captions that occur twice are both kept.
std::vector<FindableField> findableFields() {
    std::vector<FindableField> found;
    const std::int32_t plan = workingValue(NETWORK_DIALLING_PLAN);
    const PlanWindowInForce inForce = planWindowInForce(plan);
    FieldTable& table = fieldTable();
    for (std::int32_t id = 0; id < FieldTable::kStaticRecords; ++id) {
        const FieldRecord& record = table.fieldRecordById(id);
        const int window = windowShowingNow(record, inForce);
        // Stores the window chosen for the plan in force, not record.windowCommandId, so that OK
        // opens the one that shows the field now.
        if (editableNow(record, window, plan)) found.push_back({record.caption, window});
    }
    // Tuning fields depend on the common part alone; neither the dialling plan nor editableNow has
    // a say in them.
    if (partValid(WorkingCopy.commonPart())) {
        for (std::int32_t id = FIRST_RUNTIME_FIELD; id < FIRST_RUNTIME_FIELD + FieldTable::kMaxRuntimeRecords; ++id) {
            const FieldRecord& record = table.fieldRecordById(id);
            if (tuningFieldShown(record)) found.push_back({record.caption, record.windowCommandId});
        }
    }
    return found;
}

FindFieldWindow::FindFieldWindow(int commandId) : FormWindow(findWindowName(commandId)) {
    // Leaves list_ and typed_ null, so a window that failed to load must not be shown or sent
    // events.
    if (loadFailed()) return;
    list_ = findAs<ui::VtList>("WFI_FIND_VT");
    if (list_ == nullptr) fatalError(kModule, kMissingListLine);
    typed_ = find("WFI_FIND");
    if (typed_ == nullptr) fatalError(kModule, kMissingTextLine);
    setHotKey(kWindowHotKey);
    CommandEntry& entry = commandTable().findCommandById(commandId);
    // Marks the command as having its window open; the base destructor finds the entry by this
    // pointer and clears it.
    if (!commandTable().isEndRecord(entry)) entry.openWindow = this;
}

FindFieldWindow::~FindFieldWindow() = default;

int FindFieldWindow::event(const ui::Event& e) {
    switch (e.type) {
    case ui::event::show: {
        fillList();
        return ui::Window::event(e);
    }
    case button_value::Ok:
        findTyped();
        return e.type;
    case button_value::Cancel:
        close();
        return e.type;
    case ui::event::activate:
        return e.type;
    case button_value::ContextHelp:
        openContextHelp(*this);
        return e.type;
    default:
        // Enter in the caption field is the window's OK, as people expect.
        if (e.isKey(ui::Key::enter) && currentField() == typed_) {
            // Queued rather than handled here, so Enter takes the same path as the OK button.
            if (ui::Application* app = ui::Application::current()) app->events().put(ui::Event(button_value::Ok));
            return e.type;
        }
        return ui::Window::event(e);
    }
}

int FindFieldWindow::fieldCallback(ui::Object& field, const ui::Event& e, int) {
    // Events from anything but a direct child of the list are ignored.
    if (field.parent() != list_) return 0;
    if (e.type == ui::event::select) {
        // findTyped reads this text and not the list's selection, so the copy is what makes a
        // picked item count.
        typed_->setText(field.text());
    } else if (e.type == ui::event::activate) {
        if (ui::Application* app = ui::Application::current()) app->events().put(ui::Event(button_value::Ok));
    }
    return 0;
}

void FindFieldWindow::fillList() {
    // A compare function that came with the stored window is kept; this one is set only when there
    // is none.
    if (list_->compare() == nullptr) list_->setCompare(compareFindField);
    for (const FindableField& field : findableFields()) {
        // The button's value carries the command that findTyped posts to the main window.
        auto item = std::make_unique<ui::Button>(field.caption, field.commandId);
        item->setUserFunction(routeUserEvent);
        list_->add(std::move(item));
    }
    const auto& items = list_->children();
    // The list sorts as items are added, so the front item is the first caption in order, not the
    // first one found.
    typed_->setText(items.empty() ? std::string() : items.front()->text());
}

void FindFieldWindow::findTyped() {
    const auto& items = list_->children();
    if (items.empty()) return;
    const std::string typed = typed_->text();
    // Starts with the last item, which stays the answer when the typed text sorts after every
    // caption. With Alpha, Delta and Zeta, "d" stops at Delta and "zz" ends on Zeta.
    ui::Object* found = items.back().get();
    for (const auto& item : items) {
        if (compareCaseless(item->text(), typed) >= 0) {
            found = item.get();
            break;
        }
    }
    if (compareCaseless(found->text(), typed) == 0) {
        // Closing only queues an event, so the found button still exists when its value is read on
        // the next line.
        close();
        if (auto* button = dynamic_cast<ui::Button*>(found)) postToMainWindow(ui::Event(button->value()));
        return;
    }
    // Without an exact match the window stays open and the list moves to the nearest caption,
    // leaving the typed text as it was.
    list_->makeCurrent(found);
    list_->event(ui::Event(ui::event::redisplay));
}

void FindFieldWindow::close() {
    ui::Event close(ui::event::close);
    close.target = this;
    if (ui::Application* app = ui::Application::current()) app->events().put(close);
}
