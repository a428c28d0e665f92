#pragma once
// Directory and file services for the file windows: the current directory,
// directory searches with attribute bytes, full paths, path splitting and
// existence and access tests.
//
// The windows were written for drive letters; a Linux machine has one
// "drive", its root "/", and no floppy drives. Attribute bytes keep their old
// meaning so that the window rules still read the same: a plain directory has
// exactly kAttributeDirectory, a plain file 0.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr std::uint8_t kAttributeReadOnly = 0x01;   // a file we may not write
inline constexpr std::uint8_t kAttributeHidden = 0x02;     // a name beginning with "."
inline constexpr std::uint8_t kAttributeSystem = 0x04;     // a device, pipe or socket
inline constexpr std::uint8_t kAttributeDirectory = 0x10;

struct DirectoryEntry {
    std::string name;          // the last path component
    std::uint8_t attributes = 0;
    std::uintmax_t size = 0;   // 0 for anything but a regular file
};

// The current directory, or nothing when it cannot be read (removed, say).
std::optional<std::filesystem::path> currentDirectory();
bool setCurrentDirectory(const std::filesystem::path& directory);

// The drives of the machine: only the root.
std::vector<std::string> driveRoots();
int floppyDriveCount();

// The entries of pattern's directory whose names match pattern's last
// component, sorted by name. The last component may hold the wildcards "*"
// and "?", matched without regard to letter case, with "*.*" matching every
// name; without wildcards it names one entry exactly. As with the old
// directory search, hidden, system and directory entries are found only when
// their bits are in attributeMask; read-only files always are. "." and ".."
// are never returned.
std::vector<DirectoryEntry> searchDirectory(const std::filesystem::path& pattern, std::uint8_t attributeMask);

// The attribute byte of one existing entry (links followed), or nothing.
std::optional<std::uint8_t> entryAttributes(const std::filesystem::path& path);

// True when name matches a pattern of "*" and "?" wildcards (see above).
bool matchesPattern(std::string_view name, std::string_view pattern);
bool hasWildcards(std::string_view text);

// The absolute path with "." and ".." resolved; the path need not exist.
// Nothing when there is no current directory to start a relative path from.
std::optional<std::filesystem::path> fullPath(const std::filesystem::path& path);

// A path cut up; joined in order, the four texts give the path back.
struct PathParts {
    std::string root;        // "/" for an absolute path, else empty
    std::string directory;   // the directories after the root, ending in "/" unless empty
    std::string name;        // the last component without its extension
    std::string extension;   // the extension of the last component, with its dot, or empty
};
PathParts splitPath(const std::filesystem::path& path);

// True when the last path component ends in extension (given with its dot),
// letter case ignored. Dots in directory names do not count.
bool hasExtension(const std::filesystem::path& path, std::string_view extension);

bool fileExists(const std::filesystem::path& path);         // any kind of entry
bool isDirectory(const std::filesystem::path& path);
bool isRegularFile(const std::filesystem::path& path);
bool canRead(const std::filesystem::path& path);
// A file without any write permission counts as read-only for every user.
bool canWrite(const std::filesystem::path& path);

}  // namespace platform
