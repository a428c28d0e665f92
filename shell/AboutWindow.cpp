/*
 * Builds the about window from its form, places it low on the screen and hands it to the window
 * manager. Its texts are filled in whenever it is shown, and OK queues a close event for it.
 */
#include "shell/AboutWindow.h"

#include <algorithm>
#include <memory>
#include <string>

#include "base/EditionData.h"
#include "base/ProgramEvents.h"
#include "ui/Application.h"

StartupWindow::StartupWindow() : FormWindow("W_STARTUP") {}

StartupWindow* StartupWindow::open() {
    ui::Application* app = ui::Application::current();
    if (app == nullptr) return nullptr;
    auto window = std::make_unique<StartupWindow>();
    if (window->loadFailed()) return nullptr;
    app->windows().centre(*window);
    // Low on the screen, just above the status line: the main window's status
    // displays stay in view above it and the password window in the middle.
    ui::Rect region = window->region();
    // The bottom row stays free: on 25 rows a window 10 high starts at row 14 and ends at row 23.
    // A window too tall for the screen starts at row 0.
    region.y = std::max(app->display().rows() - 1 - window->height(), 0);
    window->setRegion(region);
    return static_cast<StartupWindow*>(&app->windows().add(std::move(window)));
}

int StartupWindow::event(const ui::Event& e) {
    if (e.type == ui::event::show) {
        int answer = ui::Window::event(e);
        fillTexts();
        return answer;
    }
    if (e.type == button_value::Ok) {
        ui::Event close(ui::event::close);
        close.target = this;
        if (ui::Application* app = ui::Application::current()) app->events().put(close);
        return e.type;
    }
    return ui::Window::event(e);
}

int StartupWindow::fieldCallback(ui::Object&, const ui::Event&, int) { return 0; }

void StartupWindow::fillTexts() {
    auto setText = [this](const char* name, const std::string& text) {
        if (ui::Object* field = find(name)) field->setText(text);
    };
    // A null KitNumber must become an empty text first, as a string cannot be built from a null
    // pointer.
    const std::string kit = editionBlock.KitNumber ? editionBlock.KitNumber : "";
    setText("WFD_SWVER_NO", kReleaseText);
    setText("WFD_SWVER_DATE", kReleaseDateText);
    setText("WFD_KIT_NUMBER", kit);
    if (kit.empty()) setText("WFP_KIT_NUMBER", "");
}
