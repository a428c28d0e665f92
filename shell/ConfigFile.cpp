#include "shell/ConfigFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/AtomicFile.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kHeaderOffset = 0;
constexpr std::size_t kPortOffset = 30;
constexpr std::size_t kLanguageOffset = 32;
constexpr std::size_t kPasswordOffset = 35;
static_assert(kPasswordOffset + kPasswordFieldSize == kConfigRecordSize);

using RecordBytes = std::array<std::uint8_t, kConfigRecordSize>;

bool isLanguageCode(char first, char second) {
    return first >= 'a' && first <= 'z' && second >= 'a' && second <= 'z';
}

LanguageCode defaultLanguage() { return {kDefaultLanguageCode[0], kDefaultLanguageCode[1], '\0'}; }

// A password text holding control characters was not typed by anyone.
bool looksLikeTypedText(const PasswordField& field) {
    for (char c : field) {
        if (c == '\0') return true;
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

enum class FileContent { record, notARecord, unreadable };

// Up to kConfigRecordSize bytes of the file, read without waiting on a FIFO
// or a device. A file that cannot be a record (not a regular file, a link
// that leads nowhere, longer than a record) is notARecord; one we may not
// open or read is unreadable.
FileContent readRecordBytes(const fs::path& path, std::vector<std::uint8_t>& bytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return (errno == ENOENT || errno == ELOOP) ? FileContent::notARecord : FileContent::unreadable;
    struct stat info {};
    FileContent content = FileContent::record;
    if (::fstat(fd, &info) != 0) {
        content = FileContent::unreadable;
    } else if (!S_ISREG(info.st_mode) || info.st_size > static_cast<off_t>(kConfigRecordSize)) {
        content = FileContent::notARecord;
    } else {
        // One byte more than a record shows a file that grew meanwhile.
        bytes.assign(kConfigRecordSize + 1, 0);
        std::size_t filled = 0;
        for (;;) {
            ssize_t count = ::read(fd, bytes.data() + filled, bytes.size() - filled);
            if (count < 0 && errno == EINTR) continue;
            if (count < 0) content = FileContent::unreadable;
            if (count <= 0) break;
            filled += static_cast<std::size_t>(count);
            if (filled == bytes.size()) break;
        }
        if (filled > kConfigRecordSize) content = FileContent::notARecord;
        bytes.resize(filled);
    }
    ::close(fd);
    return content;
}

// Renames the file that is no configuration to the first free name beside
// it, never replacing anything; the name it got, or nothing.
std::optional<fs::path> setAside(const fs::path& path) {
    for (int attempt = 1; attempt <= 9; ++attempt) {
        fs::path kept = path;
        kept += attempt == 1 ? std::string(".bad") : ".bad" + std::to_string(attempt);
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, kept.c_str(), RENAME_NOREPLACE) == 0) return kept;
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) return std::nullopt;
        // A file system without the no-replace rename: test first.
        std::error_code error;
        if (fs::symlink_status(kept, error).type() != fs::file_type::not_found) continue;
        if (::rename(path.c_str(), kept.c_str()) == 0) return kept;
        return std::nullopt;
    }
    return std::nullopt;
}

// The record goes to disk with its password hashed; the file is replaced
// only once the whole record is safely written.
bool writeRecordFile(const fs::path& path, ConfigRecord& record) {
    if (!isHashedPassword(record.startupPassword)) {
        std::string_view clear(record.startupPassword.data(),
                               std::find(record.startupPassword.begin(), record.startupPassword.end(), '\0') -
                                   record.startupPassword.begin());
        // Should no salt be had, the text is written back as it came.
        if (std::optional<PasswordField> hashed = hashPassword(clear)) record.startupPassword = *hashed;
    }
    RecordBytes bytes = encodeConfigRecord(record);
    platform::AtomicFile out(path, fs::perms::owner_read | fs::perms::owner_write);
    return out.write(bytes.data(), bytes.size()) && out.commit();
}

// Replacing the file needs the directory too, so a file in a directory we may
// not write is as read-only as a file we may not write.
bool mayReplace(const fs::path& path) {
    fs::path directory = path.parent_path();
    if (directory.empty()) directory = ".";
    return ::access(path.c_str(), R_OK | W_OK) == 0 && ::access(directory.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

ConfigRecord defaultConfigRecord() {
    ConfigRecord record;
    std::size_t headerLength = std::strlen(kConfigHeaderText);
    std::copy_n(kConfigHeaderText, headerLength, record.headerText.begin());
    record.comPortIndex = kDefaultComPortIndex;
    record.languageCode = defaultLanguage();
    record.startupPassword = clearPasswordField(kDefaultStartupPassword);
    record.file.reset();
    record.writable = true;
    return record;
}

RecordBytes encodeConfigRecord(const ConfigRecord& record) {
    RecordBytes bytes{};
    std::memcpy(bytes.data() + kHeaderOffset, record.headerText.data(), record.headerText.size());
    bytes[kPortOffset] = static_cast<std::uint8_t>(record.comPortIndex & 0xFF);
    bytes[kPortOffset + 1] = static_cast<std::uint8_t>(record.comPortIndex >> 8);
    std::memcpy(bytes.data() + kLanguageOffset, record.languageCode.data(), record.languageCode.size());
    std::memcpy(bytes.data() + kPasswordOffset, record.startupPassword.data(), record.startupPassword.size());
    return bytes;
}

bool overlayConfigBytes(ConfigRecord& record, std::span<const std::uint8_t> bytes) {
    RecordBytes merged = encodeConfigRecord(record);
    std::copy_n(bytes.begin(), std::min(bytes.size(), merged.size()), merged.begin());

    std::memcpy(record.headerText.data(), merged.data() + kHeaderOffset, record.headerText.size());
    record.comPortIndex = static_cast<std::uint16_t>(merged[kPortOffset] | (merged[kPortOffset + 1] << 8));

    LanguageCode language{};
    std::memcpy(language.data(), merged.data() + kLanguageOffset, language.size());
    language[2] = '\0';
    bool languageSound = isLanguageCode(language[0], language[1]);
    record.languageCode = languageSound ? language : defaultLanguage();

    PasswordField password{};
    std::memcpy(password.data(), merged.data() + kPasswordOffset, password.size());
    password[kPasswordMaxLength] = '\0';
    // What follows the terminator is undefined; keep none of it.
    std::fill(std::find(password.begin(), password.end(), '\0'), password.end(), '\0');
    bool passwordSound = looksLikeTypedText(password);
    record.startupPassword = passwordSound ? password : clearPasswordField(kDefaultStartupPassword);
    return languageSound && passwordSound;
}

namespace {

// A new file with the defaults; a record that cannot be written stays
// read-only and has no file.
void createDefaultFile(const fs::path& path, ConfigRecord& record) {
    if (writeRecordFile(path, record)) {
        record.file = path;
    } else {
        record.writable = false;
    }
}

// Moving the file aside needs the directory, and a file we may not write is
// left where it is.
bool maySetAside(const fs::path& path, bool isLink) {
    fs::path directory = path.parent_path();
    if (directory.empty()) directory = ".";
    return ::access(directory.c_str(), W_OK | X_OK) == 0 && (isLink || ::access(path.c_str(), W_OK) == 0);
}

}  // namespace

ConfigRecord& openConfig(const fs::path& directory, ConfigRecord& record) {
    record = defaultConfigRecord();
    fs::path path = directory / kConfigFileName;

    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0) {
        if (errno == ENOENT) {
            createDefaultFile(path, record);
        } else {
            record.writable = false;
        }
        return record;
    }
    if (S_ISDIR(entry.st_mode)) {
        // A directory is nobody's damaged configuration: left alone.
        record.writable = false;
        return record;
    }

    std::vector<std::uint8_t> bytes;
    FileContent content = readRecordBytes(path, bytes);
    if (content == FileContent::unreadable) {
        // Keep the defaults and never write over what is there.
        record.writable = false;
        return record;
    }
    if (content == FileContent::record) {
        ConfigRecord read = record;
        if (overlayConfigBytes(read, bytes)) {
            record = read;
            record.writable = mayReplace(path);
            record.file = path;
            return record;
        }
    }

    // No configuration: the defaults are in force, and the file is kept.
    record.damagedFileKeptAs = path;
    std::optional<fs::path> kept = maySetAside(path, S_ISLNK(entry.st_mode)) ? setAside(path) : std::nullopt;
    if (!kept) {
        record.writable = false;
        return record;
    }
    record.damagedFileKeptAs = kept;
    createDefaultFile(path, record);
    return record;
}

bool closeConfig(ConfigRecord& record) {
    bool ok = true;
    if (record.file && record.writable) ok = writeRecordFile(*record.file, record);
    record.file.reset();
    return ok;
}

int getConfigPort(const ConfigRecord& record, std::uint16_t& index) {
    index = record.comPortIndex;
    return 1;
}

int getConfigLanguage(const ConfigRecord& record, LanguageCode& code) {
    code = record.languageCode;
    code[2] = '\0';
    return 1;
}

int getConfigPassword(const ConfigRecord& record, PasswordField& password) {
    password = record.startupPassword;
    password[kPasswordMaxLength] = '\0';
    return 1;
}

int setConfigPort(ConfigRecord& record, std::uint16_t index) {
    if (!record.writable) return 0;
    record.comPortIndex = index;
    return 1;
}

int setConfigLanguage(ConfigRecord& record, std::string_view code) {
    if (!record.writable || code.size() != 2 || !isLanguageCode(code[0], code[1])) return 0;
    record.languageCode = {code[0], code[1], '\0'};
    return 1;
}

int setConfigPassword(ConfigRecord& record, std::string_view password) {
    if (!record.writable) return 0;
    std::optional<PasswordField> hashed = hashPassword(password);
    if (!hashed) return 0;
    record.startupPassword = *hashed;
    return 1;
}
