// The framework's start-up to its first drawn frame, a full redraw of an
// 80 by 25 screen with a main window and three open windows, and the time
// from a key event to the finished redraw of that screen (typed into the
// field being edited in the front window: kept under 1 ms). Then the
// program's edit windows over the English data file and a code plug made
// from the templates: opening and drawing the largest one with its table
// filled, and a step of a spin field through its check, store and redraw
// (each well under 1 ms).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "base/Messages.h"
#include "files/Templates.h"
#include "model/CodePlug.h"
#include "model/CodePlugParts.h"
#include "model/CodePlugTable.h"
#include "model/FieldTable.h"
#include "model/LayoutVersion.h"
#include "platform/ProgramDirectory.h"
#include "shell/MainWindow.h"
#include "shell/forms/EditWindow.h"
#include "tests/support/RecordingPresenter.h"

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

// An 80 by 25 screen with the main window and three edit windows open, each
// a little below and right of the one before.
struct MainAndThreeWindows {
    ui::HeadlessDisplay display{80, 25};
    ui::Application application{display};
    ui::Window* front = nullptr;

    MainAndThreeWindows() {
        auto storage = std::make_unique<ui::StorageFile>();
        storage->openBytes(compiledStorage());
        application.setDefaultStorage(std::move(storage));
        auto main = std::make_unique<ui::Window>("W_MAIN", nullptr);
        main->setMaximized(true);
        ui::Window& shown = application.windows().add(std::move(main));
        for (int i = 0; i < 3; ++i) {
            auto edit = std::make_unique<ui::Window>("W_EDIT", nullptr);
            edit->setRegion(ui::Rect{i * 6, i * 2, edit->width(), edit->height()});
            front = &static_cast<ui::Window&>(shown.add(std::move(edit)));
        }
    }
};

void BM_FullRedrawMainAndThreeWindows(benchmark::State& state) {
    MainAndThreeWindows screen;
    for (auto _ : state) {
        screen.application.redraw();
        benchmark::DoNotOptimize(screen.display.lastFrame().at(40, 12));
    }
}
BENCHMARK(BM_FullRedrawMainAndThreeWindows);

void BM_KeyToFinishedRedraw(benchmark::State& state) {
    MainAndThreeWindows screen;
    ui::Application& application = screen.application;
    ui::HeadlessDisplay& display = screen.display;
    ui::Window* front = screen.front;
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

// The program directory of the build, where the data file and the templates are.
std::string builtProgramDirectory() {
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return (executable.parent_path().parent_path() / "bin").string() + "/";
}

constexpr int kConventionalPersonalitiesCommand = 20012;
constexpr int kMpt1343PersonalityCommand = 20056;

// The dealer edition's main window over the English data file, with a code
// plug of a known model in both copies.
class ProgramBench {
public:
    ProgramBench() : application_(display_) {
        setenv(platform::kProgramDirectoryVariable, builtProgramDirectory().c_str(), 0);
        installFormClasses();
        attachProgramCodePlugParts();
        struct QuietHooks : TemplateLoadHooks {
            bool modified() const override { return false; }
            void clearModified() override {}
            void codePlugLoaded(int, const std::string&) override {}
        } hooks;
        {
            NumberedMessageTable anyTexts;
            if (!newNetworkFromTemplate(WorkingCopy, EditionMode::Dealer, hooks) ||
                !newCodePlugFromTemplate(WorkingCopy, 0x0520, EditionMode::Dealer, hooks))
                throw std::runtime_error("templates not found");
        }
        DocumentCopy.copyFrom(WorkingCopy);
        recomputeRestrictionMask();
        auto storage = ui::Application::openStorage(platform::programDirectory() + "heronset.en");
        if (!storage || storage->hasError()) throw std::runtime_error("data file not found");
        application_.setDefaultStorage(std::move(storage));
        auto built = std::make_unique<MainWindow>("W_MAIN_RESTRICT", "en");
        built->setMaximized(true);
        main_ = static_cast<MainWindow*>(&application_.windows().add(std::move(built)));
        application_.dispatchPending();
        presenter_.boxes.clear();
    }
    ~ProgramBench() { main_->closeChildWindows(); }

    EditWindow& open(int commandId) {
        auto window = std::make_unique<EditWindow>(*main_, commandId);
        return static_cast<EditWindow&>(main_->add(std::move(window)));
    }
    void close(EditWindow& window) { main_->closeChild(window); }

    ui::Application& application() { return application_; }
    ui::HeadlessDisplay& display() { return display_; }
    std::size_t boxes() const { return presenter_.boxes.size(); }
    std::string lastBox() const { return presenter_.boxes.empty() ? std::string{} : presenter_.boxes.back().text; }
    void forgetBoxes() { presenter_.boxes.clear(); }

private:
    RecordingPresenter presenter_;
    ui::HeadlessDisplay display_{80, 25};
    ui::Application application_;
    MainWindow* main_ = nullptr;
};

void BM_OpenAndDrawLargestEditWindow(benchmark::State& state) {
    ProgramBench bench;
    // The table filled to what the model takes.
    auto* personalities = dynamic_cast<CodePlugTable*>(fieldRecordById(CONVENTIONAL_PERSONALITIES).workingCodec);
    while (personalities->rowCount() < personalities->rows() && personalities->insertRow() == 1) {
    }
    // The last row the model refuses says so.
    bench.forgetBoxes();
    state.counters["rows"] = personalities->rowCount();
    for (auto _ : state) {
        EditWindow& window = bench.open(kConventionalPersonalitiesCommand);
        bench.application().dispatchPending();
        bench.application().redraw();
        benchmark::DoNotOptimize(bench.display().lastFrame().at(40, 12));
        state.PauseTiming();
        bench.close(window);
        bench.application().dispatchPending();
        state.ResumeTiming();
    }
    if (bench.boxes() != 0) state.SkipWithError(("a message box came up: " + bench.lastBox()).c_str());
}
BENCHMARK(BM_OpenAndDrawLargestEditWindow)->Unit(benchmark::kMicrosecond);

void BM_SpinStepThroughCheckStoreAndRedraw(benchmark::State& state) {
    ProgramBench bench;
    EditWindow& window = bench.open(kMpt1343PersonalityCommand);
    bench.application().dispatchPending();
    ui::Object* spin = window.find("WFI_OWN_FLEET_INDIVIDUAL_NUMBER");
    if (!spin) {
        state.SkipWithError("no spin field");
        return;
    }
    window.focus(*spin);
    bench.application().redraw();
    // Up and down in turn, so that the value stays in its range.
    const ui::Event keys[] = {ui::Event::keyDown(ui::Key::up), ui::Event::keyDown(ui::Key::down)};
    std::size_t next = 0;
    for (auto _ : state) {
        bench.application().events().put(keys[next]);
        next ^= 1;
        bench.application().dispatchPending();
        bench.application().redraw();
        benchmark::DoNotOptimize(bench.display().lastFrame().at(40, 12));
    }
    if (bench.boxes() != 0) state.SkipWithError("a message box came up");
}
BENCHMARK(BM_SpinStepThroughCheckStoreAndRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
