// Plays arbitrary radio answers to every service and memory command, each
// command frame with its own slice of the input (SlicedReplyPort.h), so that
// good replies reach the reply parsing of the identity texts, the softpot
// values, the block size and the memory blocks, and bad ones every error path.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/SlicedReplyPort.h"
#include "radio/MemoryLink.h"
#include "radio/ServiceLink.h"

namespace {

// An identity text read is never longer than its limit.
void readIdentity(ServiceLink& service, int (ServiceLink::*read)(std::string&), std::size_t limit) {
    std::string text;
    if ((service.*read)(text) && text.size() > limit) __builtin_trap();
}

void serviceCommands(ServiceLink& service) {
    readIdentity(service, &ServiceLink::readModelId, kModelIdLimit);
    readIdentity(service, &ServiceLink::readSerialNumber, kSerialNumberLimit);
    readIdentity(service, &ServiceLink::readSoftwareVersion, kSoftwareVersionLimit);
    readIdentity(service, &ServiceLink::readCodePlugVersion, kCodePlugVersionLimit);
    for (int size = 1; size <= 3; ++size) {
        std::int32_t value = 0;
        service.readSoftpot(static_cast<std::uint8_t>(size), size, value);
    }
    service.setSoftpot(7, 2, 0x1234);
    service.programSoftpot(7, 2, 0x1234);
    service.selectChannel(1, 0x0101);
    service.setRadioMode(5, 2);
    service.setTransmit(true);
    service.setTransmit(false);
    service.resetRadio();
}

void memoryCommands(MemoryLink& memory) {
    std::uint16_t block = 0;
    memory.queryMaxBlock(block);
    std::uint8_t buffer[970];
    memory.readBlock(3456, 64, buffer);
    memory.seek(3456);
    if (memory.read(buffer, sizeof buffer) > static_cast<int>(sizeof buffer)) __builtin_trap();
    memory.seek(3456);
    memory.write(buffer, 100);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::ClockInstalled installed;
    fuzzing::SlicedReplyPort port(data, size, installed.clock());
    {
        RadioLink link;
        link.attachPort(&port);
        std::uint8_t opcode = 0;
        std::uint8_t buffer[kFrameLimit];
        std::uint16_t length = 0;
        link.send(0x10, nullptr, 0);
        if (link.receive(opcode, buffer, &length, 200) == kLinkOk && length > kFrameLimit) __builtin_trap();
    }
    {
        ServiceLink service;
        service.attachPort(&port);
        serviceCommands(service);
    }
    {
        MemoryLink memory;
        memory.attachPort(&port);
        memoryCommands(memory);
    }
    return 0;
}
