/*
 * Turns indented text sources into windows, message tables and help topics and hands their encoded
 * streams to a StorageWriter. addSource() lets a SourceReader cut the text into lines, nest
 * objects by indentation and check them against ClassTable.h; the compiler then checks names and
 * keeps the trees. Problems go into one shared error list instead of stopping the run at the
 * first, and build() writes nothing while that list has an entry. Defines are substituted while a
 * source is read, so define() has to come before the source that uses the name, and build() comes
 * last.
 */
#include "ui/storage/StorageCompiler.h"

#include <charconv>
#include <set>

#include "ui/storage/ClassTable.h"
#include "ui/storage/StorageFile.h"

namespace ui {

std::string SourceError::format() const { return file + ":" + std::to_string(line) + ": " + text; }

// One object from the time its line is read until build(). Each object sits behind a unique_ptr,
// so the raw pointers the reader keeps to open objects stay valid while the vectors grow.
struct StorageCompiler::SourceObject {
    const ClassRecord* record = nullptr;
    ObjectDescription description;  // without its children, which follow below
    std::vector<std::unique_ptr<SourceObject>> children;
    std::string file;
    int line = 0;
    int indent = 0;
    // apply() enters a key before it checks the value, so a rejected value still counts as given
    // and finish() does not report it as lacking too.
    std::set<std::string> keys;  // what its lines have given
    // Tells a number given in the source from the default 0; build() numbers the help topics where
    // this is false.
    bool hasNumber = false;
    std::map<int, std::string> messages;  // a message table's texts
    std::string title;                    // a help topic's title

    std::string label() const {
        std::string text = record->name;
        if (!description.name.empty()) text += " \"" + description.name + "\"";
        return text;
    }
};

namespace {

struct FlagWord {
    const char* word;
    unsigned bit;
};

// No entry may have the bit 0: apply() takes 0 to mean that no word matched.
constexpr FlagWord kFlagWords[] = {
    {"border", objectflag::border},
    {"view_only", objectflag::viewOnly},
    {"non_selectable", objectflag::nonSelectable},
    {"no_current", objectflag::noCurrent},
    {"auto_clear", objectflag::autoClear},
};

// Strips blanks only; a tab counts as content. The result is a view into text and lives no longer
// than the caller's buffer.
std::string_view trim(std::string_view text) {
    std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos) return {};
    std::size_t end = text.find_last_not_of(' ');
    return text.substr(begin, end - begin + 1);
}

// A run of blanks separates like a single one, and an empty or blank text gives no words.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> result;
    while (true) {
        text = trim(text);
        if (text.empty()) break;
        std::size_t blank = text.find(' ');
        result.push_back(text.substr(0, blank));
        if (blank == std::string_view::npos) break;
        text.remove_prefix(blank);
    }
    return result;
}

// The whole text must be one number that fits an int, so "", "12x" and values out of range fail.
// from_chars takes no plus sign, hence its removal first. value may be overwritten even when the
// answer is false, as "12x" leaves 12 in it.
bool parseInteger(std::string_view text, int& value) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// "5." and ".5" pass, "." and "1e3" do not. The characters are checked before stod runs, because
// stod alone would also take exponents and words such as "inf", and would ignore trailing text.
bool parseDecimal(std::string_view text, double& value) {
    // Only plain decimals: an optional sign, digits, an optional point and digits.
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            digits = true;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (!digits) return false;
    value = std::stod(std::string(text));
    return true;
}

bool isKeyCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isNumberKey(std::string_view key) {
    if (key.empty()) return false;
    for (char c : key) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Keys a property line may start with, for telling a forgotten colon from
// an unknown class.
bool isObjectKey(std::string_view word) {
    return word == "text" || word == "at" || word == "size" || word == "number" || word == "flags" ||
           findProperty(word) != nullptr;
}

// The directory a top-level object is stored in.
std::string_view directoryOf(const ClassRecord& record) {
    return record.id == kHelpContextClassId ? kHelpDirectory : kDefaultDirectory;
}

// Buttons named after their value are only told apart inside their choice.
bool opensNameScope(const ClassRecord& record) {
    // The string_view makes == compare characters; two const char* would compare addresses.
    std::string_view name = record.name;
    return name == "UIW_GROUP" || name == "UIW_VT_LIST" || name == "UIW_COMBO_BOX";
}

// Other fields inside a choice, a UIW_STRING for instance, stay in the name scope of the whole
// window.
bool isChoiceItem(const ClassRecord& record) {
    std::string_view name = record.name;
    return name == "UIW_BUTTON" || name == "UIW_RADIO_BUTTON";
}

}  // namespace

// Reads the lines of one source into objects, reporting through errors.
class SourceReader {
public:
    using SourceObject = StorageCompiler::SourceObject;

    // Keeps references to all three arguments, so they must outlive the reader.
    SourceReader(const std::string& file, const std::map<std::string, std::string>& defines,
                 std::vector<SourceError>& errors)
        : file_(file), defines_(defines), errors_(errors) {}

    std::vector<std::unique_ptr<SourceObject>> read(std::string_view text);

private:
    // indent is -1 for a line without content, which lets skipBlock() and blockText() pass over it
    // without ending a block. content points into the text given to read().
    struct Line {
        int number;
        int indent;
        std::string_view content;  // without indentation and trailing blanks
    };

    void error(int line, std::string text) { errors_.push_back(SourceError{file_, line, std::move(text)}); }
    void readObjectLine(const Line& line);
    void readPropertyLine(const Line& line, std::size_t colon);
    std::string blockText(int indent);
    bool quotedText(const Line& line, std::string_view rest, std::string& out);
    std::string substitute(int line, std::string_view value);
    void apply(SourceObject& object, int line, const std::string& key, const std::string& value);
    void applyProperty(SourceObject& object, int line, const std::string& key, const std::string& value);
    void finish(SourceObject& object);
    void skipBlock(int indent);

    const std::string& file_;
    const std::map<std::string, std::string>& defines_;
    std::vector<SourceError>& errors_;
    std::vector<Line> lines_;
    // The main loop, skipBlock() and blockText() all advance this one position, so a line taken as
    // block text or skipped is not read again as an object or property.
    std::size_t next_ = 0;
    // Innermost object last, with strictly growing indentation. These pointers own nothing; the
    // objects belong to topLevel_ or to their parent's children.
    std::vector<SourceObject*> open_;  // the object each indentation level belongs to
    std::vector<std::unique_ptr<SourceObject>> topLevel_;
};

// Cuts the whole text into lines_ first, because blocks need to look ahead, then walks them with
// open_ as the stack of enclosing objects. A reader serves one call: lines_ and next_ are not
// reset.
std::vector<std::unique_ptr<SourceReader::SourceObject>> SourceReader::read(std::string_view text) {
    int number = 0;
    while (!text.empty() || number == 0) {
        ++number;
        std::size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        std::size_t indent = raw.find_first_not_of(' ');
        if (indent != std::string_view::npos && raw[indent] == '\t') {
            error(number, "tab in the indentation; indent with blanks");
            // The line keeps its number but loses its content, so the loop below passes over it
            // without a second error.
            raw = {};
        }
        std::string_view content = indent == std::string_view::npos ? std::string_view() : trim(raw);
        lines_.push_back(Line{number, indent == std::string_view::npos ? -1 : static_cast<int>(indent), content});
        if (end == std::string_view::npos) break;
    }

    while (next_ < lines_.size()) {
        const Line& line = lines_[next_++];
        // This test stands before the closing loop, so a comment at the left margin does not close
        // the open objects. Inside a "|" block a # line is text, since blockText() reads those
        // lines itself.
        if (line.content.empty() || line.content.front() == '#') continue;
        // A line at the same or a smaller indentation ends an object. With a window at 0 and a
        // field at 2, a line at 4 belongs to the field, one at 2 closes the field and stands in
        // the window, and one at 0 closes both.
        while (!open_.empty() && open_.back()->indent >= line.indent) {
            finish(*open_.back());
            open_.pop_back();
        }
        std::size_t colon = line.content.find(':');
        bool property = colon != std::string_view::npos && colon > 0;
        // Only key characters may stand before the first colon. "size: 40 10" and "12: text" are
        // properties; "UIW_PROMPT a:b" has a blank before the colon and goes to readObjectLine(),
        // which refuses the name.
        for (std::size_t i = 0; property && i < colon; ++i) property = isKeyCharacter(line.content[i]);
        if (property) {
            readPropertyLine(line, colon);
        } else {
            readObjectLine(line);
        }
    }
    // No further line closes the objects still open at the end of the text, so their final checks
    // run here.
    while (!open_.empty()) {
        finish(*open_.back());
        open_.pop_back();
    }
    // A member is not moved implicitly on return, and a vector of unique_ptr cannot be copied.
    return std::move(topLevel_);
}

void SourceReader::skipBlock(int indent) {
    while (next_ < lines_.size() && (lines_[next_].indent < 0 || lines_[next_].indent > indent)) ++next_;
}

// Checks class, name and place, and opens the object only when all pass. A refused object takes
// its deeper lines with it through skipBlock(); otherwise its properties would land on the
// enclosing object and raise misleading errors.
void SourceReader::readObjectLine(const Line& line) {
    std::vector<std::string_view> tokens = words(line.content);
    std::string className(tokens[0]);
    const ClassRecord* record = findClassByName(className);
    // A known key followed by a value, such as "size 40 10", is taken for a property without its
    // colon. Only this line is dropped; the lines after it are read as usual.
    if (record == nullptr && tokens.size() > 1 && isObjectKey(className)) {
        error(line.number, "\"" + className + "\" needs a colon: \"" + className + ": value\"");
        return;
    }
    if (record == nullptr) {
        error(line.number, "unknown class \"" + className + "\"");
        skipBlock(line.indent);
        return;
    }
    if (tokens.size() > 2) {
        error(line.number, "unexpected \"" + std::string(tokens[2]) + "\" after the name of " + className);
        skipBlock(line.indent);
        return;
    }
    std::string name = tokens.size() > 1 ? std::string(tokens[1]) : std::string();
    if (name == "." || name == ".." || name.find_first_of("\":") != std::string::npos) {
        error(line.number, "\"" + name + "\" cannot be a name");
        skipBlock(line.indent);
        return;
    }
    SourceObject* parent = open_.empty() ? nullptr : open_.back();
    if (parent == nullptr && record->place != ClassPlace::topLevel) {
        error(line.number, className + " cannot stand at the top level; put it inside a UIW_WINDOW");
        skipBlock(line.indent);
        return;
    }
    if (parent != nullptr) {
        // Both classes have a say: the outer one in what it holds, the inner one in where it
        // stands. A UIW_PULL_DOWN_MENU in a UIW_GROUP passes the first list, which is empty and so
        // sets no limit, but fails the second, which names only UIW_WINDOW. The empty lists need
        // their own test because listHasWord() finds nothing in them.
        const ClassRecord& outer = *parent->record;
        std::string refusal;
        if (record->place == ClassPlace::topLevel) {
            refusal = className + " cannot stand inside another object";
        } else if (!outer.holdsChildren) {
            refusal = std::string(outer.name) + " holds no objects; " + className + " cannot stand inside it";
        } else if (outer.children[0] != '\0' && !listHasWord(outer.children, className)) {
            refusal = className + " cannot stand inside " + outer.name + " (it holds " + outer.children + ")";
        } else if (record->parents[0] != '\0' && !listHasWord(record->parents, outer.name)) {
            refusal = className + " can only stand inside " + record->parents;
        }
        if (!refusal.empty()) {
            error(line.number, refusal);
            skipBlock(line.indent);
            return;
        }
    }
    // The name identifies the object in its storage directory, so only inner objects may be
    // anonymous.
    if (parent == nullptr && name.empty()) {
        error(line.number, className + " needs a name");
        skipBlock(line.indent);
        return;
    }

    auto object = std::make_unique<SourceObject>();
    object->record = record;
    object->description.className = record->name;
    object->description.classId = record->id;
    object->description.name = name;
    object->file = file_;
    object->line = line.number;
    object->indent = line.indent;
    // Taken before the move below, which leaves object null.
    SourceObject* raw = object.get();
    if (parent == nullptr) {
        topLevel_.push_back(std::move(object));
    } else {
        parent->children.push_back(std::move(object));
    }
    open_.push_back(raw);
}

std::string SourceReader::blockText(int indent) {
    // The lines indented deeper than the property line, less the indentation
    // of the first of them; deeper lines keep their extra blanks, blank lines
    // inside are kept.
    std::vector<std::string> lines;
    // Stays -1 until the first line with content sets the base. With that line at 6, a line at 9
    // gets 3 extra blanks, and one at 5 that is still deeper than the property gets none.
    int blockIndent = -1;
    while (next_ < lines_.size()) {
        const Line& line = lines_[next_];
        // next_ has not moved yet, so the main loop reads this line next.
        if (line.indent >= 0 && line.indent <= indent) break;
        ++next_;
        if (line.indent < 0) {
            lines.emplace_back();
            continue;
        }
        if (blockIndent < 0) blockIndent = line.indent;
        std::size_t extra = static_cast<std::size_t>(line.indent > blockIndent ? line.indent - blockIndent : 0);
        lines.push_back(std::string(extra, ' ') + std::string(line.content));
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i != 0) text += '\n';
        text += lines[i];
    }
    return text;
}

// rest begins with the opening quote, hence the loop from 1. On false the error is already
// reported and out may hold part of the text.
bool SourceReader::quotedText(const Line& line, std::string_view rest, std::string& out) {
    out.clear();
    for (std::size_t i = 1; i < rest.size(); ++i) {
        char c = rest[i];
        if (c == '"') {
            if (!trim(rest.substr(i + 1)).empty()) {
                error(line.number, "unexpected text after the closing quote");
                return false;
            }
            return true;
        }
        if (c == '\\') {
            // A backslash at the very end has nothing to escape; leaving the loop reports the
            // missing quote.
            if (++i == rest.size()) break;
            switch (rest[i]) {
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                default:
                    error(line.number, std::string("unknown escape \"\\") + rest[i] + "\"");
                    return false;
            }
            continue;
        }
        out += c;
    }
    error(line.number, "text not closed by a quote");
    return false;
}

// Replaces ${name} by its define and $$ by a single $; a $ before anything else stays. Inserted
// values are not scanned again, so a ${ inside a define is not expanded. "$${x}" gives "${x}": the
// pair yields one $ and the rest is plain text.
std::string SourceReader::substitute(int line, std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '$' && i + 1 < value.size() && value[i + 1] == '$') {
            out += '$';
            ++i;
        } else if (value[i] == '$' && i + 1 < value.size() && value[i + 1] == '{') {
            std::size_t close = value.find('}', i);
            if (close == std::string_view::npos) {
                error(line, "\"${\" not closed by \"}\"");
                return std::string(value);
            }
            std::string name(value.substr(i + 2, close - i - 2));
            auto found = defines_.find(name);
            if (found == defines_.end()) {
                error(line, "\"${" + name + "}\" is not defined");
            } else {
                out += found->second;
            }
            i = close;
        } else {
            out += value[i];
        }
    }
    return out;
}

// The form of the value is decided before substitution, so a define whose value is "|" or starts
// with a quote remains plain text. Escapes in quoted text are resolved before the defines go in,
// so a backslash from a define is kept literally.
void SourceReader::readPropertyLine(const Line& line, std::size_t colon) {
    std::string key(line.content.substr(0, colon));
    std::string_view rest = trim(line.content.substr(colon + 1));
    if (open_.empty()) {
        error(line.number, "property \"" + key + "\" outside any object");
        skipBlock(line.indent);
        return;
    }
    std::string value;
    if (rest == "|") {
        value = substitute(line.number, blockText(line.indent));
    } else if (!rest.empty() && rest.front() == '"') {
        if (!quotedText(line, rest, value)) return;
        value = substitute(line.number, value);
    } else {
        value = substitute(line.number, rest);
    }
    apply(*open_.back(), line.number, key, value);
}

void SourceReader::apply(SourceObject& object, int line, const std::string& key, const std::string& value) {
    const ClassRecord& record = *object.record;
    if (record.id == kMessageTableClassId) {
        int number = 0;
        // isNumberKey() refuses signs, parseInteger() numbers too large for an int. The map
        // compares numbers and not spellings, so "7" and "007" are the same message.
        if (!isNumberKey(key) || !parseInteger(key, number)) {
            error(line, "a message table holds only numbered messages (\"12: text\"), not \"" + key + "\"");
        } else if (!object.messages.emplace(number, value).second) {
            error(line, object.label() + " has message " + std::to_string(number) + " twice");
        }
        return;
    }
    if (!object.keys.insert(key).second) {
        error(line, object.label() + " has \"" + key + "\" twice");
        return;
    }
    // A help topic has no position, size or flags: those keys fall through to applyProperty(),
    // which refuses them as unknown.
    bool helpTopic = record.id == kHelpContextClassId;
    ObjectDescription& description = object.description;
    if (key == "text") {
        description.text = value;
    } else if (key == "number") {
        if (!parseInteger(value, description.number)) {
            error(line, "number \"" + value + "\" is not a whole number");
        } else if (helpTopic && description.number <= 0) {
            error(line, "a help topic's number must be above 0");
        } else {
            object.hasNumber = true;
        }
    } else if (!helpTopic && (key == "at" || key == "size")) {
        std::vector<std::string_view> parts = words(value);
        int first = 0, second = 0;
        if (parts.size() != 2 || !parseInteger(parts[0], first) || !parseInteger(parts[1], second) || first < 0 ||
            second < 0) {
            error(line, "\"" + key + "\" takes two whole numbers of cells, not \"" + value + "\"");
            return;
        }
        // The limit itself passes: 1000 is accepted, 1001 refused. Both numbers are checked before
        // either is stored.
        if (first > kMaxObjectCells || second > kMaxObjectCells) {
            error(line, "\"" + key + "\" of \"" + value + "\" is beyond " + std::to_string(kMaxObjectCells) + " cells");
            return;
        }
        if (key == "at") {
            description.x = first;
            description.y = second;
        } else {
            description.width = first;
            description.height = second;
        }
    } else if (!helpTopic && key == "flags") {
        // The words add up: "border view_only" gives 0x0004 | 0x0010 = 0x0014. An unknown word is
        // reported and the words after it are still read.
        for (std::string_view word : words(value)) {
            unsigned bit = 0;
            for (const FlagWord& flag : kFlagWords) {
                if (word == flag.word) bit = flag.bit;
            }
            if (bit == 0) {
                error(line, "unknown flag \"" + std::string(word) + "\"");
            } else {
                description.flags |= bit;
            }
        }
    } else {
        applyProperty(object, line, key, value);
    }
}

// The class must allow the property and kPropertyTable must know it, since the table supplies the
// form the value is checked by. A value that fails its check is reported and not stored.
void SourceReader::applyProperty(SourceObject& object, int line, const std::string& key, const std::string& value) {
    const ClassRecord& record = *object.record;
    // The common properties are for fields only; a window has "help" through its own list and
    // takes no "function".
    bool allowed = listHasWord(record.required, key) || listHasWord(record.optional, key) ||
                   (record.place == ClassPlace::field && listHasWord(kCommonFieldProperties, key));
    const PropertyRecord* property = findProperty(key);
    if (!allowed || property == nullptr) {
        error(line, "unknown property \"" + key + "\" for " + record.name);
        return;
    }
    std::string stored = value;
    switch (property->form) {
        case PropertyForm::integer: {
            int number = 0;
            if (!parseInteger(value, number)) {
                error(line, "\"" + key + "\" takes a whole number, not \"" + value + "\"");
                return;
            }
            // Writes the number anew, so "+007" is stored as "7".
            stored = std::to_string(number);
            break;
        }
        case PropertyForm::boolean:
            if (value != "yes" && value != "no") {
                error(line, "\"" + key + "\" takes yes or no, not \"" + value + "\"");
                return;
            }
            stored = value == "yes" ? "1" : "0";
            break;
        case PropertyForm::range: {
            // The first ".." splits the text: "-5..10" gives -5 and 10. Each half must be a plain
            // decimal, so "5.." and blanks around the dots fail, while equal limits pass. The text
            // is stored as written.
            std::size_t dots = value.find("..");
            double low = 0, high = 0;
            if (dots == std::string::npos || !parseDecimal(value.substr(0, dots), low) ||
                !parseDecimal(value.substr(dots + 2), high) || low > high) {
                error(line, "\"" + key + "\" takes \"min..max\" with min not above max, not \"" + value + "\"");
                return;
            }
            break;
        }
        case PropertyForm::choice:
            if (!listHasWord(property->choices, value)) {
                error(line, "\"" + key + "\" takes one of " + property->choices + ", not \"" + value + "\"");
                return;
            }
            break;
        case PropertyForm::text:
            break;
    }
    // build() passes the title to encodeHelpTopic() as an argument of its own, so it stays out of
    // the properties.
    if (record.id == kHelpContextClassId && key == "title") {
        object.title = stored;
    } else {
        object.description.properties[key] = stored;
    }
}

// Runs when an object closes. Its lines and inner objects have all been read by then, as read()
// closes the innermost object first, and only now can a missing property or a wrong number of
// children be told.
void SourceReader::finish(SourceObject& object) {
    const ClassRecord& record = *object.record;
    std::string_view required = record.required;
    for (std::string_view word : words(required)) {
        if (object.keys.count(std::string(word)) == 0) {
            error(object.line, object.label() + " lacks \"" + std::string(word) + "\"");
        }
    }
    if (record.id == kTableClassId) {
        int records = 0;
        std::set<std::string> headerKinds;
        for (const auto& child : object.children) {
            if (child->record->id == kTableRecordClassId) ++records;
            if (child->record->id == kTableHeaderClassId) {
                std::string kind = child->description.property("kind");
                // An empty kind means the property was missing or refused, which has its own
                // error, so it does not count as a duplicate.
                if (!kind.empty() && !headerKinds.insert(kind).second) {
                    error(child->line, object.label() + " has two " + kind + " headers");
                }
            }
        }
        if (records != 1) error(object.line, object.label() + " needs exactly one UIW_TABLE_RECORD, the row template");
    }
}

// Both are defined in this file because destroying a unique_ptr to SourceObject needs the full
// type, which is defined only here.
StorageCompiler::StorageCompiler() = default;
StorageCompiler::~StorageCompiler() = default;

// A later value for the same name replaces the earlier one, but only for sources read afterwards.
void StorageCompiler::define(const std::string& name, const std::string& value) { defines_[name] = value; }

void StorageCompiler::addError(const std::string& file, int line, std::string text) {
    errors_.push_back(SourceError{file, line, std::move(text)});
}

// Names must be unique through all depths of the window, except for choice buttons, which are
// compared only with those of the same parent. Two groups may each hold a radio button "1"; two of
// them in one group are a duplicate.
void StorageCompiler::checkNames(const SourceObject& window, const std::string& file) {
    std::map<std::string, int> windowNames;
    // Walks the objects below one object; buttons of a choice get a scope of their own.
    auto walk = [&](auto&& self, const SourceObject& parent) -> void {
        std::map<std::string, int> choiceNames;
        bool choice = opensNameScope(*parent.record);
        for (const auto& child : parent.children) {
            const std::string& name = child->description.name;
            if (!name.empty()) {
                auto& scope = choice && isChoiceItem(*child->record) ? choiceNames : windowNames;
                auto [at, fresh] = scope.emplace(name, child->line);
                if (!fresh) {
                    addError(file, child->line,
                             "duplicate name \"" + name + "\" in " + window.label() + " (first at line " +
                                 std::to_string(at->second) + ")");
                }
            }
            self(self, *child);
        }
    };
    // The lambda is passed to itself because it has no name of its own to call inside its body.
    walk(walk, window);
}

// The answer is about this source alone: true when it added no error, even if an earlier source
// did. Objects are kept despite errors, so later sources are still checked against their names.
bool StorageCompiler::addSource(std::string_view text, const std::string& fileName) {
    std::size_t errorsBefore = errors_.size();
    SourceReader reader(fileName, defines_, errors_);
    std::vector<std::unique_ptr<SourceObject>> objects = reader.read(text);
    for (auto& object : objects) {
        // With the directory in the key, names clash only inside one directory, but across all
        // sources added so far.
        std::string key = std::string(directoryOf(*object->record)) + "/" + object->description.name;
        auto [at, fresh] = topLevelNames_.emplace(key, Place{fileName, object->line});
        if (!fresh) {
            addError(fileName, object->line,
                     "duplicate name \"" + object->description.name + "\" (first at " + at->second.file + ":" +
                         std::to_string(at->second.line) + ")");
            continue;
        }
        checkNames(*object, fileName);
        objects_.push_back(std::move(object));
    }
    return errors_.size() == errorsBefore;
}

bool StorageCompiler::addFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!readWholeFile(path, bytes, error)) {
        addError(path, 0, error);
        return false;
    }
    // The bytes need to last only for this call, since the objects hold copies of their texts.
    return addSource(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path);
}

namespace {

// Reading keeps inner objects beside the description and leaves its children empty; this copies
// the tree into the nested form the encoder takes and leaves the source objects unchanged.
ObjectDescription assemble(const StorageCompiler::SourceObject& object) {
    ObjectDescription description = object.description;
    for (const auto& child : object.children) description.children.push_back(assemble(*child));
    return description;
}

}  // namespace

// Nothing reaches the writer until the topic numbers are settled, so an answer of false leaves it
// untouched.
bool StorageCompiler::build(StorageWriter& writer) {
    if (!errors_.empty()) return false;
    // Topics without a number take the lowest numbers no topic holds.
    std::map<int, const SourceObject*> topicNumbers;
    // Given numbers are collected from all sources first; otherwise a number handed out below
    // could take one that a later topic asks for.
    for (const auto& object : objects_) {
        if (object->record->id != kHelpContextClassId || !object->hasNumber) continue;
        auto [at, fresh] = topicNumbers.emplace(object->description.number, object.get());
        if (!fresh) {
            addError(object->file, object->line,
                     "help topic number " + std::to_string(object->description.number) + " is taken by \"" +
                         at->second->description.name + "\" (" + at->second->file + ":" +
                         std::to_string(at->second->line) + ")");
        }
    }
    if (!errors_.empty()) return false;
    int nextNumber = 1;
    for (auto& object : objects_) {
        // With 1 and 3 given, the topics without a number get 2 and then 4, in the order they were
        // added. nextNumber need not go back, as every number below it is held.
        if (object->record->id != kHelpContextClassId || object->hasNumber) continue;
        while (topicNumbers.count(nextNumber) != 0) ++nextNumber;
        object->description.number = nextNumber;
        // Without this entry the next topic would get the same number again.
        topicNumbers.emplace(nextNumber, object.get());
    }

    for (const auto& object : objects_) {
        const ObjectDescription& description = object->description;
        std::vector<std::uint8_t> stream;
        if (object->record->id == kMessageTableClassId) {
            stream = encodeMessageTable(object->messages);
        } else if (object->record->id == kHelpContextClassId) {
            stream = encodeHelpTopic(object->title, description.text);
        } else {
            // Only windows need assemble(): the class table lets neither message tables nor help
            // topics hold children.
            stream = encodeObjectDescription(assemble(*object));
        }
        writer.add(directoryOf(*object->record), description.name, description.number, description.classId,
                   std::move(stream));
    }
    return true;
}

}  // namespace ui
