// Any bytes may arrive as a network file: each network layout and the QLN
// format probe them and read them into a code plug. A read either succeeds
// or refuses the file and leaves the code plug exactly as it was; nothing
// crashes, reads outside its buffers or ends the program. A file that was
// read is written back and must probe as its own format again. Each input
// is also tried with its checks made right for the format (a sound header
// and sum over whatever values it holds), which every reader must accept,
// so that arbitrary values reach the codecs too.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "files/FileHeader.h"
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

// The input as a block of the layout whose header and sum are sound: the
// input's bytes behind a built header, sealed and scrambled.
std::vector<std::uint8_t> sealedNetworkBlock(std::span<const std::uint8_t> bytes, NetworkLayout layout) {
    std::vector<std::uint8_t> block(networkLayoutShape(layout).blockSize, 0);
    std::copy_n(bytes.begin(), std::min(bytes.size(), block.size()), block.begin());
    buildHeader(FileHeaderBytes(block.data(), kFileHeaderSize), kFileTypeNetwork, "fuzz");
    block.back() = NetworkFormat::blockSum(block, layout);
    NetworkFormat::scramble(block, layout);
    return block;
}

// The input as a QLN file with both checks and the mark right.
std::vector<std::uint8_t> sealedQlnFile(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> file(kQlnFileSize, 0);
    std::copy_n(bytes.begin(), std::min(bytes.size(), file.size()), file.begin());
    file[4] = qlnCheck(std::span(file).first(4));
    file[8] = 60;
    file[68] = qlnCheck(std::span(file).subspan(9, 59));
    return file;
}

// Reads the bytes with format; checks what a refusal leaves (a sound file
// must not be refused) and that a success writes a file that probes as the
// format again.
template <typename Read, typename WriteBack, typename Probe>
void readAndCheck(CodePlug& plug, std::span<const std::uint8_t> bytes, Read read, WriteBack writeBack, Probe probe,
                  bool sound = false) {
    MemoryStream stream(bytes);
    const std::vector<std::uint8_t> before = imageOf(plug);
    if (read(stream) != 0) {
        require(!sound);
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

        readAndCheck(
            plug, sealedNetworkBlock(bytes, layout),
            [&](MemoryStream& stream) { return NetworkFormat(stream, layout).read(plug); },
            [&](MemoryStream& out) {
                FormatHandler handler(out);
                return NetworkFormat::write(plug, "fuzz", handler, layout);
            },
            [&](MemoryStream& in) { return NetworkFormat::probe(in, layout); }, true);
    }

    auto readQln = [&](MemoryStream& stream) { return QlnNetworkFormat(stream).read(plug); };
    auto writeQln = [&](MemoryStream& out) { return QlnNetworkFormat(out).write(plug); };
    auto probeQln = [&](MemoryStream& in) { return QlnNetworkFormat::probe(in); };
    MemoryStream qlnProbe(bytes);
    QlnNetworkFormat::probe(qlnProbe);
    readAndCheck(plug, bytes, readQln, writeQln, probeQln);
    readAndCheck(plug, sealedQlnFile(bytes), readQln, writeQln, probeQln, true);
    return 0;
}
