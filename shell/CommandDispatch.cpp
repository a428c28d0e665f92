/*
 * Turns a menu command id into a window on screen. The id is first resolved through the dialling
 * plan, then looked up in the command table, whose entry also points to the window if one is open.
 * An open window is only raised; otherwise free resources, the factory row, its precondition and
 * the build must all succeed before the window is handed to the main window or to the
 * application's window manager. The menu state is recomputed after such an attempt, whether or not
 * a window came of it.
 */
#include "shell/CommandDispatch.h"

#include <initializer_list>
#include <memory>

#include "base/CommandTable.h"
#include "base/Messages.h"
#include "base/ProgramEvents.h"
#include "model/CodePlug.h"
#include "model/CodePlugParts.h"
#include "model/FieldCodec.h"
#include "platform/SystemResources.h"
#include "shell/FormWindow.h"
#include "shell/MainWindow.h"
#include "shell/MenuState.h"
#include "shell/WindowFactory.h"
#include "ui/Application.h"

namespace {

constexpr int kMemoryCategory = 2;
constexpr int kNoResourcesCode = 8;
constexpr std::int32_t kMpt1327Plan = 3;
constexpr std::int32_t kHqldPlan = 4;

struct SignallingChoice {
    int commandId;
    int mpt1327;
    int hqld;
    int mpt1343;  // every other plan
};

constexpr SignallingChoice kSignallingChoices[] = {
    {command_id::PersonalityBySignalling, command_id::Mpt1327Personality, command_id::HqldPersonality,
     command_id::Mpt1343Personality},
    {command_id::AnnouncementGroupBySignalling, command_id::AnnouncementGroupMpt1327,
     command_id::AnnouncementGroupHqld, command_id::AnnouncementGroupMpt1343},
};

void reportNoResources() {
    setError(kMemoryCategory, kNoResourcesCode);
    reportError();
}

// Brings an open window to the front and restores it when minimised.
void bringToFront(MainWindow& main, FormWindow& window) {
    // The parent tells which owner has to raise the window: the main window for its own children,
    // the application's window manager for others.
    if (window.parent() == &main) {
        main.makeCurrent(&window);
    } else if (ui::Application* app = ui::Application::current()) {
        app->windows().bringToFront(window);
    }
    if (window.isMinimized()) window.event(ui::Event(ui::event::restore));
}

// Puts a built window where its row says.
void place(MainWindow& main, std::unique_ptr<FormWindow> window, WindowPlacement placement, int commandId) {
    // Taken before the move, because the unique_ptr is empty afterwards and the title is still
    // needed.
    FormWindow& placed = *window;
    if (placement == WindowPlacement::InMainWindow) {
        main.add(std::move(window));
        // A modal window gets no entry in the window menu.
        if (!placed.isModal()) main.addWindowMenuEntry(commandId, placed.title().c_str());
        return;
    }
    // Without a window manager there is nowhere to show it: it goes.
    ui::Application* app = ui::Application::current();
    if (app == nullptr) return;
    app->windows().centre(placed);
    app->windows().add(std::move(window));
}

}  // namespace

int commandForSignallingType(int commandId) {
    for (const SignallingChoice& choice : kSignallingChoices) {
        if (choice.commandId != commandId) continue;
        std::int32_t plan = 0;
        // Without a codec the plan stays 0 and the last choice applies. With plan 4,
        // PersonalityBySignalling becomes HqldPersonality; with 3 it becomes Mpt1327Personality.
        if (FieldCodec* codec = findFieldCodec(WorkingCopy, NETWORK_DIALLING_PLAN)) codec->getValue(plan);
        if (plan == kMpt1327Plan) return choice.mpt1327;
        if (plan == kHqldPlan) return choice.hqld;
        return choice.mpt1343;
    }
    return commandId;
}

bool enoughFreeResources() {
    for (platform::ResourceKind kind :
         {platform::ResourceKind::System, platform::ResourceKind::Gdi, platform::ResourceKind::User}) {
        // One short resource is enough to refuse: a share of 35 passes, 34 does not.
        if (platform::freeResourcePercent(kind) < kMinimumFreeResourcePercent) return false;
    }
    return true;
}

int openCommandWindow(MainWindow& main, int commandId) { return openCommandWindow(main, commandId, windowFactories()); }

int openCommandWindow(MainWindow& main, int commandId, std::span<const WindowFactoryRow> factories) {
    const int id = commandForSignallingType(commandId);
    CommandTable& commands = commandTable();
    CommandEntry& entry = commands.findCommandById(id);
    // From here on the table is searched with the resolved id, but callers get back the id they
    // passed in.
    if (commands.isEndRecord(entry)) return commandId;
    if (entry.openWindow != nullptr) {
        bringToFront(main, *entry.openWindow);
        return commandId;
    }

    if (!enoughFreeResources()) {
        reportNoResources();
    } else if (const WindowFactoryRow* row = findWindowFactory(factories, entry, id)) {
        // A row without a precondition may always build; a refused precondition opens nothing and
        // reports nothing here.
        if (row->precondition == nullptr || row->precondition(main, id)) {
            std::unique_ptr<FormWindow> window = row->build(main, id);
            if (window == nullptr) {
                reportNoResources();
            } else if (!window->loadFailed()) {
                // A window whose load failed is not placed, so it is destroyed when the pointer
                // leaves this scope.
                place(main, std::move(window), row->placement, id);
            }
        }
    }
    updateMenuState(main);
    return commandId;
}
