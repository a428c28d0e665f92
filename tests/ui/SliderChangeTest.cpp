// A slider tells the program each move (1004) and, when the user moved it,
// the change to take (1002); a value the program sets is no change.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ui/HeadlessScreen.h"
#include "ui/ScrollBar.h"

using ::testing::ElementsAre;

namespace ui {
namespace {

// The tests put one slider in a window on a headless screen, drive it by keys, clicks and
// setValue, and compare the exact order of events it reports. The slider's user function appends
// each move or select event as a pair of type and value to a single list that outlives the tests,
// so it has to be emptied before every step that is checked.
std::vector<std::pair<int, int>>& heard() {
    static std::vector<std::pair<int, int>> events;
    return events;
}

int noteSliderEvent(Object&, const Event& e, int) {
    if (e.type == event::sliderMove || e.type == event::select) heard().emplace_back(e.type, e.value);
    return 0;
}

class SliderChangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        heard().clear();
        auto window = std::make_unique<Window>("Tuning", Rect{0, 0, 40, 10});
        auto bar = std::make_unique<ScrollBar>(false);
        bar->setRegion(Rect{2, 2, 21, 1});
        bar->setUserFunction(noteSliderEvent);
        // The window takes ownership of the bar below, so this plain pointer is fetched before the
        // move; it is valid only while the screen keeps the window.
        slider = bar.get();
        window->add(std::move(bar));
        Window& shown = screen.show(std::move(window));
        // The slider starts at 10 with a lowest value of 0; an arrow key moves it by 1 and a page
        // key by 5.
        ScrollRange range{10, 0, 20, 5, 1};
        slider->event(Event::withData(event::scrollRange, &range));
        shown.focus(*slider);
        // Setting the range and the focus may already have reported events, which must not count
        // in the tests.
        heard().clear();
    }
    HeadlessScreen screen;
    ScrollBar* slider = nullptr;
};

TEST_F(SliderChangeTest, AMoveByTheUserIsAChangeTheProgramTakes) {
    screen.press(Key::right);
    // From 11 a page up takes 5 away, giving 6.
    screen.press(Key::pageUp);
    EXPECT_THAT(heard(), ElementsAre(std::pair{event::sliderMove, 11}, std::pair{event::select, 11},
                                     std::pair{event::sliderMove, 6}, std::pair{event::select, 6}));
    heard().clear();
    // A click after the thumb moves a large step on.
    Rect area = slider->screenArea();
    screen.click(Point{area.right() - 1, area.y});
    EXPECT_THAT(heard(), ElementsAre(std::pair{event::sliderMove, 11}, std::pair{event::select, 11}));
}

TEST_F(SliderChangeTest, AValueSetByTheProgramOrAKeyAtTheEndIsNoChange) {
    slider->setValue(3);
    EXPECT_THAT(heard(), ElementsAre(std::pair{event::sliderMove, 3}));
    heard().clear();
    screen.press(Key::home);
    // The slider already stands at 0 after home, so this key must add nothing to the list.
    screen.press(Key::left);
    EXPECT_THAT(heard(), ElementsAre(std::pair{event::sliderMove, 0}, std::pair{event::select, 0}));
}

}  // namespace
}  // namespace ui
