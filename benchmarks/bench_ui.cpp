// The framework's start-up to its first drawn frame, a full redraw of an
// 80 by 25 screen with a main window and three open windows, and the time
// from a key event to the finished redraw of that screen (typed into the
// field being edited in the front window: kept under 1 ms).

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

#include "ui/Application.h"
#include "ui/HeadlessDisplay.h"
#include "ui/Window.h"
#include "ui/storage/StorageCompiler.h"
#include "ui/storage/StorageFile.h"
#include "ui/storage/StorageWriter.h"

namespace {

constexpr const char* kSource = R"(UIW_WINDOW W_MAIN
    text: "Main"
    size: 80 23
    UIW_PULL_DOWN_MENU
        UIW_PULL_DOWN_ITEM WFM_FILE
            text: "&File"
            UIW_POP_UP_ITEM WFM_OPEN
                text: "&Open..."
                value: 20001
        UIW_PULL_DOWN_ITEM WFM_RADIO
            text: "&Radio"
            UIW_POP_UP_ITEM WFM_READ
                text: "&Read"
                value: 20100
    UIW_PROMPT WFD_MODEL_NUMBER
        at: 1 21
        size: 30 1
        text: "Model 0x0436"

UIW_WINDOW W_EDIT
    text: "Timers"
    size: 44 12
    UIW_PROMPT
        at: 1 1
        text: "Call limit:"
    UIW_STRING WFI_NAME
        at: 16 1
        size: 20 1
        max_length: 20
        text: "Workshop"
    UIW_INTEGER WFI_COUNT
        at: 16 2
        size: 8 1
        range: 0..255
        text: "12"
    UIW_CHECK_BOX WFI_ENABLE
        at: 16 3
        text: "Enabled"
    UIW_GROUP WFI_MODE
        at: 16 4
        size: 20 2
        UIW_RADIO_BUTTON WFB_0
            text: "Off"
            checked: yes
        UIW_RADIO_BUTTON WFB_1
            text: "On"
    UIW_VT_LIST WFI_LIST
        at: 1 7
        size: 20 3
        UIW_BUTTON WFB_A
            text: "Alpha"
        UIW_BUTTON WFB_B
            text: "Bravo"
        UIW_BUTTON WFB_C
            text: "Charlie"
        UIW_BUTTON WFB_D
            text: "Delta"
    UIW_BUTTON BTN_OK
        at: 24 10
        text: "OK"
        value: 10000
        default: yes
    UIW_BUTTON BTN_CANCEL
        at: 32 10
        text: "Cancel"
        value: 10001
)";

std::vector<std::uint8_t> compiledStorage() {
    ui::StorageCompiler compiler;
    ui::StorageWriter writer;
    if (!compiler.addSource(kSource, "bench.storage") || !compiler.build(writer)) {
        throw std::runtime_error("benchmark storage refused");
    }
    return writer.bytes();
}

void BM_StartupToFirstFrame(benchmark::State& state) {
    std::vector<std::uint8_t> bytes = compiledStorage();
    for (auto _ : state) {
        ui::HeadlessDisplay display(80, 25);
        ui::Application application(display);
        auto storage = std::make_unique<ui::StorageFile>();
        storage->openBytes(bytes);
        application.setDefaultStorage(std::move(storage));
        auto main = std::make_unique<ui::Window>("W_MAIN", nullptr);
        main->setMaximized(true);
        application.windows().add(std::move(main));
        application.redraw();
        benchmark::DoNotOptimize(display.lastFrame().at(0, 0));
    }
}
BENCHMARK(BM_StartupToFirstFrame);

void BM_FullRedrawMainAndThreeWindows(benchmark::State& state) {
    ui::HeadlessDisplay display(80, 25);
    ui::Application application(display);
    auto storage = std::make_unique<ui::StorageFile>();
    storage->openBytes(compiledStorage());
    application.setDefaultStorage(std::move(storage));
    auto main = std::make_unique<ui::Window>("W_MAIN", nullptr);
    main->setMaximized(true);
    ui::Window& shown = application.windows().add(std::move(main));
    for (int i = 0; i < 3; ++i) {
        auto edit = std::make_unique<ui::Window>("W_EDIT", nullptr);
        edit->setRegion(ui::Rect{i * 6, i * 2, edit->width(), edit->height()});
        shown.add(std::move(edit));
    }
    for (auto _ : state) {
        application.redraw();
        benchmark::DoNotOptimize(display.lastFrame().at(40, 12));
    }
}
BENCHMARK(BM_FullRedrawMainAndThreeWindows);

void BM_KeyToFinishedRedraw(benchmark::State& state) {
    ui::HeadlessDisplay display(80, 25);
    ui::Application application(display);
    auto storage = std::make_unique<ui::StorageFile>();
    storage->openBytes(compiledStorage());
    application.setDefaultStorage(std::move(storage));
    auto main = std::make_unique<ui::Window>("W_MAIN", nullptr);
    main->setMaximized(true);
    ui::Window& shown = application.windows().add(std::move(main));
    ui::Window* front = nullptr;
    for (int i = 0; i < 3; ++i) {
        auto edit = std::make_unique<ui::Window>("W_EDIT", nullptr);
        edit->setRegion(ui::Rect{i * 6, i * 2, edit->width(), edit->height()});
        front = &static_cast<ui::Window&>(shown.add(std::move(edit)));
    }
    front->focus(*front->find("WFI_NAME"));
    application.redraw();
    // A letter and a Backspace in turn, so that the field never fills up.
    const ui::Event keys[] = {ui::Event::typed('a'), ui::Event::keyDown(ui::Key::backspace)};
    std::size_t next = 0;
    for (auto _ : state) {
        application.events().put(keys[next]);
        next ^= 1;
        application.dispatchPending();
        application.redraw();
        benchmark::DoNotOptimize(display.lastFrame().at(40, 12));
    }
}
BENCHMARK(BM_KeyToFinishedRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
