#pragma once
// The program's frame: the window of the edition's MainWindowName with the
// menus, the four status displays and, as child windows, every edit, dialog
// and tuning window. Exactly one is current at a time; a language change
// builds a new one and retires the old one.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Messages.h"
#include "ui/Window.h"

namespace ui {
class MenuItem;
class StorageFile;
}  // namespace ui

// The main window's message table, VRQ_MSG_TABLE of the data file.
class DataFileMessageTable : public MessageTable {
public:
    explicit DataFileMessageTable(std::map<int, std::string> texts) : texts_(std::move(texts)) {}
    std::optional<std::string> text(int number) const override;

private:
    std::map<int, std::string> texts_;
};

inline constexpr const char* kMessageTableName = "VRQ_MSG_TABLE";

class HelpIndexWindow;

class MainWindow : public ui::Window {
public:
    // Builds windowName from storage (the default storage when null) and,
    // once built, becomes the current main window. A window the data file cannot give
    // shows message 10 and stays empty: no table, no displays, no menus.
    MainWindow(std::string_view windowName, std::string_view languageCode, const ui::StorageFile* storage = nullptr);
    ~MainWindow() override;

    int event(const ui::Event& event) override;

    // The message table, or null when the data file had none.
    const MessageTable* messageTable() const { return messageTable_.get(); }

    // Each does nothing when the window lacks its display.
    void setModelDisplay(const std::string& text);
    void setSerialDisplay(const std::string& text);
    void setNetworkSourceDisplay(const std::string& text);
    // Also decides sourceIsRadio: the text is message 110 (the radio).
    void setPersonalitySourceDisplay(const std::string& text);
    // The four display texts of another main window, through the setters.
    void copyDisplaysFrom(const MainWindow& other);

    // Makes a menu item of this window selectable or not; an item the
    // window does not have is skipped.
    void enableMenuItem(std::string_view name, bool enable);

    // The Window menu lists the open windows by title; its entries send the
    // command id that brings the window to the front. While any entry is
    // listed the configuration window cannot be opened.
    void addWindowMenuEntry(int commandId, const char* title);
    void removeWindowMenuEntry(int commandId);
    void removeWindowMenuEntryByName(std::string_view windowName);
    int windowMenuCount() const { return windowMenuCount_; }

    // Keeps a window that must outlive the current event (the main window of
    // the language before) until the DeleteWindowEvent carrying it comes.
    void keepUntilDeleteEvent(std::unique_ptr<ui::Window> window);
    // Keeps a window built inside another window's event (the print job)
    // until the ShowWindowEvent carrying it comes; then it is centred and
    // shown as a window of its own.
    void showWhenAsked(std::unique_ptr<ui::Window> window);

    // A child window taken out loses its Window-menu entry; the entry goes
    // only with a window that is really removed.
    std::unique_ptr<ui::Object> remove(ui::Object& child) override;

    // Closes and deletes every child window.
    void closeChildWindows();
    // Moves the child windows down and to the right of each other.
    void cascadeChildWindows();

    // 1 after a ModifiedEvent; cleared by loads, saves and radio reads;
    // carried over to the main window of a new language.
    std::uint16_t modified = 0;
    // 1 while the personality source display names the radio.
    std::uint16_t sourceIsRadio = 0;

    // The help and manual viewers over the language's help file and manual,
    // built with the window and kept for its whole life (null in a window
    // the data file could not give). While shown a viewer is a child window;
    // taken out, it goes back to its place here.
    HelpIndexWindow* helpViewer() const { return helpViewer_; }
    HelpIndexWindow* manualViewer() const { return manualViewer_; }
    // Puts viewer in place of the one of its command value.
    void installViewer(std::unique_ptr<HelpIndexWindow> viewer);
    // Adds the viewer kept here as a child window; false when it is not
    // kept here (shown already, or not one of this window's viewers).
    bool adoptViewer(HelpIndexWindow& viewer);

    // WFM_SERVICE and WFM_PROGRAM_DEFAULT of the dealer family's window,
    // null in the other editions.
    ui::MenuItem* serviceMenu() const { return serviceMenu_; }
    ui::MenuItem* programDefaultItem() const { return programDefaultItem_; }

private:
    void setDisplay(ui::Object* display, const std::string& text);
    // The handlers of MainWindow::event that need more than a line.
    int closeCurrentChild(const ui::Event& event);
    void closeEditWindow(const ui::Event& event);
    void commitEditedField(int commandId);
    void radioReadDone(int parts);
    void clearCodePlug();
    void newNetwork();
    void showAskedWindow(const ui::Event& event);
    // The help commands: the indexes and the topics of the current window and field.
    void showHelp(int commandId);
    std::unique_ptr<HelpIndexWindow>& viewerSlot(int commandValue);

    std::unique_ptr<DataFileMessageTable> messageTable_;
    std::vector<std::unique_ptr<ui::Window>> retired_;
    std::vector<std::unique_ptr<ui::Window>> toShow_;
    ui::MenuItem* windowMenu_ = nullptr;
    ui::Object* modelDisplay_ = nullptr;
    ui::Object* serialDisplay_ = nullptr;
    ui::Object* networkSourceDisplay_ = nullptr;
    ui::Object* personalitySourceDisplay_ = nullptr;
    ui::MenuItem* serviceMenu_ = nullptr;
    ui::MenuItem* programDefaultItem_ = nullptr;
    int windowMenuCount_ = 0;
    // Hold the viewers while they are not shown.
    std::unique_ptr<HelpIndexWindow> helpViewerSlot_;
    std::unique_ptr<HelpIndexWindow> manualViewerSlot_;
    HelpIndexWindow* helpViewer_ = nullptr;
    HelpIndexWindow* manualViewer_ = nullptr;
};

struct CommandEntry;
// The command entry of a window: the one whose open-window slot holds it,
// else the first one of its name; the end record when there is none.
CommandEntry& commandEntryOf(const ui::Window& window);

// The current main window, null before the first one is built.
extern MainWindow* CurrentMainWindow;
// The two-letter code of the language in use; the main window sets it.
extern std::string CurrentLanguage;
