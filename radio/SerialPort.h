#pragma once
// The program's serial port: a COM port opened through POSIX termios at the
// radio's line settings (8 data bits, no parity, 1 stop bit, no flow control
// of any kind, raw, non-blocking single-byte reads).
//
// COM1..COM4 (index 0..3) are /dev/ttyS0../dev/ttyS3 unless the environment
// variable HERON_COM1..HERON_COM4 names another device, so that a USB adapter
// (/dev/ttyUSB0) or a pseudo-terminal (the radio emulator) can stand in:
//     HERON_COM1=/dev/pts/7 kestrel
// A device that is not a terminal device (a file, a directory, /dev/null)
// or that is the program's own terminal is refused without being set up.

#include <cstdint>
#include <memory>
#include <string>

#include "radio/BytePort.h"

// Opening the port failed; stays set for the life of the object.
inline constexpr std::uint16_t kPortOpenFailed = 0x80;
// The device failed after it was opened (it vanished, or a read or write
// was refused by the system); the port is closed until the next reopen.
inline constexpr std::uint16_t kPortLineFailed = 0x40;

// The device path of COM port index 0..3, honouring HERON_COM1..4; an empty
// text for any other index.
std::string serialDevicePath(int index);

class SerialPort : public BytePort {
public:
    SerialPort(std::uint16_t index, std::uint16_t baud);
    // A port on COM index whose device is a byte line of the caller's (the
    // in-process radio emulator of the window tests): every byte goes to
    // line, which must outlive the port; reopen and close keep it.
    SerialPort(std::uint16_t index, BytePort& line);
    ~SerialPort() override;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    int writeByte(std::uint8_t byte) override;
    int readByte() override;
    std::uint16_t takeErrors() override;
    int waitDescriptor() const override { return line_ != nullptr ? line_->waitDescriptor() : descriptor_; }

    // Closes the port and opens it again on the same COM index at 9600 baud.
    // A port whose first opening failed stays dead.
    void reopen();
    // Closes the device (the object stays, and reopen opens it again); a
    // closed port reads and writes nothing.
    void close();

    std::uint16_t comIndex() const { return comIndex_; }
    // Why the last opening failed, naming the device; empty when it opened.
    const std::string& openFailure() const { return openFailure_; }

private:
    void open(std::uint16_t baud);
    void refuse(std::string reason);
    void lineFailed();

    std::uint16_t flags_ = 0;
    int descriptor_ = -1;
    BytePort* line_ = nullptr;
    std::uint16_t comIndex_;
    std::string openFailure_;
};

// The program's one serial port, null while there is none. It owns the
// port; assigning another deletes the previous one.
extern std::unique_ptr<SerialPort> ActivePort;
