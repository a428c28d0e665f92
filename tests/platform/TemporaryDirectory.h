/*
 * Gives a test a uniquely named directory under the system's temporary path, with helpers to write
 * and read whole files as raw bytes. The constructor creates the directory, operator/ builds paths
 * inside it, and the destructor deletes the tree, so the object must outlive every use of those
 * paths.
 */
#pragma once
// A fresh directory for one test, removed with everything in it afterwards.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

class TemporaryDirectory {
public:
    TemporaryDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "heron-test-XXXXXX").string();
        // mkdtemp writes the unique name over the X characters, so it needs a writable buffer with
        // a closing null.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        // On failure path_ stays empty, and the destructor then removes nothing.
        if (::mkdtemp(name.data())) path_ = name.data();
    }
    ~TemporaryDirectory() {
        std::error_code error;
        if (!path_.empty()) {
            // Read-only sub-directories left by a test would stop the removal.
            for (auto& entry : std::filesystem::recursive_directory_iterator(path_, error))
                std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, error);
            std::filesystem::remove_all(path_, error);
        }
    }
    // Two copies would own one directory, and the first to be destroyed would delete it under the
    // other.
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Names of the entries in the directory (to see that no temporary file is left).
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (auto& entry : std::filesystem::directory_iterator(path_)) result.push_back(entry.path().filename().string());
        return result;
    }

private:
    std::filesystem::path path_;
};

inline void writeWholeFile(const std::filesystem::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

inline std::string readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Stream-buffer iterators keep white space. A file that cannot be opened gives an empty
    // string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
