#pragma once
// Builds a storage file: directories of named objects with their byte
// streams, in the order they were added. Used by the storage compiler and by
// tests that need a file with particular contents.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ui/storage/ObjectDescription.h"

namespace ui {

// The first bytes of every storage file and the layout version it carries.
inline constexpr char kStorageMagic[8] = {'H', 'E', 'R', 'O', 'N', 'S', 'T', 'G'};
inline constexpr std::uint16_t kStorageVersion = 1;
inline constexpr std::size_t kStorageHeaderSize = 16;
// Deepest nesting of objects a stream may hold; deeper streams are refused.
inline constexpr int kMaxObjectDepth = 32;

// Appends little-endian numbers and length-prefixed strings.
class StorageBytes {
public:
    void u8(std::uint8_t value) { bytes_.push_back(value); }
    void u16(std::uint16_t value);
    void u32(std::uint32_t value);
    void i32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }
    void string(std::string_view text);
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t>& bytes() { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

std::vector<std::uint8_t> encodeObjectDescription(const ObjectDescription& object);
std::vector<std::uint8_t> encodeMessageTable(const std::map<int, std::string>& messages);
std::vector<std::uint8_t> encodeHelpTopic(std::string_view title, std::string_view text);

class StorageWriter {
public:
    // Adds an object; a directory is created by its first object. Returns
    // false (and adds nothing) when the directory already holds the name.
    bool add(std::string_view directory, std::string_view name, int number, int classId,
             std::vector<std::uint8_t> stream);

    // The whole file.
    std::vector<std::uint8_t> bytes() const;
    // Writes the file through a temporary beside it, so that a failed write
    // never leaves a half-written file under path. False with error set.
    bool writeFile(const std::string& path, std::string& error) const;

private:
    struct Object {
        std::string name;
        int number;
        int classId;
        std::vector<std::uint8_t> stream;
    };
    struct Directory {
        std::string name;
        std::vector<Object> objects;
    };
    std::vector<Directory> directories_;
};

}  // namespace ui
