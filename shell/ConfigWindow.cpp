/*
 * Shows the stored settings as checked radio buttons and turns the user's choice back into
 * settings. Button names carry the data: the text after a fixed prefix is the language code or the
 * port number. The show event reads the configuration, drops languages that are not installed and
 * checks the matching buttons; OK queues the window's closing, posts port and language as program
 * events and writes only the password. The configuration is opened and closed within each of these
 * two steps, so no record is held while the window waits for the user.
 */
#include "shell/ConfigWindow.h"

#include <cctype>
#include <vector>

#include "base/CommandTable.h"
#include "base/EditionData.h"
#include "base/Messages.h"
#include "base/ProgramEvents.h"
#include "platform/FileSystem.h"
#include "shell/ConfigFile.h"
#include "shell/ContextHelpWindow.h"
#include "shell/MainRoutine.h"
#include "shell/SettingsChange.h"
#include "ui/Application.h"
#include "ui/Buttons.h"
#include "ui/TextFields.h"

namespace {

constexpr const char* kModule = "config";
// Lines of the fatal errors this module reports.
constexpr int kMissingPortGroupLine = 58;
constexpr int kMissingLanguageGroupLine = 60;
constexpr int kConfigNotStoredMessage = 12;
constexpr int kWindowHotKey = 255;
constexpr const char* kButtonPrefix = "WFB_";
constexpr const char* kPortButtonPrefix = "WFB_COM";
constexpr const char* kDataFileBaseName = "heronset.";

// The chosen button of a radio group: the checked one, else the current one.
ui::Object* chosenButton(const ui::Group& group) {
    // Falling back to the current button gives an answer even when no button was checked, for
    // example when the stored language is not among those offered.
    if (ui::RadioButton* checked = group.selected()) return checked;
    return group.current();
}

// Checks the group's button of that name; false when it has none.
bool chooseButton(ui::Group& group, const std::string& name) {
    for (const auto& child : group.children()) {
        auto* radio = dynamic_cast<ui::RadioButton*>(child.get());
        if (radio == nullptr || radio->name() != name) continue;
        radio->select();
        group.event(ui::Event(ui::event::redisplay));
        return true;
    }
    return false;
}

std::string upperCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::string languageOfButton(const std::string& buttonName) {
    // The prefix "WFB_" has four characters; a name no longer than that gives an empty code.
    std::string code = buttonName.size() > 4 ? buttonName.substr(4) : std::string();
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return code;
}

bool languageInstalled(const std::string& code) {
    const CommandTable& commands = commandTable();
    for (const std::string& base : {std::string(kDataFileBaseName), std::string(commands.helpBaseName()),
                                    std::string(commands.manualBaseName())}) {
        // Directory, base name and code are joined as plain text, so ProgramDirectory must end in
        // a separator. For "en" the first file looked for is "heronset.en".
        if (!platform::fileExists(ProgramDirectory + base + code)) return false;
    }
    return true;
}

ConfigWindow::ConfigWindow(int commandId) : FormWindow(commandTable().findCommandById(commandId).windowName) {
    // The groups stay null after a failed load, and the command entry is not marked as open.
    if (loadFailed()) return;
    // In the network edition portGroup_ stays null, which is why each later use tests it;
    // languageGroup_ is used without a test.
    if (editionBlock.editionMode != EditionMode::Network) {
        portGroup_ = findAs<ui::Group>("WFI_COMPORT");
        if (portGroup_ == nullptr) fatalError(kModule, kMissingPortGroupLine);
    }
    languageGroup_ = findAs<ui::Group>("WFI_LANGUAGE");
    if (languageGroup_ == nullptr) fatalError(kModule, kMissingLanguageGroupLine);
    setHotKey(kWindowHotKey);
    CommandEntry& entry = commandTable().findCommandById(commandId);
    // This pointer makes the next use of the command raise this window instead of building a
    // second one.
    if (!commandTable().isEndRecord(entry)) entry.openWindow = this;
}

ConfigWindow::~ConfigWindow() = default;

int ConfigWindow::event(const ui::Event& e) {
    switch (e.type) {
    case ui::event::show: {
        // The base class handles the event first; the buttons are then set on a window that has
        // already been shown.
        const int answer = ui::Window::event(e);
        showStoredSettings();
        return answer;
    }
    case button_value::Ok:
        takeChoice();
        return e.type;
    case button_value::Cancel:
        close();
        return e.type;
    case button_value::ContextHelp:
        openContextHelp(*this);
        return e.type;
    default:
        // Enter in the password field is the window's OK, as in the start-up password window.
        if (e.isKey(ui::Key::enter) && currentField() == find("WFI_PASSWORD")) {
            // Queued rather than handled here, so Enter takes the same path as the OK button.
            if (ui::Application* app = ui::Application::current()) app->events().put(ui::Event(button_value::Ok));
            return e.type;
        }
        return ui::Window::event(e);
    }
}

int ConfigWindow::fieldCallback(ui::Object&, const ui::Event&, int) { return 0; }

void ConfigWindow::showStoredSettings() {
    ConfigRecord config;
    openConfig(ProgramDirectory, config);
    std::uint16_t port = 0;
    LanguageCode language{};
    getConfigPort(config, port);
    getConfigLanguage(config, language);
    // The stored index counts from 0 and the button names from 1: index 1 checks "WFB_COM2".
    if (portGroup_ != nullptr) chooseButton(*portGroup_, kPortButtonPrefix + std::to_string(port + 1));
    // Must come before the language is chosen, so that a button about to be removed is not
    // checked.
    removeUninstalledLanguages();
    chooseButton(*languageGroup_, kButtonPrefix + upperCase(language.data()));
    // Nothing was changed: a record that cannot be rewritten loses nothing.
    closeConfig(config);
}

void ConfigWindow::removeUninstalledLanguages() {
    // Collected first and removed afterwards, because removing a child while looping over the
    // children would disturb the loop.
    std::vector<ui::Object*> missing;
    for (const auto& child : languageGroup_->children()) {
        if (dynamic_cast<ui::RadioButton*>(child.get()) == nullptr) continue;
        if (!languageInstalled(languageOfButton(child->name()))) missing.push_back(child.get());
    }
    for (ui::Object* button : missing) languageGroup_->remove(*button);
    if (!missing.empty()) languageGroup_->event(ui::Event(ui::event::redisplay));
}

void ConfigWindow::takeChoice() {
    // This only queues the close event, so the fields can still be read below.
    close();
    ui::Object* languageButton = chosenButton(*languageGroup_);
    const std::string chosenLanguage = languageButton != nullptr ? languageOfButton(languageButton->name()) : "";
    int chosenPort = 0;
    if (portGroup_ != nullptr) {
        if (ui::Object* portButton = chosenButton(*portGroup_)) {
            const std::string name = portButton->name();
            // The prefix "WFB_COM" has seven characters: "WFB_COM3" gives "3" and so index 2.
            // Without a port group, or with anything but digits after the prefix, the index stays
            // 0.
            const std::string number = name.size() > 7 ? name.substr(7) : std::string();
            if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos)
                chosenPort = std::stoi(number) - 1;
        }
    }

    ConfigRecord config;
    openConfig(ProgramDirectory, config);
    LanguageCode stored{};
    getConfigLanguage(config, stored);
    postComPortChosen(chosenPort);
    // The language is posted only when it differs from the stored one, while the port is posted on
    // each OK.
    if (!chosenLanguage.empty() && chosenLanguage != stored.data()) postLanguageChosen(chosenLanguage);

    // A new password that cannot be stored is said so: the user would
    // otherwise be asked for the old one at the next start.
    bool passwordStored = true;
    // An empty field keeps the old password. The record refuses a new one when it is read-only or
    // the text is longer than 30 characters.
    if (ui::Object* field = find("WFI_PASSWORD"); field != nullptr && !field->text().empty())
        passwordStored = setConfigPassword(config, field->text()) != 0;
    // Called even after a refused password, since it also ends the use of the record. A read-only
    // record answers true because no write was due, so passwordStored has to be checked
    // separately.
    const bool written = closeConfig(config);
    if (!passwordStored || !written) showMessage(0, kConfigNotStoredMessage, 0);
}

void ConfigWindow::close() {
    ui::Event close(ui::event::close);
    // The target makes the queued event close this window and not whichever is current when it is
    // handled.
    close.target = this;
    if (ui::Application* app = ui::Application::current()) app->events().put(close);
}
