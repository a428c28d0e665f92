/*
 * Checks how the program's own directory is found and how files are looked up along the search
 * path. An environment variable overrides the directory; when it is unset or empty, the directory
 * of the running executable is used. The variable and the current directory are shared by the
 * whole process, so the fixture saves both before each test and restores them afterwards.
 */
#include "platform/ProgramDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "tests/platform/TemporaryDirectory.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

// Sets the override for one test and puts the old value back afterwards.
class ProgramDirectoryOverride : public ::testing::Test {
protected:
    void SetUp() override {
        // saved_ stays empty when the variable was not set, so TearDown can tell unset from set to
        // an empty text.
        if (const char* value = std::getenv(kProgramDirectoryVariable)) saved_ = value;
        savedCurrent_ = fs::current_path();
    }
    void TearDown() override {
        if (saved_)
            ::setenv(kProgramDirectoryVariable, saved_->c_str(), 1);
        else
            ::unsetenv(kProgramDirectoryVariable);
        fs::current_path(savedCurrent_);
    }
    std::optional<std::string> saved_;
    fs::path savedCurrent_;
};

TEST_F(ProgramDirectoryOverride, OverrideGetsATrailingSlash) {
    ::setenv(kProgramDirectoryVariable, "/opt/heron", 1);
    EXPECT_EQ(programDirectory(), "/opt/heron/");
    ::setenv(kProgramDirectoryVariable, "/opt/heron/", 1);
    EXPECT_EQ(programDirectory(), "/opt/heron/");
}

TEST_F(ProgramDirectoryOverride, WithoutOverrideTheExecutablesDirectory) {
    ::unsetenv(kProgramDirectoryVariable);
    std::string directory = programDirectory();
    EXPECT_EQ(directory.back(), '/');
    // On Linux /proc/self/exe links to the running executable. parent_path() of a path that ends
    // in a slash only drops the slash, so both sides name the same directory.
    EXPECT_EQ(fs::path(directory).parent_path(), fs::read_symlink("/proc/self/exe").parent_path());
    ::setenv(kProgramDirectoryVariable, "", 1);   // empty counts as unset
    EXPECT_EQ(programDirectory(), directory);
}

TEST_F(ProgramDirectoryOverride, SearchPathIsCurrentThenProgramDirectory) {
    TemporaryDirectory current, program;
    fs::current_path(current.path());
    ::setenv(kProgramDirectoryVariable, program.path().c_str(), 1);
    std::vector<std::string> path = searchPath();
    ASSERT_EQ(path.size(), 2u);
    EXPECT_EQ(fs::canonical(path[0]), fs::canonical(current.path()));
    EXPECT_EQ(path[0].back(), '/');
    EXPECT_EQ(path[1], program.path().string() + "/");

    // At first only the program directory has the file, so the lookup falls through to it. Once
    // the current directory has one too, that copy wins.
    writeWholeFile(program / "vrq.net", "program");
    EXPECT_EQ(readWholeFile(*findOnSearchPath("vrq.net")), "program");
    writeWholeFile(current / "vrq.net", "current");
    EXPECT_EQ(readWholeFile(*findOnSearchPath("vrq.net")), "current");
    fs::create_directory(current / "heronset.en");   // a directory is not a file to find
    EXPECT_FALSE(findOnSearchPath("heronset.en").has_value());
}

}  // namespace
