// The main window's event handler: the menu commands that need no window,
// every other command through openCommandWindow, and the program events the
// other windows post.

#include <string_view>

#include "base/CommandTable.h"
#include "base/Messages.h"
#include "base/ProgramEvents.h"
#include "files/Templates.h"
#include "model/CodePlug.h"
#include "model/CodePlugImage.h"
#include "shell/CommandDispatch.h"
#include "shell/ContextHelpWindow.h"
#include "shell/FormWindow.h"
#include "shell/HelpIndexWindow.h"
#include "shell/LoadedCodePlug.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowTemplateHooks.h"
#include "shell/MenuState.h"
#include "shell/PostedEvents.h"
#include "shell/SettingsChange.h"
#include "shell/StorageCaptionSource.h"
#include "ui/Application.h"
#include "ui/Table.h"
#include "ui/TextFields.h"

namespace {

constexpr const char* kModule = "c_main";
constexpr int kRefreshAtMainWindowLine = 847;
constexpr int kDeferredWithoutCommandLine = 1122;
constexpr int kTitleMessage = 0;
constexpr int kClearQuestion = 3;
constexpr int kReadTitle = 1;
constexpr int kWriteTitle = 2;
constexpr int kTransferDone = 25;
constexpr int kRadioSourceMessage = 110;
constexpr int kUneditedOptionQuestion = 142;
constexpr int kShortformCommand = command_id::ShortformDialling;
// An option of the radio's personality that the program does not edit.
constexpr std::uint16_t kUneditedOptionByte = 436;
constexpr std::uint8_t kUneditedOptionMask = 0x40;
constexpr std::string_view kFieldPrefix = "WFI_";

bool isEditWindowKind(CommandKind kind) { return kind == CommandKind::NetworkEdit || kind == CommandKind::PersonalityEdit; }

bool commitsFieldFirst(int type) {
    return type == command_id::SaveAs || (type >= command_id::WriteAll && type <= command_id::WriteNetworkAndPersonality);
}

// The template load reports back to this window.
class TemplateLoadOnMainWindow : public MainWindowTemplateHooks {
public:
    explicit TemplateLoadOnMainWindow(MainWindow& main) : main_(main) {}
    void codePlugLoaded(int part, const std::string& sourceText) override { onCodePlugLoaded(main_, part, sourceText); }

private:
    MainWindow& main_;
};

std::string messageText(int number) {
    if (const MessageTable* table = messageTable())
        if (std::optional<std::string> text = table->text(number)) return *text;
    return {};
}

// The field whose topic F1 shows: the window's current field, inside a
// radio group that is no field of its own, or the current cell of a table.
// Null when that field has no topic (a view-only field other than a combo box).
const ui::Object* helpField(const ui::Window& window) {
    const ui::Object* field = window.current();
    if (field != nullptr && field->isA("UIW_GROUP") && !field->name().starts_with(kFieldPrefix))
        field = field->current();
    if (field != nullptr && field->isA("UIW_TABLE")) {
        const ui::TableRecord* record = static_cast<const ui::Table*>(field)->record();
        field = record != nullptr ? record->current() : nullptr;
    }
    if (field == nullptr || (field->isViewOnly() && !field->isA("UIW_COMBO_BOX"))) return nullptr;
    return field;
}

}  // namespace

int MainWindow::event(const ui::Event& e) {
    switch (e.type) {
    case ui::event::closeCurrentChild:
        return closeCurrentChild(e);
    case ui::event::show:
        onCodePlugLoaded(*this, kLoadedNothing, "");
        runCaptionPass();
        break;
    case button_value::CascadeWindows:
        cascadeChildWindows();
        break;
    case command_id::NewNetwork:
        newNetwork();
        break;
    case command_id::NewCodePlug:
        openCommandWindow(*this, command_id::NewNetwork);
        break;
    case command_id::Exit:
        // The window manager asks confirmExit before anything ends.
        if (ui::Application* app = ui::Application::current()) app->events().put(ui::Event(ui::event::exitRequest));
        break;
    case command_id::ClearCodePlug:
        clearCodePlug();
        break;
    case button_value::ContextHelp:
        // The Help button of a window of this one: that window's topic.
        if (auto* window = dynamic_cast<ui::Window*>(current())) {
            openContextHelp(*window);
            return e.type;
        }
        break;
    case command_id::HelpIndex:
    case command_id::HelpOnWindow:
    case command_id::HelpOnField:
    case command_id::ManualIndex:
        showHelp(e.type);
        return e.type;
    case program_event::ModifiedEvent:
        modified = 1;
        break;
    case program_event::RadioReadDoneEvent:
        radioReadDone(e.value);
        break;
    case program_event::ReadFailedEvent:
    case program_event::WriteFailedEvent:
        reportError();
        break;
    case program_event::RadioWriteDoneEvent:
        showMessage(kWriteTitle, kTransferDone, 0);
        break;
    case program_event::RefreshFieldsEvent:
        fatalError(kModule, kRefreshAtMainWindowLine);
    case program_event::ShortformChangedEvent: {
        CommandEntry& entry = commandTable().findCommandById(kShortformCommand);
        if (!commandTable().isEndRecord(entry) && entry.openWindow != nullptr) entry.openWindow->event(e);
        break;
    }
    case program_event::EditWindowClosedEvent:
        closeEditWindow(e);
        return e.type;
    case program_event::CommitEvent:
    case program_event::RevertEvent:
    case program_event::AddRowEvent:
    case program_event::DeleteRowEvent:
        // Meant for the window it carries, whichever child is current now.
        if (ui::Window* window = carriedChildWindow(e, *this)) {
            window->event(e);
            return e.type;
        }
        break;
    case program_event::DeleteWindowEvent:
        // Only a window this window keeps is deleted: the datum is a bare pointer.
        std::erase_if(retired_, [&](const std::unique_ptr<ui::Window>& kept) { return kept.get() == e.data; });
        return e.type;
    case program_event::ShowWindowEvent:
        showAskedWindow(e);
        return e.type;
    case program_event::ComPortChosenEvent:
        changeComPort(e.value);
        break;
    case program_event::LanguageChosenEvent:
        changeLanguage(languageOfEvent(e));
        break;
    case program_event::DeferredCommandEvent:
        if (e.value == 0) fatalError(kModule, kDeferredWithoutCommandLine);
        openCommandWindow(*this, e.value);
        break;
    default:
        if (commitsFieldFirst(e.type)) {
            commitEditedField(e.type);
            return e.type;
        }
        if (e.type > button_value::Ok) openCommandWindow(*this, e.type);
        break;
    }
    return ui::Window::event(e);
}

int MainWindow::closeCurrentChild(const ui::Event& e) {
    auto* child = dynamic_cast<ui::Window*>(current());
    if (child != nullptr && isEditWindowKind(commandEntryOf(*child).kind)) {
        // It reverts and asks to be closed; a revert that fails keeps it,
        // and its Window-menu entry with it.
        child->event(ui::Event(button_value::Cancel));
        return e.type;
    }
    // The framework closes the child; remove() drops its entry.
    return ui::Window::event(e);
}

void MainWindow::closeEditWindow(const ui::Event& e) {
    if (ui::Window* window = carriedChildWindow(e, *this)) closeChild(*window);
    updateMenuState(*this);
}

void MainWindow::commitEditedField(int commandId) {
    if (auto* child = dynamic_cast<ui::Window*>(current())) {
        ui::Object* field = child->current();
        if (field != nullptr && field->isA("UIW_GROUP") && !field->name().starts_with(kFieldPrefix))
            field = field->current();
        if (field != nullptr && field->name().starts_with(kFieldPrefix)) {
            if (field->isA("UIW_TABLE")) {
                // The table takes its edited cell when it hears this.
                ui::Event takeCell(ui::event::fieldExit);
                takeCell.target = field;
                if (ui::Application* app = ui::Application::current()) app->events().put(takeCell);
            } else if (auto* edit = dynamic_cast<ui::EditField*>(field); edit != nullptr && edit->isEdited()) {
                // Its controller stores the typed value now.
                edit->commit();
            }
        }
    }
    // Queued behind the table's take, so the window sees the stored value.
    postToMainWindow(ui::Event(program_event::DeferredCommandEvent, commandId));
}

void MainWindow::radioReadDone(int parts) {
    if (onCodePlugLoaded(*this, parts, messageText(kRadioSourceMessage)) == 1) {
        showMessage(kReadTitle, kTransferDone, 0);
        CodePlugImage* image = WorkingCopy.image();
        if (image != nullptr && ((*image)[kUneditedOptionByte] & kUneditedOptionMask) != 0 &&
            showMessage(kTitleMessage, kUneditedOptionQuestion, 1) != 0) {
            (*image)[kUneditedOptionByte] &= static_cast<std::uint8_t>(~kUneditedOptionMask);
            if (CodePlugPart* personality = WorkingCopy.personalityPart()) personality->refresh();
        }
    }
    closeChildWindows();
}

void MainWindow::clearCodePlug() {
    if (showMessage(kTitleMessage, kClearQuestion, 1) == 0) return;
    WorkingCopy.clear();
    modified = 0;
    onCodePlugLoaded(*this, kLoadedNothing, "");
}

void MainWindow::newNetwork() {
    TemplateLoadOnMainWindow hooks(*this);
    newNetworkFromTemplate(hooks);
}

void MainWindow::showHelp(int commandId) {
    if (commandId == command_id::ManualIndex) {
        if (manualViewer_ != nullptr) manualViewer_->showHelpContext(0);
        return;
    }
    if (helpViewer_ == nullptr) return;
    if (commandId == command_id::HelpIndex) {
        helpViewer_->showHelpContext(0);
        return;
    }
    // The window in front; with none, this window's own topic.
    const ui::Window* window = dynamic_cast<const ui::Window*>(current());
    if (window == nullptr) window = this;
    const std::string windowTopic = windowTopicName(window->name());
    if (commandId == command_id::HelpOnWindow) {
        helpViewer_->showTopicByName(windowTopic, "");
        return;
    }
    const ui::Object* field = helpField(*window);
    helpViewer_->showTopicByName(field != nullptr ? fieldTopicName(field->name()) : std::string(), windowTopic);
}
