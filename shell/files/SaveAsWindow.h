#pragma once
// File > Save as: the file selection window whose OK validates the parts
// to be saved, asks about an unusual extension, an existing file and the
// QLN format, copies the working copy into the document copy and writes
// the file in the layout the chosen file kind and the code plug's layout
// version select. The file is replaced only once the new one is whole.
//
// The dealer edition writes personality files only; the network edition
// offers network and QLN network files (WFI_FILE_FORMAT).

#include <string_view>

#include "shell/files/SelectWindow.h"

class MainWindow;

// The kinds of file a save writes.
enum class SaveKind {
    Qln,          // the other family's network file
    Network,
    Personality,
};

class SaveAsWindow : public SelectWindow {
public:
    SaveAsWindow(MainWindow& main, int commandId);

    int event(const ui::Event& event) override;
    int fieldCallback(ui::Object& field, const ui::Event& event, int code) override;

    // Makes the field (and, for a group, its children) selectable or not.
    void enableDescription(std::string_view fieldName, bool enable);

private:
    SaveKind chosenKind() const;
    bool partsToSaveValid(SaveKind kind);
    bool nameAccepted(const std::filesystem::path& path, SaveKind kind);
    void saveChosenFile();

    MainWindow& main_;
};

// Whether SaveAs may open: the working copy holds a network part, or (in
// the dealer editions) a valid personality part; else message 125.
bool saveAsPossible(MainWindow& main, int commandId);
