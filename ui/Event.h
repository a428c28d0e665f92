#pragma once
// Events of the framework: one record type for input, framework requests,
// timer ticks and the program's own events (10000 and up). Input arrives as
// system-message events that carry the message numbers the program checks
// (key down, mouse move, left button up).

#include <cstdint>
#include <limits>
#include <string>

namespace ui {

class Object;

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

// A region in character cells: left, top, width and height.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // One past the last column and row; held within int whatever the sizes.
    int right() const { return saturated(static_cast<long long>(x) + width); }
    int bottom() const { return saturated(static_cast<long long>(y) + height); }
    bool contains(Point p) const { return p.x >= x && p.x < right() && p.y >= y && p.y < bottom(); }
    bool operator==(const Rect&) const = default;

    // The same region held to kMaxCells from the origin each way, sizes never
    // negative: sums of a few positions and sizes then stay far inside int.
    static constexpr int kMaxCells = 1 << 20;
    Rect bounded() const {
        auto hold = [](int value, int lowest) {
            return value < lowest ? lowest : value > kMaxCells ? kMaxCells : value;
        };
        return Rect{hold(x, -kMaxCells), hold(y, -kMaxCells), hold(width, 0), hold(height, 0)};
    }

private:
    static int saturated(long long value) {
        constexpr long long lowest = std::numeric_limits<int>::min(), highest = std::numeric_limits<int>::max();
        return static_cast<int>(value < lowest ? lowest : value > highest ? highest : value);
    }
};

// Framework event numbers. The program's own events and button values use
// 10000 and up; nothing here does.
namespace event {
inline constexpr int unknown = 0;            // an answer: the handler did not consume the event
inline constexpr int systemMessage = 1;      // rawCode holds one of the messages below
inline constexpr int timer = 70;             // a timer device ticked; data is the TimerDevice
inline constexpr int select = 1002;          // a field's value was committed, an item chosen
inline constexpr int deselect = 1003;        // an item lost its selection
inline constexpr int sliderMove = 1004;      // a scroll bar's value moved
inline constexpr int change = 1005;          // a check box or list changed its state
inline constexpr int exitRequest = 1011;     // the user asked to end the program
inline constexpr int activate = 1012;        // an item was activated (Enter, double click)
inline constexpr int show = -9;              // a window opens (was added to its parent or the manager)
inline constexpr int close = -11;            // close a window (target, or the front one)
inline constexpr int fieldExit = -13;        // the current field is being left; a table takes its cell
inline constexpr int redisplay = -17;        // draw again
inline constexpr int removed = -20;          // a window was taken from its parent or the manager
inline constexpr int restore = -25;          // a minimised window is restored
inline constexpr int resize = -200;          // data is a Rect: the window's new region
inline constexpr int regionCurrent = -202;   // tells a parent that a child's region became current
inline constexpr int regionNotCurrent = -203;
inline constexpr int becameCurrent = -204;   // an object became the current one
inline constexpr int scrollRange = -303;     // data is a ScrollRange for a scroll bar
inline constexpr int scrollUpdate = -308;    // a table or list recomputes its scroll range
inline constexpr int removeWindow = -401;      // data is a managed window: close it after this event
inline constexpr int closeCurrentChild = -511;
inline constexpr int rowContent = -700;      // a table asks for the content of the row being filled
}  // namespace event

// Messages of systemMessage events.
namespace message {
inline constexpr int keyDown = 0x0100;
inline constexpr int mouseMove = 0x0200;
inline constexpr int leftButtonDown = 0x0201;
inline constexpr int leftButtonUp = 0x0202;
}  // namespace message

// Virtual-key codes of key-down events; a printable character has key 0
// and the character in Event::character.
enum class Key : int {
    none = 0,
    backspace = 0x08,
    tab = 0x09,
    enter = 0x0D,
    escape = 0x1B,
    pageUp = 0x21,
    pageDown = 0x22,
    end = 0x23,
    home = 0x24,
    left = 0x25,
    up = 0x26,
    right = 0x27,
    down = 0x28,
    insert = 0x2D,
    del = 0x2E,
    f1 = 0x70,
    f10 = 0x79,
};

namespace modifier {
inline constexpr unsigned shift = 1;
inline constexpr unsigned alt = 2;
inline constexpr unsigned control = 4;
}  // namespace modifier

// The mouse device of the event manager and its pointer images.
inline constexpr int kMouseDevice = 30;
inline constexpr int kPointerImageWait = -1202;
inline constexpr int kPointerImageNormal = -1200;

// The datum of event::scrollRange.
struct ScrollRange {
    int value = 0;
    int minimum = 0;
    int maximum = 0;
    int largeStep = 1;
    int smallStep = 1;
};

struct Event {
    int type = event::unknown;
    int rawCode = 0;          // the message of a systemMessage event
    int key = 0;              // a Key value of a key-down
    char character = 0;       // the typed character of a key-down, else 0
    unsigned modifiers = 0;   // modifier bits
    Point position;           // screen cells of a mouse message
    std::int32_t value = 0;   // one 16- or 32-bit datum
    void* data = nullptr;     // one pointer datum (a window, a heap copy)
    Object* target = nullptr; // when set, the event goes straight to this object

    Event() = default;
    explicit Event(int eventType, std::int32_t datum = 0) : type(eventType), value(datum) {}

    static Event keyDown(Key key, unsigned modifiers = 0);
    static Event typed(char character, unsigned modifiers = 0);
    static Event mouse(int message, Point position);
    static Event withData(int eventType, void* data);

    bool isKeyDown() const { return type == event::systemMessage && rawCode == message::keyDown; }
    bool isKey(Key k) const { return isKeyDown() && key == static_cast<int>(k); }
    bool isMouse() const {
        return type == event::systemMessage &&
               (rawCode == message::mouseMove || rawCode == message::leftButtonDown || rawCode == message::leftButtonUp);
    }
};

// A readable name for a key ("Enter", "F10", "a"), for test failure texts.
std::string keyName(Key key);

}  // namespace ui
