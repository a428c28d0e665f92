/*
 * Exercises FileStream on real files in a temporary directory. Calls return 0 for success, and
 * failures leave category 1 in the shared LastError with a code for the step: 1 opening, 3
 * reading, 4 writing, 7 seeking. hasError is separate state that stays set once raised; a short
 * read alone does not raise it. A writing stream leaves its target as it was until commit, and
 * destruction without a commit or a commit after an earlier failure keeps the old file and leaves
 * no other file behind.
 */
#include "files/FileStream.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

#include "base/BaseState.h"
#include "base/Messages.h"
#include "tests/platform/TemporaryDirectory.h"

namespace {

// Pairs the two numbers so that one comparison covers both and a right code in the wrong category
// still fails.
struct Recorded {
    std::uint16_t category;
    std::uint16_t code;
    bool operator==(const Recorded&) const = default;
};

Recorded lastError() { return {LastError.category, LastError.code}; }

class FileStreamTest : public ::testing::Test {
protected:
    void SetUp() override { resetBaseState(); }
    TemporaryDirectory dir;
    std::filesystem::path file = dir / "radio.per";

    static std::string bytes(std::size_t count, char fill) { return std::string(count, fill); }
};

TEST_F(FileStreamTest, ReadsExactCountsAndAShortReadIsNoFileError) {
    writeWholeFile(file, bytes(69, 'q'));
    FileStream stream(file, false);
    ASSERT_EQ(stream.hasError(), 0);
    char buffer[1265];
    // 60 and 9 use up the 69 bytes exactly, so neither read falls short.
    EXPECT_EQ(stream.read(buffer, 60), 0);
    EXPECT_EQ(stream.read(buffer, 9), 0);
    EXPECT_EQ(stream.hasError(), 0);
    EXPECT_EQ(LastError.setFlag, 0);

    EXPECT_EQ(stream.seek(0), 0);
    EXPECT_EQ(stream.read(buffer, 1265), 1);
    EXPECT_EQ(lastError(), (Recorded{1, 3}));
    EXPECT_EQ(stream.hasError(), 0);   // reaching the end alone is no error
}

TEST_F(FileStreamTest, EveryByteValueSurvivesUntranslated) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    // These are the bytes a text mode might translate or take for the end of the file; with the
    // 256 values they make 261.
    all += "\r\n\n\r\x1a";
    {
        FileStream out(file, true);
        ASSERT_EQ(out.write(all.data(), static_cast<std::uint16_t>(all.size())), 0);
        ASSERT_EQ(out.commit(), 0);
    }
    EXPECT_EQ(readWholeFile(file), all);
    FileStream in(file, false);
    std::string back(all.size(), '\0');
    ASSERT_EQ(in.read(back.data(), static_cast<std::uint16_t>(back.size())), 0);
    EXPECT_EQ(back, all);
}

TEST_F(FileStreamTest, NoFileFailsEveryOperationWithItsOwnCode) {
    for (bool forWriting : {false, true}) {
        SCOPED_TRACE(forWriting ? "writing" : "reading");
        resetBaseState();
        // The directory is missing too, so opening for writing cannot simply create the file.
        FileStream stream(dir / "no-such-dir" / "radio.per", forWriting);
        EXPECT_EQ(lastError(), (Recorded{1, 1}));
        EXPECT_EQ(stream.hasError(), 1);
        char buffer[4] = {};
        EXPECT_EQ(stream.read(buffer, 4), 1);
        EXPECT_EQ(lastError(), (Recorded{1, 3}));
        EXPECT_EQ(stream.write(buffer, 4), 1);
        EXPECT_EQ(lastError(), (Recorded{1, 4}));
        EXPECT_EQ(stream.seek(0), 1);
        EXPECT_EQ(lastError(), (Recorded{1, 7}));
        // And again: the stream keeps its state.
        EXPECT_EQ(stream.read(buffer, 1), 1);
        EXPECT_EQ(lastError(), (Recorded{1, 3}));
        EXPECT_NE(stream.commit(), 0);
        EXPECT_EQ(stream.hasError(), 1);
    }
}

TEST_F(FileStreamTest, MissingFileOrDirectoryCannotBeOpenedForReading) {
    // POSIX lets a directory be opened read-only and fails only at the read, so the refusal has to
    // come from a check at opening.
    for (const std::filesystem::path& path : {dir / "missing.per", dir.path()}) {
        resetBaseState();
        FileStream stream(path, false);
        EXPECT_EQ(stream.hasError(), 1) << path;
        EXPECT_EQ(lastError(), (Recorded{1, 1})) << path;
    }
}

TEST_F(FileStreamTest, APipeWithoutAWriterIsRefusedAtOnce) {
    ASSERT_EQ(::mkfifo((dir / "pipe.per").c_str(), 0600), 0);
    // A plain blocking open of a pipe for reading waits for a writer, which would hang the test
    // here.
    FileStream stream(dir / "pipe.per", false);
    EXPECT_EQ(stream.hasError(), 1);
    EXPECT_EQ(lastError(), (Recorded{1, 1}));
}

TEST_F(FileStreamTest, ADirectoryCannotBeOpenedForWriting) {
    std::filesystem::create_directory(dir / "radio.dir");
    FileStream stream(dir / "radio.dir", true);
    EXPECT_EQ(lastError(), (Recorded{1, 1}));
    EXPECT_EQ(stream.hasError(), 1);
    EXPECT_EQ(stream.write("x", 1), 1);
    EXPECT_NE(stream.commit(), 0);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "radio.dir"));
    EXPECT_EQ(dir.names(), std::vector<std::string>{"radio.dir"});
}

TEST_F(FileStreamTest, SeekMovesFromTheStartAndRefusesNegativePositions) {
    writeWholeFile(file, "0123456789");
    FileStream stream(file, false);
    EXPECT_EQ(stream.seek(0), 0);
    EXPECT_EQ(stream.seek(7), 0);
    char c = 0;
    ASSERT_EQ(stream.read(&c, 1), 0);
    EXPECT_EQ(c, '7');
    EXPECT_EQ(stream.seek(-1), 1);
    EXPECT_EQ(lastError(), (Recorded{1, 7}));
}

TEST_F(FileStreamTest, AReadStreamTakesNoWrites) {
    writeWholeFile(file, "original");
    FileStream stream(file, false);
    EXPECT_EQ(stream.write("x", 1), 1);
    EXPECT_EQ(lastError(), (Recorded{1, 4}));
    EXPECT_EQ(stream.hasError(), 1);
    EXPECT_EQ(readWholeFile(file), "original");
}

class FileSaving : public FileStreamTest {
protected:
    void SetUp() override {
        // The base resets LastError first; leaving this call out would carry an error over from an
        // earlier test.
        FileStreamTest::SetUp();
        writeWholeFile(file, "the good old file");
    }
    void expectOriginalKept() {
        EXPECT_EQ(readWholeFile(file), "the good old file");
        // A temporary file left beside the target would show up as a second name.
        EXPECT_EQ(dir.names(), std::vector<std::string>{"radio.per"});
    }
};

TEST_F(FileSaving, TheTargetChangesOnlyAtTheCommit) {
    FileStream stream(file, true);
    ASSERT_EQ(stream.hasError(), 0);
    ASSERT_EQ(stream.write("new!", 4), 0);
    EXPECT_EQ(readWholeFile(file), "the good old file");
    ASSERT_EQ(stream.seek(1), 0);
    // Writing E over position 1 turns new! into nEw!, which shows that a seek also works on the
    // uncommitted content.
    ASSERT_EQ(stream.write("E", 1), 0);
    ASSERT_EQ(stream.commit(), 0);
    EXPECT_EQ(readWholeFile(file), "nEw!");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"radio.per"});
    EXPECT_EQ(stream.hasError(), 0);
    EXPECT_EQ(stream.commit(), 0);   // a second commit changes nothing

    // Nothing more goes into a committed file.
    EXPECT_EQ(stream.write("x", 1), 1);
    EXPECT_EQ(lastError(), (Recorded{1, 4}));
    EXPECT_EQ(stream.hasError(), 1);
    EXPECT_EQ(readWholeFile(file), "nEw!");
}

TEST_F(FileSaving, AStreamDestroyedUncommittedLeavesTheOldFile) {
    {
        FileStream stream(file, true);
        ASSERT_EQ(stream.write("half", 4), 0);
    }
    expectOriginalKept();
}

TEST_F(FileSaving, AnEarlierFailureMakesTheCommitFailAndKeepsItsError) {
    FileStream stream(file, true);
    ASSERT_EQ(stream.write("part", 4), 0);
    EXPECT_EQ(stream.seek(-5), 1);
    EXPECT_EQ(stream.hasError(), 1);
    EXPECT_EQ(stream.commit(), 1);
    EXPECT_EQ(lastError(), (Recorded{1, 7}));   // the first cause, not the commit
    expectOriginalKept();
}

TEST_F(FileSaving, AReadOnlyFileIsNotReplaced) {
    // Replacing a file by rename needs only rights on the directory, so the file's own permissions
    // have to be looked at separately.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    FileStream stream(file, true);
    EXPECT_EQ(lastError(), (Recorded{1, 1}));
    EXPECT_EQ(stream.write("x", 1), 1);
    EXPECT_EQ(stream.commit(), 1);
    expectOriginalKept();
}

TEST_F(FileSaving, AFlushThatFailsAtTheCommitIsAFailedWrite) {
    FileStream stream(file, true);
    std::string content(2000, 'n');   // still in the stream's buffer
    ASSERT_EQ(stream.write(content.data(), static_cast<std::uint16_t>(content.size())), 0);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Only the soft limit is lowered; the hard limit stays, so the old soft limit can be set
    // again.
    rlimit small = saved;
    small.rlim_cur = 100;
    // Going over the limit raises SIGXFSZ, which by default ends the process; ignored, it lets the
    // write fail with an error instead.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
    // No assertion stands before the restore, as the limit holds for the whole process and would
    // spoil later writes.
    int result = stream.commit();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(result, 1);
    EXPECT_EQ(lastError(), (Recorded{1, 4}));
    EXPECT_EQ(stream.hasError(), 1);
    expectOriginalKept();
}

}  // namespace
