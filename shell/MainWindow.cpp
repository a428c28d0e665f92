/*
 * Builds the program's frame from stored window data, then keeps its status displays, Window menu
 * and child windows in step. The constructor caches pointers to named parts of the window, which
 * later calls test for null, and publishes the window in CurrentMainWindow. Child windows leave
 * through remove(), which drops their menu entry or puts a viewer back in its slot. Windows that
 * must wait for a queued event are owned by retired_ or toShow_ meanwhile, as the event carries
 * only a bare pointer.
 */
#include "shell/MainWindow.h"

#include <algorithm>
#include <vector>

#include "base/CommandTable.h"
#include "base/EditionData.h"
#include "base/ProgramEvents.h"
#include "shell/FormWindow.h"
#include "shell/HelpIndexWindow.h"
#include "shell/MainRoutine.h"
#include "shell/MenuState.h"
#include "ui/Application.h"
#include "ui/Menus.h"
#include "ui/storage/StorageFile.h"

namespace {

// Lines of the fatal errors this module reports.
constexpr int kLanguageCodeLine = 699;  // a language code longer than two letters

}  // namespace

MainWindow* CurrentMainWindow = nullptr;
std::string CurrentLanguage;

namespace {

constexpr int kRadioSourceMessage = 110;
constexpr std::size_t kLanguageCodeLength = 2;
constexpr int kShownWindowHotKey = 255;

}  // namespace

// A number the table lacks gives nullopt, not an empty string, so a caller can tell a missing
// message from a blank one.
std::optional<std::string> DataFileMessageTable::text(int number) const {
    auto found = texts_.find(number);
    if (found == texts_.end()) return std::nullopt;
    return found->second;
}

MainWindow::MainWindow(std::string_view windowName, std::string_view languageCode, const ui::StorageFile* storage)
    : ui::Window(windowName, storage) {
    // Until this window's table is read, messages show the fixed text.
    setMessageTable(nullptr);
    // The early return leaves the cached pointers and both viewers null and CurrentLanguage
    // unchanged, which is why the other methods test for null.
    if (storageError()) {
        askMessage(10, 0);
        // Used empty: still the program's main window.
        CurrentMainWindow = this;
        return;
    }
    // The base class has already had the caller's pointer, null or not; the default storage is
    // looked up here for the message table read below.
    if (storage == nullptr) {
        if (ui::Application* app = ui::Application::current()) storage = app->defaultStorage();
    }
    modified = 0;
    windowMenu_ = findAs<ui::MenuItem>("WFM_WINDOW");
    modelDisplay_ = find("WFD_MODEL_NUMBER");
    serialDisplay_ = find("WFD_SERIAL_NUMBER");
    networkSourceDisplay_ = find("WFD_NETWORK_SOURCE");
    personalitySourceDisplay_ = find("WFD_PERSONALITY_SOURCE");
    if (ui::Application* app = ui::Application::current()) app->windows().centre(*this);

    if (storage != nullptr) {
        if (auto texts = storage->readMessageTable(kMessageTableName)) {
            messageTable_ = std::make_unique<DataFileMessageTable>(std::move(*texts));
            setMessageTable(messageTable_.get());
        }
    }

    if (languageCode.size() > kLanguageCodeLength) fatalError("c_main", kLanguageCodeLine);
    // Set before the viewers are made, since their file names are built from it.
    CurrentLanguage = std::string(languageCode);

    // Both pointers must be in place before updateProgramDefaultItem runs: it reads them back
    // through the accessors and returns at once if either is null.
    if (isDealerFamily(editionBlock.editionMode)) {
        serviceMenu_ = findAs<ui::MenuItem>("WFM_SERVICE");
        programDefaultItem_ = findAs<ui::MenuItem>("WFM_PROGRAM_DEFAULT");
        updateProgramDefaultItem(*this);
    }
    setHotKey(255);
    windowMenuCount_ = 0;
    installViewer(std::make_unique<HelpIndexWindow>(*this, command_id::HelpOnField, helpFileName(CurrentLanguage)));
    installViewer(std::make_unique<HelpIndexWindow>(*this, command_id::ManualIndex, manualFileName(CurrentLanguage)));
    // Published only once built: a construction that ends in a fatal error
    // leaves no pointer to a window that never was.
    CurrentMainWindow = this;
}

MainWindow::~MainWindow() {
    retired_.clear();
    helpViewerSlot_.reset();
    manualViewerSlot_.reset();
    // In a language change the new window may already have installed its table and published
    // itself, so each global is reset only if it still refers to this window.
    if (messageTable_ && ::messageTable() == messageTable_.get()) setMessageTable(nullptr);
    if (CurrentMainWindow == this) CurrentMainWindow = nullptr;
}

void MainWindow::setDisplay(ui::Object* display, const std::string& text) {
    if (display == nullptr) return;
    display->setText(text);
    if (ui::Object* parent = display->parent()) parent->event(ui::Event(ui::event::redisplay));
}

void MainWindow::setModelDisplay(const std::string& text) { setDisplay(modelDisplay_, text); }
void MainWindow::setSerialDisplay(const std::string& text) { setDisplay(serialDisplay_, text); }
void MainWindow::setNetworkSourceDisplay(const std::string& text) { setDisplay(networkSourceDisplay_, text); }

// Without the display the flag keeps its old value. With it, the text must equal the message
// exactly, and a missing table or message gives 0.
void MainWindow::setPersonalitySourceDisplay(const std::string& text) {
    if (personalitySourceDisplay_ == nullptr) return;
    setDisplay(personalitySourceDisplay_, text);
    std::optional<std::string> radio = messageTable_ ? messageTable_->text(kRadioSourceMessage) : std::nullopt;
    sourceIsRadio = radio && *radio == text ? 1 : 0;
}

// The setters decide sourceIsRadio afresh from the copied text and this window's own table; the
// other window's flag is not copied. A display the other window lacks counts as empty text.
void MainWindow::copyDisplaysFrom(const MainWindow& other) {
    auto textOf = [](const ui::Object* display) { return display ? display->text() : std::string(); };
    setModelDisplay(textOf(other.modelDisplay_));
    setNetworkSourceDisplay(textOf(other.networkSourceDisplay_));
    setPersonalitySourceDisplay(textOf(other.personalitySourceDisplay_));
    setSerialDisplay(textOf(other.serialDisplay_));
}

void MainWindow::enableMenuItem(std::string_view name, bool enable) {
    ui::Object* item = find(name);
    if (item == nullptr) return;
    item->setFlag(ui::objectflag::nonSelectable, !enable);
    item->flagsChanged();
}

// Duplicates are not looked for: adding a command twice gives two entries and a count of two, and
// each removal takes the first match.
void MainWindow::addWindowMenuEntry(int commandId, const char* title) {
    if (windowMenu_ == nullptr || title == nullptr) return;
    windowMenu_->add(std::make_unique<ui::PopUpItem>(title, commandId));
    ++windowMenuCount_;
    enableMenuItem("WFM_CONFIGURE", false);
}

void MainWindow::removeWindowMenuEntry(int commandId) {
    if (commandId == 0 || windowMenu_ == nullptr) return;
    for (const auto& child : windowMenu_->children()) {
        auto* item = dynamic_cast<ui::MenuItem*>(child.get());
        if (item == nullptr || item->value() != commandId) continue;
        windowMenu_->remove(*item);
        // Read before the count drops. From 2, the count becomes 1 and the configure item stays
        // disabled; from 1, it becomes 0 and the item is enabled.
        bool lastEntry = windowMenuCount_ == 1;
        if (windowMenuCount_ > 0) --windowMenuCount_;
        enableMenuItem("WFM_CONFIGURE", lastEntry);
        // Leaves the loop at once, because the removal has changed the list being walked.
        return;
    }
}

void MainWindow::removeWindowMenuEntryByName(std::string_view windowName) {
    CommandEntry& entry = commandTable().findCommandByName(windowName);
    if (!commandTable().isEndRecord(entry)) removeWindowMenuEntry(entry.commandId);
}

CommandEntry& commandEntryOf(const ui::Window& window) {
    CommandTable& commands = commandTable();
    if (auto* form = dynamic_cast<const FormWindow*>(&window)) {
        CommandEntry& entry = commands.findCommandByWindow(form);
        if (!commands.isEndRecord(entry)) return entry;
    }
    return commands.findCommandByName(window.name());
}

// Any value but ManualIndex selects the help slot, so the viewer built with HelpOnField lands
// there.
std::unique_ptr<HelpIndexWindow>& MainWindow::viewerSlot(int commandValue) {
    return commandValue == command_id::ManualIndex ? manualViewerSlot_ : helpViewerSlot_;
}

// The raw pointer names the viewer whether shown or not, while the slot owns it only when it is
// not shown. A known viewer with an empty slot is therefore a child window and has to be closed;
// one still in its slot is deleted by the assignment at the end.
void MainWindow::installViewer(std::unique_ptr<HelpIndexWindow> viewer) {
    if (viewer == nullptr) return;
    HelpIndexWindow*& kept = viewer->commandValue() == command_id::ManualIndex ? manualViewer_ : helpViewer_;
    std::unique_ptr<HelpIndexWindow>& slot = viewerSlot(viewer->commandValue());
    // The one it replaces goes, shown or not.
    if (kept != nullptr && slot == nullptr) closeChild(*kept);
    kept = viewer.get();
    viewerSlot(viewer->commandValue()) = std::move(viewer);
}

bool MainWindow::adoptViewer(HelpIndexWindow& viewer) {
    std::unique_ptr<HelpIndexWindow>& slot = viewerSlot(viewer.commandValue());
    if (slot.get() != &viewer) return false;
    // Moving the pointer out empties the slot, so a second call for a viewer already shown returns
    // false.
    add(std::move(slot));
    return true;
}

std::unique_ptr<ui::Object> MainWindow::remove(ui::Object& child) {
    auto* window = dynamic_cast<ui::Window*>(&child);
    if (window == nullptr) return ui::Window::remove(child);
    if (auto* viewer = dynamic_cast<HelpIndexWindow*>(window);
        viewer != nullptr && (viewer == helpViewer_ || viewer == manualViewer_)) {
        // A viewer is kept, not deleted: the next help command shows it again.
        std::unique_ptr<ui::Object> taken = ui::Window::remove(child);
        if (taken) {
            // The Object pointer must let go before the slot takes over, or both would delete the
            // viewer. The caller gets null even though the viewer was taken out, because ownership
            // stays here.
            taken.release();
            viewerSlot(viewer->commandValue()).reset(viewer);
        }
        return nullptr;
    }
    // The command is known by the window it has open; a window opened
    // otherwise goes by its name. Looked up before the window hears that it
    // was removed, which clears its command's slot.
    const int commandId = commandEntryOf(*window).commandId;
    std::unique_ptr<ui::Object> taken = ui::Window::remove(child);
    if (taken) removeWindowMenuEntry(commandId);
    return taken;
}

void MainWindow::keepUntilDeleteEvent(std::unique_ptr<ui::Window> window) {
    if (window == nullptr) return;
    // The address goes into the event before the move empties the parameter. With no application
    // nothing is posted, and the window stays in retired_ until the destructor clears it.
    ui::Event deleteEvent = ui::Event::withData(program_event::DeleteWindowEvent, window.get());
    deleteEvent.target = this;
    retired_.push_back(std::move(window));
    if (ui::Application* app = ui::Application::current()) app->events().put(deleteEvent);
}

void MainWindow::showWhenAsked(std::unique_ptr<ui::Window> window) {
    if (window == nullptr) return;
    // Handed over as in keepUntilDeleteEvent, but picked up by showAskedWindow.
    ui::Event showEvent = ui::Event::withData(program_event::ShowWindowEvent, window.get());
    showEvent.target = this;
    toShow_.push_back(std::move(window));
    if (ui::Application* app = ui::Application::current()) app->events().put(showEvent);
}

void MainWindow::showAskedWindow(const ui::Event& e) {
    // Only a window this window keeps is shown: the datum is a bare pointer.
    auto kept = std::find_if(toShow_.begin(), toShow_.end(),
                             [&](const std::unique_ptr<ui::Window>& window) { return window.get() == e.data; });
    ui::Application* app = ui::Application::current();
    if (kept == toShow_.end() || app == nullptr) return;
    // Moved out before the erase, which would otherwise delete the window, and centred before the
    // window manager takes ownership.
    std::unique_ptr<ui::Window> window = std::move(*kept);
    toShow_.erase(kept);
    app->windows().centre(*window);
    app->windows().add(std::move(window));
    setHotKey(kShownWindowHotKey);
}

void MainWindow::closeChildWindows() {
    // Gathered first, since each removal changes the list of children. The pointers remove()
    // returns are dropped, and that is what deletes the windows.
    std::vector<ui::Window*> windows;
    for (const auto& child : children()) {
        if (auto* window = dynamic_cast<ui::Window*>(child.get())) windows.push_back(window);
    }
    // Taken out (which drops their Window-menu entries) and deleted; a
    // viewer goes back to its place.
    for (ui::Window* window : windows) remove(*window);
    if (ui::Application* app = ui::Application::current()) {
        ui::Event redraw(ui::event::redisplay);
        redraw.target = this;
        app->events().put(redraw);
    }
}

void MainWindow::cascadeChildWindows() {
    int cellWidth = 1;
    int cellHeight = 1;
    if (ui::Application* app = ui::Application::current()) {
        cellWidth = app->display().cellWidth();
        cellHeight = app->display().cellHeight();
    }
    int height = clientHeight();
    int x = 0;
    int y = 0;
    std::vector<ui::Window*> windows;
    for (const auto& child : children()) {
        auto* window = dynamic_cast<ui::Window*>(child.get());
        if (window != nullptr && !window->isMinimized()) windows.push_back(window);
    }
    for (ui::Window* window : windows) {
        int w = window->width();
        int h = window->height();
        // Starts again at the top when fewer than five cell heights remain; x keeps growing. With
        // 16-unit cells and a height of 200, eight windows go at y 0 to 112; the ninth would be at
        // 128, and 80 + 128 exceeds 200, so it goes to 0.
        if (5 * cellHeight + y > height) y = 0;
        ui::Rect region{x, y, w, h};
        ui::Event resize(ui::event::resize);
        // The event points to a local rectangle, so it has to be sent directly; queued, it would
        // outlive what it points to.
        resize.data = &region;
        window->event(resize);
        x += 3 * cellWidth;
        y += cellHeight;
    }
}
