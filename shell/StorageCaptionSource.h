#pragma once
// The caption pass over the data file: the windows the field table reads
// its captions and window titles from, taken from a storage file as stored
// (nothing is built or shown), and the pass itself.

#include "model/FieldTable.h"

namespace ui {
class StorageFile;
}

class StorageCaptionSource : public CaptionSource {
public:
    explicit StorageCaptionSource(const ui::StorageFile& storage) : storage_(storage) {}
    // The window's title and its controls in window order, through up to two
    // levels of groups.
    bool loadWindow(const char* windowName, CaptionWindow& window) override;

private:
    const ui::StorageFile& storage_;
};

// Harvests the captions and window titles of the application's default
// storage into the program's field table and command table; nothing without
// one.
void runCaptionPass();
