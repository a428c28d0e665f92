/*
 * Shows that the base read and write, called on a FormatHandler and on a FileFormat, return 1
 * without a single stream call or a change to the image. A counting stream and an image filled
 * with one value make stray access visible.
 */
#include "files/FormatHandler.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "files/FileFormat.h"
#include "model/CodePlug.h"

namespace {

// A stream that counts every call and does nothing else.
class CountingStream : public DataStream {
public:
    // Each call reports success, so only the count gives it away.
    int read(void*, std::uint16_t) override { return ++calls, 0; }
    int write(const void*, std::uint16_t) override { return ++calls, 0; }
    int seek(std::int32_t) override { return ++calls, 0; }
    int hasError() override { return ++calls, 0; }
    int commit() override { return ++calls, 0; }
    int calls = 0;
};

TEST(FormatHandler, BaseReadAndWriteFailWithoutTouchingStreamOrCodePlug) {
    CountingStream stream;
    CodePlug plug;
    ASSERT_NE(plug.image(), nullptr);
    std::fill(std::begin(plug.image()->bytes), std::end(plug.image()->bytes), 0x3C);

    FormatHandler handler(stream);
    FileFormat format(stream);
    // The cast gives both list elements one pointer type.
    for (FormatHandler* h : {&handler, static_cast<FormatHandler*>(&format)}) {
        EXPECT_EQ(h->read(plug), 1);
        EXPECT_EQ(h->write(plug), 1);
        EXPECT_EQ(&h->stream(), &stream);
    }
    EXPECT_EQ(stream.calls, 0);
    EXPECT_TRUE(std::all_of(std::begin(plug.image()->bytes), std::end(plug.image()->bytes),
                            [](std::uint8_t b) { return b == 0x3C; }));
}

}  // namespace
