#pragma once
// Read-only access to a storage file (the data file, the help file, the
// manual): named directories of objects, each object found by name or by
// number and read as a byte stream. The layout is in docs/storage.md.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/storage/ObjectDescription.h"

namespace ui {

// The directory of windows and message tables.
inline constexpr std::string_view kDefaultDirectory = "~";
// The directory of help topics in the help file and the manual.
inline constexpr std::string_view kHelpDirectory = "~UI_HELP";

// One object of a directory.
struct StorageEntry {
    std::string name;
    int number = 0;   // 0: none
    int classId = 0;  // ClassTable.h
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};

// The bytes of one object. Numbers are little-endian; a string is a u32
// length followed by that many bytes. A read past the object's end fails,
// leaves its output empty or zero and sets the failed flag for good.
class StorageStream {
public:
    StorageStream() = default;
    StorageStream(std::shared_ptr<const std::vector<std::uint8_t>> bytes, std::size_t begin, std::size_t length);

    bool readU8(std::uint8_t& value);
    bool readU16(std::uint16_t& value);
    bool readU32(std::uint32_t& value);
    bool readI32(std::int32_t& value);
    bool readBytes(void* out, std::size_t count);
    // Reads a whole string and keeps at most maxBytes of it (the stream is
    // still positioned after the whole string).
    bool readString(std::string& out, std::size_t maxBytes = static_cast<std::size_t>(-1));

    bool failed() const { return failed_; }
    std::size_t size() const { return length_; }
    std::size_t position() const { return position_; }
    std::size_t remaining() const { return length_ - position_; }

private:
    const std::uint8_t* take(std::size_t count);

    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
    std::size_t begin_ = 0;
    std::size_t length_ = 0;
    std::size_t position_ = 0;
    bool failed_ = false;
};

// A topic of a help file or manual: an object of "~UI_HELP" whose number is
// its help context and whose stream holds its title and its text.
struct HelpTopic {
    std::string name;
    int number = 0;
    std::string title;
    std::string text;
};

// The largest storage file (or storage source) read: far above any data,
// help or manual file, far below what would strain the machine.
inline constexpr std::size_t kMaxStorageFileSize = std::size_t{4} << 20;

// Reads a whole regular file of at most kMaxStorageFileSize bytes; false
// with error set when it cannot be opened or read, is no regular file (a
// directory, a device, a FIFO: never waited on) or is larger.
bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error);

// Whether name matches a pattern of literal characters, "*" (any run) and
// "?" (any one character); letter case matters.
bool matchesPattern(std::string_view name, std::string_view pattern);

class StorageFile {
public:
    StorageFile() = default;
    // Opens path at once; check hasError().
    explicit StorageFile(const std::string& path);

    // Reads the whole file and checks its layout. On failure the file is
    // empty (no directories) and error() says why.
    bool open(const std::string& path);
    // The same from bytes in memory.
    bool openBytes(std::vector<std::uint8_t> bytes);

    bool isOpen() const { return open_; }
    bool hasError() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }

    // Directory names in file order.
    std::vector<std::string> directories() const;
    bool hasDirectory(std::string_view directory) const;
    // The directory that lookups without a directory use; kDefaultDirectory
    // after opening. False (and unchanged) when the file has no such directory.
    bool changeDirectory(std::string_view directory);
    const std::string& currentDirectory() const { return current_; }

    // Lookups; an empty directory means the current one.
    const StorageEntry* find(std::string_view name, std::string_view directory = {}) const;
    const StorageEntry* findNumber(int number, std::string_view directory = {}) const;
    // Objects whose names match pattern, in file order.
    std::vector<const StorageEntry*> list(std::string_view pattern = "*", std::string_view directory = {}) const;

    StorageStream openStream(const StorageEntry& entry) const;

    // A window (or any framework object) by name, with all its children;
    // nothing when it is missing or cannot be read.
    std::optional<ObjectDescription> readObject(std::string_view name, std::string_view directory = {}) const;
    // A message table (number -> text) by name.
    std::optional<std::map<int, std::string>> readMessageTable(std::string_view name,
                                                               std::string_view directory = {}) const;
    // Help topics of "~UI_HELP", by name or by help context.
    std::optional<HelpTopic> readHelpTopic(std::string_view name) const;
    std::optional<HelpTopic> readHelpTopicByNumber(int number) const;

private:
    struct Directory {
        std::string name;
        std::vector<StorageEntry> entries;
    };
    const Directory* directory(std::string_view name) const;
    std::optional<HelpTopic> readHelpTopic(const StorageEntry* entry) const;
    bool fail(std::string reason);

    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
    std::vector<Directory> directories_;
    std::string current_{kDefaultDirectory};
    std::string path_;
    std::string error_;
    bool open_ = false;
};

// Decoders of the object streams, shared with the storage compiler's tests.
std::optional<ObjectDescription> decodeObjectDescription(StorageStream& stream);
std::optional<std::map<int, std::string>> decodeMessageTable(StorageStream& stream);

}  // namespace ui
