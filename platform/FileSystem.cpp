/*
 * Answers questions about directory entries and cuts up path texts. A search takes the last
 * component of a path as its pattern, lists the directory before it, and turns each matching name
 * into an entry through describe(), whose attribute byte admitted() then checks against the
 * caller's mask. entryAttributes() goes through describe() too, so both report the same byte for
 * the same entry. splitPath() and hasExtension() work on the text alone and never look at the
 * disk. Nothing is cached, so each call sees the disk as it is at that moment.
 */
#include "platform/FileSystem.h"

#include <algorithm>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

namespace fs = std::filesystem;

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Only the last star needs remembering, because it can absorb whatever an earlier one would have.
// With "*bc" and "abbc" the star first takes nothing, then "a", then "ab", after which "bc" fits
// the rest.
bool wildcardMatch(std::string_view name, std::string_view pattern) {
    // Iterative matching with one back-tracking point for the last "*".
    std::size_t n = 0, p = 0, starPattern = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        // Tested before the letter comparison, so a star in the pattern stays a wildcard even when
        // the name itself contains "*".
        if (p < pattern.size() && pattern[p] == '*') {
            starPattern = p++;
            starName = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
            ++p;
            ++n;
        } else if (starPattern != std::string_view::npos) {
            p = starPattern + 1;
            // The star takes one more character and matching restarts behind it; starName only
            // grows, so the loop ends.
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Stars left over match nothing and are skipped; any other remainder means the name was too
    // short, as "ab" is for "ab?".
    return p == pattern.size();
}

std::optional<DirectoryEntry> describe(const fs::path& path, std::string name) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;   // gone, or a dangling link
    DirectoryEntry entry;
    entry.name = std::move(name);
    if (!entry.name.empty() && entry.name[0] == '.') entry.attributes |= kAttributeHidden;
    if (S_ISDIR(info.st_mode)) {
        // No read-only bit on directories: the window rules want a plain
        // directory to carry the directory bit alone.
        entry.attributes |= kAttributeDirectory;
    } else if (S_ISREG(info.st_mode)) {
        entry.size = static_cast<std::uintmax_t>(info.st_size);
        // canWrite() looks at the permission bits as well, so a file with mode 0444 gets this bit
        // for root too.
        if (!canWrite(path)) entry.attributes |= kAttributeReadOnly;
    } else {
        entry.attributes |= kAttributeSystem;
    }
    return entry;
}

// Every selective bit of the entry must be in the mask. A hidden directory (0x12) with mask 0x10
// leaves 0x02 and is dropped; the read-only bit is not in kSelective and so never excludes
// anything.
bool admitted(const DirectoryEntry& entry, std::uint8_t attributeMask) {
    constexpr std::uint8_t kSelective = kAttributeHidden | kAttributeSystem | kAttributeDirectory;
    return (entry.attributes & kSelective & ~attributeMask) == 0;
}

}  // namespace

std::optional<fs::path> currentDirectory() {
    std::error_code error;
    fs::path current = fs::current_path(error);
    if (error || !isDirectory(current)) return std::nullopt;
    return current;
}

// Changes the directory of the whole process, so relative paths used anywhere afterwards start
// from the new place.
bool setCurrentDirectory(const fs::path& directory) {
    std::error_code error;
    fs::current_path(directory, error);
    return !error;
}

std::vector<std::string> driveRoots() { return {"/"}; }

int floppyDriveCount() { return 0; }

bool hasWildcards(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

// "*.*" needs a dot and so misses "README" at first; with ".*" cut off, the remaining "*" matches
// it.
bool matchesPattern(std::string_view name, std::string_view pattern) {
    if (wildcardMatch(name, pattern)) return true;
    // The old rule: "X.*" also matches "X" without any extension.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
        name.find('.') == std::string_view::npos)
        return wildcardMatch(name, pattern.substr(0, pattern.size() - 2));
    return false;
}

std::vector<DirectoryEntry> searchDirectory(const fs::path& pattern, std::uint8_t attributeMask) {
    std::vector<DirectoryEntry> found;
    std::string last = pattern.filename().string();
    // A path ending in a slash, such as "docs/", has an empty last component and finds nothing.
    if (last.empty() || last == "." || last == "..") return found;
    fs::path directory = pattern.has_parent_path() ? pattern.parent_path() : fs::path(".");

    // No listing is made here: the name goes straight to stat(), so letter case counts wherever
    // the file system distinguishes it.
    if (!hasWildcards(last)) {
        if (auto entry = describe(pattern, last); entry && admitted(*entry, attributeMask)) found.push_back(*entry);
        return found;
    }

    std::error_code error;
    fs::directory_iterator it(directory, fs::directory_options::skip_permission_denied, error);
    if (error) return found;
    for (const fs::directory_entry& item : it) {
        std::string name = item.path().filename().string();
        if (!matchesPattern(name, last)) continue;
        // An entry that vanished since the listing, or a dangling link, is left out without
        // failing the search.
        if (auto entry = describe(item.path(), std::move(name)); entry && admitted(*entry, attributeMask))
            found.push_back(std::move(*entry));
    }
    // Directory order is unspecified. The comparison is by bytes, so "Zoo" comes before "abc".
    std::sort(found.begin(), found.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    return found;
}

std::optional<std::uint8_t> entryAttributes(const fs::path& path) {
    auto entry = describe(path, path.filename().string());
    if (!entry) return std::nullopt;
    return entry->attributes;
}

std::optional<fs::path> fullPath(const fs::path& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    if (error) return std::nullopt;
    // Works on the text without following links: "a/link/../b" becomes "a/b" wherever the link
    // leads.
    return absolute.lexically_normal();
}

// "/home/x/a.tar.gz" gives "/", "home/x/", "a.tar" and ".gz": only the last dot starts the
// extension.
PathParts splitPath(const fs::path& path) {
    PathParts parts;
    std::string text = path.string();
    std::size_t slash = text.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string() : text.substr(0, slash + 1);
    std::string last = slash == std::string::npos ? text : text.substr(slash + 1);
    bool absolute = !folder.empty() && folder[0] == '/';
    if (absolute) parts.root.push_back('/');
    parts.directory = absolute ? folder.substr(1) : folder;
    // A leading dot names a hidden file, not an extension; "." and ".." have none.
    std::size_t dot = last.find_last_of('.');
    // dot > 0 rules out "." and ".profile", but the last dot of ".." is at 1, so that name needs
    // its own test.
    if (dot != std::string::npos && dot > 0 && last != "..") {
        parts.name = last.substr(0, dot);
        parts.extension = last.substr(dot);
    } else {
        parts.name = last;
    }
    return parts;
}

bool hasExtension(const fs::path& path, std::string_view extension) {
    std::string actual = splitPath(path).extension;
    // Equal lengths keep the index below within both texts; an empty extension matches only a path
    // that has none.
    if (actual.size() != extension.size()) return false;
    for (std::size_t i = 0; i < actual.size(); ++i)
        if (lower(actual[i]) != lower(extension[i])) return false;
    return true;
}

bool fileExists(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool isDirectory(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

bool isRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool canRead(const fs::path& path) { return ::access(path.c_str(), R_OK) == 0; }

bool canWrite(const fs::path& path) {
    // access() also catches a read-only file system, which the permission bits alone would not
    // show.
    if (::access(path.c_str(), W_OK) != 0) return false;
    // A file without any write permission is marked read-only, and stays so
    // even for a user whom the system would let write it (root).
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && (S_ISDIR(info.st_mode) || (info.st_mode & 0222) != 0);
}

}  // namespace platform
