#pragma once
// The configuration window (W_CONFIGURE, W_CONFIGURE_NETWORK in the network
// edition): the COM port of the radio, the language of the user interface
// and a new start-up password. It offers only the languages whose data
// file, help file and manual are all installed; on OK it hands the port and
// the language to the main window as program events (which switch and
// store them) and stores a new password itself.

#include <string>

#include "shell/FormWindow.h"

namespace ui {
class Group;
}

class ConfigWindow : public FormWindow {
public:
    explicit ConfigWindow(int commandId);
    ~ConfigWindow() override;

    int event(const ui::Event& event) override;
    int fieldCallback(ui::Object& field, const ui::Event& event, int code) override;

private:
    void showStoredSettings();
    void removeUninstalledLanguages();
    void takeChoice();
    void close();

    ui::Group* portGroup_ = nullptr;  // none in the network edition
    ui::Group* languageGroup_ = nullptr;
};

// The language code of a language button ("WFB_EN" gives "en").
std::string languageOfButton(const std::string& buttonName);
// True when the data file, the edition's help file and its manual of the
// language are all in the program directory.
bool languageInstalled(const std::string& code);
