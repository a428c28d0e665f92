#pragma once
// The base of every window, field and menu: a named object in a tree, with
// its class, flags, position in cells relative to its parent's client area,
// a text, a current child and the user function its events are reported to.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/CellGrid.h"
#include "ui/Event.h"
#include "ui/storage/ObjectDescription.h"

namespace ui {

class Object;
class Window;

// The program's hook for a field's events (registered by name in the
// UserFunctionTable). The answer is the program's; the framework ignores it.
using UserFunction = int (*)(Object& object, const Event& event, int code);
// Orders two list items: negative, 0 or positive.
using CompareFunction = int (*)(const Object& a, const Object& b);

// Status bits kept by the framework, apart from the stored object flags.
namespace status {
inline constexpr unsigned current = 0x0002;    // the current object of its parent
inline constexpr unsigned minimized = 0x0080;  // a minimised window
}  // namespace status

class Object {
public:
    Object(std::string className, int classId);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& className() const { return className_; }
    int classId() const { return classId_; }
    // Whether this object is of the framework class (or a program class
    // registered in its place).
    bool isA(std::string_view frameworkClass) const { return className_ == frameworkClass; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int number() const { return number_; }
    void setNumber(int number) { number_ = number; }

    // Position and size in cells relative to the parent's client area; a
    // width or height of 0 takes the class's natural size.
    Rect region() const { return region_; }
    void setRegion(Rect region) { region_ = region.bounded(); }
    int width() const;
    int height() const;

    unsigned flags() const { return flags_; }
    void setFlags(unsigned flags) { flags_ = flags; }
    bool hasFlag(unsigned flag) const { return (flags_ & flag) != 0; }
    void setFlag(unsigned flag, bool on);
    bool isSelectable() const { return !hasFlag(objectflag::nonSelectable); }
    bool isViewOnly() const { return hasFlag(objectflag::viewOnly); }
    // Tells the object its flags changed: a current object that became
    // non-selectable gives up being current.
    virtual void flagsChanged();

    unsigned statusBits() const { return status_; }
    bool isCurrent() const { return (status_ & status::current) != 0; }

    virtual std::string text() const { return text_; }
    // Text shown as it stands: an "&" in it is an "&".
    virtual void setText(std::string text);
    // A caption as the storage file holds it, where "&" marks the hot
    // letter and "&&" is a plain "&".
    void setCaption(std::string caption);
    // The text in caption form, for drawing and hot letters.
    std::string caption() const;

    const std::string& helpContext() const { return help_; }
    void setHelpContext(std::string help) { help_ = std::move(help); }

    void setUserFunction(UserFunction function) { userFunction_ = function; }
    UserFunction userFunction() const { return userFunction_; }
    // Calls the user function of this object or, when it has none, of the
    // nearest ancestor below the window that has one. Answers 0 without one.
    int callUserFunction(const Event& event, int code = 0);

    // Tree.
    Object* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
    Object* firstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
    Object* lastChild() const { return children_.empty() ? nullptr : children_.back().get(); }
    // Adds child at the end and answers it. Window children are told they opened.
    virtual Object& add(std::unique_ptr<Object> child);
    // Takes child out (not deleted). A window child is told it was removed.
    virtual std::unique_ptr<Object> remove(Object& child);
    bool holds(const Object& child) const;
    // Depth-first search of the descendants by name.
    Object* find(std::string_view name) const;
    template <typename T>
    T* findAs(std::string_view name) const { return dynamic_cast<T*>(find(name)); }
    // The nearest enclosing window (the object itself when it is one).
    Window* window();
    const Window* window() const;
    bool isDescendantOf(const Object& ancestor) const;

    // The current child (null when none).
    Object* current() const { return current_; }
    // Makes child the current child; the previous one is left first (an
    // edited field commits), the new one is told it became current.
    virtual void makeCurrent(Object* child);
    // Whether the object can become current by Tab or a click.
    virtual bool takesFocus() const { return false; }
    // Whether the object, being on its window's focus chain, serves this key
    // before the window's own keys (Tab, Alt plus a hot letter): a table
    // walks its cells with Tab. The window asks every object of the chain.
    virtual bool claimsKey(const Event& key) const {
        (void)key;
        return false;
    }

    // The event handler. The base passes what it does not consume to the
    // current child; it answers event::unknown when nobody consumed it.
    virtual int event(const Event& event);
    // Information requests (26 step up, 27 step down for number fields);
    // the base answers data unchanged.
    virtual int information(int request, int data);

    // Class-specific values of a stored object.
    virtual void load(const ObjectDescription& description);

    // Drawing: area is the object's place on the screen. The base draws the
    // children into the client area.
    virtual void draw(CellGrid& grid, Rect area);
    // Where the object was last drawn (screen cells); empty before.
    Rect screenArea() const { return screenArea_; }
    // Records where the object was drawn (containers that draw a child
    // themselves record it for the child).
    void markArea(Rect area) { screenArea_ = area; }
    // The part of area that children are placed in.
    virtual Rect clientArea(Rect area) const { return area; }
    // The screen cell where the text cursor stands while this object is the
    // field being edited; nothing for objects that take no typing.
    virtual std::optional<Point> cursorCell() const { return std::nullopt; }
    Rect childArea(const Object& child, Rect client) const;

    // The deepest selectable descendant under a screen point (self included).
    virtual Object* hit(Point point);

protected:
    virtual int naturalWidth() const { return 1; }
    virtual int naturalHeight() const { return 1; }
    void drawChildren(CellGrid& grid, Rect client);
    void setStatus(unsigned bit, bool on);
    // Moves a child to position index among the children.
    void placeChild(Object& child, std::size_t index);
    // Sets the current child without telling anyone (while building).
    void setCurrentQuietly(Object* child);
    // Called when the object stops being current: edited fields commit here.
    virtual void leaving() {}
    // Called when the object became current.
    virtual void entered();
    // Puts an event at the end of the application's queue (dropped without one).
    static void post(const Event& event);

private:
    std::string className_;
    int classId_;
    std::string name_;
    int number_ = 0;
    Rect region_;
    unsigned flags_ = 0;
    unsigned status_ = 0;
    std::string text_;
    bool literal_ = true;  // text_ came through setText, not setCaption
    std::string help_;
    UserFunction userFunction_ = nullptr;
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    Object* current_ = nullptr;
    Rect screenArea_;

    friend class Window;
    friend class Table;
    friend class WindowManager;
};

}  // namespace ui
