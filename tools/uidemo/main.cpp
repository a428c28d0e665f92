// Tries the framework in a real terminal: a main window with a menu, a form
// opened as a child window, a table of 32 rows and a long text that scroll,
// a modal dialog, a window without Cancel in front of the main window,
// printing to a text file, message boxes, the busy pointer and a fatal
// error.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "ui/Application.h"
#include "ui/Buttons.h"
#include "ui/MessageBox.h"
#include "ui/NumberFields.h"
#include "ui/ObjectTable.h"
#include "ui/Table.h"
#include "ui/TerminalDisplay.h"
#include "ui/TextFilePrinter.h"
#include "ui/TextView.h"
#include "ui/Window.h"
#include "ui/storage/StorageFile.h"

namespace {

// These values reach MainWindow::event as event types, with one case each in its switch. main also
// hands kExit to the window manager as the exit command.
constexpr int kOpenForm = 20001;
constexpr int kAskQuestion = 20002;
constexpr int kToggleBusy = 20003;
constexpr int kCloseFront = 20004;
constexpr int kFatalError = 20005;
constexpr int kExit = 20006;
constexpr int kOpenTable = 20007;
constexpr int kOpenText = 20008;
constexpr int kRunDialog = 20009;
constexpr int kOpenNote = 20010;
constexpr int kPrint = 20011;
constexpr const char* kPrintFile = "uidemo-print.txt";

// The content of the demo table's rows.
int channelRows(ui::Object& object, const ui::Event& event, int) {
    // The object to fill has the table as its direct parent, and the table knows which record is
    // being asked for. Any other event or parent is left alone with answer 0.
    auto* table = dynamic_cast<ui::Table*>(object.parent());
    if (event.type != ui::event::rowContent || table == nullptr) return 0;
    int row = table->currentRecord();
    // Records count from 0, the screen from 1: record 0 shows "1", "Channel 1" and power 0; record
    // 31 shows "32", "Channel 32" and power 1, since 31 % 10 is 1.
    if (object.isA("UIW_TABLE_HEADER")) {
        object.firstChild()->setText(std::to_string(row + 1));
    } else {
        object.find("CHANNEL_NAME")->setText("Channel " + std::to_string(row + 1));
        // The cast is not checked at run time, so CHANNEL_POWER has to stay an IntegerField in the
        // stored row.
        static_cast<ui::IntegerField*>(object.find("CHANNEL_POWER"))->setValue(static_cast<std::int16_t>(row % 10));
    }
    return 0;
}

std::string longText() {
    std::string text = "A text of 200 lines. Up, Down, Page Up, Page Down, Home and End scroll it, "
                       "and so does a click on its scroll bar.\n";
    for (int i = 2; i <= 200; ++i) text += "Line " + std::to_string(i) + "\n";
    return text;
}

// A window that closes on its OK or Close button.
class ClosingWindow : public ui::Window {
public:
    explicit ClosingWindow(const char* name) : ui::Window(name, nullptr) {}
    ClosingWindow(std::string title, ui::Rect client) : ui::Window(std::move(title), client) {}
    int event(const ui::Event& e) override {
        // Buttons post their value as an event type (see Button::press), so OK and Cancel arrive
        // here like other events.
        if (e.type == ui::kOkValue || e.type == ui::kCancelValue) {
            requestClose();
            return e.type;
        }
        return ui::Window::event(e);
    }
};

// Shows what the user typed or chose in the form's echo line.
int echoField(ui::Object& field, const ui::Event& event, int) {
    ui::Window* window = field.window();
    // A field outside a window, or in a window without WFP_ECHO, has nowhere to echo to.
    ui::Object* echo = window != nullptr ? window->find("WFP_ECHO") : nullptr;
    if (echo == nullptr) return 0;
    if (event.type == ui::event::select) echo->setText(field.name() + " is now \"" + field.text() + "\"");
    // A change event carries the new state in its value: CheckBox::toggle sends 1 for checked and
    // 0 for cleared.
    if (event.type == ui::event::change) echo->setText(field.name() + (event.value != 0 ? " checked" : " cleared"));
    return 0;
}

class FormWindow : public ui::Window {
public:
    FormWindow() : ui::Window("W_DEMO_FORM", nullptr) {}
    int event(const ui::Event& e) override {
        if (e.type == ui::kOkValue || e.type == ui::kCancelValue) {
            if (e.type == ui::kOkValue) {
                // The name is read and the box answered before requestClose, while the form still
                // holds its WFI_NAME field. Cancel skips the greeting and goes straight to
                // closing.
                ui::messageBox("Demo form", "Hello, " + find("WFI_NAME")->text() + "!", ui::kBoxOk);
            }
            requestClose();
            return e.type;
        }
        return ui::Window::event(e);
    }
};

// Carries out the demo's commands; a type without a case here goes on to Window::event.
class MainWindow : public ui::Window {
public:
    MainWindow() : ui::Window("W_DEMO_MAIN", nullptr) {}
    int event(const ui::Event& e) override {
        switch (e.type) {
            case kOpenForm: {
                // The form is handed over as a child only when its description could be read;
                // after an error it is destroyed at the end of this block.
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
                // Any answer other than ok is reported as Cancel.
                find("WFD_STATUS")->setText(answer == ui::BoxAnswer::ok ? "You chose OK." : "You chose Cancel.");
                return e.type;
            }
            case kToggleBusy:
                // The wait image is also what makes Application::redraw show the busy marker, so
                // the first command brings "[busy]" up and the second takes it away.
                busy_ = !busy_;
                ui::setPointerImage(busy_ ? ui::kPointerImageWait : ui::kPointerImageNormal);
                return e.type;
            case kCloseFront:
                // Calls this same method again with a type that has no case here, so it falls to
                // the default branch and Window::event closes the child.
                event(ui::Event(ui::event::closeCurrentChild));
                return e.type;
            case kFatalError:
                // Ends as the program's fatal errors do: the box, then exit(),
                // with the terminal put back by the display's exit handler.
                ui::showFatalErrorWindow("uidemo, 1");
                // exit() does not unwind the stack: the display and application objects in main
                // are not destroyed on this path.
                std::exit(-1);
            case kExit:
                // The request waits in the queue until an event loop takes it, by which time this
                // handler has returned.
                ui::Application::current()->events().put(ui::Event(ui::event::exitRequest));
                return e.type;
            case kOpenTable:
                add(std::make_unique<ClosingWindow>("W_DEMO_TABLE"));
                return e.type;
            case kOpenText: {
                auto window = std::make_unique<ClosingWindow>("Long text", ui::Rect{6, 3, 60, 14});
                auto view = std::make_unique<ui::TextView>(longText());
                view->setRegion(ui::Rect{0, 0, 60, 14});
                // The move leaves view empty, so the reference that add answers is the way to
                // reach the text view for the focus. Its region matches the 60 by 14 client area.
                ui::Object& shown = window->add(std::move(view));
                window->focus(shown);
                add(std::move(window));
                return e.type;
            }
            case kRunDialog: {
                // Runs a nested event loop: this case does not go on until the dialog has ended.
                // Without a button the value is kCancelValue.
                int button = ui::Application::current()->runModal(std::make_unique<ui::Window>("W_DEMO_DIALOG", nullptr));
                find("WFD_STATUS")->setText("The dialog ended with button value " + std::to_string(button) + ".");
                return e.type;
            }
            case kOpenNote: {
                auto note = std::make_unique<ClosingWindow>("W_DEMO_NOTE");
                // Centred while note still owns the window. It then goes to the window manager
                // instead of this window's add, so it stands beside the main window rather than
                // inside it.
                ui::Application::current()->windows().centre(*note);
                ui::Application::current()->windows().add(std::move(note));
                return e.type;
            }
            case kPrint: {
                ui::TextFilePrinter printer(kPrintFile, 20);
                if (printer.beginJob("Demo")) {
                    for (int line = 0; line < 30; ++line) {
                        if (line > 0 && line % printer.pageHeight() == 0) printer.newPage();
                        printer.text(2, line % printer.pageHeight(), "Printed line " + std::to_string(line + 1));
                    }
                    printer.endJob();
                }
                // The result is asked for after endJob, so the one message can speak for the whole
                // job.
                ui::messageBox("Print", printer.failed() ? "Printing failed." : std::string("Printed to ") + kPrintFile + ".",
                               ui::kBoxOk);
                return e.type;
            }
            default:
                return ui::Window::event(e);
        }
    }

private:
    bool busy_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    // A path on the command line takes the place of the one built in.
    std::string storagePath = argc > 1 ? argv[1] : HERON_UIDEMO_STORAGE;
    auto storage = std::make_unique<ui::StorageFile>(storagePath);
    if (storage->hasError()) {
        std::fprintf(stderr, "uidemo: %s: %s\n", storagePath.c_str(), storage->error().c_str());
        return 1;
    }
    ui::userFunctionTable().registerFunction("callback", echoField);
    ui::userFunctionTable().registerFunction("channel_rows", channelRows);

    ui::TerminalDisplay display;
    if (!display.isOpen()) {
        std::fprintf(stderr, "uidemo: needs a terminal\n");
        return 1;
    }
    // Declared after the display because it keeps a reference to it; locals are destroyed in
    // reverse order, so the display outlives it. The default storage follows before MainWindow is
    // built, which reads its description from there.
    ui::Application application(display);
    application.setDefaultStorage(std::move(storage));
    auto main = std::make_unique<MainWindow>();
    if (main->storageError()) {
        // The display has taken over the terminal by now, so it is put back before the message is
        // printed.
        ui::restoreTerminal();
        std::fprintf(stderr, "uidemo: W_DEMO_MAIN could not be read\n");
        return 1;
    }
    main->setMaximized(true);
    // The window manager owns the window from here on; the reference lets it be named as the
    // screen window, against which the status line judges whether another window stands in front.
    ui::Window& shown = application.windows().add(std::move(main));
    application.windows().setScreenWindow(&shown);
    application.windows().setExitCommand(kExit);
    application.windows().setExitFunction([] {
        return ui::messageBox("Exit", "End the demo?", ui::kBoxOkCancel) == ui::BoxAnswer::ok ? ui::kAnswerEnd
                                                                                              : ui::kAnswerContinue;
    });

    ui::Event e;
    int answer = ui::kAnswerContinue;
    // Ends when the user confirms the exit, when no window is left, or when get reports the end of
    // input.
    while (answer != ui::kAnswerEnd && answer != ui::kAnswerNoWindow) {
        if (!application.events().get(e, ui::Wait::yes)) break;
        answer = application.dispatch(e);
    }
    return 0;
}
