/*
 * Takes an exclusive flock() on a per-user file and keeps the descriptor open for the guard's
 * lifetime. The constructor first checks the lock directory and only then opens and locks the
 * file. The result is kept in state_, which starts as failed, so a step that gives up early can
 * never look like success. refusal() turns that state and the stored reason into the message for
 * the user.
 */
#include "platform/SingleInstanceGuard.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string systemReason(int error) { return std::strerror(error); }

}  // namespace

SingleInstanceGuard::SingleInstanceGuard(std::string_view programName)
    : SingleInstanceGuard(programName, defaultLockDirectory()) {}

SingleInstanceGuard::SingleInstanceGuard(std::string_view programName, const std::filesystem::path& lockDirectory)
    : lockFile_(lockDirectory / lockFileName(programName)) {
    if (usableDirectory(lockDirectory)) take();
}

// Closing the descriptor gives up the lock, and the system does the same when the process dies, so
// a leftover file does not block the next start.
SingleInstanceGuard::~SingleInstanceGuard() {
    // The lock file stays: removing it would race with a starting instance.
    if (descriptor_ >= 0) ::close(descriptor_);
}

void SingleInstanceGuard::failWith(std::string reason) {
    state_ = State::failed;
    reason_ = std::move(reason);
}

bool SingleInstanceGuard::usableDirectory(const std::filesystem::path& directory) {
    const std::string shown = "lock directory " + directory.string();
    // EEXIST is accepted for any kind of entry, which is why the type, owner and mode are examined
    // afterwards.
    if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
        failWith("cannot create the " + shown + ": " + systemReason(errno));
        return false;
    }
    // lstat: a link in the directory's place could lead anywhere.
    struct stat info {};
    if (::lstat(directory.c_str(), &info) != 0) {
        failWith("cannot examine the " + shown + ": " + systemReason(errno));
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        failWith("the " + shown + " is not a directory");
        return false;
    }
    if (info.st_uid != ::geteuid()) {
        failWith("the " + shown + " belongs to another user");
        return false;
    }
    // Mode 0700 leaves 0 here, while 0750 leaves 050 and is refused.
    if ((info.st_mode & 077) != 0) {
        failWith("the " + shown + " is open to other users (it must have mode 0700)");
        return false;
    }
    return true;
}

// O_CLOEXEC keeps a program started through exec from inheriting the descriptor, which would hold
// the lock after this process ends.
void SingleInstanceGuard::take() {
    // O_NOFOLLOW: a link planted at the lock path must not make us create
    // or lock some other file.
    descriptor_ = ::open(lockFile_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (descriptor_ < 0) {
        failWith("cannot open the lock file " + lockFile_.string() + ": " + systemReason(errno));
        return;
    }
    struct stat info {};
    // fstat() examines the file actually opened, so replacing the path in the meantime cannot
    // change the answer.
    if (::fstat(descriptor_, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        ::close(descriptor_);
        descriptor_ = -1;
        failWith("the lock file " + lockFile_.string() + " is not a plain file of this user");
        return;
    }
    int result;
    do {
        // LOCK_NB makes a taken lock return at once instead of waiting for the other instance to
        // end.
        result = ::flock(descriptor_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        state_ = State::held;
        return;
    }
    // Saved first because close() may change errno.
    int error = errno;
    ::close(descriptor_);
    // Keeps the destructor from closing this number again, which may by then belong to another
    // file.
    descriptor_ = -1;
    if (error == EWOULDBLOCK) {
        state_ = State::heldByAnother;
    } else {
        failWith("cannot lock " + lockFile_.string() + ": " + systemReason(error));
    }
}

std::string SingleInstanceGuard::refusal() const {
    switch (state_) {
    case State::held: return {};
    case State::heldByAnother: return "already running (another instance holds the lock " + lockFile_.string() + ")";
    case State::failed: break;
    }
    return "cannot make sure that no other instance is running: " + reason_;
}

// For user id 1000 the fallback is "/tmp/heron-1000"; it is only named here and gets created in
// usableDirectory().
std::filesystem::path SingleInstanceGuard::defaultLockDirectory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) {
        std::error_code error;
        if (std::filesystem::is_directory(runtime, error)) return runtime;
    }
    return "/tmp/heron-" + std::to_string(::geteuid());
}

std::string SingleInstanceGuard::lockFileName(std::string_view programName) {
    std::string name;
    for (char c : programName) {
        // A dot is kept only after the first character, and a slash never: "../x y" becomes
        // "_._x_y".
        bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-' || (c == '.' && !name.empty());
        name += safe ? c : '_';
    }
    if (name.empty()) name = "program";
    return name + "-" + std::to_string(::getuid()) + ".lock";
}

}  // namespace platform
