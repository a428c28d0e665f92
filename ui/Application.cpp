#include "ui/Application.h"

#include "platform/ProgramDirectory.h"
#include "ui/Window.h"
#include "ui/storage/StorageFile.h"

namespace ui {

namespace {
Application* currentApplication = nullptr;
}

Application::Application(Display& display)
    : display_(display),
      events_(display),
      windows_(display),
      grid_(display.columns(), display.rows()),
      previous_(currentApplication) {
    currentApplication = this;
    events_.setIdleHook([this] { redraw(); });
}

Application::~Application() {
    currentApplication = previous_;
}

Application* Application::current() { return currentApplication; }

void Application::setDefaultStorage(std::unique_ptr<StorageFile> storage) { storage_ = std::move(storage); }

std::unique_ptr<StorageFile> Application::openStorage(const std::string& fileName) {
    auto storage = std::make_unique<StorageFile>();
    std::optional<std::filesystem::path> path = platform::findOnSearchPath(fileName);
    // A name that is found nowhere still opens (and fails) under its own
    // name, so that the error names the file.
    storage->open(path ? path->string() : fileName);
    return storage;
}

std::vector<std::string> Application::searchPath() const { return platform::searchPath(); }

void Application::redraw() {
    if (drawing_) return;
    drawing_ = true;
    if (grid_.columns() != display_.columns() || grid_.rows() != display_.rows()) {
        grid_.resize(display_.columns(), display_.rows());
    }
    windows_.draw(grid_, events_.pointerImage() == kPointerImageWait);
    display_.present(grid_);
    drawing_ = false;
}

int Application::dispatchPending() {
    int answer = kAnswerContinue;
    Event e;
    while (events_.get(e, Wait::no)) answer = windows_.dispatch(e);
    return answer;
}

bool Application::runUntilClosed(const Window& window) {
    // The window is seen before any key can answer it.
    redraw();
    Event e;
    while (windows_.isManaged(&window)) {
        if (!events_.get(e, Wait::yes)) return false;
        windows_.dispatch(e);
    }
    return true;
}

void setPointerImage(int image) {
    if (Application* app = Application::current()) app->events().deviceImage(kMouseDevice, image);
}

void beep() {
    if (Application* app = Application::current()) app->display().beep();
}

}  // namespace ui
