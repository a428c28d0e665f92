/*
 * Runs a byte stream over one of two backends, chosen once by the constructor: a C file for
 * reading or an AtomicFile for writing. The two pointers are never both set, and the methods test
 * them to pick their path. A writer calls write() and seek() as needed and commit() last; from
 * then on committed_ moves the error test from the AtomicFile to failed_.
 */
#include "files/FileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Messages.h"

namespace {

// Error record codes of category 1 (file).
constexpr int kFileCategory = 1;
constexpr int kCannotOpen = 1;
constexpr int kReadFailed = 3;
constexpr int kWriteFailed = 4;
constexpr int kSeekFailed = 7;

// Opens a plain file for reading. A directory, a pipe or a device is no
// file to read; opening without waiting keeps a pipe without a writer from
// hanging the program before that shows.
std::FILE* openForReading(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct stat info {};
    const int flags = ::fcntl(fd, F_GETFL);
    // Once the file proves regular, O_NONBLOCK is cleared and the other flags are kept.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    // On success the FILE owns fd, and fclose() closes both; on failure fd must still be closed
    // here.
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) ::close(fd);
    return file;
}

}  // namespace

FileStream::FileStream(const std::filesystem::path& path, bool forWriting) {
    bool opened;
    if (forWriting) {
        output_ = std::make_unique<platform::AtomicFile>(path);
        opened = output_->good();
    } else {
        input_ = openForReading(path);
        opened = input_ != nullptr;
    }
    // A constructor returns nothing, so the failure shows in the error record and in hasError().
    if (!opened) setError(kFileCategory, kCannotOpen);
}

FileStream::~FileStream() {
    if (input_) std::fclose(input_);
}

int FileStream::read(void* buffer, std::uint16_t count) {
    // A stream opened for writing has no input_ and fails here too.
    if (!input_ || std::fread(buffer, 1, count, input_) != count) {
        setError(kFileCategory, kReadFailed);
        return 1;
    }
    return 0;
}

int FileStream::write(const void* buffer, std::uint16_t count) {
    bool written;
    if (output_) {
        written = output_->write(buffer, count);
        if (!written && committed_) failed_ = true;
    } else {
        // A file opened for reading takes no writes; the attempt marks it.
        written = input_ && std::fwrite(buffer, 1, count, input_) == count;
    }
    if (!written) {
        setError(kFileCategory, kWriteFailed);
        return 1;
    }
    return 0;
}

int FileStream::seek(std::int32_t position) {
    bool moved;
    if (output_) {
        moved = output_->seek(position);
        if (!moved && committed_) failed_ = true;
    } else {
        moved = input_ && position >= 0 && std::fseek(input_, position, SEEK_SET) == 0;
    }
    if (!moved) {
        setError(kFileCategory, kSeekFailed);
        return 1;
    }
    return 0;
}

int FileStream::hasError() {
    if (output_) {
        // After the commit only a later failed write or seek counts.
        if (committed_) return failed_ ? 1 : 0;
        return output_->good() ? 0 : 1;
    }
    if (!input_) return 1;
    return std::ferror(input_) ? 1 : 0;
}

int FileStream::commit() {
    if (!output_) return hasError();
    if (committed_) return hasError();
    // The earlier failure set its own error, so none is set here that would replace it.
    if (!output_->good()) {
        output_->discard();
        return 1;
    }
    if (!output_->commit()) {
        setError(kFileCategory, kWriteFailed);
        return 1;
    }
    // Set only on success; a repeated commit() then returns the error test without replacing the
    // target again.
    committed_ = true;
    return 0;
}
