#pragma once
// Replaces a file only once its new content is safely on disk. The content
// goes to a temporary file beside the target; commit() flushes, syncs and
// closes it, checking every step, and only then renames it over the target.
// On any failure, or when the object goes away uncommitted, the temporary
// file is removed and the target keeps its old content.

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace platform {

class AtomicFile {
public:
    // Opens the temporary file. Fails (good() false) when the target's
    // directory does not exist or cannot be written, when the target is a
    // directory, or when the target exists but may not be written (a
    // read-only file stays untouched).
    explicit AtomicFile(const std::filesystem::path& target);
    // The same, but the new file gets exactly these permission bits, whatever
    // the old file had (a file holding a secret is kept from other users).
    AtomicFile(const std::filesystem::path& target, std::filesystem::perms permissions);
    ~AtomicFile();   // discards an uncommitted file
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // True while the temporary file is open and no transfer has failed.
    bool good() const { return file_ != nullptr && error_ == 0; }
    // True after a successful commit: the target holds the new content.
    bool committed() const { return committed_; }
    // The errno value of the first failure, 0 when none.
    int error() const { return error_; }

    // Appends count bytes at the current position; false on failure.
    bool write(const void* data, std::size_t count);
    // Moves to position bytes from the start; false on failure.
    bool seek(long position);
    // Flush, sync, close and rename. True only when all of it succeeded.
    // After a failure the temporary file is gone and the target unchanged.
    bool commit();
    // Drops the temporary file; the target is left as it was.
    void discard();

    const std::filesystem::path& target() const { return target_; }
    const std::filesystem::path& temporaryPath() const { return temporary_; }

private:
    void open(std::optional<std::filesystem::perms> permissions);
    void fail(int error);

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    std::FILE* file_ = nullptr;
    int error_ = 0;
    bool committed_ = false;
};

}  // namespace platform
