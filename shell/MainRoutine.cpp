#include "shell/MainRoutine.h"

#include <memory>

#include "base/CommandTable.h"
#include "base/EditionData.h"
#include "base/Messages.h"
#include "base/ProgramEvents.h"
#include "model/CodePlugParts.h"
#include "model/ErrorList.h"
#include "platform/ProgramDirectory.h"
#include "radio/SerialPort.h"
#include "shell/AboutWindow.h"
#include "shell/ConfigFile.h"
#include "shell/MainWindow.h"
#include "shell/PasswordWindow.h"
#include "shell/UiMessagePresenter.h"
#include "shell/Version.h"
#include "shell/forms/EditWindow.h"
#include "ui/Application.h"
#include "ui/storage/StorageFile.h"

std::string ProgramDirectory;

namespace {

constexpr const char* kFallbackLanguage = "en";
constexpr const char* kDataFileBaseName = "heronset.";
constexpr std::uint16_t kPortBaud = 9600;
constexpr int kHighestComIndex = 3;
constexpr int kNoPortMessage = 13;
constexpr int kLanguageFileMessage = 14;
constexpr int kFallbackMessage = 119;
constexpr int kExitTitleMessage = 0;
constexpr int kExitQuestionMessage = 9;
constexpr const char* kExitWithoutTableQuestion = "\nEnd the program?";
constexpr int kSettingsResetMessage = 143;

// The prompt of that name anywhere below description.
const ui::ObjectDescription* findDescription(const ui::ObjectDescription& description, std::string_view name) {
    for (const ui::ObjectDescription& child : description.children) {
        if (child.name == name) return &child;
        if (const ui::ObjectDescription* found = findDescription(child, name)) return found;
    }
    return nullptr;
}

// Puts the new main window where the old one was and hands it the old
// one's state; the old window is deleted once the current event is over.
void replaceMainWindow(ui::Application& app, MainWindow& old, std::unique_ptr<MainWindow> replacement) {
    bool maximized = old.isMaximized();
    std::unique_ptr<ui::Window> retired = app.windows().remove(old);
    ui::Rect region = old.region();
    ui::Event resize(ui::event::resize);
    resize.data = &region;
    replacement->event(resize);
    replacement->setMaximized(maximized);
    MainWindow& added = static_cast<MainWindow&>(app.windows().add(std::move(replacement)));
    added.modified = old.modified;
    added.sourceIsRadio = old.sourceIsRadio;
    added.copyDisplaysFrom(old);
    added.keepUntilDeleteEvent(std::move(retired));
}

// Message 143, its "%s" filled with the name the unreadable configuration is
// kept under. The name is put in as it stands, never read as a format.
void tellSettingsReset(const std::filesystem::path& keptAs) {
    const MessageTable* table = messageTable();
    MessagePresenter* presenter = messagePresenter();
    std::optional<std::string> text = table != nullptr ? table->text(kSettingsResetMessage) : std::nullopt;
    if (!text || presenter == nullptr) return;
    if (std::size_t at = text->find("%s"); at != std::string::npos) text->replace(at, 2, keptAs.filename().string());
    presenter->showBox("", *text, false);
}

}  // namespace

std::string dataFileName(const std::string& code) { return kDataFileBaseName + code; }
std::string helpFileName(const std::string& code) { return commandTable().helpBaseName() + code; }
std::string manualFileName(const std::string& code) { return commandTable().manualBaseName() + code; }

bool carriesProgramVersion(const ui::StorageFile& storage) {
    if (storage.hasError() || !storage.isOpen()) return false;
    std::optional<ui::ObjectDescription> window = storage.readObject("W_VERSION");
    if (!window || window->className != "UIW_WINDOW") return false;
    const ui::ObjectDescription* prompt = findDescription(*window, "WFP_VERSION");
    return prompt != nullptr && prompt->text == programVersionText;
}

int checkFileVersion(const std::string& fileName) {
    std::unique_ptr<ui::StorageFile> storage = ui::Application::openStorage(fileName);
    if (carriesProgramVersion(*storage)) return 1;
    askMessage(kLanguageFileMessage, 0);
    return 0;
}

int switchLanguage(const char* requested) {
    if (requested == nullptr) return 1;
    ui::Application* app = ui::Application::current();
    if (app == nullptr) return 0;

    std::string code = requested;
    bool fellBack = false;
    std::unique_ptr<ui::StorageFile> storage;
    for (;;) {
        storage = ui::Application::openStorage(dataFileName(code));
        if (!storage->hasError()) break;
        if (code == kFallbackLanguage) {
            askMessage(kLanguageFileMessage, 0);
            return 0;
        }
        fellBack = true;
        code = kFallbackLanguage;
    }
    if (!checkFileVersion(helpFileName(code)) || !checkFileVersion(manualFileName(code))) return 0;
    if (!carriesProgramVersion(*storage)) {
        askMessage(kLanguageFileMessage, 0);
        return 0;
    }

    MainWindow* previous = CurrentMainWindow;
    const MessageTable* previousTable = messageTable();
    std::string previousLanguage = CurrentLanguage;
    auto window = std::make_unique<MainWindow>(editionBlock.MainWindowName, code, storage.get());
    if (previous != nullptr && window->storageError()) {
        // A language change is all or nothing: the running window stays.
        CurrentMainWindow = previous;
        setMessageTable(previousTable);
        CurrentLanguage = previousLanguage;
        window.reset();
        return 0;
    }
    app->setDefaultStorage(std::move(storage));
    app->setLanguage(code);
    if (fellBack) askMessage(kFallbackMessage, 0);

    MainWindow* added = window.get();
    if (previous == nullptr) {
        window->setMaximized(true);
        app->windows().add(std::move(window));
    } else {
        replaceMainWindow(*app, *previous, std::move(window));
    }
    app->windows().setExitFunction(confirmExit);
    app->windows().setScreenWindow(added);
    return 1;
}

int probeComPort(int index) {
    if (editionBlock.editionMode == EditionMode::Network) return 1;
    if (index < 0 || index > kHighestComIndex) return 0;
    auto port = std::make_unique<SerialPort>(static_cast<std::uint16_t>(index), kPortBaud);
    if ((port->takeErrors() & kPortOpenFailed) != 0) {
        port.reset();
        askMessage(kNoPortMessage, 0);
        return 0;
    }
    ActivePort = std::move(port);
    return 1;
}

int confirmExit() {
    bool end;
    // A table that lacks the exit question must not keep the program from ending.
    const MessageTable* table = messageTable();
    if (table == nullptr || !table->text(kExitQuestionMessage)) {
        MessagePresenter* presenter = messagePresenter();
        end = presenter == nullptr ||
              presenter->showBox("", std::string(kNoLanguageText) + kExitWithoutTableQuestion, true);
    } else {
        end = showMessage(kExitTitleMessage, kExitQuestionMessage, 1) != 0;
    }
    return end ? ui::kAnswerEnd : ui::kAnswerContinue;
}

int runEventLoop(ui::Application& application) {
    int answer = ui::kAnswerContinue;
    ui::Event e;
    do {
        e = ui::Event{};
        if (!application.events().get(e, ui::Wait::yes)) return ui::kAnswerEnd;
        if (e.type == ui::event::systemMessage && e.rawCode == ui::message::mouseMove && isBusy()) {
            application.events().deviceImage(ui::kMouseDevice, ui::kPointerImageWait);
            continue;
        }
        answer = application.windows().dispatch(e);
    } while (answer != ui::kAnswerEnd && answer != ui::kAnswerNoWindow);
    return answer;
}

int applicationMain(ui::Application& application) {
    UiMessagePresenter errorReports;
    // The working and document copies get their parts before anything reads them.
    attachProgramCodePlugParts();
    // Validation reports name each field by its caption and window.
    setReportedFieldLookup(&fieldTableReportedField);
    // The data file's tables, scroll bars and field callbacks are the program's.
    installFormClasses();
    ProgramDirectory = platform::programDirectory();

    ConfigRecord config;
    openConfig(ProgramDirectory, config);
    std::uint16_t port = kDefaultComPortIndex;
    LanguageCode language{};
    PasswordField password{};
    getConfigPort(config, port);
    getConfigLanguage(config, language);
    getConfigPassword(config, password);
    closeConfig(config);

    if (!switchLanguage(language.data())) return kExitLanguageFailed;
    probeComPort(port);
    StartupWindow::open();
    // Told before the password is asked: the built-in one is in force now.
    if (config.damagedFileKeptAs) tellSettingsReset(*config.damagedFileKeptAs);
    if (!askStartupPassword(std::make_unique<PasswordWindow>(), password)) return kExitRefused;
    runEventLoop(application);
    return kExitNormal;
}
