#pragma once
// A stream in memory that fails at one chosen step of a write, and counts
// the commits asked of it.

#include <cstdint>

#include "files/MemoryStream.h"

class FailingStream : public MemoryStream {
public:
    enum class Step { Seek, Write, Commit };
    explicit FailingStream(Step step) : step_(step) {}
    int seek(std::int32_t position) override { return step_ == Step::Seek ? 1 : MemoryStream::seek(position); }
    int write(const void* buffer, std::uint16_t count) override {
        return step_ == Step::Write ? 1 : MemoryStream::write(buffer, count);
    }
    int commit() override {
        ++commits;
        return step_ == Step::Commit ? 1 : 0;
    }
    int commits = 0;

private:
    Step step_;
};
