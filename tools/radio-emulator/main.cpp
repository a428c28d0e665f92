// radio-emulator: plays a radio behind a pseudo-terminal and prints the
// device name, so that kestrel can be run against it:
//     radio-emulator --model 0524 &
//     HERON_COM2=/dev/pts/N kestrel
// (COM2 is the port a new configuration uses; HERON_COM1 to HERON_COM4 name
// the device of each port.)

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/radio/emulator/EmulatorImage.h"
#include "tests/radio/emulator/PtyRadioServer.h"

namespace {

// Set by the signal handler and handed to serve(), which runs until then. It is atomic because a
// signal can arrive at any moment in between.
std::atomic<bool> gStop{false};

void onSignal(int) { gStop = true; }

void usage() {
    std::fprintf(stderr,
                 "usage: radio-emulator [--model HEX] [--major N] [--max-block N] [--paced] [--rebuild-trailer]\n"
                 "  --model HEX        model code of the radio (default 0524)\n"
                 "  --major N          code plug major version 0..7 (default 2)\n"
                 "  --max-block N      largest memory block the radio takes (default 64)\n"
                 "  --paced            send at 9600 baud instead of as fast as possible\n"
                 "  --rebuild-trailer  rebuild the code plug trailer on every reset\n");
}

// The whole text must be a number: "12x" and an empty text are refused. Base 16 takes 0524 and
// 0x524 alike. An overflow gives the largest or smallest long, which the ranges used below
// exclude. value is overwritten even on failure, so the caller must not use it after false.
bool parseNumber(const char* text, int base, long low, long high, long& value) {
    char* end = nullptr;
    value = std::strtol(text, &end, base);
    return end && *end == '\0' && end != text && value >= low && value <= high;
}

}  // namespace

int main(int argc, char** argv) {
    long model = 0x0524;
    long major = 2;
    long maxBlock = 64;
    bool paced = false;
    bool rebuildTrailer = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        // The index moves past the value only if the value was accepted. A missing or bad one
        // falls through to the usage text and status 2, just like an unknown option.
        if (arg == "--model" && hasValue && parseNumber(argv[i + 1], 16, 0, 0xFFFF, model)) ++i;
        else if (arg == "--major" && hasValue && parseNumber(argv[i + 1], 10, 0, 7, major)) ++i;
        else if (arg == "--max-block" && hasValue && parseNumber(argv[i + 1], 10, 0, 0xFFFF, maxBlock)) ++i;
        else if (arg == "--paced") paced = true;
        else if (arg == "--rebuild-trailer") rebuildTrailer = true;
        else {
            usage();
            return 2;
        }
    }

    RadioEmulator radio;
    // The narrowing casts here and below lose nothing, as parseNumber() has already held the
    // numbers to 0..0xFFFF and 0..7.
    installEmulatorImage(radio, emulatorSampleImage(static_cast<std::uint16_t>(model), static_cast<int>(major)));
    radio.maxBlock = static_cast<std::uint16_t>(maxBlock);
    radio.rebuildTrailerOnReset = rebuildTrailer;
    // Ten bits at 9600 baud take 1e6 * 10 / 9600, about 1042 microseconds; 0 means no pacing.
    PtyRadioServer server(radio, paced ? 1e6 * 10 / 9600 : 0.0);
    if (!server.open()) {
        std::fprintf(stderr, "radio-emulator: no pseudo-terminal available: %s\n", std::strerror(errno));
        return 1;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::printf("%s\n", server.devicePath().c_str());
    // Only the device path goes to standard output, so a script can read it. Redirected output is
    // buffered, and without the flush the path could stay unseen while serve() runs.
    std::fflush(stdout);
    std::fprintf(stderr,
                 "radio-emulator: model %04lX on %s; run HERON_COM2=%s kestrel (COM2 is the port of a new "
                 "configuration; HERON_COM1 to HERON_COM4 name each port's device); Ctrl-C ends\n",
                 model, server.devicePath().c_str(), server.devicePath().c_str());
    // Blocks until a signal sets gStop, so the counts below cover the whole run.
    server.serve(gStop);
    std::fprintf(stderr, "radio-emulator: %zu frames received, %zu block writes\n", radio.received.size(),
                 radio.writes.size());
    return 0;
}
