/*
 * Runs the shared part of the file windows: the name field, the directory, file and drive lists,
 * the filters and the description. Typed names, directory items and drive changes do not act at
 * once: they leave their target in pendingPath_ or currentDirectory_ and post ApplyPathEvent, and
 * applyPath then checks it, moves there and refills the lists. A filter choice rereads just the
 * files. Derived windows ask takeOk whether an OK counts, then buildFullPath for the file. The
 * last directory and name are static, so the next window can start where the previous one was.
 */
#include "shell/files/SelectWindow.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "base/CommandTable.h"
#include "base/EditionData.h"
#include "base/Messages.h"
#include "base/ProgramEvents.h"
#include "files/FileStream.h"
#include "files/NetworkFormats.h"
#include "files/PersonalityFormats.h"
#include "files/QlnNetworkFormat.h"
#include "platform/FileSystem.h"
#include "shell/ContextHelpWindow.h"
#include "ui/Application.h"
#include "ui/Buttons.h"
#include "ui/Lists.h"
#include "ui/ObjectTable.h"

// Shared by all windows derived from this class and kept after they close. buildFullPath sets both
// together; chooseStartDirectory clears the name when it cannot go back to the directory the name
// belongs to.
std::string SelectWindow::lastDirectory;
std::string SelectWindow::lastFileName;

namespace {

constexpr const char* kModule = "select";
constexpr int kMissingFieldLine = 160;
constexpr int kTooLongMessage = 128;
constexpr int kUnreadableDirectoryMessage = 170;
constexpr int kFileCategory = 1;
constexpr int kNotCodePlugCode = 6;
// Directory items deeper than this are not listed.
constexpr int kDeepestDirectoryItem = 19;

// fieldCallback tells the lists apart by these prefixes alone, so an item added to a list must
// carry that list's prefix.
constexpr std::string_view kDirectoryItemPrefix = "WFB_DIR_ITEM_";
constexpr std::string_view kFileItemPrefix = "WFB_FILE_ITEM_";
constexpr std::string_view kDriveItemPrefix = "WFB_DRIVE_ITEM_";
constexpr std::string_view kFilterPrefix = "WFB_FILTER_";

struct FilterButton {
    char letter;
    const char* pattern;
};
// The letter is the first character after kFilterPrefix: WFB_FILTER_N selects "*.net". A button
// whose letter has no row here leaves the filter as it was.
constexpr FilterButton kFilterButtons[] = {
    {'A', "*.*"},
    {'N', "*.net"},
    {'P', "*.per"},
};

// Runs the names of the list items on; never reset during a run.
unsigned itemCounter = 0;

// A list item: a button that knows the path or name it stands for, which
// its shown text may not spell out (the indent of a directory's depth,
// names the display cannot draw).
class ListItem : public ui::Button {
public:
    ListItem(std::string name, std::string shown, std::string target)
        : ui::Button(std::move(shown)), target_(std::move(target)) {
        setName(std::move(name));
        setUserFunction(ui::userFunctionTable().function("callback"));
    }
    const std::string& target() const { return target_; }

private:
    std::string target_;
};

// Directory and file items draw on the one counter, so their numbers differ: 7 gives "0007". Four
// digits are the minimum; beyond 9999 the number just grows, still within the buffer.
std::string numberedName(std::string_view prefix) {
    char number[16];
    std::snprintf(number, sizeof number, "%4.4u", itemCounter++);
    return std::string(prefix) + number;
}

bool startsWith(const std::string& text, std::string_view prefix) { return text.starts_with(prefix); }

std::string withoutLeadingBlanks(const std::string& text) {
    std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// The directory part of a path without its trailing "/" ("/" for the root).
std::string parentOf(const std::string& path) {
    // "/work/a.net" gives "/work"; "/work" has its only slash at 0 and gives "/", as does a path
    // with no slash.
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return "/";
    return path.substr(0, slash);
}

std::string lastComponent(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string joined(const std::string& directory, const std::string& name) {
    return directory == "/" ? "/" + name : directory + "/" + name;
}

// True when the path or one of its names is longer than the system takes.
bool tooLong(const std::string& path) {
    if (path.size() > SelectWindow::kMaxPathLength) return true;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end - start > SelectWindow::kMaxNameLength) return true;
        start = end + 1;
    }
    return false;
}

bool isDirectoryEntry(const std::string& path) {
    std::optional<std::uint8_t> attributes = platform::entryAttributes(path);
    return attributes && (*attributes & platform::kAttributeDirectory) != 0;
}

void emptyList(ui::Object& list) {
    while (ui::Object* last = list.lastChild()) list.remove(*last);
}

void redisplay(ui::Object& object) {
    if (ui::Object* parent = object.parent()) parent->event(ui::Event(ui::event::redisplay));
}

// The description of the file the stream holds, for the layouts that carry
// one; 0 or the failing read's result.
int readDescription(FileStream& stream, std::string& text) {
    if (NetworkFormat3::probe(stream) == 1) return NetworkFormat3(stream).readDescription(stream, text);
    if (QlnNetworkFormat::probe(stream) == 1) return QlnNetworkFormat(stream).readDescription(stream, text);
    if (PersonalityFormat5::probe(stream) == 1) return PersonalityFormat5(stream).readDescription(stream, text);
    return 0;
}

}  // namespace

std::string displayableName(std::string_view name) {
    std::string shown(name);
    for (char& c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F) c = '?';
    }
    return shown;
}

SelectWindow::SelectWindow(std::string_view windowName, int commandId)
    : FormWindow(windowName), commandId_(commandId) {
    if (loadFailed()) return;
    fileName_ = &requiredField("WFI_FILENAME");
    directoryName_ = &requiredField("WFP_DIRNAME");
    description_ = &requiredField("WFI_DESCRIPTION");
    fileList_ = dynamic_cast<ui::VtList*>(&requiredField("WFI_FILE_LIST"));
    directoryList_ = dynamic_cast<ui::VtList*>(&requiredField("WFI_DIR_LIST"));
    filters_ = dynamic_cast<ui::Group*>(&requiredField("WFI_FILE_FILTERS"));
    driveList_ = dynamic_cast<ui::VtList*>(&requiredField("WFI_DRIVE_LIST"));
    if (!fileList_ || !directoryList_ || !filters_ || !driveList_) fatalError(kModule, kMissingFieldLine);
    skipNextDirectorySelect_ = true;

    if (editionBlock.editionMode == EditionMode::Network) {
        ui::Object* personalityFilter = filters_->find("WFB_FILTER_P");
        if (personalityFilter == nullptr) fatalError(kModule, kMissingFieldLine);
        filters_->remove(*personalityFilter);
    }
    chooseStartDirectory();

    CommandEntry& entry = commandTable().findCommandById(commandId_);
    if (!commandTable().isEndRecord(entry)) entry.openWindow = this;
}

SelectWindow::~SelectWindow() = default;

ui::Object* SelectWindow::fieldNamed(const char* name) const { return find(name); }

ui::Object& SelectWindow::requiredField(const char* name) const {
    ui::Object* field = find(name);
    if (field == nullptr) fatalError(kModule, kMissingFieldLine);
    return *field;
}

// While the process's directory is readable, one remembered from an earlier window still wins over
// it if it exists. Whenever a fallback is taken the remembered name is dropped too, as it belongs
// to the directory given up.
void SelectWindow::chooseStartDirectory() {
    std::optional<std::filesystem::path> current = platform::currentDirectory();
    if (current && isDirectoryEntry(current->string())) {
        currentDirectory_ = current->string();
    } else {
        // The process's directory is gone or unreadable: start at the root.
        currentDirectory_ = "/";
        lastDirectory.clear();
        lastFileName.clear();
    }
    if (lastDirectory.empty()) {
        lastDirectory = currentDirectory_;
        lastFileName.clear();
    } else if (isDirectoryEntry(lastDirectory)) {
        currentDirectory_ = lastDirectory;
    } else {
        // Removed since: back to the root of its drive.
        lastDirectory = currentDrive_;
        currentDirectory_ = currentDrive_;
        lastFileName.clear();
    }
}

int SelectWindow::event(const ui::Event& e) {
    switch (e.type) {
    case ui::event::show: {
        const int answer = ui::Window::event(e);
        opened();
        return answer;
    }
    case ui::event::removed: {
        releaseCommandEntry();
        break;
    }
    case program_event::ApplyPathEvent:
        applyPath();
        return e.type;
    case program_event::SelectDriveItemEvent:
        selectDriveItem();
        return e.type;
    case button_value::ContextHelp:
        openContextHelp(*this);
        break;
    default:
        break;
    }
    // The base class reports the finished field to fieldCallback within this call, and typedName
    // copies the flag into pendingConfirmed_. That is why it can be cleared right after.
    if (e.isKeyDown() && e.isKey(ui::Key::enter) && fileName_ != nullptr && current() == fileName_) {
        // Enter in the name confirms it; leaving the field only applies it.
        enterInFileName_ = true;
        const int answer = ui::Window::event(e);
        enterInFileName_ = false;
        return answer;
    }
    return ui::Window::event(e);
}

// The order counts: the default button is selected before filterFromButton reads it, and the
// pending path is cleared so that applyPath takes currentDirectory_. The name field then shows the
// filter, and readFiles falls back on lastFileName to highlight the file used last.
void SelectWindow::opened() {
    directoryName_->setText(displayableName(currentDirectory_));
    if (editionBlock.DefaultFilterButton != nullptr) {
        if (auto* button = dynamic_cast<ui::RadioButton*>(filters_->find(editionBlock.DefaultFilterButton))) {
            // The path applied below reads the files; reading them for the
            // button too would list a large directory twice.
            listingDeferred_ = true;
            button->select();
            listingDeferred_ = false;
        }
    }
    fillDriveList();
    driveToSelect_ = currentDrive_;
    postToSelf(program_event::SelectDriveItemEvent);
    filterFromButton();
    if (lastFileName.empty()) lastFileName = filterText_;
    pendingPath_.reset();
    postToSelf(program_event::ApplyPathEvent);
}

void SelectWindow::postToSelf(int type) {
    ui::Event e(type);
    e.target = this;
    if (ui::Application* app = ui::Application::current()) app->events().put(e);
}

// postedOks_ counts the OKs applyPath has queued for confirmed names. With one outstanding, an OK
// from elsewhere is refused, while the window's own brings the count to 0 and is accepted, so one
// Enter acts once. With none outstanding an OK counts whatever its target, including the one
// posted for an activated file item, which is not counted. After closeWindow none is taken.
bool SelectWindow::takeOk(const ui::Event& e) {
    if (closing_) return false;
    if (e.target == this && postedOks_ > 0) {
        --postedOks_;
        return true;
    }
    // The button's OK behind a typed name: the name's own OK follows.
    return postedOks_ == 0;
}

void SelectWindow::closeWindow() {
    // Set at once, since the close event waits its turn and OKs may be ahead of it in the queue.
    closing_ = true;
    postToSelf(ui::event::close);
}

void SelectWindow::setFileName(const std::string& text) {
    fileName_->setText(text);
    redisplay(*fileName_);
}

std::string SelectWindow::fileNameText() const { return fileName_->text(); }

void SelectWindow::applyPath() {
    std::string path = pendingPath_ ? *pendingPath_ : currentDirectory_;
    const bool confirmed = pendingPath_.has_value() && pendingConfirmed_;
    // Cleared ahead of the early returns, so a rejected path is not applied again by the next
    // event.
    pendingPath_.reset();
    if (tooLong(path)) {
        askMessage(kTooLongMessage, 0);
        return;
    }
    std::string name = lastComponent(path);
    bool usable = false;
    if (path == "/") {
        usable = true;
        name.clear();
    } else if (!platform::hasWildcards(name) && platform::fileExists(path)) {
        usable = true;
        if (isDirectoryEntry(path)) {
            name.clear();  // the path names a directory
        } else {
            path = parentOf(path);
        }
    } else {
        path = parentOf(path);
        usable = isDirectoryEntry(path);
    }
    if (usable && !platform::canRead(path)) {
        // Its lists would stay empty without a word: say why and stay.
        askMessage(kUnreadableDirectoryMessage, 0);
        return;
    }
    if (usable) {
        driveToSelect_ = currentDrive_;
        postToSelf(program_event::SelectDriveItemEvent);
        // Has to be set before showDescription, which joins the bare name to it. The name field
        // loses the directory part of a typed path, so the two together must give the file.
        currentDirectory_ = path;
        if (name.empty()) {
            setFileName(filterText_);
        } else if (platform::hasWildcards(name)) {
            filterText_ = name;
            setFileName(name);
        } else {
            setFileName(name);
        }
        showDescription();
    }
    emptyList(*directoryList_);
    emptyList(*fileList_);
    // Enter on a directory or a pattern only moves or filters; Enter on a file name goes on to OK.
    // The event is queued, so the lists below are refilled before it is handled.
    if (confirmed && !name.empty() && !platform::hasWildcards(name)) {
        ++postedOks_;
        postToSelf(button_value::Ok);
    }
    readDirectories(currentDirectory_);
    readFiles(currentDirectory_, filterText_);
}

void SelectWindow::selectDriveItem() {
    for (ui::Object* item : driveList_->items()) {
        auto* drive = dynamic_cast<ListItem*>(item);
        if (drive != nullptr && drive->target() == driveToSelect_) {
            driveList_->makeCurrent(item);
            break;
        }
    }
    redisplay(*driveList_);
}

int SelectWindow::fieldCallback(ui::Object& field, const ui::Event& e, int) {
    // Guards against callbacks that come before the constructor has looked up the fields; the
    // branches below rely on the other field pointers as well.
    if (fileName_ == nullptr) return e.type;
    const std::string& name = field.name();
    if (&field == fileName_) {
        if (e.type == ui::event::select) typedName(withoutLeadingBlanks(field.text()));
    } else if (startsWith(name, kFileItemPrefix)) {
        if (e.type == ui::event::select || e.type == ui::event::change) {
            fileItemChosen(field);
        } else if (e.type == ui::event::activate) {
            // The item a click activates may never have been selected (the
            // first one is current before any choice): its name goes first.
            if (auto* file = dynamic_cast<ListItem*>(&field)) setFileName(file->target());
            postToSelf(button_value::Ok);
        }
    } else if (startsWith(name, kDirectoryItemPrefix)) {
        // Activation opens a directory at any time. A select that directly follows becameCurrent
        // or fieldExit only clears the flag and opens nothing; the next select opens. The
        // constructor sets the flag, so a first select is passed over in the same way.
        const bool opens = e.type == ui::event::activate || (e.type == ui::event::select && !skipNextDirectorySelect_);
        if (opens) {
            openDirectoryItem(field);
        } else if (e.type == ui::event::select) {
            skipNextDirectorySelect_ = false;
        } else {
            skipNextDirectorySelect_ = e.type == ui::event::becameCurrent || e.type == ui::event::fieldExit;
        }
    } else if (startsWith(name, kDriveItemPrefix)) {
        if (e.type == ui::event::select) driveItemChosen(field);
    } else if (startsWith(name, kFilterPrefix)) {
        if (e.type == ui::event::select) filterChosen();
    }
    return e.type;
}

void SelectWindow::typedName(const std::string& text) {
    pendingPath_.reset();
    if (text.empty()) return;
    if (tooLong(text)) {
        askMessage(kTooLongMessage, 0);
        return;
    }
    const std::string combined = text.front() == '/' ? text : joined(currentDirectory_, text);
    std::optional<std::filesystem::path> full = platform::fullPath(combined);
    if (!full) return;
    // "/work/" must become "/work", or lastComponent would find an empty name; the root keeps its
    // slash.
    std::string path = full->string();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    pendingPath_ = path;
    pendingConfirmed_ = enterInFileName_;
    postToSelf(program_event::ApplyPathEvent);
}

void SelectWindow::fileItemChosen(ui::Object& item) {
    auto* file = dynamic_cast<ListItem*>(&item);
    if (file == nullptr) return;
    // The name goes first, because showDescription finds the file through the name field.
    setFileName(file->target());
    if (!showDescription()) {
        setError(kFileCategory, kNotCodePlugCode);
        reportError();
    }
}

void SelectWindow::openDirectoryItem(ui::Object& item) {
    auto* directory = dynamic_cast<ListItem*>(&item);
    if (directory == nullptr) return;
    pendingPath_ = directory->target();
    // Posted, not called: applyPath empties the directory list, and the item is still in use by
    // its callback.
    postToSelf(program_event::ApplyPathEvent);
}

void SelectWindow::driveItemChosen(ui::Object& item) {
    auto* drive = dynamic_cast<ListItem*>(&item);
    if (drive == nullptr || drive->target() == currentDrive_) return;
    if (!changeDrive(drive->target())) {
        driveToSelect_ = currentDrive_;
        postToSelf(program_event::SelectDriveItemEvent);
        return;
    }
    // Without a pending path applyPath uses currentDirectory_, which changeDrive has just set to
    // the new root.
    pendingPath_.reset();
    postToSelf(program_event::ApplyPathEvent);
}

void SelectWindow::filterChosen() {
    filterFromButton();
    setFileName(filterText_);
    showDescription();
    if (listingDeferred_) return;
    emptyList(*fileList_);
    readFiles(currentDirectory_, filterText_);
}

// Answers nothing for an empty name, a pattern or too long a path. The length is tested again
// after joining, as a short name can exceed the limit below a deep directory. Success also stores
// the static directory and name, so merely showing a file's description makes it the one
// remembered.
std::optional<std::filesystem::path> SelectWindow::buildFullPath() {
    const std::string text = fileNameText();
    if (text.empty() || platform::hasWildcards(text) || tooLong(text)) return std::nullopt;
    std::string path = text.front() == '/' ? text : joined(currentDirectory_, text);
    if (tooLong(path)) return std::nullopt;
    lastDirectory = currentDirectory_;
    lastFileName = text;
    return std::filesystem::path(path);
}

// True only when an existing file was opened and read without error. With
// keepDescriptionForNewFiles_ a missing file leaves the text untouched; otherwise the text is
// cleared.
bool SelectWindow::showDescription() {
    std::string text;
    bool described = false;
    std::optional<std::filesystem::path> path = buildFullPath();
    const bool existing = path && platform::isRegularFile(*path);
    if (!existing && keepDescriptionForNewFiles_) return false;
    if (existing) {
        FileStream stream(*path, false);
        if (stream.hasError()) {
            reportError();
        } else if (readDescription(stream, text) != 0) {
            text.clear();
            reportError();
        } else {
            described = true;
        }
    }
    description_->setText(text);
    redisplay(*description_);
    return described;
}

ui::Object& SelectWindow::addListItem(ui::VtList& list, std::string name, std::string shown, std::string target) {
    return list.add(std::make_unique<ListItem>(std::move(name), std::move(shown), std::move(target)));
}

// The depth is shown as that many leading blanks, so "src" at depth 2 is indented by two; the
// target holds the full path without them.
ui::Object& SelectWindow::addDirectoryItem(const std::string& name, const std::string& path, int depth) {
    std::string shown(static_cast<std::size_t>(depth), ' ');
    shown += depth == 0 ? name : displayableName(name);
    return addListItem(*directoryList_, numberedName(kDirectoryItemPrefix), shown, path);
}

// One item a level of the path from the root; answers the item of the last
// level and the depth of the path's sub-directories.
std::pair<ui::Object*, int> SelectWindow::showDirectoryPath(const std::string& path) {
    // "/home/work" gives "/" at depth 0, "home" at 1 and "work" at 2, and answers depth 3 for what
    // lies below. A path of 19 levels or more stops at the nineteenth and answers 20, which tells
    // readDirectories to list no sub-directories.
    ui::Object* last = &addDirectoryItem("/", "/", 0);
    std::string reached = "/";
    int depth = 1;
    std::size_t start = 1;
    while (start < path.size() && depth <= kDeepestDirectoryItem) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        reached = joined(reached, path.substr(start, end - start));
        last = &addDirectoryItem(path.substr(start, end - start), reached, depth++);
        start = end + 1;
    }
    return {last, depth};
}

void SelectWindow::readDirectories(const std::string& path) {
    if (!platform::isDirectory(path)) return;
    const auto [pathItem, depth] = showDirectoryPath(path);
    if (depth <= kDeepestDirectoryItem) {
        for (const platform::DirectoryEntry& entry :
             platform::searchDirectory(joined(path, "*"), platform::kAttributeDirectory)) {
            // An entry with a further attribute beside the directory flag is left out.
            if (entry.attributes == platform::kAttributeDirectory)
                addDirectoryItem(entry.name, joined(path, entry.name), depth);
        }
    }
    directoryList_->makeCurrent(pathItem);
    directoryName_->setText(displayableName(path));
    redisplay(*directoryList_);
}

void SelectWindow::readFiles(const std::string& path, const std::string& filter) {
    std::string highlight = withoutLeadingBlanks(fileNameText());
    // A pattern in the name field names no single entry, so the last file name is looked for
    // instead.
    if (platform::hasWildcards(highlight)) highlight = lastFileName;
    if (!platform::isDirectory(path)) return;
    ui::Object* highlighted = nullptr;
    for (const platform::DirectoryEntry& entry :
         platform::searchDirectory(joined(path, filter), platform::kAttributeReadOnly)) {
        ui::Object& item =
            addListItem(*fileList_, numberedName(kFileItemPrefix), displayableName(entry.name), entry.name);
        if (highlighted == nullptr && entry.name == highlight) highlighted = &item;
    }
    if (highlighted != nullptr) fileList_->makeCurrent(highlighted);
    redisplay(*fileList_);
}

void SelectWindow::fillDriveList() {
    emptyList(*driveList_);
    for (const std::string& root : platform::driveRoots()) {
        addListItem(*driveList_, std::string(kDriveItemPrefix) + root, displayableName(root), root);
    }
    redisplay(*driveList_);
}

bool SelectWindow::changeDrive(const std::string& root) {
    if (!platform::isDirectory(root)) return false;
    if (root != currentDrive_) currentDirectory_ = root;
    currentDrive_ = root;
    return true;
}

void SelectWindow::filterFromButton() {
    ui::RadioButton* button = filters_->selected();
    // The early returns keep the filter in force, such as a pattern typed by the user.
    if (button == nullptr || !button->name().starts_with(kFilterPrefix)) return;
    const std::string& name = button->name();
    if (name.size() <= kFilterPrefix.size()) return;
    const char letter = name[kFilterPrefix.size()];
    for (const FilterButton& filter : kFilterButtons) {
        if (filter.letter == letter) filterText_ = filter.pattern;
    }
}
