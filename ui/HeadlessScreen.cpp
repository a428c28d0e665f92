/*
 * Runs an application without a real screen: a verb queues input on the display or an event in the
 * application's queue, then settle() draws, fetches and dispatches until nothing is left. A caller
 * therefore sees the finished result as soon as the verb returns. Reading the screen redraws
 * first, so changes made directly on a window show up too. The constructor installs the virtual
 * clock through a global setter and the destructor takes it out again, so the lifetimes of two
 * such objects must not overlap.
 */
#include "ui/HeadlessScreen.h"

#include <stdexcept>

#include "ui/storage/StorageFile.h"

namespace ui {

namespace {
// More events than any real window causes: something posts without end.
constexpr int kSettleLimit = 100000;
}  // namespace

HeadlessScreen::HeadlessScreen(int columns, int rows) : display_(columns, rows), application_(display_) {
    setMillisecondClock(&clock_);
    application_.setBoxAnswerer(&display_);
}

HeadlessScreen::~HeadlessScreen() {
    // Windows may still talk to the clock while they go.
    while (!application_.windows().empty()) {
        // Ownership comes back from remove(), so the window dies here, while the display, the
        // clock and the application still exist.
        std::unique_ptr<Window> window = application_.windows().remove(*application_.windows().front());
        window.reset();
    }
    setMillisecondClock(nullptr);
}

bool HeadlessScreen::useStorage(const std::string& path) {
    auto storage = std::make_unique<StorageFile>(path);
    bool good = storage->isOpen() && !storage->hasError();
    // The new storage becomes the default even when it could not be read, so after a false answer
    // the earlier one is gone.
    application_.setDefaultStorage(std::move(storage));
    return good;
}

void HeadlessScreen::useStorage(std::unique_ptr<StorageFile> storage) { application_.setDefaultStorage(std::move(storage)); }

Window* HeadlessScreen::open(const std::string& windowName) {
    auto window = std::make_unique<Window>(windowName, nullptr);
    if (window->storageError()) return nullptr;
    Window& shown = show(std::move(window));
    return &shown;
}

Window& HeadlessScreen::show(std::unique_ptr<Window> window) {
    Window& shown = application_.windows().add(std::move(window));
    settle();
    return shown;
}

void HeadlessScreen::type(std::string_view text) {
    for (char c : text) display_.queueInput(Event::typed(c));
    settle();
}

void HeadlessScreen::press(Key key, unsigned modifiers) {
    display_.queueInput(Event::keyDown(key, modifiers));
    settle();
}

void HeadlessScreen::pressAlt(char letter) {
    display_.queueInput(Event::typed(letter, modifier::alt));
    settle();
}

Object* HeadlessScreen::find(const std::string& name) const {
    for (const auto& window : application_.windows().windows()) {
        if (window->name() == name) return window.get();
        if (Object* found = window->find(name)) return found;
    }
    return nullptr;
}

Object* HeadlessScreen::focused() const {
    Window* front = application_.windows().front();
    if (front == nullptr) return nullptr;
    Object* object = front;
    while (object->current() != nullptr) object = object->current();
    return object;
}

bool HeadlessScreen::click(const std::string& objectName) {
    application_.redraw();
    Object* object = find(objectName);
    // The redraw above has refreshed the areas; an object that takes no room on the screen has no
    // cell to click.
    if (object == nullptr || object->screenArea().width <= 0) return false;
    Rect area = object->screenArea();
    // Halves round down: an area at column 10 with width 5 is clicked at column 12.
    click(Point{area.x + area.width / 2, area.y + area.height / 2});
    return true;
}

bool HeadlessScreen::doubleClick(const std::string& objectName) {
    // The second click looks the name up afresh, so the answer is false when the first one made
    // the object disappear.
    return click(objectName) && click(objectName);
}

void HeadlessScreen::click(Point cell) {
    application_.redraw();
    display_.queueInput(Event::mouse(message::leftButtonDown, cell));
    display_.queueInput(Event::mouse(message::leftButtonUp, cell));
    settle();
}

void HeadlessScreen::post(const Event& event) {
    application_.events().put(event);
    settle();
}

// With nothing to dispatch, the answer is the one left from an earlier call.
int HeadlessScreen::settle() {
    Event e;
    int count = 0;
    // Draw before each input, as a person sees the screen before each key.
    while (true) {
        // Queued events are used up before the next drawing, so a burst of them costs one redraw.
        if (!application_.events().hasQueued()) application_.redraw();
        if (!application_.events().get(e, Wait::no)) break;
        if (++count > kSettleLimit) throw std::runtime_error("events keep coming: the queue never empties");
        lastAnswer_ = application_.windows().dispatch(e);
        // The loop goes on after an end, so events still waiting are dispatched, and ended_ stays
        // set from then on.
        if (lastAnswer_ == kAnswerEnd || lastAnswer_ == kAnswerNoWindow) ended_ = true;
    }
    application_.redraw();
    return lastAnswer_;
}

void HeadlessScreen::advance(std::uint32_t ms) {
    // The sum may wrap past 32 bits; the signed difference below still measures the time left,
    // provided ms is less than 2^31.
    std::uint32_t end = clock_.now() + ms;
    // Step through the time so that repeating timers tick as often as due.
    while (static_cast<std::int32_t>(end - clock_.now()) > 0) {
        // 25 ms pass as steps of 10, 10 and 5, with the events settled after each.
        std::uint32_t step = std::min<std::uint32_t>(end - clock_.now(), 10);
        clock_.advance(step);
        settle();
    }
}

void HeadlessScreen::answerBoxes(std::initializer_list<BoxAnswer> answers) {
    for (BoxAnswer answer : answers) display_.queueBoxAnswer(answer);
}

std::string HeadlessScreen::text() {
    application_.redraw();
    return display_.lastFrame().text();
}

Attribute HeadlessScreen::attributeAt(Point cell) {
    application_.redraw();
    const CellGrid& frame = display_.lastFrame();
    if (cell.x < 0 || cell.y < 0 || cell.x >= frame.columns() || cell.y >= frame.rows()) return Attribute::normal;
    return frame.at(cell.x, cell.y).attribute;
}

std::string HeadlessScreen::line(int row) {
    application_.redraw();
    return display_.lastFrame().line(row);
}

}  // namespace ui
