#pragma once
// One file layout over a byte stream: moves a code plug to or from it. The
// handler does not own its stream; the caller opens it, builds the handler
// as a local object around it and destroys both when done.
//
// Each concrete layout adds two operations of its own: a probe,
// probe(DataStream&) giving 1 when the stream holds that layout, and (all
// but the QLN layout) a writer write(CodePlug&, description, handler) that
// stores the code plug through the handler's stream and ends by committing
// it (DataStream::commit), returning 0 only when the file is in place.

#include "files/DataStream.h"

class CodePlug;

class FormatHandler {
public:
    explicit FormatHandler(DataStream& stream) : stream_(stream) {}
    virtual ~FormatHandler() = default;
    FormatHandler(const FormatHandler&) = delete;
    FormatHandler& operator=(const FormatHandler&) = delete;

    // 0 on success, non-zero on failure. The base does nothing and fails.
    virtual int read(CodePlug& plug);
    virtual int write(CodePlug& plug);

    DataStream& stream() const { return stream_; }

private:
    DataStream& stream_;
};
