/*
 * Builds ready-filled event records for keys, mouse and pointer data, and turns key codes into
 * readable names.
 */
#include "ui/Event.h"

namespace ui {

Event Event::keyDown(Key key, unsigned modifiers) {
    Event e(event::systemMessage);
    e.rawCode = message::keyDown;
    e.key = static_cast<int>(key);
    e.modifiers = modifiers;
    return e;
}

Event Event::typed(char character, unsigned modifiers) {
    Event e(event::systemMessage);
    // Shares the message number with keyDown but leaves key at 0, so isKeyDown holds while
    // isKey(Key::enter) does not, even for a typed '\r'.
    e.rawCode = message::keyDown;
    e.character = character;
    e.modifiers = modifiers;
    return e;
}

Event Event::mouse(int message, Point position) {
    Event e(event::systemMessage);
    e.rawCode = message;
    e.position = position;
    return e;
}

Event Event::withData(int eventType, void* data) {
    Event e(eventType);
    // Only the pointer is stored and Event never frees it, so what it points to must outlive the
    // event's handling.
    e.data = data;
    return e;
}

std::string keyName(Key key) {
    switch (key) {
        case Key::none: return "none";
        case Key::backspace: return "Backspace";
        case Key::tab: return "Tab";
        case Key::enter: return "Enter";
        case Key::escape: return "Esc";
        case Key::pageUp: return "PageUp";
        case Key::pageDown: return "PageDown";
        case Key::end: return "End";
        case Key::home: return "Home";
        case Key::left: return "Left";
        case Key::up: return "Up";
        case Key::right: return "Right";
        case Key::down: return "Down";
        case Key::insert: return "Insert";
        case Key::del: return "Delete";
        case Key::f1: return "F1";
        case Key::f10: return "F10";
    }
    // Reached by codes that have no enumerator: static_cast<Key>(0x41) gives "key 65".
    return "key " + std::to_string(static_cast<int>(key));
}

}  // namespace ui
