// Any bytes as "vrq.cfg": the record read from them, the start-up password
// field checked against a typed password, the file written back. Whatever
// the file held is either read as a configuration, whose rewrite reads back
// as one, or kept whole under another name; the record always holds a
// language code and a terminated password.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "shell/ConfigFile.h"

namespace {

namespace fs = std::filesystem;

// A private directory for the run, removed when the run ends.
const fs::path& directory() {
    static const fs::path made = [] {
        std::string pattern = (fs::temp_directory_path() / "heron-fuzz-config-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (::mkdtemp(name.data()) == nullptr) std::abort();
        setPasswordWorkFactor(kMinPasswordWorkFactor);
        return fs::path(name.data());
    }();
    static const bool cleanedAtExit = std::atexit([] {
                                          std::error_code error;
                                          fs::remove_all(directory(), error);
                                      }) == 0;
    (void)cleanedAtExit;
    return made;
}

std::string contentOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void checkRecord(const ConfigRecord& record) {
    LanguageCode language{};
    getConfigLanguage(record, language);
    if (language[0] < 'a' || language[0] > 'z' || language[1] < 'a' || language[1] > 'z' || language[2] != '\0')
        __builtin_trap();
    PasswordField password{};
    getConfigPassword(record, password);
    if (password[kPasswordMaxLength] != '\0') __builtin_trap();
    // A stored hash brings its own work factor; only cheap ones are tried,
    // so that a run stays short.
    bool cheap = !isHashedPassword(password) || password[2] <= 'A' + kMinPasswordWorkFactor + 2;
    if (cheap) passwordMatches(password, "Vellacor");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    const fs::path& dir = directory();
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) fs::remove(entry.path(), error);
    const std::string content(reinterpret_cast<const char*>(data), size);
    std::ofstream(dir / kConfigFileName, std::ios::binary) << content;

    ConfigRecord record;
    openConfig(dir, record);
    checkRecord(record);
    bool damaged = record.damagedFileKeptAs.has_value();
    if (damaged && contentOf(*record.damagedFileKeptAs) != content) __builtin_trap();  // nothing lost
    if (!closeConfig(record)) __builtin_trap();
    if (contentOf(dir / kConfigFileName).size() != kConfigRecordSize) __builtin_trap();

    // What was written reads back as a configuration.
    ConfigRecord again;
    openConfig(dir, again);
    if (again.damagedFileKeptAs) __builtin_trap();
    checkRecord(again);
    closeConfig(again);
    return 0;
}
