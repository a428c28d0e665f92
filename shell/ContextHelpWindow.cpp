/*
 * Shows one help topic in a modal window with a title, a scrolling text and a close button. The
 * constructor looks the topic up by name in a help storage file and builds the fields from what it
 * finds, or from a fallback text. Later resize events only move and stretch those fields. Closing
 * goes through the application's event queue, so the window is not destroyed inside its own event
 * handler.
 */
#include "shell/ContextHelpWindow.h"

#include <algorithm>

#include "base/CommandValues.h"
#include "base/Messages.h"
#include "shell/HelpIndexWindow.h"
#include "shell/MainRoutine.h"
#include "shell/MainWindow.h"
#include "ui/Application.h"
#include "ui/Buttons.h"
#include "ui/TextView.h"
#include "ui/storage/StorageFile.h"

namespace {

constexpr int kHelpTitle = 80;
constexpr int kCloseText = 83;
constexpr int kClientWidth = 64;
constexpr int kClientHeight = 10;
constexpr int kFieldWidth = 60;
constexpr int kButtonRow = 9;
constexpr int kButtonWidth = 14;
constexpr std::size_t kTitleBytes = 256;
constexpr int kSmallestLaidOutWidth = 50;
constexpr int kSmallestLaidOutHeight = 8;
constexpr const char* kNoHelp = "There is no help";

// Gives an empty string when there is no message table or it lacks the number, so the window can
// still be built without its captions.
std::string message(int number) {
    if (const MessageTable* table = messageTable())
        if (std::optional<std::string> text = table->text(number)) return *text;
    return {};
}

}  // namespace

ContextHelpWindow::ContextHelpWindow(std::string_view topicName, const std::string& fileName)
    : FormWindow(message(kHelpTitle), ui::Rect{0, 0, kClientWidth, kClientHeight}),
      storage_(ui::Application::openStorage(fileName.empty() ? helpFileName(CurrentLanguage) : fileName)) {
    setFlag(ui::objectflag::border, true);
    std::string title(topicName);
    std::string text = kNoHelp;
    // Each failure on the way, from opening the file to reading the topic, leaves the topic name
    // as title and kNoHelp as text.
    if (storage_->isOpen() && !storage_->hasError() && storage_->changeDirectory(ui::kHelpDirectory)) {
        if (const ui::StorageEntry* entry = storage_->find(topicName, ui::kHelpDirectory)) {
            ui::StorageStream stream = storage_->openStream(*entry);
            std::string storedTitle, storedText;
            // The title is stored before the text and must be read first. Both go into
            // temporaries, so a topic that breaks off after its title does not replace the
            // fallback.
            if (stream.readString(storedTitle, kTitleBytes - 1) && stream.readString(storedText)) {
                title = std::move(storedTitle);
                text = std::move(storedText);
                found_ = true;
            }
        }
    }
    auto prompt = std::make_unique<ui::Prompt>(title);
    prompt->setRegion(ui::Rect{2, 0, kFieldWidth, 1});
    // The window owns the field from here on; the pointer is kept for layOut.
    title_ = &add(std::move(prompt));
    auto view = std::make_unique<ui::TextView>(flowParagraphs(text));
    view->setName("TOPIC_CONTEXT");
    view->setRegion(ui::Rect{2, 2, kFieldWidth, 6});
    text_ = &add(std::move(view));
    auto close = std::make_unique<ui::Button>(std::string(), button_value::Cancel);
    close->setCaption(message(kCloseText));
    close->setRegion(ui::Rect{2, kButtonRow, kButtonWidth, 1});
    close->setDefault(true);
    closeButton_ = &add(std::move(close));
    setModal(true);
    setHotKey(255);
    // The text scrolls at once; Enter and Esc close the window.
    focus(*text_);
}

ContextHelpWindow::~ContextHelpWindow() = default;

int ContextHelpWindow::fieldCallback(ui::Object&, const ui::Event&, int) { return 0; }

void ContextHelpWindow::layOut() {
    // Below these sizes the fields keep their last regions, as they do while the window is
    // minimised.
    if (isMinimized() || clientWidth() < kSmallestLaidOutWidth || clientHeight() < kSmallestLaidOutHeight) return;
    const int buttonRow = clientHeight() - 1;
    ui::Rect button = closeButton_->region();
    button.y = buttonRow;
    closeButton_->setRegion(button);
    const int width = clientWidth() - 4;
    title_->setRegion(ui::Rect{2, 0, width, 1});
    // With the initial client size of 64 by 10 the button is in row 9 and the text gets 60 by 6,
    // the same as in the constructor. The text is kept at least one row high.
    text_->setRegion(ui::Rect{2, 2, width, std::max(buttonRow - 3, 1)});
}

int ContextHelpWindow::event(const ui::Event& e) {
    if (e.type == button_value::Cancel) {
        ui::Event close(ui::event::close);
        close.target = this;
        if (ui::Application* app = ui::Application::current()) app->events().put(close);
        return e.type;
    }
    if (e.type == ui::event::resize) {
        // The base class must take the new size first, because layOut works from the client width
        // and height.
        int answer = ui::Window::event(e);
        layOut();
        return answer;
    }
    return ui::Window::event(e);
}

void openContextHelp(const ui::Window& dialog) {
    ui::Application* app = ui::Application::current();
    if (app == nullptr) return;
    auto window = std::make_unique<ContextHelpWindow>(windowTopicName(dialog.name()));
    // Centred while the pointer still owns the window; the next line gives it away.
    app->windows().centre(*window);
    app->windows().add(std::move(window));
}
