#pragma once
// One-line and multi-line text fields. A one-line field edits its text in
// place; Enter or leaving the field commits an edit, which tells the user
// function (1002). The text is always shown as it stands.

#include <cstddef>

#include "ui/Object.h"
#include "ui/Scroller.h"

namespace ui {

// The editing keys of a one-line field; the number fields build on it.
class EditField : public Object {
public:
    EditField(std::string className, int classId);

    std::string text() const override { return buffer_; }
    void setText(std::string text) override;
    std::size_t maxLength() const { return maxLength_; }
    void setMaxLength(std::size_t length);
    bool isEdited() const { return edited_; }
    std::size_t cursor() const { return cursor_; }

    // The typed, not yet committed state of the field, and putting it back.
    struct EditState {
        std::string text;
        std::size_t cursor = 0;
        bool edited = false;
    };
    EditState editState() const { return EditState{buffer_, cursor_, edited_}; }
    void restoreEditState(const EditState& state);

    // Takes the typed text: checks it (a refused text is put back with a
    // beep) and tells the user function. False when refused.
    bool commit();

    bool takesFocus() const override { return isSelectable(); }
    int event(const Event& event) override;
    void draw(CellGrid& grid, Rect area) override;
    std::optional<Point> cursorCell() const override { return cursorCell_; }

protected:
    // Whether a typed character may stand in the text at all.
    virtual bool acceptsCharacter(char) const { return true; }
    // Checks a committed text and may rewrite it in its shown form.
    virtual bool acceptText(std::string&) { return true; }
    // What the field shows for its text (the masked field shows stars).
    virtual std::string shownText() const { return buffer_; }
    int naturalWidth() const override;
    void leaving() override;
    void entered() override;

private:
    std::string buffer_;
    std::string committed_;  // the last text the field took
    std::size_t cursor_ = 0;
    std::size_t maxLength_ = 0;  // 0: no limit
    bool edited_ = false;
    bool clearOnType_ = false;  // the auto-clear flag's first key replaces the text
    std::optional<Point> cursorCell_;  // from the last draw, when editable and in view
};

class StringField : public EditField {
public:
    explicit StringField(std::string text = {}, std::size_t maxLength = 0);
    bool isMasked() const { return masked_; }
    void setMasked(bool masked) { masked_ = masked; }
    void load(const ObjectDescription& description) override;

protected:
    std::string shownText() const override;

private:
    bool masked_ = false;
};

// A multi-line text; Enter starts a new line. The cursor's line is kept in
// sight as the cursor moves.
class TextField : public Object {
public:
    explicit TextField(std::string text = {}, std::size_t maxLength = 0);
    std::string text() const override { return text_; }
    void setText(std::string text) override;
    std::size_t maxLength() const { return maxLength_; }
    int topLine() const { return scroller_.top(); }
    // The lines in sight; link a scroll bar to it with scroller().link(bar).
    Scroller& scroller() { return scroller_; }

    bool takesFocus() const override { return isSelectable(); }
    int event(const Event& event) override;
    void load(const ObjectDescription& description) override;
    void draw(CellGrid& grid, Rect area) override;
    std::optional<Point> cursorCell() const override { return cursorCell_; }

protected:
    int naturalWidth() const override { return 20; }
    int naturalHeight() const override { return 3; }
    void leaving() override;

private:
    std::vector<std::string> lines() const;
    void moveCursorLine(int step);

    std::string text_;
    std::size_t cursor_ = 0;
    std::size_t maxLength_ = 0;
    Scroller scroller_;
    std::size_t followed_ = static_cast<std::size_t>(-1);  // the cursor last brought into sight
    std::optional<Point> cursorCell_;  // from the last draw, when editable and in view
    bool edited_ = false;
};

}  // namespace ui
