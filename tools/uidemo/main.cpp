// Tries the framework in a real terminal: a main window with a menu, a form
// opened as a child window, message boxes, the busy pointer and a fatal
// error.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "ui/Application.h"
#include "ui/Buttons.h"
#include "ui/MessageBox.h"
#include "ui/ObjectTable.h"
#include "ui/TerminalDisplay.h"
#include "ui/Window.h"
#include "ui/storage/StorageFile.h"

namespace {

constexpr int kOpenForm = 20001;
constexpr int kAskQuestion = 20002;
constexpr int kToggleBusy = 20003;
constexpr int kCloseFront = 20004;
constexpr int kFatalError = 20005;
constexpr int kExit = 20006;

// Shows what the user typed or chose in the form's echo line.
int echoField(ui::Object& field, const ui::Event& event, int) {
    ui::Window* window = field.window();
    ui::Object* echo = window != nullptr ? window->find("WFP_ECHO") : nullptr;
    if (echo == nullptr) return 0;
    if (event.type == ui::event::select) echo->setText(field.name() + " is now \"" + field.text() + "\"");
    if (event.type == ui::event::change) echo->setText(field.name() + (event.value != 0 ? " checked" : " cleared"));
    return 0;
}

class FormWindow : public ui::Window {
public:
    FormWindow() : ui::Window("W_DEMO_FORM", nullptr) {}
    int event(const ui::Event& e) override {
        if (e.type == ui::kOkValue || e.type == ui::kCancelValue) {
            if (e.type == ui::kOkValue) {
                ui::messageBox("Demo form", "Hello, " + find("WFI_NAME")->text() + "!", ui::kBoxOk);
            }
            requestClose();
            return e.type;
        }
        return ui::Window::event(e);
    }
};

class MainWindow : public ui::Window {
public:
    MainWindow() : ui::Window("W_DEMO_MAIN", nullptr) {}
    int event(const ui::Event& e) override {
        switch (e.type) {
            case kOpenForm: {
                auto form = std::make_unique<FormWindow>();
                if (form->storageError()) {
                    ui::messageBox("Demo", "The form could not be read.", ui::kBoxOk);
                } else {
                    add(std::move(form));
                }
                return e.type;
            }
            case kAskQuestion: {
                ui::BoxAnswer answer = ui::messageBox("Question", "Is 100% of this shown as text? %s %d", ui::kBoxOkCancel);
                find("WFD_STATUS")->setText(answer == ui::BoxAnswer::ok ? "You chose OK." : "You chose Cancel.");
                return e.type;
            }
            case kToggleBusy:
                busy_ = !busy_;
                ui::setPointerImage(busy_ ? ui::kPointerImageWait : ui::kPointerImageNormal);
                return e.type;
            case kCloseFront:
                event(ui::Event(ui::event::closeCurrentChild));
                return e.type;
            case kFatalError:
                // Ends as the program's fatal errors do: the box, then exit(),
                // with the terminal put back by the display's exit handler.
                ui::showFatalErrorWindow("uidemo, 1");
                std::exit(-1);
            case kExit:
                ui::Application::current()->events().put(ui::Event(ui::event::exitRequest));
                return e.type;
            default:
                return ui::Window::event(e);
        }
    }

private:
    bool busy_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    std::string storagePath = argc > 1 ? argv[1] : HERON_UIDEMO_STORAGE;
    auto storage = std::make_unique<ui::StorageFile>(storagePath);
    if (storage->hasError()) {
        std::fprintf(stderr, "uidemo: %s: %s\n", storagePath.c_str(), storage->error().c_str());
        return 1;
    }
    ui::userFunctionTable().registerFunction("callback", echoField);

    ui::TerminalDisplay display;
    if (!display.isOpen()) {
        std::fprintf(stderr, "uidemo: needs a terminal\n");
        return 1;
    }
    ui::Application application(display);
    application.setDefaultStorage(std::move(storage));
    auto main = std::make_unique<MainWindow>();
    if (main->storageError()) {
        ui::restoreTerminal();
        std::fprintf(stderr, "uidemo: W_DEMO_MAIN could not be read\n");
        return 1;
    }
    main->setMaximized(true);
    ui::Window& shown = application.windows().add(std::move(main));
    application.windows().setScreenWindow(&shown);
    application.windows().setExitFunction([] {
        return ui::messageBox("Exit", "End the demo?", ui::kBoxOkCancel) == ui::BoxAnswer::ok ? ui::kAnswerEnd
                                                                                              : ui::kAnswerContinue;
    });

    ui::Event e;
    int answer = ui::kAnswerContinue;
    while (answer != ui::kAnswerEnd && answer != ui::kAnswerNoWindow) {
        if (!application.events().get(e, ui::Wait::yes)) break;
        answer = application.windows().dispatch(e);
    }
    return 0;
}
