// Any bytes may arrive as a network file: each network layout and the QLN
// format probe them and read them into a code plug. A read either succeeds
// or refuses the file and leaves the code plug exactly as it was; nothing
// crashes, reads outside its buffers or ends the program. A file that was
// read is written back and must probe as its own format again.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "files/FormatHandler.h"
#include "files/MemoryStream.h"
#include "files/NetworkFormats.h"
#include "files/QlnNetworkFormat.h"
#include "model/CodePlug.h"
#include "model/CodePlugParts.h"
#include "tests/support/RecordingPresenter.h"

namespace {

struct Target {
    RecordingPresenter presenter;
    NumberedMessageTable messages;
    CodePlug plug;
    CodePlugParts parts{plug};
};

Target& target() {
    static Target instance;
    return instance;
}

std::vector<std::uint8_t> imageOf(CodePlug& plug) {
    return {plug.image()->bytes, plug.image()->bytes + kImageSize};
}

void require(bool condition) {
    if (!condition) std::abort();
}

// Reads the bytes with format; checks what a refusal leaves and that a
// success writes a file that probes as the format again.
template <typename Read, typename WriteBack, typename Probe>
void readAndCheck(CodePlug& plug, std::span<const std::uint8_t> bytes, Read read, WriteBack writeBack, Probe probe) {
    MemoryStream stream(bytes);
    const std::vector<std::uint8_t> before = imageOf(plug);
    if (read(stream) != 0) {
        require(imageOf(plug) == before);
        return;
    }
    MemoryStream written;
    require(writeBack(written) == 0);
    MemoryStream again(written.bytes());
    require(probe(again) == 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Target& t = target();
    CodePlug& plug = t.plug;
    const std::span<const std::uint8_t> bytes(data, std::min<std::size_t>(size, 4096));

    for (NetworkLayout layout : {NetworkLayout::Layout3, NetworkLayout::Layout2, NetworkLayout::Layout01}) {
        MemoryStream probeStream(bytes);
        const int accepted = NetworkFormat::probe(probeStream, layout);
        readAndCheck(
            plug, bytes,
            [&](MemoryStream& stream) {
                const int result = NetworkFormat(stream, layout).read(plug);
                // The probe and the reader agree on every file.
                require((result == 0) == (accepted == 1));
                return result;
            },
            [&](MemoryStream& out) {
                FormatHandler handler(out);
                return NetworkFormat::write(plug, "fuzz", handler, layout);
            },
            [&](MemoryStream& in) { return NetworkFormat::probe(in, layout); });
        MemoryStream describe(bytes);
        std::string text;
        NetworkFormat(describe, layout).readDescription(describe, text);
        require(text.size() <= 200);
    }

    MemoryStream qlnProbe(bytes);
    QlnNetworkFormat::probe(qlnProbe);
    readAndCheck(
        plug, bytes, [&](MemoryStream& stream) { return QlnNetworkFormat(stream).read(plug); },
        [&](MemoryStream& out) { return QlnNetworkFormat(out).write(plug); },
        [&](MemoryStream& in) { return QlnNetworkFormat::probe(in); });
    return 0;
}
