#pragma once
// The help window of a dialog's Help button: one topic of the help file, by
// name, in a small modal window; "There is no help" when the file lacks it.

#include <memory>
#include <string>
#include <string_view>

#include "shell/FormWindow.h"

namespace ui {
class StorageFile;
}

class ContextHelpWindow : public FormWindow {
public:
    // Reads the topic from fileName (looked for along the search path); by
    // default the help file of the edition and the language in use.
    explicit ContextHelpWindow(std::string_view topicName, const std::string& fileName = {});
    ~ContextHelpWindow() override;

    int event(const ui::Event& event) override;
    int fieldCallback(ui::Object& field, const ui::Event& event, int code) override;

    // Whether the file had the topic.
    bool foundTopic() const { return found_; }

private:
    void layOut();

    std::unique_ptr<ui::StorageFile> storage_;
    bool found_ = false;
    ui::Object* title_ = nullptr;
    ui::Object* text_ = nullptr;
    ui::Object* closeButton_ = nullptr;
};

// Shows the help topic of a dialog (HLP and the dialog's name from its
// second character) in front of every window. The dialogs call it for
// their Help button (button_value::ContextHelp); the main window does for
// the windows inside it.
void openContextHelp(const ui::Window& dialog);
