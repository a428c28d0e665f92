#pragma once
// Refuses a second running instance of a program for the same user: the
// first instance holds an exclusive lock on a lock file named after the
// program and the user id; a later one finds the lock taken. The lock
// directory must be the user's own (owned by the user, no access for group
// or others), so that nobody else can hold, replace or redirect the lock; a
// lock that cannot be taken safely is a failure, never a silent pass.
//
//     static platform::SingleInstanceGuard guard("kestrel");
//     if (!guard.isFirstInstance()) { print guard.refusal(); return 1; }

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class SingleInstanceGuard {
public:
    // Tries the lock in lockDirectory (by default defaultLockDirectory()).
    // A missing lock directory is created with mode 0700.
    explicit SingleInstanceGuard(std::string_view programName);
    SingleInstanceGuard(std::string_view programName, const std::filesystem::path& lockDirectory);
    ~SingleInstanceGuard();  // releases the lock
    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

    // True only when this process holds the lock.
    bool isFirstInstance() const { return state_ == State::held; }
    // True when another process holds the lock (a running instance).
    bool heldByAnother() const { return state_ == State::heldByAnother; }
    const std::filesystem::path& lockFile() const { return lockFile_; }
    // One line saying why the program may not run: another instance holds
    // the lock, or why the lock could not be taken. Empty when it is held.
    std::string refusal() const;

    // $XDG_RUNTIME_DIR when it names a directory, else the user's private
    // directory "/tmp/heron-<uid>".
    static std::filesystem::path defaultLockDirectory();
    // "<program>-<uid>.lock", the program name reduced to safe characters
    // so that it can never leave the lock directory.
    static std::string lockFileName(std::string_view programName);

private:
    enum class State { held, heldByAnother, failed };
    bool usableDirectory(const std::filesystem::path& directory);
    void take();
    void failWith(std::string reason);

    std::filesystem::path lockFile_;
    int descriptor_ = -1;
    State state_ = State::failed;
    std::string reason_;
};

}  // namespace platform
