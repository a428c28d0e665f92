#pragma once
// The program's own file dialog, the base of the open and save-as windows:
// a drive list (on Linux only the root), the directory tree of the current
// directory, the files that match a filter, a file name field and the
// description stored in the selected file. Typed names, clicks and filter
// buttons become a new directory, filter or file name; a plain file name
// confirmed with Enter posts the OK event (button_value::Ok), which the
// subclass handles. Leaving the field with Tab or a click only applies the
// name, so that the description can still be typed.
//
// Paths are those of the system: "/" separates directories, names keep
// their letter case and may be as long as the system allows. Wildcards in
// a filter match without regard to letter case. A name the display cannot
// draw is shown with "?" in its place and still opens.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "shell/FormWindow.h"

namespace ui {
class Group;
class VtList;
}  // namespace ui

class SelectWindow : public FormWindow {
public:
    // Where the last file window was and the file it named; a file window
    // opens there. lastFileName holds the filter after a window opened
    // without a file name.
    static std::string lastDirectory;
    static std::string lastFileName;

    // The longest name and path the system takes; longer ones are refused
    // with message 128 instead of being cut.
    static constexpr std::size_t kMaxNameLength = 255;
    static constexpr std::size_t kMaxPathLength = 4095;

    // Builds windowName for the command; a window the data file cannot give
    // is load-failed (message 11 shown) and looks up nothing.
    SelectWindow(std::string_view windowName, int commandId);
    ~SelectWindow() override;

    int event(const ui::Event& event) override;
    int fieldCallback(ui::Object& field, const ui::Event& event, int code) override;

    // The full path of the named file; nothing when the file name field
    // holds no plain name (empty, a filter, or too long). Remembers the
    // directory and the name in lastDirectory and lastFileName.
    std::optional<std::filesystem::path> buildFullPath();
    // Shows the description of the named file in WFI_DESCRIPTION (empty for
    // a layout that carries none). False when there is no plain, existing
    // file or it could not be read (the failure has been reported). Without
    // such a file the field is emptied, unless the window keeps what the
    // user typed there for a new file.
    bool showDescription();

    const std::string& currentDirectory() const { return currentDirectory_; }
    const std::string& filterText() const { return filterText_; }

protected:
    // The OK events to act on: one per user's OK, none after the window
    // began to close (an OK both pressed and posted by a typed name counts once).
    bool takeOk(const ui::Event& event);
    // Posts the window's close event; later OKs are ignored.
    void closeWindow();
    ui::Object* fieldNamed(const char* name) const;
    // The save-as window: a name of a file that does not exist yet leaves
    // the description the user typed.
    void keepDescriptionForNewFiles() { keepDescriptionForNewFiles_ = true; }
    // Reports an internal error when the field is missing.
    ui::Object& requiredField(const char* name) const;

private:
    void chooseStartDirectory();
    void opened();
    void applyPath();
    void selectDriveItem();
    void typedName(const std::string& text);
    void openDirectoryItem(ui::Object& item);
    void fileItemChosen(ui::Object& item);
    void driveItemChosen(ui::Object& item);
    void filterChosen();
    // A list item (a button with the user function "callback") for a path
    // or name, shown as text.
    static ui::Object& addListItem(ui::VtList& list, std::string name, std::string shown, std::string target);
    ui::Object& addDirectoryItem(const std::string& name, const std::string& path, int depth);
    std::pair<ui::Object*, int> showDirectoryPath(const std::string& path);
    void readDirectories(const std::string& path);
    void readFiles(const std::string& path, const std::string& filter);
    void fillDriveList();
    bool changeDrive(const std::string& root);
    void filterFromButton();
    void postToSelf(int type);
    void setFileName(const std::string& text);
    std::string fileNameText() const;

    int commandId_;
    ui::Object* fileName_ = nullptr;
    ui::Object* directoryName_ = nullptr;
    ui::Object* description_ = nullptr;
    ui::VtList* fileList_ = nullptr;
    ui::VtList* directoryList_ = nullptr;
    ui::Group* filters_ = nullptr;
    ui::VtList* driveList_ = nullptr;

    std::string currentDrive_ = "/";
    std::string currentDirectory_;
    std::string filterText_;
    std::optional<std::string> pendingPath_;
    std::string driveToSelect_;
    bool skipNextDirectorySelect_ = true;
    int postedOks_ = 0;   // OKs posted by typed names, not yet handled
    bool closing_ = false;
    bool keepDescriptionForNewFiles_ = false;
    bool listingDeferred_ = false;  // while the window opens
    bool enterInFileName_ = false;  // while Enter in the file name is handled
    bool pendingConfirmed_ = false; // the pending path was typed and confirmed with Enter
};

// The text a name is shown with: every character the display cannot draw
// (control characters, bytes of multi-byte characters) as "?".
std::string displayableName(std::string_view name);
