#include "shell/ConfigFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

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

// Up to kConfigRecordSize bytes of the file; nothing when it cannot be read.
std::optional<std::vector<std::uint8_t>> readRecordBytes(const fs::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    std::vector<std::uint8_t> bytes(kConfigRecordSize);
    std::size_t count = std::fread(bytes.data(), 1, bytes.size(), file);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    bytes.resize(count);
    return bytes;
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
    platform::AtomicFile out(path);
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

void overlayConfigBytes(ConfigRecord& record, std::span<const std::uint8_t> bytes) {
    RecordBytes merged = encodeConfigRecord(record);
    std::copy_n(bytes.begin(), std::min(bytes.size(), merged.size()), merged.begin());

    std::memcpy(record.headerText.data(), merged.data() + kHeaderOffset, record.headerText.size());
    record.comPortIndex = static_cast<std::uint16_t>(merged[kPortOffset] | (merged[kPortOffset + 1] << 8));

    LanguageCode language{};
    std::memcpy(language.data(), merged.data() + kLanguageOffset, language.size());
    language[2] = '\0';
    record.languageCode = isLanguageCode(language[0], language[1]) ? language : defaultLanguage();

    PasswordField password{};
    std::memcpy(password.data(), merged.data() + kPasswordOffset, password.size());
    password[kPasswordMaxLength] = '\0';
    // What follows the terminator is undefined; keep none of it.
    std::fill(std::find(password.begin(), password.end(), '\0'), password.end(), '\0');
    record.startupPassword = looksLikeTypedText(password) ? password : clearPasswordField(kDefaultStartupPassword);
}

ConfigRecord& openConfig(const fs::path& directory, ConfigRecord& record) {
    record = defaultConfigRecord();
    fs::path path = directory / kConfigFileName;

    std::error_code error;
    fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) {
        if (writeRecordFile(path, record)) {
            record.file = path;
        } else {
            record.writable = false;
        }
        return record;
    }

    record.writable = mayReplace(path);
    std::optional<std::vector<std::uint8_t>> bytes;
    if (!error && fs::is_regular_file(status)) bytes = readRecordBytes(path);
    if (!bytes) {
        // Not readable: keep the defaults and never write over what is there.
        record.writable = false;
        return record;
    }
    overlayConfigBytes(record, *bytes);
    record.file = path;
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
