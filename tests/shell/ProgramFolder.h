#pragma once
// A program directory of its own for a start-up test: a fresh folder with
// copies of the built language files, made the program directory through
// HERON_PROGRAM_DIR, with the COM ports pointed at devices that do not
// exist (a test opens a port only by pointing one at a pseudo-terminal).
// Everything is put back afterwards.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <pty.h>
#include <unistd.h>

#include "base/Messages.h"
#include "platform/ProgramDirectory.h"
#include "radio/SerialPort.h"
#include "shell/ConfigFile.h"
#include "shell/MainRoutine.h"
#include "shell/PasswordHash.h"
#include "tests/platform/TemporaryDirectory.h"
#include "ui/storage/StorageCompiler.h"
#include "ui/storage/StorageFile.h"
#include "ui/storage/StorageWriter.h"

namespace startup_testing {

inline constexpr const char* kLanguageFiles[] = {"heronset.en", "vrqhlp_d.en", "vrqhlp_n.en", "vrqumd.en", "vrqumn.en"};
inline constexpr const char* kComVariables[] = {"HERON_COM1", "HERON_COM2", "HERON_COM3", "HERON_COM4"};

// An environment variable set for the life of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) previous_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (previous_) {
            ::setenv(name_, previous_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> previous_;
};

// The directory where the build put the programs and their language files:
// the one the test run names, else "bin" beside the test program's folder.
inline std::filesystem::path builtProgramDirectory() {
    const char* directory = std::getenv(platform::kProgramDirectoryVariable);
    if (directory && *directory) return std::filesystem::path(directory);
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return executable.parent_path().parent_path() / "bin";
}

// A pseudo-terminal whose slave side stands in for a serial device.
class FakeSerialDevice {
public:
    FakeSerialDevice() {
        std::array<char, 128> name{};
        if (::openpty(&master_, &slave_, name.data(), nullptr, nullptr) == 0) path_ = name.data();
    }
    ~FakeSerialDevice() {
        if (slave_ >= 0) ::close(slave_);
        if (master_ >= 0) ::close(master_);
    }
    FakeSerialDevice(const FakeSerialDevice&) = delete;
    FakeSerialDevice& operator=(const FakeSerialDevice&) = delete;
    const std::string& path() const { return path_; }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
};

class ProgramFolder {
public:
    ProgramFolder()
        : built_(builtProgramDirectory()),
          programDirectory_(platform::kProgramDirectoryVariable, folder_.path().string() + "/"),
          com1_(kComVariables[0], missingDevice()),
          com2_(kComVariables[1], missingDevice()),
          com3_(kComVariables[2], missingDevice()),
          com4_(kComVariables[3], missingDevice()) {
        for (const char* name : kLanguageFiles) {
            std::error_code error;
            std::filesystem::copy_file(built_ / name, folder_ / name, error);
            if (error) ADD_FAILURE() << "language file " << (built_ / name) << " missing: build the language_files target";
        }
        // Hashing at the program's strength would make every start slow.
        setPasswordWorkFactor(kMinPasswordWorkFactor);
        ActivePort.reset();
    }
    ~ProgramFolder() {
        ActivePort.reset();
        setPasswordWorkFactor(kProgramPasswordWorkFactor);
    }

    const std::filesystem::path& path() const { return folder_.path(); }
    std::filesystem::path operator/(const std::string& name) const { return folder_ / name; }

    // Writes "vrq.cfg" with these settings.
    void configure(std::uint16_t port, std::string_view language, std::string_view password) {
        ConfigRecord record;
        openConfig(folder_.path().string() + "/", record);
        EXPECT_EQ(setConfigPort(record, port), 1);
        EXPECT_EQ(setConfigLanguage(record, language), 1);
        EXPECT_EQ(setConfigPassword(record, password), 1);
        EXPECT_TRUE(closeConfig(record));
    }

    void remove(const std::string& name) { std::filesystem::remove(folder_ / name); }

    // A storage file compiled from source.
    void writeStorage(const std::string& name, const std::string& source) {
        ui::StorageCompiler compiler;
        ui::StorageWriter writer;
        ASSERT_TRUE(compiler.addSource(source, name + ".storage"));
        ASSERT_TRUE(compiler.build(writer));
        std::vector<std::uint8_t> bytes = writer.bytes();
        writeWholeFile(folder_ / name, std::string(bytes.begin(), bytes.end()));
    }

    // A language file whose W_VERSION carries another version text.
    void writeLanguageFile(const std::string& name, std::string_view versionText) {
        writeStorage(name, "UIW_WINDOW W_VERSION\n    size: 40 3\n    UIW_PROMPT WFP_VERSION\n        text: \"" +
                               std::string(versionText) + "\"\n");
    }

    // Points COM port index at device.
    void connectPort(int index, const std::string& device) {
        comOverride_.emplace(kComVariables[index], device);
    }

private:
    std::string missingDevice() const { return (folder_ / "no-such-serial-device").string(); }

    TemporaryDirectory folder_;
    std::filesystem::path built_;
    ScopedVariable programDirectory_;
    ScopedVariable com1_;
    ScopedVariable com2_;
    ScopedVariable com3_;
    ScopedVariable com4_;
    std::optional<ScopedVariable> comOverride_;
};

// The English message texts, to name expected boxes by number.
inline const std::map<int, std::string>& englishMessages() {
    static const std::map<int, std::string> texts = [] {
        ui::StorageFile file((builtProgramDirectory() / "heronset.en").string());
        return file.readMessageTable("VRQ_MSG_TABLE").value_or(std::map<int, std::string>{});
    }();
    return texts;
}

inline std::string englishMessage(int number) {
    auto found = englishMessages().find(number);
    return found == englishMessages().end() ? "(no message " + std::to_string(number) + ")" : found->second;
}

}  // namespace startup_testing
