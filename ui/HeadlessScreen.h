#pragma once
// Everything a window test needs in one object: a headless display, an
// application on it, a virtual clock and the verbs of a person at the
// keyboard. Each verb runs the events it causes before it returns:
//
//   HeadlessScreen screen;
//   screen.useStorage(path);
//   screen.open("W_SAMPLE_FORM");
//   screen.type("1234");
//   screen.press(Key::Enter);
//   EXPECT_THAT(screen.text(), HasSubstr("1234"));
//   screen.click("BTN_OK");

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ui/Application.h"
#include "ui/HeadlessDisplay.h"
#include "ui/Window.h"
#include "ui/storage/StorageFile.h"

namespace ui {

class HeadlessScreen {
public:
    HeadlessScreen(int columns = 80, int rows = 25);
    ~HeadlessScreen();
    HeadlessScreen(const HeadlessScreen&) = delete;
    HeadlessScreen& operator=(const HeadlessScreen&) = delete;

    Application& application() { return application_; }
    HeadlessDisplay& display() { return display_; }
    WindowManager& windows() { return application_.windows(); }
    EventManager& events() { return application_.events(); }
    VirtualClock& clock() { return clock_; }

    // Makes the storage file at path the default storage; false when it
    // could not be read.
    bool useStorage(const std::string& path);
    void useStorage(std::unique_ptr<StorageFile> storage);
    // Builds a window by name from the default storage and adds it; null
    // (nothing added) when it could not be read.
    Window* open(const std::string& windowName);
    // Adds a window built by the caller.
    Window& show(std::unique_ptr<Window> window);

    // Input, each followed by settle().
    void type(std::string_view text);
    void press(Key key, unsigned modifiers = 0);
    void pressAlt(char letter);
    // Clicks the named object (in any window, front first) at its middle;
    // false when no drawn object has that name.
    bool click(const std::string& objectName);
    void click(Point cell);
    // Two clicks: on a list item the second activates it (1012).
    bool doubleClick(const std::string& objectName);
    void post(const Event& event);

    // Dispatches every queued event and every scripted input. Answers the
    // window manager's last answer.
    int settle();
    // Moves the virtual clock on by ms, firing the timers that come due.
    void advance(std::uint32_t ms);

    // Answers for the next message boxes.
    void answerBoxes(std::initializer_list<BoxAnswer> answers);
    const std::vector<RecordedBox>& boxes() const { return display_.boxes(); }

    // The screen as text (drawn now), one row per line without trailing blanks.
    std::string text();
    std::string line(int row);
    // How a cell is drawn (disabled, current, ...).
    Attribute attributeAt(Point cell);
    // The first object of that name in the managed windows, front first.
    Object* find(const std::string& name) const;
    template <typename T>
    T* findAs(const std::string& name) const { return dynamic_cast<T*>(find(name)); }
    // The object that keys go to now.
    Object* focused() const;
    int lastAnswer() const { return lastAnswer_; }
    // Whether a dispatch answered kAnswerEnd or kAnswerNoWindow.
    bool ended() const { return ended_; }

private:
    HeadlessDisplay display_;
    VirtualClock clock_;
    Application application_;
    int lastAnswer_ = kAnswerContinue;
    bool ended_ = false;
};

}  // namespace ui
