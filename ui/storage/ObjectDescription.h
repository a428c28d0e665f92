#pragma once
// One stored object of a storage file as the windowing framework builds it:
// a window with its fields, or any field with its children. Positions are in
// character cells, relative to the parent's client area.

#include <map>
#include <string>
#include <vector>

namespace ui {

// Object flags as stored. The framework keeps the same bit values, so a
// loaded object takes them over unchanged.
namespace objectflag {
inline constexpr unsigned border = 0x0004;         // drawn with a frame
inline constexpr unsigned viewOnly = 0x0010;       // shown, never edited
inline constexpr unsigned nonSelectable = 0x0400;  // greyed, never current
inline constexpr unsigned noCurrent = 0x0040;      // takes input but is never made current
inline constexpr unsigned autoClear = 0x0800;      // typing replaces the whole text
inline constexpr unsigned all = border | viewOnly | nonSelectable | noCurrent | autoClear;
}  // namespace objectflag

// Stored positions and sizes lie in 0..kMaxObjectCells: far beyond any
// screen, far below where sums of positions and sizes could overflow. The
// compiler and the loader refuse anything outside.
inline constexpr int kMaxObjectCells = 1000;

struct ObjectDescription {
    std::string className;  // framework class name, as in ClassTable.h ("UIW_STRING")
    int classId = 0;        // id of that class in the file (UIW_TABLE is 3500)
    std::string name;       // empty for anonymous objects (plain prompts)
    int number = 0;         // the object's number; 0 when it has none
    int x = 0;
    int y = 0;
    int width = 0;   // 0: the class's natural width
    int height = 0;  // 0: the class's natural height (one line for fields)
    unsigned flags = 0;  // objectflag bits
    std::string text;    // caption, title, initial text or value
    // Class-specific values by name; docs/storage.md lists each with its
    // classes and form (integers in decimal, booleans as "1" or "0").
    std::map<std::string, std::string> properties;
    std::vector<ObjectDescription> children;  // in window order

    // The property's value, or fallback when the object has none.
    std::string property(const std::string& key, const std::string& fallback = {}) const {
        auto found = properties.find(key);
        return found == properties.end() ? fallback : found->second;
    }
    bool hasProperty(const std::string& key) const { return properties.count(key) != 0; }
};

}  // namespace ui
