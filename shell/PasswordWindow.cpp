#include "shell/PasswordWindow.h"

#include "base/Messages.h"
#include "base/ProgramEvents.h"
#include "ui/Application.h"

namespace {

constexpr const char* kModule = "password";
// Lines of the fatal errors this module reports.
constexpr int kMissingPromptLine = 44;  // the window lacks its prompt WFP_PASSWORD
constexpr int kMissingFieldLine = 45;  // the window lacks its field WFI_PASSWORD
constexpr int kNoPasswordFieldLine = 61;  // the field is gone when the typed password is read
constexpr int kTries = 3;
constexpr int kWrongAnswerMessage = 137;
constexpr int kRefusedMessage = 138;

enum class TryEnd {
    ok,           // OK of any window
    cancel,       // Cancel of any window
    loopEnded,    // the window manager answered end or no window
    windowGone,   // the password window was closed under the check
    inputEnded,   // no input will ever come
};

// Runs the events of one try until it ends. Menu commands (and the program
// events above them) are dropped meanwhile, so that nothing can be opened
// past the check.
TryEnd runTry(ui::Application& app, const PasswordWindow& window) {
    ui::Event e;
    for (;;) {
        e = ui::Event{};
        if (!app.events().get(e, ui::Wait::yes)) return TryEnd::inputEnded;
        if (e.type == button_value::Ok) return TryEnd::ok;
        if (e.type == button_value::Cancel) return TryEnd::cancel;
        if (e.type >= kFirstCommandId) continue;
        int answer = app.windows().dispatch(e);
        if (!app.windows().isManaged(&window)) return TryEnd::windowGone;
        if (answer == ui::kAnswerEnd || answer == ui::kAnswerNoWindow) return TryEnd::loopEnded;
    }
}

}  // namespace

PasswordWindow::PasswordWindow() : FormWindow("W_PASSWORD") {
    // Modal whatever the data file says: the windows behind it get no input.
    setModal(true);
    if (find("WFP_PASSWORD") == nullptr) fatalError(kModule, kMissingPromptLine);
    if (find("WFI_PASSWORD") == nullptr) fatalError(kModule, kMissingFieldLine);
}

int PasswordWindow::event(const ui::Event& e) {
    // Enter in the password field is the window's OK, as people expect.
    if (e.isKey(ui::Key::enter) && currentField() == &passwordField()) {
        if (ui::Application* app = ui::Application::current()) app->events().put(ui::Event(button_value::Ok));
        return e.type;
    }
    return ui::Window::event(e);
}

int PasswordWindow::fieldCallback(ui::Object&, const ui::Event& e, int) { return e.type; }

ui::Object& PasswordWindow::passwordField() const {
    ui::Object* field = find("WFI_PASSWORD");
    if (field == nullptr) fatalError(kModule, kNoPasswordFieldLine);
    return *field;
}

std::string PasswordWindow::typedPassword() const { return passwordField().text(); }

void PasswordWindow::clearTypedPassword() { passwordField().setText(std::string()); }

int askStartupPassword(std::unique_ptr<PasswordWindow> window, const PasswordField& password) {
    ui::Application* app = ui::Application::current();
    if (app == nullptr || window == nullptr) return 0;
    app->windows().centre(*window);
    PasswordWindow& shown = static_cast<PasswordWindow&>(app->windows().add(std::move(window)));
    int result = 0;
    for (int tries = 1; tries <= kTries; ++tries) {
        TryEnd end = runTry(*app, shown);
        if (end == TryEnd::loopEnded) continue;
        // Cancel, or the window or the input gone: refused.
        if (end != TryEnd::ok) break;
        if (passwordMatches(password, shown.typedPassword())) {
            result = 1;
            break;
        }
        askMessage(tries < kTries ? kWrongAnswerMessage : kRefusedMessage, 0);
        // The box runs events of its own: the window may have gone meanwhile.
        if (!app->windows().isManaged(&shown)) break;
        shown.clearTypedPassword();
    }
    if (app->windows().isManaged(&shown)) app->windows().remove(shown);
    return result;
}
