// The open window on a directory of a few thousand files: from the command
// to the drawn window with the directory listed and sorted, a change of
// the filter (the file list read again), and scrolling the whole file list
// a page at a time, each page drawn. Each must stay well below a visible
// pause (about 100 ms).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "base/CommandTable.h"
#include "base/CommandValues.h"
#include "base/EditionData.h"
#include "shell/MainWindow.h"
#include "shell/files/OpenFileWindow.h"
#include "shell/forms/EditWindow.h"
#include "tests/support/RecordingPresenter.h"
#include "ui/HeadlessScreen.h"

namespace {

constexpr int kFileCount = 3000;

std::filesystem::path builtDataFile() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return executable.parent_path().parent_path() / "bin" / "heronset.en";
}

// A directory of files named as a workshop names them, in no order.
class CrowdedDirectory {
public:
    CrowdedDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "heron-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary directory");
        path_ = pattern;
        for (int i = 0; i < kFileCount; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "R%05d.%s", (i * 7919) % 100000, i % 3 == 0 ? "net" : "per");
            std::ofstream(path_ / name) << "x";
        }
        for (int i = 0; i < 40; ++i) std::filesystem::create_directory(path_ / ("site" + std::to_string(i)));
    }
    ~CrowdedDirectory() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct OpenWindowBench {
    OpenWindowBench() {
        if (!screen.useStorage(builtDataFile().string())) throw std::runtime_error("no data file");
        installFormClasses();
        main = static_cast<MainWindow*>(
            &screen.windows().add(std::make_unique<MainWindow>(editionBlock.MainWindowName, "en")));
        screen.settle();
    }
    SelectWindow* openWindow() {
        SelectWindow::lastDirectory = folder.path().string();
        SelectWindow::lastFileName.clear();
        ui::Event command(command_id::OpenFile);
        command.target = main;
        screen.post(command);
        screen.application().redraw();
        return dynamic_cast<SelectWindow*>(commandTable().findCommandById(command_id::OpenFile).openWindow);
    }
    void closeWindow() {
        screen.press(ui::Key::escape);
    }

    CrowdedDirectory folder;
    ui::HeadlessScreen screen;
    RecordingPresenter presenter;
    MainWindow* main = nullptr;
};

void BM_OpenWindowListsTheDirectory(benchmark::State& state) {
    OpenWindowBench bench;
    for (auto _ : state) {
        SelectWindow* window = bench.openWindow();
        if (window == nullptr) throw std::runtime_error("the window did not open");
        state.PauseTiming();
        bench.closeWindow();
        state.ResumeTiming();
    }
    state.counters["files"] = kFileCount;
}
BENCHMARK(BM_OpenWindowListsTheDirectory)->Unit(benchmark::kMillisecond);

void BM_FilterChangeReadsTheFilesAgain(benchmark::State& state) {
    OpenWindowBench bench;
    SelectWindow* window = bench.openWindow();
    bool all = false;
    for (auto _ : state) {
        bench.screen.click(all ? "WFB_FILTER_P" : "WFB_FILTER_A");
        all = !all;
    }
    benchmark::DoNotOptimize(window);
}
BENCHMARK(BM_FilterChangeReadsTheFilesAgain)->Unit(benchmark::kMillisecond);

// One page down in the file list with the frame drawn: the time a key
// takes to show. The list wraps back to its top when it reaches the end.
void BM_FileListPageDown(benchmark::State& state) {
    OpenWindowBench bench;
    SelectWindow* window = bench.openWindow();
    ui::Object* list = bench.screen.find("WFI_FILE_LIST");
    window->focus(*list);
    int pages = 0;
    for (auto _ : state) {
        if (++pages % 300 == 0) bench.screen.press(ui::Key::home);
        bench.screen.press(ui::Key::pageDown);
        bench.screen.application().redraw();
    }
    state.counters["items"] = static_cast<double>(list->children().size());
}
BENCHMARK(BM_FileListPageDown)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
