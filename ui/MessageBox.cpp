/*
 * Builds and runs the modal message boxes and the fatal-error window. A message box is laid out in
 * code: its text is wrapped, the window is sized around the lines, and its buttons report their
 * values as events. The call for a box goes through the current application, which either lets an
 * answerer reply or runs the window modally. The fatal-error window comes from the default storage
 * instead and is driven by an event loop here.
 */
#include "ui/MessageBox.h"

#include <algorithm>

#include "ui/Application.h"
#include "ui/Buttons.h"

namespace ui {

namespace {

constexpr int kBoxTextWidth = 60;

// The text in lines of at most kBoxTextWidth characters, broken at blanks
// where possible.
std::vector<std::string> boxLines(const std::string& text) {
    // An empty text still gives one empty line, and a newline at the end gives an empty last line,
    // since start may equal the text's size.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        while (paragraph.size() > static_cast<std::size_t>(kBoxTextWidth)) {
            // The search includes index 60, so a blank there leaves a full line of 60. A blank at
            // index 0 is passed over, as cutting there would add an empty line. Without a usable
            // blank the word is split: 130 letters give 60, 60 and 10.
            std::size_t cut = paragraph.rfind(' ', kBoxTextWidth);
            if (cut == std::string::npos || cut == 0) cut = kBoxTextWidth;
            lines.push_back(paragraph.substr(0, cut));
            paragraph.erase(0, paragraph[cut] == ' ' ? cut + 1 : cut);
        }
        lines.push_back(paragraph);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

MessageBoxWindow::MessageBoxWindow(const std::string& title, const std::string& text, unsigned buttons,
                                   BoxAnswer& answer)
    : Window(title, Rect{0, 0, 20, 3}), answer_(answer) {
    setModal(true);
    std::vector<std::string> lines = boxLines(text);
    int widest = static_cast<int>(title.size()) + 4;
    for (const std::string& line : lines) widest = std::max(widest, static_cast<int>(line.size()));
    bool question = (buttons & kBoxOkCancel) != 0;
    // With title "Exit" and text "Quit?" widest is 8. A question then takes its minimum of 24,
    // with buttons at columns 2 and 13; an information box takes 12, with OK at column 3.
    int width = std::max(widest + 4, question ? 24 : 12);
    int rows = static_cast<int>(lines.size());
    setClientSize(width, rows + 3);
    for (int i = 0; i < rows; ++i) {
        auto prompt = std::make_unique<Prompt>(lines[static_cast<std::size_t>(i)]);
        prompt->setRegion(Rect{2, i + 1, 0, 0});
        add(std::move(prompt));
    }
    auto ok = std::make_unique<Button>("OK", kOkValue);
    ok->setName("WFB_OK");
    ok->setDefault(true);
    // Taken before ok is moved into the window: the pointer is null afterwards, but the button
    // lives on.
    Button& okButton = *ok;
    if (question) {
        ok->setRegion(Rect{width / 2 - 10, rows + 2, 0, 0});
        add(std::move(ok));
        auto cancel = std::make_unique<Button>("Cancel", kCancelValue);
        cancel->setName("WFB_CANCEL");
        cancel->setRegion(Rect{width / 2 + 1, rows + 2, 0, 0});
        add(std::move(cancel));
    } else {
        ok->setRegion(Rect{(width - 6) / 2, rows + 2, 0, 0});
        add(std::move(ok));
    }
    setCurrentQuietly(&okButton);
}

int MessageBoxWindow::event(const Event& e) {
    if (e.type == kOkValue || e.type == kCancelValue) {
        answer_ = e.type == kOkValue ? BoxAnswer::ok : BoxAnswer::cancel;
        requestClose();
        return e.type;
    }
    return Window::event(e);
}

BoxAnswer messageBox(const std::string& title, const std::string& text, unsigned buttons) {
    bool question = (buttons & kBoxOkCancel) != 0;
    BoxAnswer fallback = question ? BoxAnswer::cancel : BoxAnswer::ok;
    Application* app = Application::current();
    if (app == nullptr) return fallback;
    // The answerer is asked before any window is built.
    if (BoxAnswerer* answerer = app->boxAnswerer()) return answerer->answerBox(title, text, buttons);
    BoxAnswer answer = fallback;
    int button = app->runModal(std::make_unique<MessageBoxWindow>(title, text, buttons, answer));
    // Any result other than the OK button counts as the fallback.
    return button == kOkValue ? BoxAnswer::ok : fallback;
}

bool showFatalErrorWindow(const std::string& info) {
    Application* app = Application::current();
    if (app == nullptr) return false;
    const StorageFile* storage = app->defaultStorage();
    if (storage == nullptr) return false;
    auto window = std::make_unique<Window>(kFatalErrorWindowName, storage);
    if (window->storageError()) return false;
    if (Object* prompt = window->find(kFatalErrorInfoName)) prompt->setText(info);
    app->windows().centre(*window);
    Window& shown = app->windows().add(std::move(window));
    app->redraw();
    Event e;
    while (app->windows().isManaged(&shown)) {
        if (!app->events().get(e, Wait::yes)) break;
        if (e.type == kOkValue) break;
        if (app->windows().dispatch(e) == kOkValue) break;
    }
    // Handling an event may have removed the window, so only its address is used until this check.
    // One still managed is taken out and destroyed at the end of the block.
    if (app->windows().isManaged(&shown)) {
        std::unique_ptr<Window> taken = app->windows().remove(shown);
    }
    return true;
}

}  // namespace ui
