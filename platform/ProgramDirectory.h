#pragma once
// Where the program finds its own files: the program directory (the
// directory of the executable) and the search path (the current directory,
// then the program directory).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Name of the environment variable that overrides the program directory.
// The build and the tests set it to the build's program directory, where the
// data, template and help files are put together next to the programs.
inline constexpr const char* kProgramDirectoryVariable = "HERON_PROGRAM_DIR";

// The program directory, always ending in "/": HERON_PROGRAM_DIR when it is
// set and not empty, else the directory of the running executable, else the
// current directory.
std::string programDirectory();

// The current directory and the program directory, in that order, each
// ending in "/".
std::vector<std::string> searchPath();

// The first existing regular file named fileName along the search path.
std::optional<std::filesystem::path> findOnSearchPath(const std::string& fileName);

}  // namespace platform
