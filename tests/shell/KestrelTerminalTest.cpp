// The real dealer program in a pseudo-terminal, as a person starts it: the
// first screen, the password, File > Exit and the exit code; terminals it
// cannot use, Ctrl-C, a terminal too small, signals and a file-size limit,
// each with the program's own signal set-up.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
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

// How the program is started, where a test needs it otherwise.
struct StartOptions {
    const char* term = "xterm";
    rlim_t fileSizeLimit = RLIM_INFINITY;  // bytes
};

// What xterm's description sends to leave the full-screen mode: the sign
// that the terminal was given back.
constexpr const char* kLeftFullScreen = "\x1b[?1049l";

class TerminalProgram {
public:
    TerminalProgram(const std::filesystem::path& program, const std::filesystem::path& directory,
                    const StartOptions& options = {}) {
        struct winsize size {};
        size.ws_row = 25;
        size.ws_col = 80;
        pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            ::setenv("TERM", options.term, 1);
            struct rlimit limit {options.fileSizeLimit, options.fileSizeLimit};
            if (options.fileSizeLimit != RLIM_INFINITY && ::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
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
    // The exit status, or -1000 when the program has not ended in time (or
    // was ended by a signal).
    int waitForExit(std::chrono::milliseconds limit = 10s) {
        int status = waitForStatus(limit);
        return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
    }
    // The raw wait status, or -1 when the program has not ended in time.
    int waitForStatus(std::chrono::milliseconds limit = 10s) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                // What the program wrote last, the terminal's restoring among it.
                while (readSome(50) && hasMore()) {
                }
                return status;
            }
            readSome(50);
        }
        return -1;
    }
    bool running() {
        if (exited_) return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) exited_ = true;
        return !exited_;
    }
    void signal(int signalNumber) { ::kill(pid_, signalNumber); }
    // Gives the terminal another size; the program hears of it as a user's resize.
    void resize(unsigned short columns, unsigned short rows) {
        struct winsize size {};
        size.ws_row = rows;
        size.ws_col = columns;
        ::ioctl(master_, TIOCSWINSZ, &size);
    }
    std::string screenText() const { return plainText(output_); }
    const std::string& output() const { return output_; }

private:
    bool hasMore() {
        struct pollfd descriptor {master_, POLLIN, 0};
        return ::poll(&descriptor, 1, 0) > 0;
    }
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

// Waits for the start-up password window, types the configured password and
// waits until the password window is gone and the status line offers the menu.
::testing::AssertionResult loggedIn(TerminalProgram& kestrel) {
    if (!kestrel.waitFor({"Start-up", "password"})) return ::testing::AssertionFailure() << kestrel.screenText();
    kestrel.send("Vellacor\r");
    if (!kestrel.waitFor({"Alt+X Exit"})) return ::testing::AssertionFailure() << kestrel.screenText();
    return ::testing::AssertionSuccess();
}

// Waits for the question whether to end the program and answers OK.
::testing::AssertionResult endConfirmed(TerminalProgram& kestrel) {
    if (!kestrel.waitFor({"really", "end", "program"})) return ::testing::AssertionFailure() << kestrel.screenText();
    kestrel.send("\r");
    return ::testing::AssertionSuccess();
}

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
    ASSERT_TRUE(endConfirmed(kestrel));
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

TEST(KestrelInATerminal, TerminalsThatCannotShowTheScreenAreRefusedInOneLine) {
    std::filesystem::path program = builtProgramDirectory() / "kestrel";
    ProgramFolder folder;
    folder.configure(4, "en", "Vellacor");
    const struct {
        const char* term;
        const char* said;
    } cases[] = {
        {"dumb", "kestrel: the terminal type \"dumb\" cannot place the cursor"},
        {"no-such-terminal-type", "kestrel: the terminal type \"no-such-terminal-type\" is not known"},
    };
    for (const auto& c : cases) {
        TerminalProgram kestrel(program, folder.path(), StartOptions{c.term});
        EXPECT_EQ(kestrel.waitForExit(), 1) << c.term;
        EXPECT_THAT(kestrel.output(), ::testing::HasSubstr(c.said));
        EXPECT_THAT(kestrel.output(), ::testing::Not(::testing::HasSubstr("password"))) << c.term;
    }
}

TEST(KestrelInATerminal, CtrlCAndSigintAskTheExitQuestion) {
    std::filesystem::path program = builtProgramDirectory() / "kestrel";
    ProgramFolder folder;
    folder.configure(4, "en", "Vellacor");
    TerminalProgram kestrel(program, folder.path());
    ASSERT_TRUE(loggedIn(kestrel));
    // The about window is in front: the question comes all the same.
    kestrel.send("\x03");
    ASSERT_TRUE(kestrel.waitFor({"really", "end", "program"})) << kestrel.screenText();
    kestrel.send("\x1b");  // Cancel: the program goes on
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(kestrel.running());
    kestrel.signal(SIGINT);
    ASSERT_TRUE(endConfirmed(kestrel));
    EXPECT_EQ(kestrel.waitForExit(), 0) << kestrel.screenText();
    EXPECT_THAT(kestrel.output(), ::testing::HasSubstr(kLeftFullScreen));
}

TEST(KestrelInATerminal, WhileTheTerminalIsTooSmallOnlyAResizeActs) {
    std::filesystem::path program = builtProgramDirectory() / "kestrel";
    ProgramFolder folder;
    folder.configure(4, "en", "Vellacor");
    TerminalProgram kestrel(program, folder.path());
    ASSERT_TRUE(loggedIn(kestrel));
    kestrel.resize(60, 20);
    ASSERT_TRUE(kestrel.waitFor({"needs at least 80 by 25"})) << kestrel.screenText();
    // File > Exit, OK; Ctrl-C, OK: none of it may reach the hidden screen.
    kestrel.send("\x1b" "f");
    kestrel.send("x");
    kestrel.send("\r");
    kestrel.send("\x03");
    kestrel.send("\r");
    // The keys must be taken (and dropped) before the terminal grows again: a resize
    // reported first would let keys still waiting in the line act on the full screen.
    std::this_thread::sleep_for(2s);
    ASSERT_TRUE(kestrel.running()) << kestrel.screenText();
    kestrel.resize(80, 25);
    ASSERT_TRUE(kestrel.waitFor({"File", "Radio", "About", "Alt+X Exit"})) << kestrel.screenText();
    EXPECT_THAT(plainText(kestrel.output()), ::testing::Not(::testing::HasSubstr("really"))) << "no question was asked";
    kestrel.send("\x03");
    ASSERT_TRUE(endConfirmed(kestrel));
    EXPECT_EQ(kestrel.waitForExit(), 0) << kestrel.screenText();
}

TEST(KestrelInATerminal, EndingSignalsGiveTheTerminalBack) {
    std::filesystem::path program = builtProgramDirectory() / "kestrel";
    ProgramFolder folder;
    folder.configure(4, "en", "Vellacor");
    for (int signalNumber : {SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, SIGRTMIN}) {
        TerminalProgram kestrel(program, folder.path());
        ASSERT_TRUE(kestrel.waitFor({"Start-up", "password"})) << kestrel.screenText();
        std::size_t before = kestrel.output().size();
        kestrel.signal(signalNumber);
        int status = kestrel.waitForStatus();
        ASSERT_GE(status, 0) << "signal " << signalNumber << " did not end the program";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << "signal " << signalNumber;
        EXPECT_NE(kestrel.output().find(kLeftFullScreen, before), std::string::npos)
            << "signal " << signalNumber << " left the terminal in full-screen mode";
    }
}

TEST(KestrelInATerminal, AWriteOverTheFileSizeLimitFailsLikeAnyFailedWrite) {
    std::filesystem::path program = builtProgramDirectory() / "kestrel";
    ProgramFolder folder;
    // No configuration yet: the program writes a new one, which the limit cuts short.
    TerminalProgram kestrel(program, folder.path(), StartOptions{"xterm", 16});
    // A new configuration names COM2, which points at no device here.
    ASSERT_TRUE(kestrel.waitFor({"serial port could not be opened"})) << kestrel.screenText();
    EXPECT_TRUE(kestrel.running());
    kestrel.send("\r");
    ASSERT_TRUE(kestrel.waitFor({"Start-up", "password"})) << kestrel.screenText();
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".vrq.cfg.tmp"), std::string::npos)
            << entry.path() << " was left behind";
    }
    kestrel.send("\x1b");
    EXPECT_EQ(kestrel.waitForExit(), 1) << kestrel.screenText();
    EXPECT_THAT(kestrel.output(), ::testing::HasSubstr(kLeftFullScreen));
}

TEST(KestrelInATerminal, CtrlLDrawsTheWholeScreenAgain) {
    std::filesystem::path program = builtProgramDirectory() / "kestrel";
    ProgramFolder folder;
    folder.configure(4, "en", "Vellacor");
    TerminalProgram kestrel(program, folder.path());
    ASSERT_TRUE(loggedIn(kestrel));
    // Only what changes is sent as a rule; Ctrl-L sends everything again.
    kestrel.send("\x0c");
    EXPECT_TRUE(kestrel.waitFor({"Heron - dealer edition", "Radio model:", "Kit number:", "Alt+X Exit"}))
        << kestrel.screenText();
    kestrel.send("\x03");
    ASSERT_TRUE(endConfirmed(kestrel));
    EXPECT_EQ(kestrel.waitForExit(), 0);
}

TEST(KestrelInATerminal, WithoutF10EscThenTheLetterOpensTheMenu) {
    std::filesystem::path program = builtProgramDirectory() / "kestrel";
    ProgramFolder folder;
    folder.configure(4, "en", "Vellacor");
    TerminalProgram kestrel(program, folder.path(), StartOptions{"vt100"});
    ASSERT_TRUE(kestrel.waitFor({"Start-up", "password"})) << kestrel.screenText();
    EXPECT_THAT(kestrel.screenText(), ::testing::HasSubstr("Esc+letter Menu"));
    kestrel.send("Vellacor\r");
    std::this_thread::sleep_for(500ms);
    kestrel.send("\x1b");  // Esc closes the about window...
    std::this_thread::sleep_for(1500ms);
    kestrel.send("\x1b");  // ...and then Esc, typed by hand, and the letter open a menu
    std::this_thread::sleep_for(300ms);
    kestrel.send("f");
    ASSERT_TRUE(kestrel.waitFor({"Open...", "Exit"})) << kestrel.screenText();
    kestrel.send("x");
    ASSERT_TRUE(endConfirmed(kestrel));
    EXPECT_EQ(kestrel.waitForExit(), 0) << kestrel.screenText();
}

TEST(KestrelInATerminal, ProblemsAreToldOnStandardErrorOnceTheTerminalIsBack) {
    std::filesystem::path program = builtProgramDirectory() / "kestrel";
    const struct {
        const char* what;
        int port;                 // configured COM port index
        const char* removed;      // a language file taken away, or null
        const char* box;          // the box the program shows first
        int exitCode;             // after OK of that box (and Esc at the password)
        std::string said;
    } cases[] = {
        {"a missing help file", 4, "vrqhlp_d.en", "language file not found", 255,
         "kestrel: the language file \"vrqhlp_d.en\" is missing"},
        {"a port that does not open", 1, nullptr, "serial port could not be opened", 1,
         "kestrel: the serial port COM2 ("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramFolder folder;
        folder.configure(static_cast<std::uint16_t>(c.port), "en", "Vellacor");
        if (c.removed != nullptr) folder.remove(c.removed);
        TerminalProgram kestrel(program, folder.path());
        ASSERT_TRUE(kestrel.waitFor({c.box})) << kestrel.screenText();
        kestrel.send("\r");
        if (c.exitCode == 1) {
            ASSERT_TRUE(kestrel.waitFor({"Start-up", "password"})) << kestrel.screenText();
            kestrel.send("\x1b");
        }
        EXPECT_EQ(kestrel.waitForExit(), c.exitCode) << kestrel.screenText();
        const std::string& output = kestrel.output();
        std::size_t restored = output.rfind(kLeftFullScreen);
        ASSERT_NE(restored, std::string::npos);
        EXPECT_THAT(plainText(output.substr(restored)), ::testing::HasSubstr(c.said));
    }
}

}  // namespace
