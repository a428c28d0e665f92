#include "platform/SingleInstanceGuard.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

SingleInstanceGuard::SingleInstanceGuard(std::string_view programName)
    : SingleInstanceGuard(programName, defaultLockDirectory()) {}

SingleInstanceGuard::SingleInstanceGuard(std::string_view programName, const std::filesystem::path& lockDirectory)
    : lockFile_(lockDirectory / lockFileName(programName)) {
    // O_NOFOLLOW: in a shared directory such as /tmp a planted symbolic link
    // must not make us create or lock some other file.
    descriptor_ = ::open(lockFile_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor_ < 0) return;
    int result;
    do {
        result = ::flock(descriptor_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        firstInstance_ = errno != EWOULDBLOCK;
        ::close(descriptor_);
        descriptor_ = -1;
    }
}

SingleInstanceGuard::~SingleInstanceGuard() {
    // The lock file stays: removing it would race with a starting instance.
    if (descriptor_ >= 0) ::close(descriptor_);
}

std::filesystem::path SingleInstanceGuard::defaultLockDirectory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) {
        std::error_code error;
        if (std::filesystem::is_directory(runtime, error)) return runtime;
    }
    return "/tmp";
}

std::string SingleInstanceGuard::lockFileName(std::string_view programName) {
    std::string name;
    for (char c : programName) {
        bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-' || (c == '.' && !name.empty());
        name += safe ? c : '_';
    }
    if (name.empty()) name = "program";
    return name + "-" + std::to_string(::getuid()) + ".lock";
}

}  // namespace platform
