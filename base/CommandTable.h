#pragma once
// The table through which menu commands open windows: for every command id
// the window's name in the data file and the kind of class that shows it,
// plus the run-time title and the window currently open for the command.
// Each edition library defines its own table (commandTable()). The open
// window is a shell window, known here only by its type's name.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class FormWindow;

enum class CommandKind : std::uint16_t {
    End = 0,              // only the end record
    NetworkEdit = 1,      // network edit window
    PersonalityEdit = 2,  // personality edit window
    Dialog = 3,           // a dialog with a class of its own, chosen by command id
    Tuning = 4,           // tuning window
    NamedOnly = 5,        // used by name only (captions, printing), never opened by a command
};

struct CommandEntry {
    CommandEntry(CommandKind kind, std::uint16_t commandId, const char* windowName)
        : kind(kind), commandId(commandId), windowName(windowName) {}

    CommandKind kind = CommandKind::End;
    std::uint16_t commandId = 0;    // 0 for NamedOnly records and the end record
    const char* windowName = nullptr;  // null only in the end record
    std::string windowTitle;        // empty until the caption pass fills it
    FormWindow* openWindow = nullptr;  // set and cleared by the window itself
};

class CommandTable {
public:
    // records ends in the end record (kind End, id 0). helpBaseName and
    // manualBaseName are the edition's help and manual file names without
    // the language code ("vrqhlp_d.", "vrqumd.").
    CommandTable(std::span<CommandEntry> records, const char* helpBaseName, const char* manualBaseName);

    // Every look-up scans from record 0; a miss returns the end record.

    // Searches every record up to the end record, NamedOnly records included.
    CommandEntry& findCommandByName(std::string_view name);
    // Searches the records before the first one whose id is 0, so NamedOnly
    // records are never found by id.
    CommandEntry& findCommandById(int commandId);
    // Same range as findCommandById. A null window matches nothing.
    CommandEntry& findCommandByWindow(const FormWindow* window);

    // One iteration at a time: firstCommand starts it at record 0; nextCommand
    // returns the end record again and again once it is reached.
    CommandEntry& firstCommand();
    CommandEntry& nextCommand();

    // True when a record of that kind before the end record has an open window.
    bool isKindOpen(CommandKind kind) const;

    CommandEntry& endRecord() { return records_[end_]; }
    bool isEndRecord(const CommandEntry& entry) const { return &entry == &records_[end_]; }
    // Records, the end record included.
    std::size_t size() const { return end_ + 1; }
    std::span<CommandEntry> records() { return records_.first(end_ + 1); }

    const char* helpBaseName() const { return helpBaseName_; }
    const char* manualBaseName() const { return manualBaseName_; }

private:
    // End of the range searched by id and by window.
    std::size_t firstIdZero() const;

    std::span<CommandEntry> records_;
    std::size_t end_;
    std::size_t position_ = 0;
    const char* helpBaseName_;
    const char* manualBaseName_;
};

// Defined by the edition library the program links.
CommandTable& commandTable();
