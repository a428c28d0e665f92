// The real programs refuse to start beside a running instance, and refuse to
// start unguarded when the lock cannot be taken safely: exit code 1 and one
// line on standard error that says why.

#include <gtest/gtest.h>

#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/SingleInstanceGuard.h"
#include "tests/shell/ProgramFolder.h"

namespace {

using startup_testing::builtProgramDirectory;

// Starts each built program as a child process on a temporary lock directory and checks how it
// ends. runWithLockDirectory redirects the child's streams, executes the program, collects its
// standard error and hands both results back in an Outcome. One test holds the lock in the test
// process itself, so the child is the second instance; the other opens the directory to everybody
// first and holds no lock. An exit code of -1 stands for a failed pipe or a child ended by a
// signal.
struct Outcome {
    int exitCode = -1;
    std::string standardError;
};

// Runs program with the lock directory given by XDG_RUNTIME_DIR, its input
// and output on /dev/null, and collects standard error.
Outcome runWithLockDirectory(const std::filesystem::path& program, const std::filesystem::path& lockDirectory) {
    Outcome outcome;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return outcome;
    pid_t pid = ::fork();
    if (pid == 0) {
        int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(pipeEnds[1], 2);
        ::close(pipeEnds[0]);
        ::setenv("XDG_RUNTIME_DIR", lockDirectory.c_str(), 1);
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    // The pipe is read to its end before waitpid, because a child that fills the pipe would
    // otherwise block while the parent waits for it. The end is reached only because the parent
    // has closed its own write end.
    char buffer[1024];
    ssize_t count;
    while ((count = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0) outcome.standardError.append(buffer, count);
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A failed execl shows here as 127, which differs from the 1 of a refused start.
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// Counts newline characters, so a last line without one is left out: "a\nb" gives 1.
std::size_t lineCount(const std::string& text) {
    std::size_t lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

class ProgramGuard : public ::testing::TestWithParam<const char*> {
protected:
    std::filesystem::path program = builtProgramDirectory() / GetParam();
    TemporaryDirectory locks;
};

TEST_P(ProgramGuard, SecondInstanceNamesTheLockItFound) {
    ASSERT_TRUE(std::filesystem::exists(program)) << program << " is not built";
    platform::SingleInstanceGuard running(GetParam(), locks.path());
    ASSERT_TRUE(running.isFirstInstance()) << running.refusal();

    Outcome second = runWithLockDirectory(program, locks.path());
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_EQ(lineCount(second.standardError), 1u) << second.standardError;
    EXPECT_NE(second.standardError.find("already running"), std::string::npos) << second.standardError;
    EXPECT_NE(second.standardError.find(running.lockFile().string()), std::string::npos) << second.standardError;
}

TEST_P(ProgramGuard, LockDirectoryOpenToOthersStopsTheProgramWithTheReason) {
    ASSERT_TRUE(std::filesystem::exists(program)) << program << " is not built";
    // chmod sets the bits exactly, where a mode given at creation would be narrowed by the umask.
    ASSERT_EQ(::chmod(locks.path().c_str(), 0777), 0);

    Outcome outcome = runWithLockDirectory(program, locks.path());
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(lineCount(outcome.standardError), 1u) << outcome.standardError;
    EXPECT_NE(outcome.standardError.find("mode 0700"), std::string::npos) << outcome.standardError;
    // The refusal has to come before the lock file is created, so none may be left in the
    // directory.
    EXPECT_FALSE(std::filesystem::exists(locks / platform::SingleInstanceGuard::lockFileName(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(BothEditions, ProgramGuard, ::testing::Values("kestrel", "osprey"));

}  // namespace
