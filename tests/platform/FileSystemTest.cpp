/*
 * Exercises the platform layer's file functions on real files: wildcard matching, directory search
 * with attribute masks, splitting and resolving paths, the current directory, drives and access
 * tests. The search tests share a fixture that fills a new temporary directory before each test,
 * so the names, counts and sizes they expect depend on that set of entries. Pattern and
 * path-splitting tests are tables of strings and touch no files. The current directory belongs to
 * the whole process, so the test that changes it puts it back as its last step.
 */
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/platform/TemporaryDirectory.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

std::vector<std::string> namesOf(const std::vector<DirectoryEntry>& entries) {
    std::vector<std::string> names;
    for (const DirectoryEntry& e : entries) names.push_back(e.name);
    return names;
}

// A trailing ".*" may match nothing, so "*.*" accepts README and "vrq.*" accepts plain vrq. Letter
// case is ignored, and "?" stands for exactly one character, so "a?.per" takes a1.per but not
// a12.per.
TEST(MatchesPattern, WildcardsAndTheOldDotStarRule) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // "*abc" on "abcabc" needs the star to give up its first match: stopping at the first "abc"
    // would leave three characters over. An empty pattern does not match a non-empty name.
    const Case cases[] = {
        {"radio1.per", "*.per", true},   {"RADIO1.PER", "*.per", true},  {"radio1.pe", "*.per", false},
        {"radio1.per.bak", "*.per", false}, {"net.net", "*.*", true},   {"README", "*.*", true},
        {"README", "*.per", false},      {"a1.per", "a?.per", true},     {"a12.per", "a?.per", false},
        {"vrq", "vrq.*", true},          {"vrq.net", "vrq.*", true},     {"xvrq.net", "vrq.*", false},
        {"abcabc", "*abc", true},        {"", "*", true},                {"x", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(matchesPattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

class DirectorySearch : public ::testing::Test {
protected:
    // Four files and two directories. Only b.per has content, five bytes, for the size check. The
    // upper-case a.PER tests letter case, sub.per is a directory whose name fits the file pattern,
    // and the names with a leading dot count as hidden.
    void SetUp() override {
        writeWholeFile(dir / "b.per", "12345");
        writeWholeFile(dir / "a.PER", "");
        writeWholeFile(dir / "net.net", "");
        writeWholeFile(dir / ".hidden.per", "");
        fs::create_directory(dir / "sub.per");
        fs::create_directory(dir / ".config");
    }
    TemporaryDirectory dir;
};

TEST_F(DirectorySearch, FilesOnlyUnlessDirectoriesAreAskedFor) {
    // The comparison includes the order, so results must come sorted by name. With mask 0 both
    // sub.per and .hidden.per match the pattern but are left out. Each bit in the mask adds a kind
    // to the plain files; it does not select that kind alone.
    EXPECT_EQ(namesOf(searchDirectory(dir / "*.per", 0)), (std::vector<std::string>{"a.PER", "b.per"}));
    EXPECT_EQ(namesOf(searchDirectory(dir / "*.per", kAttributeDirectory)),
              (std::vector<std::string>{"a.PER", "b.per", "sub.per"}));
    EXPECT_EQ(namesOf(searchDirectory(dir / "*.per", kAttributeDirectory | kAttributeHidden)),
              (std::vector<std::string>{".hidden.per", "a.PER", "b.per", "sub.per"}));
}

TEST_F(DirectorySearch, EntriesCarryTheirAttributesAndSize) {
    auto all = searchDirectory(dir / "*.*", kAttributeDirectory | kAttributeHidden | kAttributeSystem);
    // Returns a copy of the entry with this name. The name must be in the result, because the end
    // iterator may not be dereferenced.
    auto find = [&](const std::string& name) {
        return *std::find_if(all.begin(), all.end(), [&](const DirectoryEntry& e) { return e.name == name; });
    };
    EXPECT_EQ(find("sub.per").attributes, kAttributeDirectory);   // a plain directory: exactly the directory bit
    EXPECT_EQ(find(".config").attributes, kAttributeDirectory | kAttributeHidden);
    EXPECT_EQ(find("b.per").attributes, 0);
    EXPECT_EQ(find("b.per").size, 5u);
    EXPECT_EQ(all.size(), 6u);   // no "." or ".."
}

TEST_F(DirectorySearch, ReadOnlyFilesAreFoundAndMarked) {
    // This replaces the whole mode, so no write bit remains. The search below passes mask 0 and
    // still gets the file: read-only is reported without having to be asked for.
    fs::permissions(dir / "b.per", fs::perms::owner_read);
    auto found = searchDirectory(dir / "b.per", 0);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].attributes, kAttributeReadOnly);
}

TEST_F(DirectorySearch, AnExactNameFindsOneEntryOrNone) {
    EXPECT_EQ(namesOf(searchDirectory(dir / "net.net", 0)), std::vector<std::string>{"net.net"});
    EXPECT_TRUE(searchDirectory(dir / "NET.NET", 0).empty());   // exact names keep their letter case
    // The mask applies to exact names as well: sub.per exists, but it is a directory and was not
    // asked for.
    EXPECT_TRUE(searchDirectory(dir / "sub.per", 0).empty());
    EXPECT_EQ(namesOf(searchDirectory(dir / "sub.per", kAttributeDirectory)), std::vector<std::string>{"sub.per"});
    // A parent directory that does not exist gives an empty result, not an exception.
    EXPECT_TRUE(searchDirectory(dir / "missing" / "*.*", kAttributeDirectory).empty());
    EXPECT_EQ(entryAttributes(dir / "sub.per"), kAttributeDirectory);
    EXPECT_FALSE(entryAttributes(dir / "missing").has_value());
}

TEST(SplitPath, JoinsBackToThePath) {
    struct Case {
        const char* path;
        PathParts parts;
    };
    const Case cases[] = {
        {"/home/user/radio1.per", {"/", "home/user/", "radio1", ".per"}},
        {"/", {"/", "", "", ""}},
        {"radio1.per", {"", "", "radio1", ".per"}},
        {"work.d/radio1", {"", "work.d/", "radio1", ""}},   // a dot in a directory is no extension
        {"/a/archive.tar.gz", {"/", "a/", "archive.tar", ".gz"}},
        {"/a/.profile", {"/", "a/", ".profile", ""}},
        {"/a/..", {"/", "a/", "..", ""}},
        {"/a/b/", {"/", "a/b/", "", ""}},
    };
    for (const Case& c : cases) {
        PathParts p = splitPath(c.path);
        EXPECT_EQ(p.root, c.parts.root) << c.path;
        EXPECT_EQ(p.directory, c.parts.directory) << c.path;
        EXPECT_EQ(p.name, c.parts.name) << c.path;
        EXPECT_EQ(p.extension, c.parts.extension) << c.path;
        EXPECT_EQ(p.root + p.directory + p.name + p.extension, c.path);
    }
}

// The whole extension is compared, without regard to letter case. A last component that is nothing
// but ".per" has no extension, in line with how splitPath treats .profile.
TEST(HasExtension, LooksAtTheLastComponentOnly) {
    EXPECT_TRUE(hasExtension("/x/radio.per", ".per"));
    EXPECT_TRUE(hasExtension("/x/RADIO.PER", ".per"));
    EXPECT_FALSE(hasExtension("/x/radio.per/file", ".per"));
    EXPECT_FALSE(hasExtension("/x.per/radio", ".per"));
    EXPECT_FALSE(hasExtension("/x/radio.perx", ".per"));
    EXPECT_FALSE(hasExtension("/x/.per", ".per"));
}

TEST(FullPath, ResolvesDotsAndRelativePaths) {
    auto current = currentDirectory();
    ASSERT_TRUE(current.has_value());
    // The ".." removes b and the single dot vanishes. Going up from the root stays at the root, as
    // the last check shows.
    EXPECT_EQ(fullPath("/a/b/../c/./d.per"), fs::path("/a/c/d.per"));
    EXPECT_EQ(fullPath("x.per"), *current / "x.per");
    EXPECT_EQ(fullPath("/.."), fs::path("/"));
}

TEST(CurrentDirectory, CanBeChangedAndRestored) {
    TemporaryDirectory dir;
    auto saved = currentDirectory();
    ASSERT_TRUE(saved.has_value());
    ASSERT_TRUE(setCurrentDirectory(dir.path()));
    // Both sides are made canonical because the temporary path may lead through a symbolic link,
    // and then the two texts could differ for the same directory.
    EXPECT_EQ(fs::canonical(*currentDirectory()), fs::canonical(dir.path()));
    EXPECT_FALSE(setCurrentDirectory(dir / "missing"));
    // This must come before dir is destroyed, or the process would be left standing in a removed
    // directory.
    ASSERT_TRUE(setCurrentDirectory(*saved));
}

TEST(Drives, OnlyTheRootAndNoFloppies) {
    EXPECT_EQ(driveRoots(), std::vector<std::string>{"/"});
    EXPECT_EQ(floppyDriveCount(), 0);
}

TEST(AccessTests, ExistenceKindAndPermissions) {
    TemporaryDirectory dir;
    writeWholeFile(dir / "f", "x");
    EXPECT_TRUE(fileExists(dir / "f"));
    // fileExists asks for existence alone, so a directory counts too; the next checks tell the
    // kinds apart.
    EXPECT_TRUE(fileExists(dir.path()));
    EXPECT_FALSE(fileExists(dir / "missing"));
    EXPECT_TRUE(isRegularFile(dir / "f"));
    EXPECT_FALSE(isRegularFile(dir.path()));
    EXPECT_TRUE(isDirectory(dir.path()));
    EXPECT_FALSE(isDirectory(dir / "f"));
    EXPECT_TRUE(canRead(dir / "f"));
    EXPECT_TRUE(canWrite(dir / "f"));
    EXPECT_FALSE(canRead(dir / "missing"));
    fs::permissions(dir / "f", fs::perms::owner_read);
    EXPECT_FALSE(canWrite(dir / "f"));   // also for root: no write bit is read-only
    // Root may read a file whatever its mode bits say, so the unreadable case holds only for other
    // users.
    if (::geteuid() != 0) {
        fs::permissions(dir / "f", fs::perms::none);
        EXPECT_FALSE(canRead(dir / "f"));
    }
}

}  // namespace
