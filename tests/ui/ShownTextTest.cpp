// Text that the program gives an object is shown as it stands; only
// captions (stored, or given with setCaption) use "&" for their hot letter. And the
// flag and status numbers that the program's code writes as numbers.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ui/Buttons.h"
#include "ui/HeadlessScreen.h"
#include "ui/Lists.h"
#include "ui/Menus.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace ui {
namespace {

// Each object is given its text at run time, as a display gets a file name.
TEST(ShownTextTest, TextSetAtRunTimeKeepsItsAmpersands) {
    HeadlessScreen screen;
    auto window = std::make_unique<Window>("Texts", Rect{0, 0, 60, 10});
    auto display = std::make_unique<Prompt>();
    display->setRegion(Rect{1, 1, 30, 1});
    Prompt& source = *display;
    window->add(std::move(display));
    auto button = std::make_unique<Button>("", 10000);
    button->setRegion(Rect{1, 2, 0, 0});
    Button& pressed = *button;
    window->add(std::move(button));
    auto list = std::make_unique<VtList>();
    list->setRegion(Rect{1, 4, 30, 3});
    auto item = std::make_unique<Button>("R&&D & co.per");
    list->add(std::move(item));
    window->add(std::move(list));
    screen.show(std::move(window));

    source.setText("R&D.per");
    pressed.setText("Save & close");
    std::string shown = screen.text();
    EXPECT_THAT(shown, HasSubstr("R&D.per"));
    EXPECT_THAT(shown, HasSubstr("[ Save & close ]"));
    EXPECT_THAT(shown, HasSubstr("R&&D & co.per"));
    EXPECT_EQ(source.text(), "R&D.per");
}

// A list item longer than its list is cut at the list's edge; what stands
// beside the list stays readable.
TEST(ShownTextTest, ALongListItemEndsAtTheListsEdge) {
    HeadlessScreen screen;
    auto window = std::make_unique<Window>("Lists", Rect{0, 0, 60, 8});
    auto list = std::make_unique<VtList>();
    list->setRegion(Rect{1, 1, 12, 3});
    list->add(std::make_unique<Button>("a-very-long-directory-name"));
    window->add(std::move(list));
    auto beside = std::make_unique<Prompt>("BESIDE");
    beside->setRegion(Rect{14, 1, 10, 1});
    window->add(std::move(beside));
    screen.show(std::move(window));
    const std::string shown = screen.text();
    EXPECT_THAT(shown, HasSubstr("a-very-lon"));
    EXPECT_THAT(shown, Not(HasSubstr("a-very-long")));
    EXPECT_THAT(shown, HasSubstr("BESIDE"));
}

TEST(ShownTextTest, CaptionsStillMarkTheirHotLetter) {
    HeadlessScreen screen;
    auto window = std::make_unique<Window>("Captions", Rect{0, 0, 60, 10});
    auto prompt = std::make_unique<Prompt>();
    prompt->setCaption("&Name && number:");
    prompt->setRegion(Rect{1, 1, 0, 0});
    window->add(std::move(prompt));
    screen.show(std::move(window));
    std::string shown = screen.text();
    EXPECT_THAT(shown, HasSubstr("Name & number:"));
    EXPECT_THAT(shown, Not(HasSubstr("&N")));
    EXPECT_EQ(screen.attributeAt(Point{2, 2}), Attribute::hotKey);
}

TEST(ShownTextTest, OnlyACaptionHasAHotLetter) {
    // A Window-menu entry named after a window's title.
    PopUpItem item("Tom & Jerry");
    EXPECT_EQ(item.caption(), "Tom && Jerry");
    EXPECT_EQ(hotLetter(item.caption()), 0);
    item.setCaption("&Open");
    EXPECT_EQ(item.caption(), "&Open");
    item.setText("Tom & Jerry");
    EXPECT_EQ(item.caption(), "Tom && Jerry");
    EXPECT_EQ(hotLetter(item.caption()), 0);
    item.setCaption("&Close");
    EXPECT_EQ(hotLetter(item.caption()), 'c');
}

// The program's windows write these numbers themselves (the spin fields'
// 0x0804, a view-only test of 0x0010, the tuning windows' non-selectable
// 1024, bit 7 of a minimised window's status).
TEST(ObjectFlagTest, TheNumbersTheProgramWritesMeanWhatItExpects) {
    EXPECT_EQ(objectflag::border | objectflag::autoClear, 0x0804u);
    EXPECT_EQ(objectflag::viewOnly, 0x0010u);
    EXPECT_EQ(objectflag::nonSelectable, 1024u);
    EXPECT_EQ(status::current, 0x0002u);
    EXPECT_EQ(status::minimized, 0x0080u);

    HeadlessScreen screen;
    auto window = std::make_unique<Window>("Flags", Rect{0, 0, 40, 8});
    auto first = std::make_unique<Button>("First", 20001);
    first->setRegion(Rect{1, 1, 0, 0});
    Button& firstButton = *first;
    window->add(std::move(first));
    auto second = std::make_unique<Button>("Second", 20002);
    second->setRegion(Rect{1, 2, 0, 0});
    Button& secondButton = *second;
    window->add(std::move(second));
    Window& shown = screen.show(std::move(window));
    shown.focus(firstButton);

    secondButton.setFlags(secondButton.flags() | 1024);
    secondButton.flagsChanged();
    EXPECT_FALSE(secondButton.isSelectable());
    screen.press(Key::tab);
    EXPECT_EQ(screen.focused(), &firstButton) << "Tab skips the non-selectable button";
}

}  // namespace
}  // namespace ui
