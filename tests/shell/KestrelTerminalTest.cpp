// The real dealer program in a pseudo-terminal, as a person starts it: the
// first screen, the password, File > Exit and the exit code.

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/shell/ProgramFolder.h"

namespace {

using namespace std::chrono_literals;
using startup_testing::builtProgramDirectory;
using startup_testing::ProgramFolder;

// The program's output with the terminal's control sequences taken out
// (a hot letter is drawn apart from the rest of its word).
std::string plainText(const std::string& output) {
    static const std::regex controls("\x1b\\[[0-9;?]*[ -/]*[@-~]|\x1b[()][0-9A-Za-z]|\x1b[=>78]|[\x0e\x0f]");
    return std::regex_replace(output, controls, "");
}

class TerminalProgram {
public:
    TerminalProgram(const std::filesystem::path& program, const std::filesystem::path& directory) {
        struct winsize size {};
        size.ws_row = 25;
        size.ws_col = 80;
        pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            ::setenv("TERM", "xterm", 1);
            // A lock of its own: another kestrel running must not stop this one.
            ::setenv("XDG_RUNTIME_DIR", directory.c_str(), 1);
            ::setenv(platform::kProgramDirectoryVariable, (directory.string() + "/").c_str(), 1);
            if (::chdir(directory.c_str()) != 0) ::_exit(127);
            ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~TerminalProgram() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) ::close(master_);
    }
    bool started() const { return pid_ > 0 && master_ >= 0; }

    // Reads until the plain output holds every word, or the time is up.
    bool waitFor(const std::vector<std::string>& words, std::chrono::milliseconds limit = 10s) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            std::string text = plainText(output_.substr(mark_));
            bool all = true;
            for (const std::string& word : words) all = all && text.find(word) != std::string::npos;
            if (all) {
                mark_ = output_.size();
                return true;
            }
            if (!readSome(100)) break;
        }
        return false;
    }
    void send(const std::string& keys) {
        if (::write(master_, keys.data(), keys.size()) < 0) ADD_FAILURE() << "cannot write to the terminal";
    }
    // The exit status, or -1000 when the program has not ended in time.
    int waitForExit(std::chrono::milliseconds limit = 10s) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
            }
            readSome(50);
        }
        return -1000;
    }
    std::string screenText() const { return plainText(output_); }

private:
    bool readSome(int timeoutMs) {
        struct pollfd descriptor {master_, POLLIN, 0};
        if (::poll(&descriptor, 1, timeoutMs) <= 0) return true;
        char buffer[4096];
        ssize_t count = ::read(master_, buffer, sizeof buffer);
        if (count <= 0) return false;
        output_.append(buffer, static_cast<std::size_t>(count));
        return true;
    }

    pid_t pid_ = -1;
    int master_ = -1;
    bool exited_ = false;
    std::string output_;
    std::size_t mark_ = 0;
};

TEST(KestrelInATerminal, FirstScreenThenPasswordThenExitWithCode0) {
    std::filesystem::path program = builtProgramDirectory() / "kestrel";
    ASSERT_TRUE(std::filesystem::exists(program)) << program << " is not built";
    ProgramFolder folder;
    folder.configure(4, "en", "Vellacor");

    TerminalProgram kestrel(program, folder.path());
    ASSERT_TRUE(kestrel.started());
    // The first screen: the main window with its menus, the about window
    // and the password window in front.
    ASSERT_TRUE(kestrel.waitFor({"dealer", "File", "Radio", "Service", "Start-up", "password", "03.00.01",
                                 "QXTR5188A"}))
        << kestrel.screenText();

    kestrel.send("Vellacor\r");
    kestrel.send("\r");        // OK of the about window
    kestrel.send("\x1b" "f");  // Alt+F: the File menu
    ASSERT_TRUE(kestrel.waitFor({"Open...", "xit"})) << kestrel.screenText();
    kestrel.send("x");
    ASSERT_TRUE(kestrel.waitFor({"really", "end", "program"})) << kestrel.screenText();
    kestrel.send("\r");
    EXPECT_EQ(kestrel.waitForExit(), 0) << kestrel.screenText();
}

TEST(KestrelInATerminal, CancelledPasswordEndsWithCode1) {
    std::filesystem::path program = builtProgramDirectory() / "kestrel";
    ASSERT_TRUE(std::filesystem::exists(program)) << program << " is not built";
    ProgramFolder folder;
    folder.configure(4, "en", "Vellacor");

    TerminalProgram kestrel(program, folder.path());
    ASSERT_TRUE(kestrel.waitFor({"Start-up", "password"})) << kestrel.screenText();
    kestrel.send("\x1b");
    EXPECT_EQ(kestrel.waitForExit(), 1) << kestrel.screenText();
}

}  // namespace
