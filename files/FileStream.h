#pragma once
// The byte stream over a disk file, moved byte for byte without any text
// translation. Failures go to the error record as category 1: code 1 the
// file cannot be opened, 3 a short read, 4 a short or failed write, 7 a
// failed seek.
//
// A stream opened for writing never touches the file it names until
// commit(): everything goes to a temporary file beside it, which commit()
// renames over the target once all of it is safely written. A stream that is
// destroyed uncommitted, or whose commit fails, leaves the old file as it
// was. Writers therefore end with `return stream.commit();`.

#include <cstdio>
#include <filesystem>
#include <memory>

#include "files/DataStream.h"
#include "platform/AtomicFile.h"

class FileStream : public DataStream {
public:
    FileStream(const std::filesystem::path& path, bool forWriting);
    ~FileStream() override;   // closes a file being read; drops an uncommitted one
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    // 0 when exactly count bytes were read, else 1 with (1, 3).
    int read(void* buffer, std::uint16_t count) override;
    // 0 when exactly count bytes were written, else 1 with (1, 4).
    int write(const void* buffer, std::uint16_t count) override;
    // 0 after moving to position bytes from the start, else 1 with (1, 7).
    int seek(std::int32_t position) override;
    // 1 when no file is open or a transfer failed; reaching the end of the
    // file alone is no error. 0 after a successful commit.
    int hasError() override;
    // For writing: flush, sync, close and replace the target; 0 only when
    // the target now holds everything written. A failure at this step is
    // (1, 4); after an earlier failure the file is dropped and its first
    // error stays in the record. For reading: the error test.
    int commit() override;

    bool forWriting() const { return output_ != nullptr; }

private:
    std::FILE* input_ = nullptr;                      // the file being read
    std::unique_ptr<platform::AtomicFile> output_;    // the file being written
    bool committed_ = false;
    bool failed_ = false;                             // a transfer failed after the commit
};
