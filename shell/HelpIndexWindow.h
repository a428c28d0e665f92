#pragma once
// The help viewer and the manual viewer: a window of the main window that
// lists the topics of the help file (or the manual), lets the user type or
// pick a topic and shows its text. The main window keeps one of each for
// its whole life; closing a viewer only takes it out of the main window.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/FormWindow.h"

namespace ui {
class Button;
class Prompt;
class StorageFile;
class StringField;
class TextView;
class TimerDevice;
class VtList;
}  // namespace ui

class MainWindow;

// The event values of the viewer's buttons and topic items.
namespace help_event {
inline constexpr int Search = -2999;        // the left button on the index page; a timer action
inline constexpr int BackToIndex = -2998;   // the left button on the topic page; a timer action
inline constexpr int Close = -2997;         // the right button
inline constexpr int TopicSelected = -2996; // data: the topic item
inline constexpr int TopicActivated = -2995;
}  // namespace help_event

// Compares the texts of two list items, letter case ignored. Registered as
// "compare_find_field", so that lists of the data file can name it.
int compareFindField(const ui::Object& a, const ui::Object& b);
// Puts compareFindField into the user-function table.
void registerHelpFunctions();

// "HLP" and the window's name from its second character (W_CALL_TIMERS gives
// HLP_CALL_TIMERS); empty for a window without a name.
std::string windowTopicName(std::string_view windowName);
// "HLP" in place of the first three characters of a field named "WFI_..."
// (WFI_KEYPAD_LOCK gives HLP_KEYPAD_LOCK); empty for any other name.
std::string fieldTopicName(std::string_view fieldName);

// A topic's text as the help windows show it: the lines of a paragraph
// joined, so that the view breaks them at its own width. Blank lines part
// paragraphs; a line that starts with a blank stays a line of its own.
std::string flowParagraphs(std::string_view text);

class HelpIndexWindow : public FormWindow {
public:
    // Opens fileName (looked for along the search path) read-only. A file
    // that cannot be read marks the viewer load-failed; its list stays empty.
    // commandValue is command_id::HelpOnField for the help viewer and
    // command_id::ManualIndex for the manual viewer.
    HelpIndexWindow(MainWindow& owner, int commandValue, const std::string& fileName);
    ~HelpIndexWindow() override;

    int event(const ui::Event& event) override;
    int fieldCallback(ui::Object& field, const ui::Event& event, int code) override;

    // Context 0: the index page; another: the topic of that number (a
    // number no topic has beeps and changes nothing). Then the viewer shows.
    void showHelpContext(int context);
    // Installs another file and empties the topic list.
    void replaceStorage(std::unique_ptr<ui::StorageFile> storage);
    // The topic named name, else the one named alternative, else the index.
    void showTopicByName(std::string_view name, std::string_view alternative);
    // Selects the topic the text leads to and shows it when the text is its
    // whole title (letter case ignored).
    void searchTopic(const std::string& text);

    int commandValue() const { return commandValue_; }
    bool isShown() const { return shown_; }
    bool isManual() const;
    // The pages, for the main window's tests and commands.
    ui::VtList& topicList() { return *topicList_; }
    ui::StringField& typedTopic() { return *typedTopic_; }
    ui::TextView& topicText() { return *topicText_; }
    bool showsTopicPage() const { return topicPage_.shown; }
    bool showsIndexPage() const { return indexPage_.shown; }
    // The 200 ms timer while the viewer is shown, else null.
    const ui::TimerDevice* timer() const { return timer_.get(); }

private:
    void buildPages();
    void fillTopicList();
    void fillIndex();
    void showIndex();
    void showViewer();
    void showTopicPage(const std::string& title, const std::string& text);
    // Marks item the chosen topic: selected, current, its title typed.
    void chooseItem(ui::Object& item);
    void clearSelections();
    void runPendingAction();
    void leaveMainWindow();
    void layOut();
    std::string pageTitle() const;

    MainWindow& owner_;
    int commandValue_;
    std::unique_ptr<ui::StorageFile> storage_;
    std::unique_ptr<ui::TimerDevice> timer_;
    int pendingAction_ = 0;
    bool shown_ = false;

    // The objects of a page: children of the window while the page is
    // shown, kept here while it is not.
    struct Page {
        std::vector<ui::Object*> objects;
        std::vector<std::unique_ptr<ui::Object>> kept;
        bool shown = false;
    };
    void addPage(Page& page);
    void removePage(Page& page);
    template <typename T>
    T* keep(Page& page, std::unique_ptr<T> object);

    Page indexPage_;
    Page topicPage_;
    ui::Prompt* topicTitle_ = nullptr;
    ui::StringField* typedTopic_ = nullptr;
    ui::VtList* topicList_ = nullptr;
    ui::TextView* topicText_ = nullptr;
    ui::Button* leftButton_ = nullptr;
    ui::Button* rightButton_ = nullptr;
    // Distances kept when the window changes size.
    int rightMargin_ = 0;
    int bottomOffset_ = 0;
};
