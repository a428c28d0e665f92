#pragma once
// The program's few user settings (COM port, language, start-up password),
// kept in one 66-byte record in "vrq.cfg" in the program directory. Each user
// works on a record of its own for one short sequence: openConfig, getters
// and setters, closeConfig.
//
// Stored layout (little-endian):
//   0  30  headerText       identification text, never compared
//   30  2  comPortIndex     0 = COM1 .. 3 = COM4
//   32  3  languageCode     two lower-case letters, NUL-terminated
//   35 31  startupPassword  salted hash of the password (clear text in older files)

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

#include "shell/PasswordHash.h"

inline constexpr const char* kConfigFileName = "vrq.cfg";
inline constexpr std::size_t kConfigRecordSize = 66;
inline constexpr const char* kConfigHeaderText = "VRQ CONFIG FILE - VRQ.CFG";
inline constexpr std::uint16_t kDefaultComPortIndex = 1;
inline constexpr const char* kDefaultLanguageCode = "en";
// The start-up password of a new configuration, a build setting.
inline constexpr const char* kDefaultStartupPassword = HERON_DEFAULT_PASSWORD;
static_assert(sizeof(HERON_DEFAULT_PASSWORD) <= kPasswordFieldSize,
              "HERON_DEFAULT_PASSWORD must be at most 30 characters");

using LanguageCode = std::array<char, 3>;

struct ConfigRecord {
    std::array<char, 30> headerText{};
    std::uint16_t comPortIndex = kDefaultComPortIndex;
    LanguageCode languageCode{};
    PasswordField startupPassword{};

    // Never stored: the file the record was read from and is written back
    // to (none when it could not be opened or created), and whether the
    // record may be changed and written back.
    std::optional<std::filesystem::path> file;
    bool writable = false;
    // Set when "vrq.cfg" could not be read as a configuration and the
    // defaults are in force: where the unreadable file is kept ("vrq.cfg.bad",
    // or "vrq.cfg" itself when it could not be moved aside).
    std::optional<std::filesystem::path> damagedFileKeptAs;
};

// The record with every default and no file.
ConfigRecord defaultConfigRecord();

// The 66 stored bytes of a record, and a record overlaid by the bytes a file
// holds: a short file replaces only its own bytes, bytes beyond 66 are
// ignored. Fields come out cut at their width; a language code that is not
// two lower-case letters and a password field holding control characters
// are taken as damage and get their defaults (the answer is then false).
std::array<std::uint8_t, kConfigRecordSize> encodeConfigRecord(const ConfigRecord& record);
bool overlayConfigBytes(ConfigRecord& record, std::span<const std::uint8_t> bytes);

// Fills the defaults, then reads "vrq.cfg" in directory, creating it when it
// is missing. Never fails: a missing, unreadable or unwritable file leaves
// the defaults, and a file that cannot be replaced makes the record
// read-only. A "vrq.cfg" that is no configuration (longer than a record,
// damaged fields, a link to anything but a file) is never written over nor
// written through: it is renamed to the first free name of "vrq.cfg.bad",
// "vrq.cfg.bad2" .. "vrq.cfg.bad9", a new one with the defaults takes its
// place, and damagedFileKeptAs says so.
ConfigRecord& openConfig(const std::filesystem::path& directory, ConfigRecord& record);
// Writes the record back when it is writable (a clear-text password is
// hashed first) and forgets the file. The file is replaced whole or not at
// all, readable and writable by its owner only (it holds the password
// hash). Returns false only when a write was due and failed.
bool closeConfig(ConfigRecord& record);

int getConfigPort(const ConfigRecord& record, std::uint16_t& index);
int getConfigLanguage(const ConfigRecord& record, LanguageCode& code);
int getConfigPassword(const ConfigRecord& record, PasswordField& password);

// 1 when stored in the record, 0 when the record is read-only or the value
// is refused: a language code must be two lower-case letters, a password
// at most 30 characters. The change reaches the file in closeConfig.
int setConfigPort(ConfigRecord& record, std::uint16_t index);
int setConfigLanguage(ConfigRecord& record, std::string_view code);
int setConfigPassword(ConfigRecord& record, std::string_view password);
