/*
 * Checks the lock that lets one instance of a program run per user. A guard tries to take its lock
 * file when it is built and gives it up when it is destroyed. Three outcomes are kept apart: first
 * instance, lock held by another, and failure with a reason. Several guards in one process stand
 * in for several running programs, so the lock has to conflict between guards of the same process
 * too. Tests that build guards give them a temporary lock directory, away from the locks of real
 * programs.
 */
#include "platform/SingleInstanceGuard.h"

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/platform/TemporaryDirectory.h"

namespace {

using platform::SingleInstanceGuard;

TEST(SingleInstanceGuard, SecondInstanceIsRefusedUntilTheFirstEnds) {
    TemporaryDirectory dir;
    // The optional lets reset() end the first guard in mid-test, while the directory and its lock
    // file live on.
    std::optional<SingleInstanceGuard> first;
    first.emplace("kestrel", dir.path());
    EXPECT_TRUE(first->isFirstInstance());
    {
        SingleInstanceGuard second("kestrel", dir.path());
        EXPECT_FALSE(second.isFirstInstance());
    }
    // Destroying the holder releases the lock, so the third guard can take it under the same name.
    first.reset();
    SingleInstanceGuard third("kestrel", dir.path());
    EXPECT_TRUE(third.isFirstInstance());
}

TEST(SingleInstanceGuard, ProgramsLockIndependently) {
    TemporaryDirectory dir;
    SingleInstanceGuard kestrel("kestrel", dir.path());
    SingleInstanceGuard osprey("osprey", dir.path());
    EXPECT_TRUE(kestrel.isFirstInstance());
    EXPECT_TRUE(osprey.isFirstInstance());
    EXPECT_NE(kestrel.lockFile(), osprey.lockFile());
}

TEST(SingleInstanceGuard, LockFileIsNamedAfterProgramAndUserAndStaysInItsDirectory) {
    std::string uid = std::to_string(::getuid());
    EXPECT_EQ(SingleInstanceGuard::lockFileName("kestrel"), "kestrel-" + uid + ".lock");
    // Slashes and a leading dot become underscores: "../../etc/x" turns into "_._.._etc_x". With
    // no slash left, the name cannot lead out of the lock directory. An empty program name is
    // replaced by "program".
    EXPECT_EQ(SingleInstanceGuard::lockFileName("../../etc/x"), "_._.._etc_x-" + uid + ".lock");
    EXPECT_EQ(SingleInstanceGuard::lockFileName(""), "program-" + uid + ".lock");

    TemporaryDirectory dir;
    SingleInstanceGuard guard("../escape", dir.path());
    EXPECT_EQ(guard.lockFile().parent_path(), dir.path());
}

// Being refused by a running instance also fills in the refusal text, which must name the lock
// file; the holder's own text stays empty.
TEST(SingleInstanceGuard, SecondInstanceSaysWhichLockItFound) {
    TemporaryDirectory dir;
    SingleInstanceGuard first("kestrel", dir.path());
    SingleInstanceGuard second("kestrel", dir.path());
    EXPECT_TRUE(first.refusal().empty());
    EXPECT_TRUE(second.heldByAnother());
    EXPECT_NE(second.refusal().find("already running"), std::string::npos) << second.refusal();
    EXPECT_NE(second.refusal().find(second.lockFile().string()), std::string::npos) << second.refusal();
}

TEST(SingleInstanceGuard, MissingLockDirectoryIsCreatedPrivate) {
    TemporaryDirectory dir;
    SingleInstanceGuard guard("kestrel", dir / "locks");
    EXPECT_TRUE(guard.isFirstInstance()) << guard.refusal();
    struct stat info {};
    ASSERT_EQ(::lstat((dir / "locks").c_str(), &info), 0);
    // The mask keeps the set-id and sticky bits along with the permission bits, so the mode must
    // be exactly 0700.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
}

// Every way the lock cannot be taken safely stops the program with a reason;
// none of them lets it run unguarded.
TEST(SingleInstanceGuard, UnsafeOrUnusableLockPlaceIsAFailureWithAReason) {
    // prepare puts an unusable "locks" entry into a new directory, and reason is a piece of text
    // the refusal must contain. The lambdas capture nothing, since only then do they convert to a
    // plain function pointer; the directory comes in as an argument.
    struct Case {
        const char* what;
        void (*prepare)(const TemporaryDirectory& dir);
        const char* reason;
    };
    static const Case cases[] = {
        {"open to others",
         [](const TemporaryDirectory& d) {
             // create_directory is subject to the umask, so chmod sets the exact mode afterwards.
             std::filesystem::create_directory(d / "locks");
             ::chmod((d / "locks").c_str(), 0777);
         },
         "mode 0700"},
        {"group readable",
         [](const TemporaryDirectory& d) {
             // Nobody else can write here, yet read access for the group is enough for a refusal.
             std::filesystem::create_directory(d / "locks");
             ::chmod((d / "locks").c_str(), 0750);
         },
         "mode 0700"},
        {"a link to a directory",
         [](const TemporaryDirectory& d) {
             // The target is a real directory, so the refusal must come from looking at the link
             // itself, not from following it.
             std::filesystem::create_directory(d / "real");
             std::filesystem::create_directory_symlink(d / "real", d / "locks");
         },
         "not a directory"},
        {"a plain file", [](const TemporaryDirectory& d) { writeWholeFile(d / "locks", "x"); }, "not a directory"},
        {"a dangling link",
         [](const TemporaryDirectory& d) { std::filesystem::create_symlink(d / "missing", d / "locks"); },
         "not a directory"},
        {"below a plain file",
         [](const TemporaryDirectory& d) {
             // Following this link would run through a plain file and fail in another way. The
             // link is judged first, so the reason is the same as for the other links.
             writeWholeFile(d / "file", "x");
             std::filesystem::create_symlink(d / "file" / "locks", d / "locks");
         },
         "not a directory"},
    };
    for (const Case& c : cases) {
        TemporaryDirectory dir;
        c.prepare(dir);
        SingleInstanceGuard guard("kestrel", dir / "locks");
        EXPECT_FALSE(guard.isFirstInstance()) << c.what;
        // A failure is not reported as a lock held by another; callers tell the two apart by this
        // flag, while both leave isFirstInstance() false.
        EXPECT_FALSE(guard.heldByAnother()) << c.what;
        EXPECT_NE(guard.refusal().find(c.reason), std::string::npos) << c.what << ": " << guard.refusal();
    }
}

TEST(SingleInstanceGuard, LockDirectoryThatCannotBeMadeIsAFailure) {
    TemporaryDirectory dir;
    // Only the last component is created. Here its parent is missing too, so the guard fails.
    SingleInstanceGuard guard("kestrel", dir / "missing" / "locks");
    EXPECT_FALSE(guard.isFirstInstance());
    EXPECT_NE(guard.refusal().find("cannot create"), std::string::npos) << guard.refusal();
}

TEST(SingleInstanceGuard, LinkPlantedAtTheLockPathIsAFailure) {
    TemporaryDirectory dir;
    writeWholeFile(dir / "elsewhere", "");
    // The link has exactly the name the guard will use, and its target is an ordinary file that
    // could be opened. The failure therefore shows that a link at the lock path is not followed.
    std::filesystem::create_symlink(dir / "elsewhere", dir / SingleInstanceGuard::lockFileName("kestrel"));
    SingleInstanceGuard guard("kestrel", dir.path());
    EXPECT_FALSE(guard.isFirstInstance());
    EXPECT_FALSE(guard.heldByAnother());
    EXPECT_NE(guard.refusal().find(guard.lockFile().string()), std::string::npos) << guard.refusal();
}

TEST(SingleInstanceGuard, LockDirectoryOfAnotherUserIsAFailure) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a directory away";
    TemporaryDirectory dir;
    // The mode is set to the accepted 0700, which leaves the owner as the only ground for refusal.
    std::filesystem::create_directory(dir / "locks");
    ::chmod((dir / "locks").c_str(), 0700);
    ASSERT_EQ(::chown((dir / "locks").c_str(), 65534, 65534), 0);
    SingleInstanceGuard guard("kestrel", dir / "locks");
    EXPECT_FALSE(guard.isFirstInstance());
    EXPECT_NE(guard.refusal().find("another user"), std::string::npos) << guard.refusal();
}

TEST(SingleInstanceGuard, DefaultDirectoryFollowsTheRuntimeDirectory) {
    TemporaryDirectory dir;
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // The text is copied at once because setenv may invalidate the pointer from getenv. After
    // this, saved only tells whether the variable was set.
    std::string savedText = saved ? saved : "";
    ::setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
    EXPECT_EQ(SingleInstanceGuard::defaultLockDirectory(), dir.path());
    ::setenv("XDG_RUNTIME_DIR", (dir / "missing").c_str(), 1);
    // A runtime directory that does not exist is treated like an unset variable: both fall back to
    // a directory under /tmp that carries the effective user id.
    EXPECT_EQ(SingleInstanceGuard::defaultLockDirectory(), "/tmp/heron-" + std::to_string(::geteuid()));
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(SingleInstanceGuard::defaultLockDirectory(), "/tmp/heron-" + std::to_string(::geteuid()));
    if (saved)
        ::setenv("XDG_RUNTIME_DIR", savedText.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
