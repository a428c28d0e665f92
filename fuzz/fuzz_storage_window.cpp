// Builds every window of an arbitrary storage file as the program builds
// them from its data file, shows it on an 80 by 25 screen and works it with
// the keys a technician uses: whatever the objects say (sizes, positions,
// kinds, texts, ranges), nothing may crash, hang or overflow, and drawing
// stays on the screen.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/HeadlessScreen.h"
#include "ui/Window.h"
#include "ui/storage/ClassTable.h"
#include "ui/storage/StorageFile.h"

namespace {

// Enough windows per input to mix them, few enough to keep runs quick.
constexpr std::size_t kWindowsPerInput = 4;

void workWindow(ui::HeadlessScreen& screen, ui::Window& window) {
    screen.type("12a");
    screen.press(ui::Key::tab);
    screen.press(ui::Key::down);
    screen.press(ui::Key::pageDown);
    screen.press(ui::Key::tab, ui::modifier::shift);
    screen.press(ui::Key::home);
    screen.press(ui::Key::backspace);
    screen.press(ui::Key::enter);
    if (screen.windows().isManaged(&window)) screen.press(ui::Key::escape);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto storage = std::make_unique<ui::StorageFile>();
    if (!storage->openBytes(std::vector<std::uint8_t>(data, data + size))) return 0;
    std::vector<std::string> windows;
    for (const ui::StorageEntry* entry : storage->list("*", ui::kDefaultDirectory)) {
        if (entry->classId == ui::kWindowClassId && windows.size() < kWindowsPerInput) windows.push_back(entry->name);
    }
    ui::HeadlessScreen screen;
    screen.useStorage(std::move(storage));
    for (const std::string& name : windows) {
        ui::Window* window = screen.open(name);
        if (window == nullptr) continue;
        workWindow(screen, *window);
        if (screen.windows().isManaged(window)) screen.windows().remove(*window);
    }
    return 0;
}
