/*
 * Works out the program's directories and looks for files in them. Each call reads the environment
 * and the current directory afresh, so a change to either shows in the next search.
 */
#include "platform/ProgramDirectory.h"

#include <cstdlib>
#include <system_error>

namespace platform {

namespace {

std::string withTrailingSlash(std::string directory) {
    if (directory.empty() || directory.back() != '/') directory += '/';
    return directory;
}

std::string currentDirectoryText() {
    std::error_code error;
    std::filesystem::path current = std::filesystem::current_path(error);
    // An unreadable current directory becomes "./", so callers still get a usable prefix.
    return withTrailingSlash(error ? std::string(".") : current.string());
}

}  // namespace

std::string programDirectory() {
    const char* override = std::getenv(kProgramDirectoryVariable);
    if (override && *override) return withTrailingSlash(override);

    std::error_code error;
    // On Linux this link names the running executable, however the program was started.
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && executable.has_parent_path()) return withTrailingSlash(executable.parent_path().string());
    return currentDirectoryText();
}

std::vector<std::string> searchPath() { return {currentDirectoryText(), programDirectory()}; }

// The current directory comes first, so a file there hides one of the same name in the program
// directory.
std::optional<std::filesystem::path> findOnSearchPath(const std::string& fileName) {
    for (const std::string& directory : searchPath()) {
        std::filesystem::path candidate = std::filesystem::path(directory) / fileName;
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    return std::nullopt;
}

}  // namespace platform
