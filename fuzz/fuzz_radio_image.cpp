// A radio's memory as a read of its code plug finds it: any bytes from the
// image address on, taken as the current layout or converted from the early
// layout or that of family 4, checked part by part and copied into the
// document and working copies. Nothing may crash or read outside an image.
//
// Input: one byte choosing the part read (all, network, personality, both),
// then up to 970 bytes of radio memory (0xFF where the input ends).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/Messages.h"
#include "files/FormatHandler.h"
#include "model/CodePlug.h"
#include "model/CodePlugParts.h"
#include "radio/RadioImage.h"
#include "tests/support/RecordingPresenter.h"

namespace {

// Radio memory that holds the input from the image address on.
class RadioMemory : public DataStream {
public:
    RadioMemory(const std::uint8_t* data, std::size_t size) {
        std::fill(std::begin(bytes_), std::end(bytes_), 0xFF);
        std::memcpy(bytes_, data, std::min(size, sizeof bytes_));
    }
    int read(void* buffer, std::uint16_t count) override {
        std::size_t offset = position_ - ImageRadioAddress;
        if (position_ < ImageRadioAddress || offset > sizeof bytes_) return 0;
        std::size_t n = std::min<std::size_t>(count, sizeof bytes_ - offset);
        std::memcpy(buffer, bytes_ + offset, n);
        position_ += static_cast<std::uint32_t>(n);
        return static_cast<int>(n);
    }
    int write(const void*, std::uint16_t) override { return 0; }
    int seek(std::int32_t position) override {
        position_ = static_cast<std::uint32_t>(position);
        return 0;
    }
    int hasError() override { return 0; }

private:
    std::uint8_t bytes_[kImageSize];
    std::uint32_t position_ = 0;
};

struct Program {
    Program() { attachProgramCodePlugParts(); }
    RecordingPresenter presenter;  // a message box answers at once
    NumberedMessageTable messages;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Program program;
    if (size == 0) return 0;
    LastError = ErrorRecord{};
    RadioMemory memory(data + 1, size - 1);
    FormatHandler handler(memory);
    readRadioImage(handler, TransferAll + data[0] % 4);
    program.presenter.boxes.clear();
    return 0;
}
