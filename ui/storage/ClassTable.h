#pragma once
// Every object class a storage source may use, with the id the file stores
// for it and the properties it takes. The storage compiler refuses anything
// not in these tables; the framework maps the ids to its classes.

#include <cstddef>
#include <string_view>

namespace ui {

// Ids of the classes the program replaces by its own: every table of the
// data file is built as the program's table control, every scroll bar as
// its scroll bar control.
inline constexpr int kTableClassId = 3500;
inline constexpr int kScrollBarClassId = 3501;
inline constexpr int kWindowClassId = 1007;
inline constexpr int kTableRecordClassId = 1022;
inline constexpr int kTableHeaderClassId = 1023;
inline constexpr int kMessageTableClassId = 1030;
inline constexpr int kHelpContextClassId = 1031;
// Built in code only (help and manual windows): no source names it.
inline constexpr int kTextViewClassId = 1040;

// Where a class may stand in a source.
enum class ClassPlace {
    topLevel,  // a stored object of its own (window, message table, help topic)
    field,     // inside a window or another container
};

// Lists in these records are names separated by blanks.
struct ClassRecord {
    const char* name;
    int id;
    ClassPlace place;
    bool holdsChildren;
    const char* children;  // the only classes it may hold; empty: any field class
    const char* parents;   // the only classes it may stand in; empty: any that holds it
    const char* required;  // properties it must have ("size" is the source's size line)
    const char* optional;  // properties it may have
};

// Properties every object below a window may carry besides its own.
inline constexpr const char* kCommonFieldProperties = "function help";

inline constexpr ClassRecord kClassTable[] = {
    {"UIW_WINDOW", kWindowClassId, ClassPlace::topLevel, true, "", "", "size",
     "system_button minimize maximize modal help"},
    {"UIW_PROMPT", 1001, ClassPlace::field, false, "", "", "", ""},
    {"UIW_STRING", 1002, ClassPlace::field, false, "", "", "max_length", "masked"},
    {"UIW_TEXT", 1003, ClassPlace::field, false, "", "", "max_length", "scroll_bar"},
    {"UIW_BUTTON", 1004, ClassPlace::field, false, "", "", "", "value default"},
    {"UIW_CHECK_BOX", 1005, ClassPlace::field, false, "", "", "", "value checked"},
    {"UIW_RADIO_BUTTON", 1006, ClassPlace::field, false, "", "", "", "value checked"},
    {"UIW_GROUP", 1008, ClassPlace::field, true, "", "", "", ""},
    {"UIW_INTEGER", 1009, ClassPlace::field, false, "", "", "", "range"},
    {"UIW_REAL", 1010, ClassPlace::field, false, "", "", "", "range decimals"},
    {"UIW_TIME", 1011, ClassPlace::field, false, "", "", "", "range hours"},
    {"UIW_SPIN_CONTROL", 1012, ClassPlace::field, true, "UIW_INTEGER UIW_REAL UIW_TIME", "", "", "range"},
    {"UIW_VT_LIST", 1013, ClassPlace::field, true, "", "", "", "compare scroll_bar"},
    {"UIW_COMBO_BOX", 1014, ClassPlace::field, true, "", "", "", "compare"},
    {"UIW_PULL_DOWN_MENU", 1015, ClassPlace::field, true, "UIW_PULL_DOWN_ITEM", "UIW_WINDOW", "", ""},
    {"UIW_PULL_DOWN_ITEM", 1016, ClassPlace::field, true, "UIW_POP_UP_ITEM", "UIW_PULL_DOWN_MENU", "", "value"},
    {"UIW_POP_UP_MENU", 1017, ClassPlace::field, true, "UIW_POP_UP_ITEM", "", "", ""},
    {"UIW_POP_UP_ITEM", 1018, ClassPlace::field, true, "UIW_POP_UP_ITEM",
     "UIW_PULL_DOWN_ITEM UIW_POP_UP_MENU UIW_POP_UP_ITEM", "value", ""},
    {"UIW_TABLE_RECORD", kTableRecordClassId, ClassPlace::field, true, "", "UIW_TABLE", "", ""},
    {"UIW_TABLE_HEADER", kTableHeaderClassId, ClassPlace::field, true, "", "UIW_TABLE", "kind", ""},
    {"UIW_TABLE", kTableClassId, ClassPlace::field, true, "UIW_TABLE_RECORD UIW_TABLE_HEADER", "", "",
     "records scroll_bar"},
    {"UIW_SCROLL_BAR", kScrollBarClassId, ClassPlace::field, false, "", "", "orientation", ""},
    {"UI_MESSAGE_TABLE", kMessageTableClassId, ClassPlace::topLevel, false, "", "", "", ""},
    {"UI_HELP_CONTEXT", kHelpContextClassId, ClassPlace::topLevel, false, "", "", "title", ""},
};

// How a property's value is written and checked.
enum class PropertyForm {
    integer,      // a signed decimal number
    boolean,      // yes or no in a source, stored "1" or "0"
    text,         // any text
    range,        // "min..max" of two numbers (integers or decimals)
    choice,       // one of the words in PropertyRecord::choices
};

struct PropertyRecord {
    const char* name;
    PropertyForm form;
    const char* choices;  // for PropertyForm::choice, separated by blanks
};

inline constexpr PropertyRecord kPropertyTable[] = {
    {"max_length", PropertyForm::integer, ""},    // characters a string or text takes
    {"masked", PropertyForm::boolean, ""},        // a password string shows no characters
    {"value", PropertyForm::integer, ""},         // button value, menu item command value
    {"default", PropertyForm::boolean, ""},       // the button Enter presses
    {"checked", PropertyForm::boolean, ""},       // initially checked or selected
    {"range", PropertyForm::range, ""},           // the range text of a number field
    {"decimals", PropertyForm::integer, ""},      // digits after the point a real shows
    {"hours", PropertyForm::boolean, ""},         // a time shows hours too (else minutes and seconds)
    {"compare", PropertyForm::text, ""},          // user function that sorts a list
    {"function", PropertyForm::text, ""},         // user function that gets the object's events
    {"help", PropertyForm::text, ""},             // help topic name
    {"scroll_bar", PropertyForm::choice, "vertical horizontal both"},
    {"orientation", PropertyForm::choice, "vertical horizontal"},
    {"kind", PropertyForm::choice, "row column"},  // a table header labels rows or columns
    {"records", PropertyForm::integer, ""},       // records a table starts with
    {"system_button", PropertyForm::boolean, ""},
    {"minimize", PropertyForm::boolean, ""},
    {"maximize", PropertyForm::boolean, ""},
    {"modal", PropertyForm::boolean, ""},
    {"title", PropertyForm::text, ""},            // the title of a help topic
};

constexpr const ClassRecord* findClassByName(std::string_view name) {
    for (const ClassRecord& record : kClassTable) {
        if (name == record.name) return &record;
    }
    return nullptr;
}

constexpr const ClassRecord* findClassById(int id) {
    for (const ClassRecord& record : kClassTable) {
        if (id == record.id) return &record;
    }
    return nullptr;
}

constexpr const PropertyRecord* findProperty(std::string_view name) {
    for (const PropertyRecord& record : kPropertyTable) {
        if (name == record.name) return &record;
    }
    return nullptr;
}

// Whether word occurs in a blank-separated list such as ClassRecord::required.
constexpr bool listHasWord(std::string_view list, std::string_view word) {
    while (!list.empty()) {
        std::size_t blank = list.find(' ');
        std::string_view item = list.substr(0, blank);
        if (item == word) return true;
        if (blank == std::string_view::npos) break;
        list.remove_prefix(blank + 1);
    }
    return false;
}

}  // namespace ui
