/*
 * Edits text in place for one-line and multi-line fields. In the one-line field keys change a
 * working buffer; a commit passes it through a check that derived fields can override, then either
 * adopts it and tells the user function or falls back to the last accepted text. The multi-line
 * field has no such check: its edits stand at once and are reported when the field is left.
 * Drawing works out the cursor's cell and keeps it, so a moved cursor shows only after the next
 * draw.
 */
#include "ui/TextFields.h"

#include <algorithm>
#include <cstdlib>

#include "ui/Application.h"
#include "ui/storage/ClassTable.h"

namespace ui {

namespace {
// The lookup result is used without a test, so the name must be in the class table.
int classIdOf(const char* name) { return findClassByName(name)->id; }
// Without the cast, a byte from 0x80 up would be negative where char is signed and would count as
// unprintable.
bool isPrintable(char c) { return static_cast<unsigned char>(c) >= 0x20 && c != 0x7F; }
// The cell of the edit position, when the field is being edited and the cell
// is in view.
std::optional<Point> editCell(const CellGrid& grid, Point cell, const Object& field) {
    if (!field.isCurrent() || !field.isSelectable() || field.isViewOnly()) return std::nullopt;
    if (!grid.clip().contains(cell)) return std::nullopt;
    return cell;
}
}  // namespace

EditField::EditField(std::string className, int classId) : Object(std::move(className), classId) {}

// Sets the buffer and the fallback text together and ends any pending edit, without calling the
// user function. With a limit of 3, "abcde" is kept as "abc".
void EditField::setText(std::string text) {
    if (maxLength_ > 0 && text.size() > maxLength_) text.resize(maxLength_);
    buffer_ = std::move(text);
    committed_ = buffer_;
    cursor_ = buffer_.size();
    edited_ = false;
    // A text the program puts in is replaced by typing, as on entering.
    clearOnType_ = hasFlag(objectflag::autoClear);
}

// The committed text is left alone, so a restored edit that is later refused still falls back to
// the last text the field took.
void EditField::restoreEditState(const EditState& state) {
    buffer_ = state.text;
    cursor_ = std::min(state.cursor, buffer_.size());
    edited_ = state.edited;
}

void EditField::setMaxLength(std::size_t length) {
    maxLength_ = length;
    // Going through setText makes the shortened text the committed one too; a refused edit could
    // otherwise bring back a text over the limit.
    if (maxLength_ > 0 && buffer_.size() > maxLength_) setText(buffer_);
}

int EditField::naturalWidth() const {
    // One cell more than the limit leaves room for the cursor after the last character: a limit of
    // 10 gives 11, a limit of 60 gives 40.
    return maxLength_ > 0 ? static_cast<int>(std::min<std::size_t>(maxLength_ + 1, 40)) : 20;
}

bool EditField::commit() {
    // The check may rewrite its argument, so it gets a copy and the buffer changes only once the
    // outcome is known.
    std::string typed = buffer_;
    if (!acceptText(typed)) {
        buffer_ = committed_;
        cursor_ = buffer_.size();
        edited_ = false;
        beep();
        return false;
    }
    buffer_ = typed;
    committed_ = typed;
    // The rewritten text can be shorter than the typed one.
    cursor_ = std::min(cursor_, buffer_.size());
    edited_ = false;
    // Called last, so that the user function finds the new text in place and the field no longer
    // edited.
    callUserFunction(Event(event::select));
    return true;
}

void EditField::leaving() {
    if (edited_) commit();
}

void EditField::entered() {
    cursor_ = buffer_.size();
    clearOnType_ = hasFlag(objectflag::autoClear);
    Object::entered();
}

int EditField::event(const Event& e) {
    if (!e.isKeyDown()) {
        if (e.type == event::systemMessage && e.rawCode == message::leftButtonDown) {
            int column = e.position.x - screenArea().x;
            // A click left of the field counts as column 0, since a negative value would become a
            // huge size; a click past the text goes to its end.
            cursor_ = std::min(buffer_.size(), static_cast<std::size_t>(std::max(column, 0)));
            return e.type;
        }
        if (e.type == event::fieldExit) {
            // A commit clears the edited mark whether it succeeds or not, so leaving the field
            // afterwards does not report the same edit again.
            if (edited_) commit();
            return e.type;
        }
        return Object::event(e);
    }
    bool editable = !isViewOnly() && isSelectable();
    if (e.character != 0 && (e.modifiers & (modifier::alt | modifier::control)) == 0) {
        // Refusal comes before the auto-clear below, so a key that is not accepted does not wipe
        // the old text.
        if (!editable || !isPrintable(e.character) || !acceptsCharacter(e.character)) {
            beep();
            return e.type;
        }
        // Clearing before the limit is tested lets a full field be typed over: with a limit of 3
        // and "abc", typing x gives "x".
        if (clearOnType_) {
            buffer_.clear();
            cursor_ = 0;
        }
        clearOnType_ = false;
        if (maxLength_ > 0 && buffer_.size() >= maxLength_) {
            beep();
            return e.type;
        }
        buffer_.insert(cursor_++, 1, e.character);
        edited_ = true;
        return e.type;
    }
    // A key that types no character keeps the text, so after an arrow, for instance, typing
    // inserts instead of replacing.
    clearOnType_ = false;
    switch (static_cast<Key>(e.key)) {
        case Key::left:
            if (cursor_ > 0) --cursor_;
            return e.type;
        case Key::right:
            if (cursor_ < buffer_.size()) ++cursor_;
            return e.type;
        case Key::home:
            cursor_ = 0;
            return e.type;
        case Key::end:
            cursor_ = buffer_.size();
            return e.type;
        case Key::backspace:
            if (editable && cursor_ > 0) {
                // The cursor steps back first and then marks the character to erase: "abc" with
                // the cursor at 2 becomes "ac" with the cursor at 1.
                buffer_.erase(--cursor_, 1);
                edited_ = true;
            }
            return e.type;
        case Key::del:
            if (editable && cursor_ < buffer_.size()) {
                buffer_.erase(cursor_, 1);
                edited_ = true;
            }
            return e.type;
        // Unlike leaving the field, Enter commits even when nothing was edited, so the user
        // function hears of it each time the text is accepted.
        case Key::enter:
            // Enter ends the typing: the field takes its text.
            if (editable) commit();
            return e.type;
        default:
            return Object::event(e);
    }
}

void EditField::draw(CellGrid& grid, Rect area) {
    markArea(area);
    Attribute attribute = !isSelectable() ? Attribute::disabled : isCurrent() ? Attribute::current : Attribute::input;
    if (isViewOnly()) attribute = Attribute::normal;
    grid.fill(area, ' ', attribute);
    std::string shown = shownText();
    // Keep the cursor in view of a text longer than the field.
    std::size_t first = 0;
    std::size_t width = static_cast<std::size_t>(std::max(area.width, 1));
    // Scrolls just far enough to put the cursor in the last cell: with width 10 and cursor 12, the
    // text starts at 3 and the cursor stands in column 9.
    if (isCurrent() && cursor_ >= width) first = cursor_ - width + 1;
    // The start is capped because substr throws when it lies past the end, and an overriding
    // shownText may return less than the buffer holds.
    grid.text(area.x, area.y, std::string_view(shown).substr(std::min(first, shown.size()), width), attribute);
    cursorCell_ = editCell(grid, Point{area.x + static_cast<int>(cursor_ - std::min(first, cursor_)), area.y}, *this);
}

StringField::StringField(std::string text, std::size_t maxLength) : EditField("UIW_STRING", classIdOf("UIW_STRING")) {
    setMaxLength(maxLength);
    setText(std::move(text));
}

void StringField::load(const ObjectDescription& description) {
    // The limit is set before the text, or the old limit would cut the new text. A missing,
    // non-numeric or negative value gives 0, no limit.
    setMaxLength(static_cast<std::size_t>(std::max(std::atoi(description.property("max_length", "0").c_str()), 0)));
    masked_ = description.property("masked") == "1";
    setText(description.text);
}

std::string StringField::shownText() const {
    // One star for each byte keeps the cursor column right; text() still returns the real content.
    return masked_ ? std::string(EditField::text().size(), '*') : EditField::text();
}

TextField::TextField(std::string text, std::size_t maxLength)
    : Object("UIW_TEXT", classIdOf("UIW_TEXT")), maxLength_(maxLength) {
    setText(std::move(text));
}

// The cursor goes to the start here, not to the end as in the one-line field. Setting followed_ to
// the same position keeps the next draw from scrolling.
void TextField::setText(std::string text) {
    if (maxLength_ > 0 && text.size() > maxLength_) text.resize(maxLength_);
    text_ = std::move(text);
    cursor_ = 0;
    scroller_.scrollTo(0);
    followed_ = 0;
    edited_ = false;
}

void TextField::load(const ObjectDescription& description) {
    maxLength_ = static_cast<std::size_t>(std::max(std::atoi(description.property("max_length", "0").c_str()), 0));
    setText(description.text);
    if (!description.property("scroll_bar").empty()) scroller_.addOwnBar();
}

std::vector<std::string> TextField::lines() const {
    // Starting with one line means an empty text has one line, and "a\n" has two, the second
    // empty. The cursor can stand on that last line.
    std::vector<std::string> out(1);
    for (char c : text_) {
        if (c == '\n') {
            out.emplace_back();
        } else {
            out.back().push_back(c);
        }
    }
    return out;
}

void TextField::moveCursorLine(int step) {
    // The column is kept where the target line is long enough.
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i < text_.size(); ++i) {
        if (text_[i] == '\n') starts.push_back(i + 1);
    }
    // The last start at or before the cursor gives its line. In "abcd\nef\nghi" the starts are 0,
    // 5 and 8; from cursor 3, a step down aims at 5 + 3 = 8 but stops at 7, the end of "ef". The
    // column lost there is not remembered.
    auto line = static_cast<long>(std::upper_bound(starts.begin(), starts.end(), cursor_) - starts.begin()) - 1;
    std::size_t column = cursor_ - starts[static_cast<std::size_t>(line)];
    long target = line + step;
    // Steps beyond the first or last line do nothing, so the page keys simply stop at the edge
    // line.
    if (target < 0 || target >= static_cast<long>(starts.size())) return;
    auto index = static_cast<std::size_t>(target);
    std::size_t end = index + 1 < starts.size() ? starts[index + 1] - 1 : text_.size();
    cursor_ = std::min(starts[index] + column, end);
}

int TextField::event(const Event& e) {
    if (scroller_.passToOwnBar(e)) return e.type;
    if (!e.isKeyDown()) {
        if (e.type == event::fieldExit) {
            leaving();
            return e.type;
        }
        return Object::event(e);
    }
    bool editable = !isViewOnly() && isSelectable();
    // Typed characters and Enter share this path, so a line break also counts towards the limit
    // and is refused in a field that cannot be edited.
    auto insert = [&](char c) {
        if (!editable || (maxLength_ > 0 && text_.size() >= maxLength_)) {
            beep();
            return;
        }
        text_.insert(cursor_++, 1, c);
        edited_ = true;
    };
    if (e.character != 0 && (e.modifiers & (modifier::alt | modifier::control)) == 0) {
        if (isPrintable(e.character)) insert(e.character);
        return e.type;
    }
    int visible = std::max(height(), 1);
    switch (static_cast<Key>(e.key)) {
        case Key::enter: insert('\n'); break;
        case Key::left: if (cursor_ > 0) --cursor_; break;
        case Key::right: if (cursor_ < text_.size()) ++cursor_; break;
        case Key::up: moveCursorLine(-1); break;
        case Key::down: moveCursorLine(1); break;
        case Key::pageUp: for (int i = 0; i < visible; ++i) moveCursorLine(-1); break;
        case Key::pageDown: for (int i = 0; i < visible; ++i) moveCursorLine(1); break;
        case Key::home: cursor_ = 0; break;
        case Key::end: cursor_ = text_.size(); break;
        case Key::backspace:
            if (editable && cursor_ > 0) {
                text_.erase(--cursor_, 1);
                edited_ = true;
            }
            break;
        case Key::del:
            if (editable && cursor_ < text_.size()) {
                text_.erase(cursor_, 1);
                edited_ = true;
            }
            break;
        default:
            return Object::event(e);
    }
    return e.type;
}

void TextField::leaving() {
    if (!edited_) return;
    // Cleared before the call, so that a second leave, such as one after a field exit event,
    // reports nothing.
    edited_ = false;
    callUserFunction(Event(event::select));
}

void TextField::draw(CellGrid& grid, Rect area) {
    markArea(area);
    Attribute attribute = !isSelectable() ? Attribute::disabled : isCurrent() ? Attribute::current : Attribute::input;
    if (isViewOnly()) attribute = Attribute::normal;
    grid.fill(area, ' ', attribute);
    std::vector<std::string> all = lines();
    int cursorLine = static_cast<int>(std::count(text_.begin(), text_.begin() + static_cast<long>(cursor_), '\n'));
    scroller_.setPage(area.height);
    scroller_.setCount(static_cast<int>(all.size()));
    // Follows the cursor only when it has moved since the last draw; otherwise each draw would
    // undo scrolling done with the bar.
    if (cursor_ != followed_) {
        scroller_.show(cursorLine);
        followed_ = cursor_;
    }
    int top = scroller_.top();
    Rect saved = grid.clip();
    if (scroller_.hasOwnBar()) {
        Rect text{area.x, area.y, area.width - 1, area.height};
        // Keeps long lines off the bar's column while staying within the caller's clip.
        grid.setClip(Rect{std::max(text.x, saved.x), saved.y, std::min(text.right(), saved.right()) - std::max(text.x, saved.x), saved.height});
    }
    for (int row = 0; row < area.height && top + row < static_cast<int>(all.size()); ++row) {
        grid.text(area.x, area.y + row, all[static_cast<std::size_t>(top + row)], attribute);
    }
    std::size_t lineStart = 0;
    if (cursor_ > 0) {
        // The search starts before the cursor because a cursor on a line break still belongs to
        // the line it ends. At 0 there is nothing before it, and the subtraction would wrap.
        std::size_t newline = text_.rfind('\n', cursor_ - 1);
        if (newline != std::string::npos) lineStart = newline + 1;
    }
    int column = static_cast<int>(cursor_ - lineStart);
    int textWidth = scroller_.hasOwnBar() ? area.width - 1 : area.width;
    // On a line wider than the field the cursor rests in the last text column: column 25 in width
    // 20 shows in cell 19.
    cursorCell_ = scroller_.isShown(cursorLine)
                      ? editCell(grid, Point{area.x + std::min(column, std::max(textWidth - 1, 0)), area.y + cursorLine - top}, *this)
                      : std::nullopt;
    // Restored before the bar is drawn, as the narrowed clip excludes its column.
    grid.setClip(saved);
    scroller_.drawOwnBar(grid, Rect{area.right() - 1, area.y, 1, area.height});
}

}  // namespace ui
