/*
 * Checks that a save either replaces the target completely or leaves it as it was. Opening an
 * AtomicFile creates a temporary file beside the target, writes go there, and commit moves it into
 * place; leaving scope without a commit throws it away. A failed opening, write or seek must carry
 * through to commit, which then returns false. Most tests therefore compare both the target's
 * content and the names in the directory, where a temporary file left behind would show.
 */
#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/platform/TemporaryDirectory.h"

namespace {

using platform::AtomicFile;

class AtomicFileTest : public ::testing::Test {
protected:
    // Must be declared before target, since members are initialised in order and target is built
    // from it.
    TemporaryDirectory dir;
    std::filesystem::path target = dir / "radio.per";

    static bool writeText(AtomicFile& file, const std::string& text) { return file.write(text.data(), text.size()); }
};

TEST_F(AtomicFileTest, CommitReplacesTheTargetAndLeavesNoTemporaryFile) {
    // The old content is longer than the new, so bytes left over from it would show in the final
    // comparison.
    writeWholeFile(target, "old content that is longer");
    {
        AtomicFile file(target);
        ASSERT_TRUE(file.good());
        // The temporary file has to share the target's directory, because a rename cannot cross
        // from one file system to another.
        EXPECT_EQ(file.temporaryPath().parent_path(), target.parent_path());
        ASSERT_TRUE(writeText(file, "new"));
        EXPECT_EQ(readWholeFile(target), "old content that is longer");   // untouched until the commit
        ASSERT_TRUE(file.commit());
        EXPECT_TRUE(file.committed());
    }
    EXPECT_EQ(readWholeFile(target), "new");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"radio.per"});
}

TEST_F(AtomicFileTest, CommitCreatesAMissingTarget) {
    AtomicFile file(target);
    ASSERT_TRUE(writeText(file, "abc"));
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(readWholeFile(target), "abc");
}

TEST_F(AtomicFileTest, SeekOverwritesEarlierBytes) {
    AtomicFile file(target);
    ASSERT_TRUE(writeText(file, "abcdef"));
    ASSERT_TRUE(file.seek(2));
    ASSERT_TRUE(writeText(file, "XY"));
    EXPECT_FALSE(file.seek(-1));
    EXPECT_FALSE(file.commit());   // the failed seek spoils the file
    // There was no target to begin with, and a refused commit must not create one.
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(AtomicFileTest, UncommittedFileIsDiscardedAndOriginalKept) {
    writeWholeFile(target, "original");
    {
        // The block ends without a commit, so the destructor has removed the temporary file before
        // the directory is read.
        AtomicFile file(target);
        ASSERT_TRUE(writeText(file, "half written"));
    }
    EXPECT_EQ(readWholeFile(target), "original");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"radio.per"});
}

TEST_F(AtomicFileTest, DiscardThenCommitFails) {
    writeWholeFile(target, "original");
    AtomicFile file(target);
    ASSERT_TRUE(writeText(file, "x"));
    // Discarding is final: later writes and the commit both fail instead of starting a new file.
    file.discard();
    EXPECT_FALSE(file.good());
    EXPECT_FALSE(writeText(file, "y"));
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(readWholeFile(target), "original");
}

TEST_F(AtomicFileTest, MissingDirectoryCannotBeOpened) {
    AtomicFile file(dir / "no-such-dir" / "radio.per");
    EXPECT_FALSE(file.good());
    EXPECT_NE(file.error(), 0);
    EXPECT_FALSE(writeText(file, "x"));
    EXPECT_FALSE(file.commit());
}

TEST_F(AtomicFileTest, ADirectoryIsNoTargetAndNothingIsWrittenBesideIt) {
    std::filesystem::create_directory(dir / "radio.dir");
    // A link to a directory is followed, so it is refused at opening with the same error as the
    // directory itself.
    std::filesystem::create_directory_symlink(dir / "radio.dir", dir / "link.dir");
    for (const char* name : {"radio.dir", "link.dir"}) {
        AtomicFile file(dir / name);
        EXPECT_FALSE(file.good()) << name;
        EXPECT_EQ(file.error(), EISDIR) << name;
        EXPECT_FALSE(file.commit()) << name;
    }
    std::vector<std::string> names = dir.names();
    // Sorted so that the comparison does not depend on the order in which the directory lists its
    // entries.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"link.dir", "radio.dir"}));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "radio.dir"));
}

TEST_F(AtomicFileTest, ReadOnlyTargetIsRefusedAndKept) {
    writeWholeFile(target, "protected");
    // A rename needs write permission on the directory, not on the file it replaces, so a
    // protected target survives only because the opening refuses it.
    std::filesystem::permissions(target, std::filesystem::perms::owner_read);
    AtomicFile file(target);
    EXPECT_FALSE(file.good());
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(readWholeFile(target), "protected");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"radio.per"});
}

TEST_F(AtomicFileTest, ReplacementKeepsThePermissionsOfTheOldFile) {
    writeWholeFile(target, "old");
    ::chmod(target.c_str(), 0640);
    AtomicFile file(target);
    ASSERT_TRUE(writeText(file, "new"));
    ASSERT_TRUE(file.commit());
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permissions. The new file would otherwise
    // carry the mode its temporary file was created with.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(AtomicFileTest, TargetNamesUpToTheNameLimitCanBeSaved) {
    // File names are commonly limited to 255 bytes, so at that length a temporary name made by
    // adding to the target's name would be too long to create.
    for (std::size_t length : {244u, 250u, 255u}) {
        std::filesystem::path longTarget = dir / std::string(length, 'n');
        AtomicFile file(longTarget);
        ASSERT_TRUE(file.good()) << length;
        EXPECT_EQ(file.temporaryPath().parent_path(), dir.path()) << length;
        ASSERT_TRUE(writeText(file, "data")) << length;
        ASSERT_TRUE(file.commit()) << length;
        EXPECT_EQ(readWholeFile(longTarget), "data") << length;
        // Removed after each round, so any name found at the end is a leftover temporary file.
        std::filesystem::remove(longTarget);
    }
    EXPECT_TRUE(dir.names().empty());
}

TEST_F(AtomicFileTest, GivenPermissionsReplaceThoseOfTheOldFile) {
    writeWholeFile(target, "old");
    ::chmod(target.c_str(), 0644);
    AtomicFile file(target, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_TRUE(writeText(file, "new"));
    ASSERT_TRUE(file.commit());
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST_F(AtomicFileTest, FailedRenameRemovesTheTemporaryFile) {
    // A directory takes the target's place after the opening: everything
    // writes, the rename fails.
    AtomicFile file(target);
    ASSERT_TRUE(file.good());
    std::filesystem::create_directory(target);
    std::filesystem::path inside = target / "keep";
    // A file inside the directory lets the test see that the failed commit left the directory's
    // contents alone.
    writeWholeFile(inside, "kept");
    ASSERT_TRUE(writeText(file, "data"));
    EXPECT_FALSE(file.commit());
    EXPECT_FALSE(file.committed());
    EXPECT_NE(file.error(), 0);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"radio.per"});
    EXPECT_EQ(readWholeFile(inside), "kept");
}

TEST_F(AtomicFileTest, WritesThroughASymbolicLink) {
    std::filesystem::path real = dir / "real.per";
    writeWholeFile(real, "old");
    std::filesystem::create_symlink(real, target);
    AtomicFile file(target);
    ASSERT_TRUE(writeText(file, "new"));
    ASSERT_TRUE(file.commit());
    // Renaming onto the link's own name would turn it into a plain file and leave real.per with
    // the old content, so the commit has to replace the file the link leads to.
    EXPECT_TRUE(std::filesystem::is_symlink(target));
    EXPECT_EQ(readWholeFile(real), "new");
}

// The file size limit makes the buffered data fail when it is flushed at the
// commit: a failing flush must be a failed save, with the original kept.
class FileSizeLimit {
public:
    // Writing past the limit raises SIGXFSZ, which ends the process by default; with the signal
    // ignored, the write fails with EFBIG instead. Only the soft limit is lowered, so the
    // destructor can raise it again without special rights.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit is lifted before the signal handler returns, so the signal is never live while the
    // low limit is in force.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(AtomicFileTest, FailingFlushAtCommitIsAFailedSave) {
    writeWholeFile(target, "original");
    AtomicFile file(target);
    ASSERT_TRUE(file.good());
    std::string big(1000, 'z');   // stays in the stream buffer until the flush
    ASSERT_TRUE(writeText(file, big));
    bool committed;
    {
        // The limit covers the commit alone. The 1000 bytes were accepted before it, so the flush
        // inside commit is the first to meet the limit of 100, and the checks after the block run
        // without it.
        FileSizeLimit limit(100);
        committed = file.commit();
    }
    EXPECT_FALSE(committed);
    EXPECT_EQ(file.error(), EFBIG);
    EXPECT_EQ(readWholeFile(target), "original");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"radio.per"});
}

}  // namespace
