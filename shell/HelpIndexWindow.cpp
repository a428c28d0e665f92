/*
 * Shows help topics in a viewer with two pages, an index and a topic text, which take turns above
 * the same two buttons. The page objects are built once and change owner between page and window,
 * so the raw pointers to them stay good throughout. Topics are found by number, by name or by a
 * search of the list's titles, and read from the help directory of the storage file. Button, list
 * and Enter actions are noted first and run at a timer tick, because they can remove the object
 * that is still handling the event. The main window adopts the viewer when it is first shown and
 * again after each close.
 */
#include "shell/HelpIndexWindow.h"

#include <algorithm>
#include <cctype>

#include "base/CommandValues.h"
#include "base/Messages.h"
#include "shell/MainWindow.h"
#include "ui/Application.h"
#include "ui/Buttons.h"
#include "ui/EventManager.h"
#include "ui/Lists.h"
#include "ui/ObjectTable.h"
#include "ui/TextFields.h"
#include "ui/TextView.h"
#include "ui/storage/StorageFile.h"

namespace {

constexpr int kManualTitle = 79;
constexpr int kHelpTitle = 80;
constexpr int kCloseText = 83;
constexpr int kIndexText = 84;
constexpr int kIndexLine1 = 85;
constexpr int kIndexLine2 = 86;
constexpr int kSearchText = 87;

constexpr int kClientWidth = 64;  // 66 by 12 cells with the frame
constexpr int kClientHeight = 10;
constexpr int kFieldWidth = 60;
constexpr int kButtonRow = 9;
constexpr std::size_t kTypedTopicLength = 100;
constexpr std::size_t kTitleBytes = 256;
constexpr int kItemWidth = 30;
// Below this size the layout is left as it is.
constexpr int kSmallestLaidOutWidth = 50;
constexpr int kSmallestLaidOutHeight = 8;

// Gives an empty text when the table or the number is missing, so the viewer can still be built,
// with blank captions.
std::string message(int number) {
    if (const MessageTable* table = messageTable())
        if (std::optional<std::string> text = table->text(number)) return *text;
    return {};
}

std::string upperCase(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // letters beyond ASCII have where char is signed.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

int compareIgnoringCase(std::string_view a, std::string_view b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        int ca = std::tolower(static_cast<unsigned char>(a[i]));
        int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca - cb;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// The directory's listing holds its own "." and ".." entries, which are not topics and must be
// neither listed nor opened.
bool isTopicEntry(const ui::StorageEntry& entry) { return entry.name != "." && entry.name != ".."; }

// A button takes its text and the brackets drawn around it.
int buttonWidth(const std::string& text) { return static_cast<int>(text.size()) + 4; }

// The topic items' handler: a selection copies the item's title into the
// typed-topic field, an activation shows the topic.
int topicItemFunction(ui::Object& item, const ui::Event& e, int) {
    if (e.type != ui::event::select && e.type != ui::event::activate) return e.type;
    ui::Window* viewer = item.window();
    if (viewer == nullptr) return e.type;
    ui::Application* app = ui::Application::current();
    if (app == nullptr) return e.type;
    // The item travels as a bare pointer and may have left the list by the time the event arrives;
    // the receiver asks the list whether it still holds it before using it.
    ui::Event selected = ui::Event::withData(help_event::TopicSelected, &item);
    selected.target = viewer;
    app->events().put(selected);
    // An activation queues both events, the selection first. The search started by the second
    // reads the typed-topic field, which the first has by then filled with the item's title.
    if (e.type == ui::event::activate) {
        ui::Event activated(help_event::TopicActivated);
        activated.target = viewer;
        app->events().put(activated);
    }
    return e.type;
}

void redisplay(ui::Object& object) {
    ui::Event e(ui::event::redisplay);
    object.event(e);
}

}  // namespace

int compareFindField(const ui::Object& a, const ui::Object& b) { return compareIgnoringCase(a.text(), b.text()); }

// Registered by name so that a window stored in the data file can refer to it; this has to happen
// before such a window is read.
void registerHelpFunctions() { ui::userFunctionTable().registerCompare("compare_find_field", &compareFindField); }

// Drops the first character and puts HLP before the rest: W_FIND_FIELD gives HLP_FIND_FIELD. A
// name shorter than two characters gives an empty topic name.
std::string windowTopicName(std::string_view windowName) {
    if (windowName.size() < 2) return {};
    return "HLP" + std::string(windowName.substr(1));
}

// Keeps the underscore of the prefix: WFI_FIND gives HLP_FIND. Other names give an empty text,
// which showTopicByName takes as no name.
std::string fieldTopicName(std::string_view fieldName) {
    if (!fieldName.starts_with("WFI_")) return {};
    return "HLP" + std::string(fieldName.substr(3));
}

// Joins the lines of a paragraph so that the text view can wrap them to its own width. A break
// stays where either neighbour is empty or the next line starts with a space, which keeps blank
// lines and indented lines. "One\ntwo\n\nThree\n x" becomes "One two\n\nThree\n x".
std::string flowParagraphs(std::string_view text) {
    std::string out;
    std::string_view previous;
    std::size_t start = 0;
    for (bool first = true;; first = false) {
        std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!first) out += !previous.empty() && !line.empty() && line.front() != ' ' ? ' ' : '\n';
        out += line;
        previous = line;
        // Text that ends in a line break has one more, empty line, so its final break is kept.
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

HelpIndexWindow::HelpIndexWindow(MainWindow& owner, int commandValue, const std::string& fileName)
    : FormWindow(std::string(), ui::Rect{0, 0, kClientWidth, kClientHeight}),
      owner_(owner),
      commandValue_(commandValue),
      storage_(ui::Application::openStorage(fileName)) {
    setFlag(ui::objectflag::border, true);
    setTitle(pageTitle());
    buildPages();
    // Checked after the pages are built, so the member pointers are set even in a viewer marked as
    // failed.
    if (!storage_->isOpen() || storage_->hasError()) setLoadFailed(true);
}

HelpIndexWindow::~HelpIndexWindow() = default;

// Besides the title, this decides whether the list is sorted and whether a search needs the exact
// title.
bool HelpIndexWindow::isManual() const { return commandValue_ == command_id::ManualIndex; }

std::string HelpIndexWindow::pageTitle() const { return message(isManual() ? kManualTitle : kHelpTitle); }

void HelpIndexWindow::buildPages() {
    auto prompt1 = std::make_unique<ui::Prompt>(message(kIndexLine1));
    prompt1->setRegion(ui::Rect{2, 0, kFieldWidth, 1});
    auto prompt2 = std::make_unique<ui::Prompt>(message(kIndexLine2));
    prompt2->setRegion(ui::Rect{2, 1, kFieldWidth, 1});
    auto typed = std::make_unique<ui::StringField>(std::string(), kTypedTopicLength);
    // The title put there is replaced by what the user types.
    typed->setFlag(ui::objectflag::autoClear, true);
    typed->setRegion(ui::Rect{2, 2, kFieldWidth, 1});
    typedTopic_ = typed.get();
    auto list = std::make_unique<ui::VtList>();
    list->setRegion(ui::Rect{2, 3, kFieldWidth, 5});
    list->scroller().addOwnBar();
    // The manual's topics stay in the order of the file; only the help list is sorted, and the
    // nearest-title search depends on that.
    if (!isManual()) list->setCompare(&compareFindField);
    topicList_ = list.get();
    keep(indexPage_, std::move(prompt1));
    keep(indexPage_, std::move(prompt2));
    keep(indexPage_, std::move(typed));
    keep(indexPage_, std::move(list));

    auto title = std::make_unique<ui::Prompt>();
    title->setRegion(ui::Rect{2, 0, kFieldWidth, 1});
    topicTitle_ = title.get();
    auto text = std::make_unique<ui::TextView>();
    text->setName("TOPIC_CONTEXT");
    text->setRegion(ui::Rect{2, 2, kFieldWidth, 6});
    topicText_ = text.get();
    keep(topicPage_, std::move(title));
    keep(topicPage_, std::move(text));

    // Both texts of the left button fit: it is as wide as the longer one.
    std::string search = message(kSearchText);
    std::string index = message(kIndexText);
    auto left = std::make_unique<ui::Button>(std::string(), help_event::Search);
    left->setCaption(search);
    left->setName("BTN_LEFT");
    left->setRegion(ui::Rect{2, kButtonRow, std::max(buttonWidth(search), buttonWidth(index)), 1});
    left->setDefault(true);
    // The buttons go straight into the window and stay there. The left one also marks the place
    // where addPage puts a page's objects, so it must never be removed.
    leftButton_ = &static_cast<ui::Button&>(add(std::move(left)));
    std::string close = message(kCloseText);
    auto right = std::make_unique<ui::Button>(std::string(), help_event::Close);
    right->setCaption(close);
    right->setName("BTN_CLOSE");
    right->setRegion(ui::Rect{48, kButtonRow, buttonWidth(close), 1});
    rightButton_ = &static_cast<ui::Button&>(add(std::move(right)));
    // The distances to the right and bottom edges are taken from the built layout and kept when
    // the window is resized. The bottom offset is 10 - 9 = 1, so the buttons stay on the last row.
    rightMargin_ = kClientWidth - rightButton_->region().right();
    bottomOffset_ = kClientHeight - kButtonRow;
}

template <typename T>
T* HelpIndexWindow::keep(Page& page, std::unique_ptr<T> object) {
    T* kept = object.get();
    // objects lists the page's members for good, while kept owns them only as long as the page is
    // out of the window.
    page.objects.push_back(kept);
    page.kept.push_back(std::move(object));
    return kept;
}

void HelpIndexWindow::addPage(Page& page) {
    // A second call must do nothing: the page has already given its objects to the window.
    if (page.shown) return;
    for (std::unique_ptr<ui::Object>& object : page.kept) {
        ui::Object& added = add(std::move(object));
        // Before the buttons, so that Tab reaches the page's fields first.
        std::size_t buttons = 0;
        while (children()[buttons].get() != leftButton_) ++buttons;
        // A new child starts at the end and is moved to the left button's index. From Left, Right,
        // adding A gives A, Left, Right, and adding B gives A, B, Left, Right, so the page keeps
        // its own order.
        placeChild(added, buttons);
    }
    page.kept.clear();
    page.shown = true;
}

void HelpIndexWindow::removePage(Page& page) {
    if (!page.shown) return;
    // remove hands the ownership back, so the objects keep their text and selection until the page
    // returns.
    for (ui::Object* object : page.objects) page.kept.push_back(remove(*object));
    page.shown = false;
}

// The topic items report through topicItemFunction and the buttons through their values, so
// nothing is left to do here.
int HelpIndexWindow::fieldCallback(ui::Object&, const ui::Event&, int) { return 0; }

void HelpIndexWindow::replaceStorage(std::unique_ptr<ui::StorageFile> storage) {
    // The old items go with the old file, since their names and numbers refer to its entries. The
    // emptied list is filled again by the next fillTopicList.
    storage_ = std::move(storage);
    while (ui::Object* item = topicList_->firstChild()) topicList_->remove(*item);
}

void HelpIndexWindow::fillTopicList() {
    // A filled list is left alone, which makes repeated calls cheap and keeps the selection.
    if (!storage_ || !storage_->isOpen() || storage_->hasError() || topicList_->count() != 0) return;
    storage_->changeDirectory(ui::kHelpDirectory);
    for (const ui::StorageEntry* entry : storage_->list("*", ui::kHelpDirectory)) {
        if (!isTopicEntry(*entry)) continue;
        ui::StorageStream stream = storage_->openStream(*entry);
        std::string title;
        // The title is the first string of a topic's stream; the text after it is not read until
        // the topic is shown.
        stream.readString(title, kTitleBytes - 1);
        auto item = std::make_unique<ui::Button>(title);
        item->setRegion(ui::Rect{0, 0, kItemWidth, 1});
        // The name lets showTopicByName find the item again, and the number lets searchTopic open
        // the topic without another lookup by title.
        item->setName(entry->name);
        item->setNumber(entry->number);
        item->setUserFunction(&topicItemFunction);
        topicList_->add(std::move(item));
    }
}

void HelpIndexWindow::fillIndex() {
    fillTopicList();
    setTitle(pageTitle());
    leftButton_->setCaption(message(kSearchText));
    leftButton_->setValue(help_event::Search);
    // Only an empty field gets the first title, so a topic chosen earlier is still there when the
    // user comes back to the index.
    if (ui::Object* first = topicList_->firstChild(); first != nullptr && typedTopic_->text().empty())
        typedTopic_->setText(first->text());
    addPage(indexPage_);
    // The user types a topic at once (or moves to the list with Tab).
    focus(*typedTopic_);
}

// Callers take the index page out first; both pages use the same rows of the window.
void HelpIndexWindow::showTopicPage(const std::string& title, const std::string& text) {
    topicTitle_->setText(title);
    topicText_->setText(flowParagraphs(text));
    setTitle(pageTitle());
    leftButton_->setCaption(message(kIndexText));
    // The left button changes its value along with its caption, so the same button searches on one
    // page and goes back on the other.
    leftButton_->setValue(help_event::BackToIndex);
    addPage(topicPage_);
    // The arrows and Page keys scroll the text at once.
    focus(*topicText_);
}

void HelpIndexWindow::chooseItem(ui::Object& item) {
    topicList_->selectItem(&item);
    typedTopic_->setText(item.text());
}

void HelpIndexWindow::showIndex() {
    if (ui::Object* first = topicList_->firstChild()) topicList_->selectItem(first);
    // Cleared before fillIndex, which then puts the first title in. This is the fresh index,
    // whereas the Index button keeps the last topic.
    typedTopic_->setText(std::string());
    removePage(topicPage_);
    fillIndex();
}

namespace {

// Title and text of a topic entry.
bool readTopic(const ui::StorageFile& storage, const ui::StorageEntry& entry, std::string& title, std::string& text) {
    ui::StorageStream stream = storage.openStream(entry);
    // The order of the reads matters: the second string continues where the title ended. False if
    // either one fails.
    return stream.readString(title, kTitleBytes - 1) && stream.readString(text);
}

}  // namespace

void HelpIndexWindow::showHelpContext(int context) {
    // Context 0 stands for the index and is never looked up as a topic number.
    if (context == 0) {
        showIndex();
        showViewer();
        return;
    }
    beginBusy();
    const ui::StorageEntry* entry = nullptr;
    if (storage_ && storage_->isOpen() && !storage_->hasError()) {
        storage_->changeDirectory(ui::kHelpDirectory);
        entry = storage_->findNumber(context, ui::kHelpDirectory);
    }
    std::string title, text;
    // The topic is read completely before any page changes, so a failed read beeps and leaves the
    // pages as they were.
    if (entry != nullptr && isTopicEntry(*entry) && readTopic(*storage_, *entry, title, text)) {
        removePage(indexPage_);
        showTopicPage(title, text);
    } else {
        ui::beep();
    }
    endBusy();
    showViewer();
}

void HelpIndexWindow::showTopicByName(std::string_view name, std::string_view alternative) {
    const ui::StorageEntry* entry = nullptr;
    if (storage_ && storage_->isOpen() && !storage_->hasError()) {
        storage_->changeDirectory(ui::kHelpDirectory);
        if (!name.empty()) entry = storage_->find(name, ui::kHelpDirectory);
        // The alternative is tried when the first name is empty or not in the file, not when its
        // topic cannot be read.
        if (entry == nullptr && !alternative.empty()) entry = storage_->find(alternative, ui::kHelpDirectory);
    }
    std::string title, text;
    if (entry != nullptr && isTopicEntry(*entry) && readTopic(*storage_, *entry, title, text)) {
        removePage(indexPage_);
        showTopicPage(title, text);
        // Filled now, so that Index comes back to this topic.
        fillTopicList();
        for (ui::Object* item : topicList_->items()) {
            // Compared by entry name, because two topics may have the same title.
            if (item->name() == entry->name) {
                chooseItem(*item);
                break;
            }
        }
    } else {
        // Unlike an unknown number, an unknown name leads to the index without a beep.
        showIndex();
    }
    showViewer();
}

void HelpIndexWindow::searchTopic(const std::string& text) {
    if (text.empty()) {
        showIndex();
        showViewer();
        return;
    }
    beginBusy();
    const std::string wanted = upperCase(text);
    ui::Object* found = nullptr;
    for (ui::Object* item : topicList_->items()) {
        const std::string title = upperCase(item->text());
        // In the sorted help list the first title not below the text is the nearest: with Alarm,
        // Channel and Zone, "ch" finds Channel. The manual is not sorted, so only an equal title
        // counts there.
        if (isManual() ? title == wanted : title >= wanted) {
            found = item;
            break;
        }
    }
    endBusy();
    if (found != nullptr) {
        chooseItem(*found);
        // Only a full title opens the topic at once. A partial one has just been completed in the
        // field, and the user confirms it from the list.
        if (upperCase(found->text()) == wanted) {
            showHelpContext(found->number());
            return;
        }
        // Enter there shows the chosen topic, the arrows move on from it.
        focus(*topicList_);
    }
    showViewer();
}

void HelpIndexWindow::showViewer() {
    if (shown_) {
        owner_.makeCurrent(this);
        redisplay(*this);
        return;
    }
    // If the main window refuses the viewer, shown_ stays false and the next call tries again.
    if (!owner_.adoptViewer(*this)) return;
    shown_ = true;
    owner_.addWindowMenuEntry(commandValue_, title().c_str());
}

void HelpIndexWindow::leaveMainWindow() {
    // Both the close and the removed event come here, so the menu entry is removed only while
    // shown_ is still set.
    if (shown_) owner_.removeWindowMenuEntry(commandValue_);
    shown_ = false;
    // Taken away once, whichever of the close and the removal comes first.
    if (timer_) {
        if (ui::Application* app = ui::Application::current()) app->events().removeTimer(*timer_);
        timer_.reset();
    }
}

void HelpIndexWindow::runPendingAction() {
    int action = pendingAction_;
    // Cleared and the timer switched off before acting, so one request runs once, even if the
    // action leads to further events.
    pendingAction_ = 0;
    if (timer_) timer_->switchOff();
    if (action == help_event::Search) {
        searchTopic(typedTopic_->text());
    } else if (action == help_event::BackToIndex) {
        // Goes through fillIndex rather than showIndex, so the typed title and the list's
        // selection survive the return.
        removePage(topicPage_);
        fillIndex();
        redisplay(*this);
    }
}

void HelpIndexWindow::layOut() {
    if (isMinimized() || clientWidth() < kSmallestLaidOutWidth || clientHeight() < kSmallestLaidOutHeight) return;
    // At a client height of 20 the buttons go to row 19 and the list, which starts at row 3, gets
    // 19 - 1 - 3 = 15 rows. At the built height of 10 the same sum gives its original 5.
    const int buttonRow = clientHeight() - bottomOffset_;
    ui::Rect right = rightButton_->region();
    right.x = clientWidth() - rightMargin_ - rightButton_->width();
    right.y = buttonRow;
    rightButton_->setRegion(right);
    ui::Rect left = leftButton_->region();
    left.y = buttonRow;
    leftButton_->setRegion(left);
    const int rightEdge = right.x + rightButton_->width();
    // The page out of the window is laid out too, so it fits when it is next put in.
    for (Page* page : {&indexPage_, &topicPage_}) {
        for (ui::Object* object : page->objects) {
            ui::Rect r = object->region();
            r.width = std::max(rightEdge - r.x, 1);
            // The list and the text reach down to just above the buttons.
            if (object == topicList_ || object == topicText_) r.height = std::max(buttonRow - 1 - r.y, 1);
            object->setRegion(r);
        }
    }
}

int HelpIndexWindow::event(const ui::Event& e) {
    if (e.isKey(ui::Key::enter) && indexPage_.shown && currentField() == typedTopic_) {
        // Enter after a typed topic searches, as the Search button does.
        typedTopic_->commit();
        // Calls itself with a Search event, which is no key, so the test above does not match
        // again.
        return event(ui::Event(help_event::Search));
    }
    switch (e.type) {
    case ui::event::show:
        // One timer serves each showing; leaveMainWindow drops it, and the next show makes a new
        // one.
        if (!timer_) {
            timer_ = std::make_unique<ui::TimerDevice>(ui::kShortTimerMs);
            timer_->setTarget(this);
            if (ui::Application* app = ui::Application::current()) app->events().addTimer(*timer_);
        }
        break;
    case help_event::Search:
    case help_event::TopicActivated:
    case help_event::BackToIndex:
        // Run at the next tick, once the button or the list is done with the event.
        pendingAction_ = e.type == help_event::BackToIndex ? help_event::BackToIndex : help_event::Search;
        if (timer_) {
            timer_->switchOn();
        } else {
            // Before the first show, or after leaving the main window, there is no tick to wait
            // for, so the action runs at once.
            runPendingAction();
        }
        return e.type;
    case help_event::Close: {
        ui::Event closeChild(ui::event::closeCurrentChild);
        // Addressed to the main window, which closes its current child; the viewer does not close
        // itself here.
        closeChild.target = &owner_;
        if (ui::Application* app = ui::Application::current()) app->events().put(closeChild);
        return e.type;
    }
    case help_event::TopicSelected:
        if (auto* item = static_cast<ui::Object*>(e.data); item != nullptr && topicList_->holds(*item))
            typedTopic_->setText(item->text());
        return e.type;
    case ui::event::timer:
        // Only the viewer's own timer runs the action; ticks of other timers go on to the base
        // class.
        if (timer_ && e.data == timer_.get()) {
            runPendingAction();
            return e.type;
        }
        break;
    case ui::event::resize: {
        const int width = this->width();
        const int height = this->height();
        // The base class applies the new size first, so layOut works with the final measures, and
        // only if they changed.
        int answer = ui::Window::event(e);
        if (this->width() != width || this->height() != height) layOut();
        return answer;
    }
    case ui::event::close:
        // Taken out at once rather than marked for closing: the main window
        // keeps the viewer, and a mark would close it again when next shown.
        leaveMainWindow();
        // The viewer may already be out of the main window, so it is closed only while still held
        // there. A removed event that follows finds nothing left to undo.
        if (owner_.holds(*this)) owner_.closeChild(*this);
        return e.type;
    case ui::event::removed:
        leaveMainWindow();
        break;
    default:
        break;
    }
    return ui::Window::event(e);
}
