#include "shell/MainRoutine.h"
#include "shell/HelpKey.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include <unistd.h>

#include "base/CommandTable.h"
#include "base/EditionData.h"
#include "base/Messages.h"
#include "base/ProgramEvents.h"
#include "model/CodePlugParts.h"
#include "model/ErrorList.h"
#include "platform/ProgramDirectory.h"
#include "radio/SerialPort.h"
#include "shell/AboutWindow.h"
#include "shell/ClosingNotes.h"
#include "shell/ConfigFile.h"
#include "shell/HelpIndexWindow.h"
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

std::optional<std::string> storedVersionText(const ui::StorageFile& storage) {
    if (storage.hasError() || !storage.isOpen()) return std::nullopt;
    std::optional<ui::ObjectDescription> window = storage.readObject("W_VERSION");
    if (!window || window->className != "UIW_WINDOW") return std::nullopt;
    const ui::ObjectDescription* prompt = findDescription(*window, "WFP_VERSION");
    if (prompt == nullptr) return std::nullopt;
    return prompt->text;
}

bool carriesProgramVersion(const ui::StorageFile& storage) { return storedVersionText(storage) == programVersionText; }

std::string languageFileProblem(const std::string& fileName, const ui::StorageFile& storage) {
    namespace fs = std::filesystem;
    std::string where;
    for (const std::string& directory : platform::searchPath()) where += (where.empty() ? "" : " and ") + directory;
    std::optional<fs::path> found = platform::findOnSearchPath(fileName);
    std::string named = "the language file \"" + (found ? found->string() : fileName) + "\" ";
    if (!found) {
        for (const std::string& directory : platform::searchPath()) {
            std::error_code error;
            if (fs::exists(fs::symlink_status(fs::path(directory) / fileName, error))) {
                return "the language file \"" + (fs::path(directory) / fileName).string() + "\" is unreadable: not a regular file";
            }
        }
        return named + "is missing (looked in " + where + ")";
    }
    if (::access(found->c_str(), R_OK) != 0) return named + "is unreadable: " + std::strerror(errno);
    if (storage.hasError()) {
        // The layout checks speak of the content; anything else is the reading.
        const std::string& error = storage.error();
        bool reading = error.find("cannot open") != std::string::npos || error.find("cannot read") != std::string::npos;
        return named + (reading ? "is unreadable: " : "is damaged: ") + error;
    }
    std::optional<std::string> version = storedVersionText(storage);
    if (!version) return named + "is damaged: it carries no version";
    return named + "is of another version (\"" + *version + "\"; this program needs \"" + programVersionText + "\")";
}

int checkFileVersion(const std::string& fileName) {
    std::unique_ptr<ui::StorageFile> storage = ui::Application::openStorage(fileName);
    if (carriesProgramVersion(*storage)) return 1;
    addClosingNote(languageFileProblem(fileName, *storage));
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
            addClosingNote(languageFileProblem(dataFileName(code), *storage));
            askMessage(kLanguageFileMessage, 0);
            return 0;
        }
        fellBack = true;
        code = kFallbackLanguage;
    }
    if (!checkFileVersion(helpFileName(code)) || !checkFileVersion(manualFileName(code))) return 0;
    if (!carriesProgramVersion(*storage)) {
        addClosingNote(languageFileProblem(dataFileName(code), *storage));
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
    // Their fields are bound to the old window's controls: they go first.
    if (previous != nullptr) previous->closeChildWindows();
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
    app->windows().setExitCommand(command_id::Exit);
    app->windows().setScreenWindow(added);
    return 1;
}

int probeComPort(int index) {
    if (editionBlock.editionMode == EditionMode::Network) return 1;
    if (index < 0 || index > kHighestComIndex) return 0;
    // The old port is closed first: the new one may be the same device.
    if (ActivePort != nullptr) ActivePort->close();
    auto port = std::make_unique<SerialPort>(static_cast<std::uint16_t>(index), kPortBaud);
    std::string named = "COM" + std::to_string(index + 1) + " (" + serialDevicePath(index) + ")";
    ui::Application* app = ui::Application::current();
    if ((port->takeErrors() & kPortOpenFailed) != 0) {
        addClosingNote("the serial port " + named + " could not be opened: " + port->openFailure());
        port.reset();
        // The port in use before stays in use.
        if (ActivePort != nullptr) ActivePort->reopen();
        if (app != nullptr && !ActivePort) app->setStatusNote(named + " not open");
        askMessage(kNoPortMessage, 0);
        return 0;
    }
    ActivePort = std::move(port);
    if (app != nullptr) app->setStatusNote(named);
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
        // The exit command (File > Exit, Ctrl-C) is the main window's to
        // answer, whatever window is in front of it.
        if (e.type == command_id::Exit && e.target == nullptr) e.target = CurrentMainWindow;
        answer = application.dispatch(e);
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
    // Lists of the data file and the help viewer sort by compare_find_field.
    registerHelpFunctions();
    installHelpKey(application);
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
