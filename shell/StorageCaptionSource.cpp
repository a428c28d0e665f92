/*
 * Reads a window description from the storage file and flattens it into a list of captions for
 * harvestCaptions.
 */
#include "shell/StorageCaptionSource.h"

#include <string>

#include "ui/Application.h"
#include "ui/CellGrid.h"
#include "ui/storage/StorageFile.h"

namespace {

// Groups directly in the window and groups inside those are opened; a group at the third level is
// listed without its contents.
constexpr int kGroupLevels = 2;

// Captions name fields in messages and print-outs: without the marks of
// their hot letters.
void collectControls(const ui::ObjectDescription& container, int groupsOpen, CaptionWindow& window) {
    for (const ui::ObjectDescription& child : container.children) {
        CaptionControl control;
        control.name = child.name;
        control.text = ui::plainCaption(child.text);
        control.parentText = ui::plainCaption(container.text);
        control.isPrompt = child.className == "UIW_PROMPT";
        // Added before its children are visited, so a group precedes its contents, whose
        // parentText is that group's caption.
        window.controls.push_back(std::move(control));
        if (child.className == "UIW_GROUP" && groupsOpen < kGroupLevels) collectControls(child, groupsOpen + 1, window);
    }
}

}  // namespace

bool StorageCaptionSource::loadWindow(const char* windowName, CaptionWindow& window) {
    if (windowName == nullptr || storage_.hasError()) return false;
    std::optional<ui::ObjectDescription> stored = storage_.readObject(windowName);
    // Anything missing or not a window returns false before the caller's window is touched.
    if (!stored || stored->className != "UIW_WINDOW") return false;
    window.title = ui::plainCaption(stored->text);
    collectControls(*stored, 0, window);
    return true;
}

void runCaptionPass() {
    ui::Application* app = ui::Application::current();
    if (app == nullptr || app->defaultStorage() == nullptr) return;
    StorageCaptionSource source(*app->defaultStorage());
    harvestCaptions(source);
}
