#pragma once
// A byte stream with read, write, seek and an error test. Files implement it
// over a disk file; the radio memory link implements it over radio memory
// (where positions are radio addresses and read and write return counts).

#include <cstdint>

class DataStream {
public:
    virtual ~DataStream() = default;
    virtual int read(void* buffer, std::uint16_t count) = 0;
    virtual int write(const void* buffer, std::uint16_t count) = 0;
    virtual int seek(std::int32_t position) = 0;
    virtual int hasError() = 0;
    // Makes everything written so far final: 0 on success, non-zero on
    // failure. File writers call it after their last write; a stream that
    // writes straight through has nothing left to do.
    virtual int commit() { return 0; }
};
