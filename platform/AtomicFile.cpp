#include "platform/AtomicFile.h"

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileSystem.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

// Writes through a symbolic link to the file it names, so that replacing
// the file does not replace the link.
fs::path resolvedTarget(const fs::path& target) {
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(target, error))) {
        fs::path resolved = fs::weakly_canonical(target, error);
        if (!error) return resolved;
    }
    return target;
}

// The mode the new file gets: that of the file it replaces, or what a newly
// created file would get under the current umask.
mode_t modeFor(const fs::path& target) {
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0) return info.st_mode & 07777;
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A hidden name beside the target: a dot, at most this much of the target's
// name, ".tmp-" and six random characters, so that it stays far below the
// name limit of any file system whatever the target is called.
constexpr std::size_t kKeptNameLength = 32;

std::string temporaryPattern(const fs::path& target) {
    std::string name = target.filename().string().substr(0, kKeptNameLength);
    return "." + name + ".tmp-XXXXXX";
}

void syncDirectory(const fs::path& directory) {
    // Makes the rename itself durable. The new content is already in place
    // when this runs, so a failure here cannot undo the save.
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

AtomicFile::AtomicFile(const fs::path& target) : target_(resolvedTarget(target)) { open(std::nullopt); }

AtomicFile::AtomicFile(const fs::path& target, fs::perms permissions) : target_(resolvedTarget(target)) {
    open(permissions);
}

void AtomicFile::open(std::optional<fs::perms> permissions) {
    // A directory is no file to replace: refused before anything is written.
    if (target_.filename().empty() || isDirectory(target_)) {
        error_ = EISDIR;
        return;
    }
    if (fileExists(target_) && !canWrite(target_)) {
        error_ = EACCES;
        return;
    }
    fs::path directory = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
    std::string pattern = (directory / temporaryPattern(target_)).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        error_ = errno;
        return;
    }
    temporary_ = name.data();
    mode_t mode = permissions ? static_cast<mode_t>(*permissions & fs::perms::mask) : modeFor(target_);
    if (::fchmod(fd, mode) != 0 || (file_ = ::fdopen(fd, "wb")) == nullptr) {
        error_ = errno;
        ::close(fd);
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

AtomicFile::~AtomicFile() {
    if (!committed_) discard();
}

void AtomicFile::fail(int error) {
    if (error_ == 0) error_ = error != 0 ? error : EIO;
}

bool AtomicFile::write(const void* data, std::size_t count) {
    if (!good()) return false;
    if (count == 0) return true;
    if (std::fwrite(data, 1, count, file_) != count) {
        fail(errno);
        return false;
    }
    return true;
}

bool AtomicFile::seek(long position) {
    if (!good()) return false;
    if (position < 0 || std::fseek(file_, position, SEEK_SET) != 0) {
        fail(position < 0 ? EINVAL : errno);
        return false;
    }
    return true;
}

bool AtomicFile::commit() {
    if (!good()) {
        discard();
        return false;
    }
    bool ok = std::fflush(file_) == 0;
    if (!ok) fail(errno);
    if (ok && ::fsync(::fileno(file_)) != 0) {
        fail(errno);
        ok = false;
    }
    std::FILE* file = file_;
    file_ = nullptr;
    if (std::fclose(file) != 0 && ok) {
        fail(errno);
        ok = false;
    }
    if (ok && ::rename(temporary_.c_str(), target_.c_str()) != 0) {
        fail(errno);
        ok = false;
    }
    if (!ok) {
        discard();
        return false;
    }
    temporary_.clear();
    committed_ = true;
    syncDirectory(target_.has_parent_path() ? target_.parent_path() : fs::path("."));
    return true;
}

void AtomicFile::discard() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
    if (error_ == 0 && !committed_) error_ = ECANCELED;
}

}  // namespace platform
