/*
 * Exercises the configuration file in a real temporary directory: tests put a file, link or
 * directory in place, open it, check the record and then look at what lies on disk. openConfig
 * combines defaults with stored bytes, the setters change the record in memory, and closeConfig
 * writes it out, so disk checks come after the close. Permission tests hold an OrdinaryUser for a
 * scope and leave it before they change modes or read the file back. Two tests skip the disk and
 * lay raw bytes over a default record.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "shell/ConfigFile.h"
#include "tests/platform/TemporaryDirectory.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Mode 0555: entries can be listed and opened, but none can be created, renamed or removed.
constexpr fs::perms kReadOnlyDirectory = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;

// Root passes every permission check, so the read-only cases run under an
// ordinary user's ids for their duration (nothing changes when not root).
class OrdinaryUser {
public:
    OrdinaryUser() {
        if (::geteuid() != 0) return;
        // The group changes first, because a process that has given up user id 0 may no longer
        // change its group freely. The saved ids stay 0, which is what lets the destructor return
        // to root.
        active_ = ::setresgid(65534, 65534, 0) == 0 && ::setresuid(65534, 65534, 0) == 0;
    }
    ~OrdinaryUser() {
        if (!active_) return;
        // The reverse order: user id 0 must be back before the group can be restored. Carrying on
        // under the wrong ids would spoil every later test, so a failure ends the process.
        if (::setresuid(0, 0, 0) != 0 || ::setresgid(0, 0, 0) != 0) std::abort();
    }
    // A copy would restore root when it is destroyed, while the original scope still expects
    // ordinary rights.
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

private:
    bool active_ = false;
};

std::string text(const char* data, std::size_t width) {
    // Bounded by the field width, so a field that is full to its last byte and has no terminator
    // is read correctly.
    return std::string(data, strnlen(data, width));
}

class ConfigFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The lowest work factor keeps the many password hashes in these tests quick. The setting
        // is global, so TearDown puts the program's own value back.
        setPasswordWorkFactor(kMinPasswordWorkFactor);
        std::string pattern = ::testing::TempDir() + "vrqcfgXXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        // mkdtemp replaces the X characters in place, so it needs a writable buffer with a
        // terminator.
        name.push_back('\0');
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        dir = name.data();
        // mkdtemp gives access to the owner alone; without this the ids taken on by OrdinaryUser
        // could not enter the directory.
        fs::permissions(dir, fs::perms::all);
        path = dir / kConfigFileName;
    }
    void TearDown() override {
        // A test may leave the directory read-only, and then its entries could not be removed. The
        // error code keeps a failed clean-up from throwing.
        fs::permissions(dir, fs::perms::all);
        std::error_code error;
        fs::remove_all(dir, error);
        setPasswordWorkFactor(kProgramPasswordWorkFactor);
    }

    // The default mode is 0606, so the file can be read and written both by its owner and under
    // the ids of OrdinaryUser.
    void writeFile(const Bytes& bytes, fs::perms perms = fs::perms::owner_read | fs::perms::owner_write |
                                                         fs::perms::others_read | fs::perms::others_write) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closed before the mode changes, so the bytes are out of the stream's buffer when a test
        // opens the file.
        out.close();
        fs::permissions(path, perms);
    }
    Bytes readFile() const {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // A stored record in the old form: clear-text password.
    static Bytes storedRecord(const char* header, std::uint16_t port, const char* language, const char* password) {
        // Zero filling supplies the terminators and padding. The layout is header at 0 (30 bytes),
        // port at 30 (2), language at 32 (3) and password at 35 (31).
        Bytes bytes(kConfigRecordSize, 0);
        std::memcpy(bytes.data(), header, std::min<std::size_t>(std::strlen(header), 30));
        // The low byte comes first whatever the host's byte order: port 3 is stored as 3, 0.
        bytes[30] = static_cast<std::uint8_t>(port & 0xFF);
        bytes[31] = static_cast<std::uint8_t>(port >> 8);
        std::memcpy(bytes.data() + 32, language, std::min<std::size_t>(std::strlen(language), 3));
        // The clamp is the full field width, so a text of 31 characters would leave no terminator.
        std::memcpy(bytes.data() + 35, password, std::min<std::size_t>(std::strlen(password), 31));
        return bytes;
    }

    struct Settings {
        std::uint16_t port = 0;
        std::string language;
        PasswordField password{};
    };
    // Reads all three settings through the public getters and expects each to succeed, so a test
    // that calls it also checks that the record is usable, even when it came from damaged input or
    // has no file.
    static Settings settingsOf(const ConfigRecord& record) {
        Settings settings;
        LanguageCode language{};
        EXPECT_EQ(getConfigPort(record, settings.port), 1);
        EXPECT_EQ(getConfigLanguage(record, language), 1);
        EXPECT_EQ(getConfigPassword(record, settings.password), 1);
        // Checked before the array is used as a C string on the next line.
        EXPECT_EQ(language[2], '\0');
        settings.language = language.data();
        return settings;
    }

    fs::path dir;
    fs::path path;
};

TEST_F(ConfigFile, AMissingFileIsCreatedWithTheDefaults) {
    ConfigRecord record;
    openConfig(dir, record);
    EXPECT_TRUE(record.writable);
    ASSERT_TRUE(record.file);
    Settings settings = settingsOf(record);
    EXPECT_EQ(settings.port, 1);
    EXPECT_EQ(settings.language, "en");
    EXPECT_TRUE(passwordMatches(settings.password, "Vellacor"));
    EXPECT_TRUE(closeConfig(record));
    // Closing releases the file, so the same record can be opened again.
    EXPECT_FALSE(record.file);

    Bytes bytes = readFile();
    ASSERT_EQ(bytes.size(), kConfigRecordSize);
    // The explicit length keeps the terminator in the comparison: 25 characters and one zero byte.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 26), std::string("VRQ CONFIG FILE - VRQ.CFG\0", 26));
    EXPECT_EQ(bytes[30], 1);
    EXPECT_EQ(bytes[31], 0);
    EXPECT_EQ(std::string(bytes.begin() + 32, bytes.begin() + 35), std::string("en\0", 3));
    // Takes the raw field from the file instead of asking a getter, since the point is what was
    // stored.
    PasswordField stored{};
    std::memcpy(stored.data(), bytes.data() + 35, stored.size());
    EXPECT_TRUE(isHashedPassword(stored)) << "the password is never stored in the clear";
    EXPECT_TRUE(passwordMatches(stored, "Vellacor"));
}

TEST_F(ConfigFile, AnOlderFileIsReadAndItsPasswordHashedOnTheNextWrite) {
    // The header text is arbitrary on purpose: it does not decide whether a file is accepted, and
    // it must survive the rewrite.
    writeFile(storedRecord("anything at all", 3, "fr", "Secret"));
    ConfigRecord record;
    openConfig(dir, record);
    Settings settings = settingsOf(record);
    EXPECT_EQ(settings.port, 3);
    EXPECT_EQ(settings.language, "fr");
    EXPECT_TRUE(passwordMatches(settings.password, "Secret"));
    EXPECT_TRUE(closeConfig(record));

    Bytes bytes = readFile();
    ASSERT_EQ(bytes.size(), kConfigRecordSize);
    EXPECT_EQ(text(reinterpret_cast<const char*>(bytes.data()), 30), "anything at all");
    // Port and language keep their places and form; only the password field changes its
    // representation.
    EXPECT_EQ(std::string(bytes.begin() + 30, bytes.begin() + 35), std::string("\3\0fr\0", 5));
    PasswordField stored{};
    std::memcpy(stored.data(), bytes.data() + 35, stored.size());
    EXPECT_TRUE(isHashedPassword(stored));
    EXPECT_TRUE(passwordMatches(stored, "Secret"));
    // Matching stays case-sensitive after the change to a hash.
    EXPECT_FALSE(passwordMatches(stored, "secret"));

    // Rewriting an unchanged record leaves the file as it was.
    openConfig(dir, record);
    closeConfig(record);
    // The password is already hashed at this point, so it has to be carried over as it stands;
    // hashing it once more would alter the stored bytes.
    EXPECT_EQ(readFile(), bytes);
}

TEST_F(ConfigFile, AShortFileReplacesOnlyItsOwnBytesAndIsCompleted) {
    Bytes full = storedRecord("MY HEADER", 2, "fr", "x");
    // 33 bytes cover the header, the port and just the first language byte. The f from the file
    // meets the n of the default en, which gives fn, and the password stays entirely default.
    writeFile(Bytes(full.begin(), full.begin() + 33));
    ConfigRecord record;
    openConfig(dir, record);
    Settings settings = settingsOf(record);
    EXPECT_EQ(text(record.headerText.data(), 30), "MY HEADER");
    EXPECT_EQ(settings.port, 2);
    EXPECT_EQ(settings.language, "fn");  // first byte from the file, the rest default
    EXPECT_TRUE(passwordMatches(settings.password, "Vellacor"));
    closeConfig(record);
    // The close writes a whole record, so the file grows from 33 bytes to the full size.
    EXPECT_EQ(readFile().size(), kConfigRecordSize);
}

// A "vrq.cfg" that cannot be read as a configuration keeps its content (and
// whatever a link leads to) under another name; a new file with the defaults
// takes its place, and the record says where the old one went.
TEST_F(ConfigFile, WhatIsNoConfigurationIsSetAsideAndNeverWrittenOver) {
    struct Case {
        const char* what;
        Bytes target;      // the content of the file vrq.cfg leads to
        bool throughLink;  // vrq.cfg is a link to that file
    };
    Bytes longer = storedRecord("H", 0, "de", "pw");
    // The start of this file is a well-formed record, so only the extra length marks it as
    // something else.
    longer.resize(1092, 'Z');
    Bytes garbage(kConfigRecordSize);
    // A fixed pattern that is no valid record: the language bytes at 32 and 33 come out as 161 and
    // 198, neither of them a lower-case letter.
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 37 + 1);
    const Case cases[] = {
        {"longer than a record", longer, false},
        {"a link to a longer file", longer, true},
        {"garbage", garbage, false},
        {"a link to garbage", garbage, true},
        {"a damaged language code", storedRecord("H", 0, "E1", "pw"), false},
        {"control bytes in the password", storedRecord("H", 0, "de", "p\x01w"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path target = dir / "elsewhere.bin";
        if (c.throughLink) {
            // The temporary stream is destroyed at the end of the statement, which flushes and
            // closes the file before the link is followed.
            std::ofstream(target, std::ios::binary)
                .write(reinterpret_cast<const char*>(c.target.data()), static_cast<std::streamsize>(c.target.size()));
            fs::create_symlink(target, path);
        } else {
            writeFile(c.target);
        }
        ConfigRecord record;
        openConfig(dir, record);
        ASSERT_TRUE(record.damagedFileKeptAs);
        // The plain .bad name is free in each round because the loop removes it at the end.
        EXPECT_EQ(*record.damagedFileKeptAs, dir / "vrq.cfg.bad");
        EXPECT_TRUE(record.writable);
        Settings settings = settingsOf(record);
        EXPECT_EQ(settings.port, 1);
        EXPECT_EQ(settings.language, "en");
        EXPECT_TRUE(passwordMatches(settings.password, "Vellacor"));
        EXPECT_TRUE(closeConfig(record));

        if (c.throughLink) {
            // The link itself was renamed, so its target stays in place with its old content.
            EXPECT_TRUE(fs::is_symlink(dir / "vrq.cfg.bad"));
            std::ifstream in(target, std::ios::binary);
            EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), c.target);
        } else {
            std::ifstream in(dir / "vrq.cfg.bad", std::ios::binary);
            EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), c.target);
        }
        // The replacement must be a file of its own. Had the link stayed, the defaults would have
        // been written into its target.
        EXPECT_FALSE(fs::is_symlink(path));
        EXPECT_EQ(readFile().size(), kConfigRecordSize);

        // The new file reads as a configuration: nothing more is set aside.
        openConfig(dir, record);
        EXPECT_FALSE(record.damagedFileKeptAs);
        closeConfig(record);
        // remove acts on a link and not on its target, and a name that does not exist, such as
        // elsewhere.bin in the rounds without a link, is no error.
        for (const char* name : {"vrq.cfg", "vrq.cfg.bad", "elsewhere.bin"}) fs::remove(dir / name);
    }
}

TEST_F(ConfigFile, EarlierSetAsideFilesAreKept) {
    Bytes garbage(200, 0xEE);
    // With .bad already taken, the next free name is .bad2, so the earlier file is not replaced.
    writeWholeFile(dir / "vrq.cfg.bad", "first");
    writeFile(garbage);
    ConfigRecord record;
    openConfig(dir, record);
    ASSERT_TRUE(record.damagedFileKeptAs);
    EXPECT_EQ(*record.damagedFileKeptAs, dir / "vrq.cfg.bad2");
    closeConfig(record);
    EXPECT_EQ(readWholeFile(dir / "vrq.cfg.bad"), "first");
    EXPECT_EQ(readWholeFile(dir / "vrq.cfg.bad2"), std::string(200, '\xEE'));
}

TEST_F(ConfigFile, LinksToWhatIsNoFileAreSetAsideAndTheirTargetsUntouched) {
    fs::create_directory(dir / "folder");
    // A device, a directory and a dangling link: none leads to a regular file, and opening through
    // the last one for writing could create its target.
    for (fs::path target : {fs::path("/dev/null"), dir / "folder", dir / "missing"}) {
        SCOPED_TRACE(target.string());
        fs::create_symlink(target, path);
        ConfigRecord record;
        openConfig(dir, record);
        ASSERT_TRUE(record.damagedFileKeptAs);
        EXPECT_EQ(*record.damagedFileKeptAs, dir / "vrq.cfg.bad");
        EXPECT_TRUE(closeConfig(record));
        // The stored target text is compared, which works even when the target does not exist.
        EXPECT_EQ(fs::read_symlink(dir / "vrq.cfg.bad"), target);
        // symlink_status does not follow links, so a link to a regular file would fail this check.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
        fs::remove(dir / "vrq.cfg.bad");
        fs::remove(path);
    }
    // Nothing was created through the link to the directory either.
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
}

TEST_F(ConfigFile, ADamagedFileThatCannotBeMovedIsUsedAsTheDefaultsAndKept) {
    Bytes garbage(200, 0xEE);
    // The file itself is writable by all, but renaming it needs write permission on the directory.
    // So the content could be overwritten though not moved, and the record must become read-only
    // to protect it.
    writeFile(garbage, fs::perms::all);
    fs::permissions(dir, kReadOnlyDirectory);
    {
        OrdinaryUser user;
        ConfigRecord record;
        openConfig(dir, record);
        ASSERT_TRUE(record.damagedFileKeptAs);
        // The reported place is the original path, which tells a caller that the damaged file was
        // not moved.
        EXPECT_EQ(*record.damagedFileKeptAs, path);
        EXPECT_FALSE(record.writable);
        EXPECT_EQ(settingsOf(record).language, "en");
        closeConfig(record);
    }
    EXPECT_EQ(readFile(), garbage);
}

TEST_F(ConfigFile, TheFileIsReadableByItsOwnerOnly) {
    // The first round starts from an existing file with mode 0606, so the close must tighten its
    // mode and not merely keep it.
    writeFile(storedRecord("H", 0, "de", "pw"));  // readable and writable by all
    for (int round = 0; round < 2; ++round) {
        ConfigRecord record;
        openConfig(dir, record);
        EXPECT_TRUE(closeConfig(record));
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        // The mask keeps the permission bits and drops the file type, which stat returns in the
        // same field.
        EXPECT_EQ(info.st_mode & 07777, 0600u) << round;
        fs::remove(path);  // the second round: a new file
    }
}

TEST_F(ConfigFile, DamagedFieldsAreCutOrGetTheirDefaults) {
    struct Case {
        const char* name;
        std::string language;  // 3 bytes
        std::string password;  // 31 bytes
        const char* expectedLanguage;
        std::string expectedPassword;
    };
    // Damage is handled field by field. Text without a terminator is cut to fit, 31 characters to
    // 30, while a bad language code or control bytes give that field's default. Bytes after the
    // terminator are ignored, and an empty password counts as a value, not as damage.
    const Case cases[] = {
        {"unterminated language", "abc", std::string("pw\0", 3), "ab", "pw"},
        {"upper-case language", "EN\0", std::string("pw\0", 3), "en", "pw"},
        {"path in language", "./\0", std::string("pw\0", 3), "en", "pw"},
        {"one letter", "e\0\0", std::string("pw\0", 3), "en", "pw"},
        {"unterminated password", "de\0", std::string(31, 'p'), "de", std::string(30, 'p')},
        {"control bytes", "de\0", std::string("p\x01w\0", 4), "de", "Vellacor"},
        {"garbage after the end", "de\0", std::string("pw\0\xff\x01", 5), "de", "pw"},
        {"empty password", "de\0", std::string("\0", 1), "de", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = storedRecord("H", 1, "", "");
        // Copied by length into zeroed fields, because some cases contain zero bytes at which
        // storedRecord would stop.
        std::memcpy(bytes.data() + 32, c.language.data(), c.language.size());
        std::memcpy(bytes.data() + 35, c.password.data(), c.password.size());
        ConfigRecord record = defaultConfigRecord();
        // Works on the record directly, since openConfig would set some of these contents aside
        // before their fields could be examined.
        overlayConfigBytes(record, bytes);
        Settings settings = settingsOf(record);
        EXPECT_EQ(settings.language, c.expectedLanguage);
        EXPECT_TRUE(passwordMatches(settings.password, c.expectedPassword));
    }
}

TEST_F(ConfigFile, AnyBytesGiveAUsableRecord) {
    // The fixed seed gives the same 500 inputs in each run, so a failure can be repeated.
    std::mt19937 random(1327);
    for (int round = 0; round < 500; ++round) {
        // Lengths run from 0 to 99, so empty input and records cut off inside a field can occur.
        Bytes bytes(random() % 100);
        for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
        ConfigRecord record = defaultConfigRecord();
        overlayConfigBytes(record, bytes);
        LanguageCode language{};
        getConfigLanguage(record, language);
        // Whatever the input, the code is two lower-case letters and the password has its
        // terminator, so callers can use both as C strings.
        ASSERT_TRUE(language[0] >= 'a' && language[0] <= 'z' && language[1] >= 'a' && language[1] <= 'z');
        PasswordField password{};
        getConfigPassword(record, password);
        ASSERT_EQ(password[kPasswordMaxLength], '\0');
    }
}

TEST_F(ConfigFile, SettingsReachTheFileInClose) {
    ConfigRecord record;
    openConfig(dir, record);
    EXPECT_EQ(setConfigPort(record, 2), 1);
    EXPECT_EQ(setConfigLanguage(record, "de"), 1);
    EXPECT_EQ(setConfigPassword(record, "NewPass"), 1);
    // Nothing reaches the file before closeConfig.
    ConfigRecord other;
    openConfig(dir, other);
    EXPECT_EQ(settingsOf(other).port, 1);
    // This record still holds the old values and is closed first; the close of the changed record
    // then has the last word.
    closeConfig(other);
    EXPECT_TRUE(closeConfig(record));

    openConfig(dir, record);
    Settings settings = settingsOf(record);
    closeConfig(record);
    EXPECT_EQ(settings.port, 2);
    EXPECT_EQ(settings.language, "de");
    EXPECT_TRUE(passwordMatches(settings.password, "NewPass"));
    EXPECT_FALSE(passwordMatches(settings.password, "Vellacor"));
    // The setter takes clear text, but what comes back after the round trip is a hash.
    EXPECT_TRUE(isHashedPassword(settings.password));
}

TEST_F(ConfigFile, SettersRefuseValuesTheRecordCannotHold) {
    ConfigRecord record;
    openConfig(dir, record);
    // A code must be exactly two lower-case letters: wrong case, wrong length, a slash and a digit
    // are all refused.
    for (const char* code : {"EN", "e", "eng", "e/", "", "1a"}) EXPECT_EQ(setConfigLanguage(record, code), 0) << code;
    // 31 characters would leave no room for the terminator, so 30 is the longest password
    // accepted.
    EXPECT_EQ(setConfigPassword(record, std::string(31, 'x')), 0);
    EXPECT_EQ(setConfigPassword(record, std::string(30, 'x')), 1);
    closeConfig(record);
    openConfig(dir, record);
    Settings settings = settingsOf(record);
    closeConfig(record);
    // The refused codes did not disturb the language that was there before.
    EXPECT_EQ(settings.language, "en");
    EXPECT_TRUE(passwordMatches(settings.password, std::string(30, 'x')));
}

TEST_F(ConfigFile, AReadOnlyFileIsUsedButNeverWritten) {
    Bytes original = storedRecord("H", 0, "fr", "Secret");
    // Mode 0444, so neither the owner nor the ids of OrdinaryUser may write.
    writeFile(original, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    {
        OrdinaryUser user;
        ConfigRecord record;
        openConfig(dir, record);
        EXPECT_FALSE(record.writable);
        Settings settings = settingsOf(record);
        // Port 0 differs from the default 1, so it can only have come from the file.
        EXPECT_EQ(settings.port, 0);
        EXPECT_EQ(settings.language, "fr");
        EXPECT_TRUE(passwordMatches(settings.password, "Secret"));
        EXPECT_EQ(setConfigPort(record, 2), 0);
        EXPECT_EQ(setConfigLanguage(record, "de"), 0);
        EXPECT_EQ(setConfigPassword(record, "Other"), 0);
        // A setter that returns 0 leaves the record unchanged as well as the file.
        EXPECT_EQ(settingsOf(record).port, 0);
        // With nothing to write, closing a read-only record counts as success.
        EXPECT_TRUE(closeConfig(record));
    }
    EXPECT_EQ(readFile(), original);
}

TEST_F(ConfigFile, AFileInADirectoryThatCannotBeWrittenIsReadOnly) {
    Bytes original = storedRecord("H", 3, "fr", "Secret");
    // Write permission on the file alone is not enough: the record is writable only if the
    // directory can be changed too.
    writeFile(original, fs::perms::all);
    fs::permissions(dir, kReadOnlyDirectory);
    {
        OrdinaryUser user;
        ConfigRecord record;
        openConfig(dir, record);
        EXPECT_FALSE(record.writable);
        EXPECT_EQ(settingsOf(record).port, 3);
        EXPECT_EQ(setConfigPort(record, 1), 0);
        closeConfig(record);
    }
    EXPECT_EQ(readFile(), original);
}

TEST_F(ConfigFile, AFailedWriteKeepsTheOldFile) {
    Bytes original = storedRecord("H", 3, "fr", "Secret");
    writeFile(original, fs::perms::all);
    // Declared outside the two scopes because it stays open across them. Between them the test
    // needs its own ids back, since only the owner or root may change the directory's mode.
    ConfigRecord record;
    {
        OrdinaryUser user;
        openConfig(dir, record);
        ASSERT_TRUE(record.writable);
        EXPECT_EQ(setConfigPort(record, 0), 1);
    }
    // The directory turns read-only while the record is open.
    fs::permissions(dir, kReadOnlyDirectory);
    {
        OrdinaryUser user;
        // The failure is reported through the result, yet the file is released all the same, so
        // the record does not stay open.
        EXPECT_FALSE(closeConfig(record));
        EXPECT_FALSE(record.file);
    }
    EXPECT_EQ(readFile(), original);
    for (const fs::directory_entry& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename(), kConfigFileName) << "no temporary file is left behind";
}

TEST_F(ConfigFile, UnreadableOrMissingPlacesGiveTheDefaultsAndTouchNothing) {
    // Mode 0000 forbids even reading, so the stored values cannot be used and the defaults take
    // their place.
    writeFile(storedRecord("H", 3, "fr", "Secret"), fs::perms::none);
    {
        OrdinaryUser user;
        ConfigRecord record;
        openConfig(dir, record);
        EXPECT_FALSE(record.writable);
        // The record is usable without an open file; the setters then refuse, as for a read-only
        // one.
        EXPECT_FALSE(record.file);
        Settings settings = settingsOf(record);
        EXPECT_EQ(settings.port, 1);
        EXPECT_EQ(settings.language, "en");
        EXPECT_EQ(setConfigPort(record, 2), 0);
        closeConfig(record);
    }
    // Read permission is given back because an owner who is not root could not read the file for
    // the comparison.
    fs::permissions(path, fs::perms::owner_read);
    EXPECT_EQ(readFile(), storedRecord("H", 3, "fr", "Secret"));

    fs::remove(path);
    // Unlike a link to a directory, a real directory at this path is left where it is and not set
    // aside.
    fs::create_directory(path);  // "vrq.cfg" that is not a file
    ConfigRecord record;
    openConfig(dir, record);
    EXPECT_FALSE(record.writable);
    EXPECT_FALSE(record.file);
    EXPECT_EQ(settingsOf(record).language, "en");
    closeConfig(record);
    EXPECT_TRUE(fs::is_directory(path));

    // The same record is used again after its close. A missing directory is not created, neither
    // on opening nor on closing.
    openConfig(dir / "no-such-directory", record);
    EXPECT_FALSE(record.writable);
    EXPECT_FALSE(record.file);
    EXPECT_TRUE(passwordMatches(settingsOf(record).password, "Vellacor"));
    closeConfig(record);
    EXPECT_FALSE(fs::exists(dir / "no-such-directory"));
}

}  // namespace
