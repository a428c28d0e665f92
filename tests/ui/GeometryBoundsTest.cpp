// Geometry that a data file or the program gets wrong: the loader refuses
// what lies beyond any screen, and drawing costs no more than the screen
// whatever the sizes, even near the ends of int.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>

#include "ui/Buttons.h"
#include "ui/CellGrid.h"
#include "ui/HeadlessScreen.h"
#include "ui/Window.h"
#include "ui/storage/ClassTable.h"
#include "ui/storage/StorageFile.h"
#include "ui/storage/StorageWriter.h"

namespace {

// A small valid window with one prompt is the starting point, and each loader case spoils a single
// number in it before sending it through the storage writer and reader in memory. The drawing
// tests skip the loader and hand extreme rectangles straight to a grid or a window, since a
// program can build what a file may not contain. They check that areas are clipped to the cells
// that exist and that sums of positions and sizes stop at the ends of int.
ui::ObjectDescription windowWithPrompt() {
    ui::ObjectDescription window;
    window.className = "UIW_WINDOW";
    window.classId = ui::kWindowClassId;
    window.name = "W_GEOMETRY";
    window.width = 30;
    window.height = 8;
    ui::ObjectDescription prompt;
    prompt.className = "UIW_PROMPT";
    prompt.classId = 1001;
    prompt.name = "WFP_P";
    prompt.text = "prompt";
    window.children.push_back(prompt);
    return window;
}

// Opening the bytes is expected to succeed even for a bad window, so a false answer means that
// readObject refused the object and not that the container was broken.
bool loads(const ui::ObjectDescription& window) {
    ui::StorageWriter writer;
    writer.add(ui::kDefaultDirectory, window.name, 0, window.classId, ui::encodeObjectDescription(window));
    ui::StorageFile file;
    EXPECT_TRUE(file.openBytes(writer.bytes()));
    return file.readObject(window.name).has_value();
}

TEST(GeometryBounds, LoaderRefusesPositionsAndSizesBeyondTheBound) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*change)(ui::ObjectDescription& window, int value);
    };
    const Case cases[] = {
        {"window width", [](ui::ObjectDescription& w, int v) { w.width = v; }},
        {"window height", [](ui::ObjectDescription& w, int v) { w.height = v; }},
        {"window column", [](ui::ObjectDescription& w, int v) { w.x = v; }},
        {"field row", [](ui::ObjectDescription& w, int v) { w.children[0].y = v; }},
        {"field width", [](ui::ObjectDescription& w, int v) { w.children[0].width = v; }},
    };
    for (const Case& c : cases) {
        for (int value : {ui::kMaxObjectCells + 1, 100000, INT_MAX, -1, INT_MIN}) {
            // Built anew for each value, so that just one number is wrong at a time and a refusal
            // can be put down to it.
            ui::ObjectDescription window = windowWithPrompt();
            c.change(window, value);
            EXPECT_FALSE(loads(window)) << c.what << " " << value;
        }
        // The bound is inclusive: kMaxObjectCells itself loads, one more does not.
        ui::ObjectDescription largest = windowWithPrompt();
        c.change(largest, ui::kMaxObjectCells);
        EXPECT_TRUE(loads(largest)) << c.what << " at the bound";
    }
}

// The grid is 10 by 4, and line() leaves out trailing blanks, so an untouched row reads as empty.
// The area at column 3 with width 4 fills columns 3 to 6. An area starting at -5 has its corners
// off the grid, so its top row is all dashes. INT_MIN plus INT_MAX is -1, so that area ends before
// the first cell.
TEST(GeometryBounds, FillAndFrameTouchOnlyTheGridWhateverTheArea) {
    struct Case {
        ui::Rect area;
        const char* topLine;  // row 0 after fill, then after frame
        const char* frameTop;
    };
    const Case cases[] = {
        {{0, 0, INT_MAX, INT_MAX}, "##########", "+---------"},
        {{-5, 0, INT_MAX, 2}, "##########", "----------"},
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, "", ""},
        {{INT_MAX - 1, 0, INT_MAX, INT_MAX}, "", ""},
        {{3, 0, 4, INT_MAX}, "   ####", "   +--+"},
    };
    for (const Case& c : cases) {
        ui::CellGrid grid(10, 4);
        grid.fill(c.area, '#');
        EXPECT_EQ(grid.line(0), c.topLine)
            << c.area.x << "," << c.area.y << " " << c.area.width << "x" << c.area.height;
        // Wipes the fill, or its # signs would still stand inside the frame.
        grid.clear();
        grid.frame(c.area);
        EXPECT_EQ(grid.line(0), c.frameTop)
            << c.area.x << "," << c.area.y << " " << c.area.width << "x" << c.area.height;
    }
    // The edges saturate: INT_MAX plus INT_MAX stays INT_MAX, and INT_MIN minus 5 stays INT_MIN.
    // Plain int addition would overflow here, which is undefined in C++. The outer parentheses
    // keep the macro from splitting the braces at their commas.
    EXPECT_EQ((ui::Rect{INT_MAX, INT_MAX, INT_MAX, INT_MAX}.right()), INT_MAX);
    EXPECT_EQ((ui::Rect{INT_MIN, INT_MIN, -5, -5}.bottom()), INT_MIN);
}

// The window spans ten thousand million cells, so work that grew with its area for each of the 20
// keys could not meet the limit.
TEST(GeometryBounds, AHugeWindowCostsNoMoreThanTheScreenPerKeystroke) {
    ui::HeadlessScreen screen;
    auto window = std::make_unique<ui::Window>("Huge", ui::Rect{0, 0, 100000, 100000});
    window->add(std::make_unique<ui::Button>("&One", 10001));
    window->add(std::make_unique<ui::Button>("&Two", 10002));
    screen.show(std::move(window));
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) screen.press(ui::Key::tab);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_NE(screen.line(1).find("Two"), std::string::npos) << screen.text();
}

TEST(GeometryBounds, WindowsNearTheEndsOfIntAreDrawnAndWorkedWithoutOverflow) {
    const ui::Rect regions[] = {
        {INT_MAX - 10, INT_MAX - 10, INT_MAX, INT_MAX},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
        {0, 0, INT_MAX, INT_MAX},
    };
    for (const ui::Rect& region : regions) {
        ui::HeadlessScreen screen;
        auto window = std::make_unique<ui::Window>("Far", region);
        auto button = std::make_unique<ui::Button>("&Far", 10001);
        // Its position is added to that of the window, so with the first region even the left edge
        // lies past INT_MAX.
        button->setRegion(ui::Rect{INT_MAX - 1, INT_MAX - 1, INT_MAX, 1});
        window->add(std::move(button));
        window->add(std::make_unique<ui::Button>("&Near", 10002));
        screen.show(std::move(window));
        screen.press(ui::Key::tab);
        screen.press(ui::Key::right);
        screen.click(ui::Point{5, 5});
        // No object has this name; looking for it must do no harm.
        screen.click("BTN_NONE");
        std::string shown = screen.text();
        // One line end for each of the 24 screen rows, so the picture keeps its size wherever the
        // window lies.
        EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 24) << region.x << "," << region.y;
    }
}

}  // namespace
