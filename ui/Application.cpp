#include "ui/Application.h"

#include "platform/ProgramDirectory.h"
#include "ui/Buttons.h"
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

namespace {

// Whether value is the value of a button of window (not of a child window's).
bool isButtonValue(const Object& container, int value) {
    if (value == 0) return false;
    for (const auto& child : container.children()) {
        if (dynamic_cast<const Window*>(child.get()) != nullptr) continue;
        if (auto* button = dynamic_cast<const Button*>(child.get()); button != nullptr && button->value() == value) return true;
        if (isButtonValue(*child, value)) return true;
    }
    return false;
}

}  // namespace

int Application::runModal(std::unique_ptr<Window> window) {
    window->setModal(true);
    windows_.centre(*window);
    Window& shown = windows_.add(std::move(window));
    redraw();
    Event e;
    while (windows_.isManaged(&shown)) {
        if (!events_.get(e, Wait::yes)) {
            std::unique_ptr<Window> taken = windows_.remove(shown);
            return kCancelValue;
        }
        bool forShown = (e.target == nullptr && windows_.front() == &shown) || e.target == &shown;
        int button = forShown && isButtonValue(shown, e.type) ? e.type : 0;
        int answer = windows_.dispatch(e);
        if (button == 0) continue;
        if (!windows_.isManaged(&shown)) return button;
        if (answer == kAnswerContinue) {
            // Nobody took the button: it ends the dialog.
            std::unique_ptr<Window> taken = windows_.remove(shown);
            return button;
        }
    }
    return kCancelValue;
}

void setPointerImage(int image) {
    if (Application* app = Application::current()) app->events().deviceImage(kMouseDevice, image);
}

void beep() {
    if (Application* app = Application::current()) app->display().beep();
}

}  // namespace ui
