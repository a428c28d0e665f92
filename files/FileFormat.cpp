#include "files/FileFormat.h"

#include <array>
#include <cstring>

#include "files/FileHeader.h"

int FileFormat::readDescription(DataStream& stream, std::string& text) {
    // Bytes 0..218: everything but the check byte.
    std::array<char, kFileHeaderCheckOffset> buffer{};
    int result = stream.seek(0);
    if (result == 0) result = stream.read(buffer.data(), static_cast<std::uint16_t>(buffer.size()));
    // The NUL after the field keeps a description without its own NUL to 200 characters.
    buffer[kFileHeaderConstantsOffset] = '\0';
    if (result != 0) return result;
    text.assign(buffer.data() + kFileHeaderDescriptionOffset);
    return 0;
}
