// A long run of arbitrary keys and clicks on stored windows, child windows,
// menus and boxes must leave the framework whole: no crash, the focus on a
// managed object, every frame drawn.

#include <gtest/gtest.h>

#include <random>

#include "tests/ui/UiTestStorage.h"
#include "ui/HeadlessScreen.h"
#include "ui/MessageBox.h"
#include "ui/ObjectTable.h"
#include "ui/Table.h"

namespace ui {
namespace {

// Writes the event's value into each direct child of the asking object, which gives a table's
// cells some content when their row is requested. Other events change nothing.
int fillAnything(Object& object, const Event& e, int) {
    if (e.type == event::rowContent) {
        for (const auto& cell : object.children()) cell->setText(std::to_string(e.value));
    }
    return 0;
}

// The main window opens the form as a child window on 20001 and asks a
// question on 20002, as a program's main window would.
class RandomMain : public Window {
public:
    RandomMain() : Window("W_MAIN", nullptr) {}
    int event(const Event& e) override {
        // With more than five children, open requests are taken but add nothing. Without this cap
        // a long random run could pile up windows.
        if ((e.type == 20001 || e.type == 20002) && children().size() > 5) return e.type;
        if (e.type == 20001) {
            add(std::make_unique<Window>("W_FORM", nullptr));
            return e.type;
        }
        if (e.type == 20002) {
            // The count runs 1 to 6, then 0, and round again, so an open table grows step by step
            // and at every seventh request becomes empty, perhaps while it holds the focus.
            if (auto* table = find("WFI_CHANNELS")) static_cast<Table*>(table)->setRecordCount(++rows_ % 7);
            add(std::make_unique<Window>("W_TABLE", nullptr));
            return e.type;
        }
        // The box's answer is not looked at. The close is queued either way and is handled after
        // this handler has returned.
        if (e.type == kOkValue || e.type == kCancelValue) {
            messageBox("Sure?", "Close it?", kBoxOkCancel);
            Application::current()->events().put(Event(event::close));
            return e.type;
        }
        return Window::event(e);
    }

private:
    int rows_ = 0;
};

TEST(RandomInputTest, ArbitraryKeysAndClicksLeaveTheFrameworkWhole) {
    userFunctionTable().registerFunction("callback", fillAnything);
    HeadlessScreen screen;
    screen.useStorage(testing::compileStorage(testing::kFormSource));
    auto main = std::make_unique<RandomMain>();
    main->setMaximized(true);
    Window& shown = screen.show(std::move(main));
    screen.windows().setScreenWindow(&shown);
    screen.windows().setExitFunction([] { return kAnswerContinue; });

    const Key keys[] = {Key::tab,  Key::enter, Key::escape, Key::up,        Key::down, Key::left,
                        Key::right, Key::home, Key::end,    Key::pageUp,    Key::pageDown,
                        Key::backspace, Key::del, Key::f10};
    // The standard fixes the numbers mt19937 gives for a seed, so a step named in a failure
    // message can be reached again by running the same build.
    std::mt19937 random(20261227);
    int opened = 0;
    for (int step = 0; step < 1500; ++step) {
        // Of the 20 values, 10 give keys, 4 typed characters, 2 Alt letters, 3 clicks and 1 a
        // queued open or close request, so windows get plenty of input between being opened and
        // closed.
        int choice = static_cast<int>(random() % 20);
        if (choice < 10) {
            screen.display().queueInput(Event::keyDown(keys[random() % std::size(keys)],
                                                       random() % 5 == 0 ? modifier::shift : 0));
        } else if (choice < 14) {
            screen.display().queueInput(Event::typed(static_cast<char>('0' + random() % 75)));
        } else if (choice < 16) {
            screen.display().queueInput(Event::typed("fwxo"[random() % 4], modifier::alt));
        } else if (choice < 19) {
            Point at{static_cast<int>(random() % 80), static_cast<int>(random() % 25)};
            screen.display().queueInput(Event::mouse(message::leftButtonDown, at));
            screen.display().queueInput(Event::mouse(message::leftButtonUp, at));
        } else if (random() % 2 == 0) {
            screen.events().put(Event(random() % 2 == 0 ? 20001 : 20002));
        } else {
            screen.events().put(Event(random() % 2 == 0 ? event::close : event::closeCurrentChild));
        }
        // The answer must be in place before settle(), because a handler that runs there may open
        // a box and wait for it.
        screen.answerBoxes({random() % 2 == 0 ? BoxAnswer::ok : BoxAnswer::cancel});
        // Compared across settle(), so a step counts as an opening only if it leaves more children
        // than it found.
        std::size_t before = shown.children().size();
        screen.settle();
        if (shown.children().size() > before) ++opened;
        Object* focus = screen.focused();
        ASSERT_NE(focus, nullptr) << "step " << step;
        ASSERT_TRUE(screen.windows().isManaged(focus)) << "step " << step;
    }
    EXPECT_FALSE(screen.text().empty());
    // The run reached the boxes and the child windows, not only the main window.
    EXPECT_GT(screen.boxes().size(), 5u);
    EXPECT_GT(opened, 20);
    userFunctionTable().clear();
}

}  // namespace
}  // namespace ui
