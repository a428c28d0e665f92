/*
 * Fills a list with the known radio models and loads the template of the one chosen. The list is
 * filled on the show event, each item carrying its model code as the button's value; OK, or
 * activating an item, leads to loadChosenTemplate, which passes that code to the template loader.
 * A load reports to the main window through TemplateLoadOnMain. After a successful one the window
 * closes by a posted event, with closing_ holding off a second OK in between.
 */
#include "shell/files/NewCodePlugWindow.h"

#include <cstdio>
#include <memory>

#include "base/CommandTable.h"
#include "base/CommandValues.h"
#include "base/EditionData.h"
#include "base/Messages.h"
#include "files/Templates.h"
#include "model/CodePlug.h"
#include "model/ModelTable.h"
#include "shell/LoadedCodePlug.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowTemplateHooks.h"
#include "ui/Application.h"
#include "ui/Buttons.h"
#include "ui/Lists.h"

namespace {

constexpr const char* kModule = "c_new";
constexpr int kMissingListLine = 104;
constexpr int kEmptyListLine = 193;
constexpr int kFileWindowHotKey = 255;

// The load reports back to the main window.
class TemplateLoadOnMain : public MainWindowTemplateHooks {
public:
    explicit TemplateLoadOnMain(MainWindow& main) : main_(main) {}
    void codePlugLoaded(int part, const std::string& sourceText) override { onCodePlugLoaded(main_, part, sourceText); }

private:
    MainWindow& main_;
};

}  // namespace

NewCodePlugWindow::NewCodePlugWindow(MainWindow& main, int commandId)
    : FormWindow(commandTable().findCommandById(commandId).windowName), main_(main) {
    if (loadFailed()) return;
    modelList_ = findAs<ui::VtList>("WFI_MODEL_LIST");
    if (modelList_ == nullptr) fatalError(kModule, kMissingListLine);
    CommandEntry& entry = commandTable().findCommandById(commandId);
    // The end record stands for a command that was not found and must not be given a window.
    if (!commandTable().isEndRecord(entry)) entry.openWindow = this;
    setHotKey(kFileWindowHotKey);
}

NewCodePlugWindow::~NewCodePlugWindow() = default;

int NewCodePlugWindow::event(const ui::Event& e) {
    switch (e.type) {
    case ui::event::show: {
        const int answer = ui::Window::event(e);
        // Runs after the base class has handled show; a repeated show finds the list filled and
        // leaves it alone, selection included.
        fillModelList();
        return answer;
    }
    case ui::event::removed: {
        releaseCommandEntry();
        break;
    }
    case button_value::Ok:
        if (!closing_) loadChosenTemplate();
        return e.type;
    case button_value::Cancel:
        close();
        return e.type;
    default:
        break;
    }
    return ui::Window::event(e);
}

// Enter (or a second click) on a model chooses it as OK does.
int NewCodePlugWindow::fieldCallback(ui::Object& field, const ui::Event& e, int) {
    if (e.type == ui::event::activate && field.parent() == modelList_) {
        // Posted rather than handled here, so the choice takes the same path as the OK button,
        // closing_ check included.
        ui::Event ok(button_value::Ok);
        ok.target = this;
        if (ui::Application* app = ui::Application::current()) app->events().put(ok);
    }
    return 0;
}

void NewCodePlugWindow::fillModelList() {
    if (modelList_ == nullptr || modelList_->count() > 0) return;
    rewindModels();
    // The record with an empty model number ends the table and is not listed. rewindModels must
    // come first, since nextModel goes on from where the last call stopped.
    for (const ModelRecord* model = &nextModel(); model->modelNumber[0] != '\0'; model = &nextModel()) {
        auto item = std::make_unique<ui::Button>(model->modelNumber, model->modelCode);
        char name[32];
        // Code 0x2A gives WFB_MODEL_002A.
        std::snprintf(name, sizeof name, "WFB_MODEL_%4.4X", model->modelCode);
        item->setName(name);
        modelList_->add(std::move(item));
    }
    if (modelList_->count() == 0) fatalError(kModule, kEmptyListLine);
    modelList_->selectItem(modelList_->firstChild());
}

void NewCodePlugWindow::loadChosenTemplate() {
    auto* chosen = dynamic_cast<ui::Button*>(modelList_ ? modelList_->current() : nullptr);
    if (chosen == nullptr) return;
    TemplateLoadOnMain hooks(main_);
    if (newCodePlugFromTemplate(WorkingCopy, static_cast<std::uint16_t>(chosen->value()), editionBlock.editionMode,
                                hooks))
        close();
}

void NewCodePlugWindow::close() {
    closing_ = true;
    ui::Event closeEvent(ui::event::close);
    closeEvent.target = this;
    if (ui::Application* app = ui::Application::current()) app->events().put(closeEvent);
}
