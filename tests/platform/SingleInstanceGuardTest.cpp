#include "platform/SingleInstanceGuard.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/platform/TemporaryDirectory.h"

namespace {

using platform::SingleInstanceGuard;

TEST(SingleInstanceGuard, SecondInstanceIsRefusedUntilTheFirstEnds) {
    TemporaryDirectory dir;
    std::optional<SingleInstanceGuard> first;
    first.emplace("kestrel", dir.path());
    EXPECT_TRUE(first->isFirstInstance());
    {
        SingleInstanceGuard second("kestrel", dir.path());
        EXPECT_FALSE(second.isFirstInstance());
    }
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
    EXPECT_EQ(SingleInstanceGuard::lockFileName("../../etc/x"), "_._.._etc_x-" + uid + ".lock");
    EXPECT_EQ(SingleInstanceGuard::lockFileName(""), "program-" + uid + ".lock");

    TemporaryDirectory dir;
    SingleInstanceGuard guard("../escape", dir.path());
    EXPECT_EQ(guard.lockFile().parent_path(), dir.path());
}

TEST(SingleInstanceGuard, UnopenableLockFileDoesNotStopTheProgram) {
    TemporaryDirectory dir;
    SingleInstanceGuard guard("kestrel", dir / "missing");
    EXPECT_TRUE(guard.isFirstInstance());
}

TEST(SingleInstanceGuard, DefaultDirectoryFollowsTheRuntimeDirectory) {
    TemporaryDirectory dir;
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    std::string savedText = saved ? saved : "";
    ::setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
    EXPECT_EQ(SingleInstanceGuard::defaultLockDirectory(), dir.path());
    ::setenv("XDG_RUNTIME_DIR", (dir / "missing").c_str(), 1);
    EXPECT_EQ(SingleInstanceGuard::defaultLockDirectory(), "/tmp");
    if (saved)
        ::setenv("XDG_RUNTIME_DIR", savedText.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
