#include "radio/SerialPort.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

std::unique_ptr<SerialPort> ActivePort;

namespace {

constexpr int kComPortCount = 4;
constexpr std::uint16_t kReopenBaud = 9600;

bool speedFor(std::uint16_t baud, speed_t& speed) {
    struct BaudSpeed {
        std::uint16_t baud;
        speed_t speed;
    };
    static constexpr BaudSpeed kSpeeds[] = {
        {1200, B1200}, {2400, B2400}, {4800, B4800}, {9600, B9600}, {19200, B19200}, {38400, B38400},
    };
    for (const BaudSpeed& entry : kSpeeds) {
        if (entry.baud == baud) {
            speed = entry.speed;
            return true;
        }
    }
    return false;
}

// Drops or raises DTR and RTS. A pseudo-terminal refuses modem control; that
// is no failure of the port.
void setModemLines(int fd, bool raised) {
    int lines = TIOCM_DTR | TIOCM_RTS;
    (void)ioctl(fd, raised ? TIOCMBIS : TIOCMBIC, &lines);
}

// The device numbers of the program's own terminal: the controlling terminal
// and any terminal on standard input, output or error.
bool isOwnTerminal(dev_t device) {
    struct stat info {};
    int tty = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (tty >= 0) {
        bool same = ::fstat(tty, &info) == 0 && S_ISCHR(info.st_mode) && info.st_rdev == device;
        ::close(tty);
        if (same) return true;
    }
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::isatty(fd) && ::fstat(fd, &info) == 0 && S_ISCHR(info.st_mode) && info.st_rdev == device) return true;
    }
    return false;
}

// Why the opened descriptor is no port for a radio, or nothing.
std::optional<std::string> refusalOf(int fd, const std::string& path) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode) || !::isatty(fd))
        return "\"" + path + "\" is not a terminal device";
    if (isOwnTerminal(info.st_rdev)) return "\"" + path + "\" is the program's own terminal";
    return std::nullopt;
}

}  // namespace

std::string serialDevicePath(int index) {
    if (index < 0 || index >= kComPortCount) return {};
    char variable[16];
    std::snprintf(variable, sizeof variable, "HERON_COM%d", index + 1);
    if (const char* setting = std::getenv(variable); setting && *setting) return setting;
    return "/dev/ttyS" + std::to_string(index);
}

SerialPort::SerialPort(std::uint16_t index, std::uint16_t baud) : comIndex_(index) { open(baud); }

SerialPort::SerialPort(std::uint16_t index, BytePort& line) : line_(&line), comIndex_(index) {}

SerialPort::~SerialPort() { close(); }

void SerialPort::refuse(std::string reason) {
    flags_ |= kPortOpenFailed;
    openFailure_ = std::move(reason);
}

void SerialPort::open(std::uint16_t baud) {
    openFailure_.clear();
    std::string path = serialDevicePath(comIndex_);
    speed_t speed{};
    if (path.empty() || !speedFor(baud, speed)) {
        refuse("COM" + std::to_string(comIndex_ + 1) + " at " + std::to_string(baud) + " baud: no such port or speed");
        return;
    }
    // Looked at before it is opened: opening some devices already acts.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        refuse("cannot open \"" + path + "\": " + std::strerror(errno));
        return;
    }
    if (!S_ISCHR(info.st_mode)) {
        refuse("\"" + path + "\" is not a terminal device");
        return;
    }
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        refuse("cannot open \"" + path + "\": " + std::strerror(errno));
        return;
    }
    if (std::optional<std::string> refusal = refusalOf(fd, path)) {
        ::close(fd);
        refuse(std::move(*refusal));
        return;
    }
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) {
        refuse("cannot set up \"" + path + "\": " + std::strerror(errno));
        ::close(fd);
        return;
    }
    cfmakeraw(&settings);
    settings.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    settings.c_cflag |= CS8 | CLOCAL | CREAD | HUPCL;
    settings.c_iflag &= ~(IXON | IXOFF | IXANY);
    // With VMIN 1 an empty queue reads as EAGAIN on a non-blocking descriptor,
    // so that end of file can only mean the device has gone.
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    cfsetispeed(&settings, speed);
    cfsetospeed(&settings, speed);
    if (tcsetattr(fd, TCSANOW, &settings) != 0) {
        refuse("cannot set up \"" + path + "\": " + std::strerror(errno));
        ::close(fd);
        return;
    }
    setModemLines(fd, true);
    tcflush(fd, TCIOFLUSH);
    descriptor_ = fd;
}

void SerialPort::close() {
    if (descriptor_ < 0) return;
    setModemLines(descriptor_, false);
    ::close(descriptor_);
    descriptor_ = -1;
}

void SerialPort::lineFailed() {
    // Closing stops poll() from reporting the hang-up over and over, so waits
    // keep sleeping instead of spinning until their deadline.
    close();
    flags_ |= kPortLineFailed;
}

void SerialPort::reopen() {
    if ((flags_ & kPortOpenFailed) || line_ != nullptr) return;
    close();
    open(kReopenBaud);
}

int SerialPort::writeByte(std::uint8_t byte) {
    if (line_ != nullptr) return line_->writeByte(byte);
    if (descriptor_ < 0) return 0;
    while (true) {
        ssize_t written = ::write(descriptor_, &byte, 1);
        if (written == 1) return 1;
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;   // queue full
        lineFailed();
        return 0;
    }
}

int SerialPort::readByte() {
    if (line_ != nullptr) return line_->readByte();
    if (descriptor_ < 0) return -1;
    while (true) {
        std::uint8_t byte = 0;
        ssize_t got = ::read(descriptor_, &byte, 1);
        if (got == 1) return byte;
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return -1;
        lineFailed();   // end of file or an I/O error: the device has gone
        return -1;
    }
}

std::uint16_t SerialPort::takeErrors() {
    std::uint16_t flags = flags_;
    if (line_ != nullptr) flags |= line_->takeErrors();
    flags_ &= kPortOpenFailed;
    return flags;
}
