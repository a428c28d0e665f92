#pragma once
// Refuses a second running instance of a program for the same user: the
// first instance holds an exclusive lock on a lock file named after the
// program and the user id; a later one finds the lock taken.
//
//     static platform::SingleInstanceGuard guard("kestrel");
//     if (!guard.isFirstInstance()) return 1;

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class SingleInstanceGuard {
public:
    // Tries the lock in lockDirectory (by default defaultLockDirectory()).
    explicit SingleInstanceGuard(std::string_view programName);
    SingleInstanceGuard(std::string_view programName, const std::filesystem::path& lockDirectory);
    ~SingleInstanceGuard();   // releases the lock
    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

    // False only when another process holds the lock. A lock file that
    // cannot be opened at all does not keep the program from running.
    bool isFirstInstance() const { return firstInstance_; }
    const std::filesystem::path& lockFile() const { return lockFile_; }

    // $XDG_RUNTIME_DIR when it names a directory, else /tmp.
    static std::filesystem::path defaultLockDirectory();
    // "<program>-<uid>.lock", the program name reduced to safe characters
    // so that it can never leave the lock directory.
    static std::string lockFileName(std::string_view programName);

private:
    std::filesystem::path lockFile_;
    int descriptor_ = -1;
    bool firstInstance_ = true;
};

}  // namespace platform
