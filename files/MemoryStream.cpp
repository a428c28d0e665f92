#include "files/MemoryStream.h"

#include <algorithm>
#include <cstring>

#include "base/Messages.h"

namespace {

// Error record codes of category 1 (file), as a file stream gives them.
constexpr int kFileCategory = 1;
constexpr int kReadFailed = 3;
constexpr int kSeekFailed = 7;

}  // namespace

int MemoryStream::read(void* buffer, std::uint16_t count) {
    if (position_ > bytes_.size() || bytes_.size() - position_ < count) {
        // Like a file: what there is arrives, and the read still fails.
        if (position_ < bytes_.size())
            std::memcpy(buffer, bytes_.data() + position_, bytes_.size() - position_);
        position_ = std::max(position_, bytes_.size());
        setError(kFileCategory, kReadFailed);
        return 1;
    }
    if (count != 0) std::memcpy(buffer, bytes_.data() + position_, count);
    position_ += count;
    return 0;
}

int MemoryStream::write(const void* buffer, std::uint16_t count) {
    if (bytes_.size() < position_ + count) bytes_.resize(position_ + count, 0);
    if (count != 0) std::memcpy(bytes_.data() + position_, buffer, count);
    position_ += count;
    return 0;
}

int MemoryStream::seek(std::int32_t position) {
    if (position < 0) {
        setError(kFileCategory, kSeekFailed);
        return 1;
    }
    position_ = static_cast<std::size_t>(position);
    return 0;
}
