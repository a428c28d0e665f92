/*
 * Checks how a password is turned into a fixed-width field and later matched against it, as a
 * salted hash or as the clear text that older files hold. hashPassword returns no field for text
 * it refuses, and passwordMatches handles both kinds of field, which isHashedPassword tells apart
 * by their content. The work factor is shared state: the PasswordHashing fixture lowers it and
 * puts it back, and the last test depends on finding the program's value.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "shell/PasswordHash.h"

namespace {

// Stops at the first zero byte. In a field without one, std::find returns the end and the whole
// array becomes the text.
std::string fieldText(const PasswordField& field) {
    return std::string(field.data(), std::find(field.begin(), field.end(), '\0') - field.begin());
}

// Cheap hashes keep the tests fast; the stored work factor travels with each hash.
class PasswordHashing : public ::testing::Test {
protected:
    void SetUp() override { setPasswordWorkFactor(kMinPasswordWorkFactor); }
    // Without this the cheap factor would stay set for later tests, and the assertion at the start
    // of TheProgramHashesSlowly could fail.
    void TearDown() override { setPasswordWorkFactor(kProgramPasswordWorkFactor); }
};

TEST_F(PasswordHashing, AHashMatchesOnlyItsOwnTextExactly) {
    std::optional<PasswordField> stored = hashPassword("Vellacor");
    ASSERT_TRUE(stored);
    EXPECT_TRUE(isHashedPassword(*stored));
    EXPECT_TRUE(passwordMatches(*stored, "Vellacor"));
    for (const char* wrong : {"vellacor", "VELLACOR", "Vellaco", "Vellacor ", "", "Vellacorr"})
        EXPECT_FALSE(passwordMatches(*stored, wrong)) << wrong;
    // The explicit length 10 keeps the zero byte and the x after it in the string. A comparison
    // that stopped at the zero would see "Vellacor" and wrongly accept it.
    EXPECT_FALSE(passwordMatches(*stored, std::string("Vellacor\0x", 10)));
}

TEST_F(PasswordHashing, TheFieldHoldsPrintableTextWithinItsWidthAndNoClearText) {
    std::optional<PasswordField> stored = hashPassword("Vellacor");
    ASSERT_TRUE(stored);
    std::string text = fieldText(*stored);
    EXPECT_LE(text.size(), kPasswordMaxLength);
    EXPECT_EQ((*stored)[kPasswordMaxLength], '\0');
    EXPECT_EQ(text.rfind("$P", 0), 0u);
    EXPECT_EQ(text.find("Vellacor"), std::string::npos);
    EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) { return c > 0x20 && c < 0x7F; }));
}

TEST_F(PasswordHashing, EachHashGetsItsOwnSalt) {
    std::optional<PasswordField> first = hashPassword("same");
    std::optional<PasswordField> second = hashPassword("same");
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_TRUE(passwordMatches(*first, "same"));
    EXPECT_TRUE(passwordMatches(*second, "same"));
}

TEST_F(PasswordHashing, EmptyAndLongestPasswordsWorkLongerOnesAreRefused) {
    std::optional<PasswordField> empty = hashPassword("");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(passwordMatches(*empty, ""));
    EXPECT_FALSE(passwordMatches(*empty, " "));

    std::string longest(kPasswordMaxLength, 'x');
    std::optional<PasswordField> full = hashPassword(longest);
    ASSERT_TRUE(full);
    EXPECT_TRUE(passwordMatches(*full, longest));
    EXPECT_FALSE(hashPassword(longest + "x"));
    // With the length given, the zero byte is part of the password; cut at that byte, it would be
    // stored as just "a".
    EXPECT_FALSE(hashPassword(std::string("a\0b", 3)));
}

TEST_F(PasswordHashing, AStoredHashIsCheckedUnderItsOwnWorkFactor) {
    std::optional<PasswordField> stored = hashPassword("Secret");
    ASSERT_TRUE(stored);
    // Changes the current factor after hashing, so the match succeeds only if the factor is taken
    // from the stored field.
    setPasswordWorkFactor(kMinPasswordWorkFactor + 1);
    EXPECT_TRUE(passwordMatches(*stored, "Secret"));
    std::optional<PasswordField> other = hashPassword("Secret");
    ASSERT_TRUE(other);
    EXPECT_NE((*stored)[2], (*other)[2]);
}

TEST_F(PasswordHashing, ATamperedHashMatchesNothing) {
    std::optional<PasswordField> stored = hashPassword("Secret");
    ASSERT_TRUE(stored);
    // Starts after "$P" and the work-factor character, so the prefix and the factor stay as they
    // were stored.
    for (std::size_t i = 3; i < kPasswordMaxLength - 1; ++i) {
        PasswordField changed = *stored;
        changed[i] = changed[i] == 'A' ? 'B' : 'A';
        EXPECT_FALSE(passwordMatches(changed, "Secret")) << "byte " << i;
    }
}

TEST(ClearTextPasswords, OlderFilesHoldClearTextThatIsComparedExactly) {
    PasswordField legacy = clearPasswordField("Vellacor");
    EXPECT_FALSE(isHashedPassword(legacy));
    EXPECT_TRUE(passwordMatches(legacy, "Vellacor"));
    for (const char* wrong : {"vellacor", "Vellaco", "Vellacor1", ""})
        EXPECT_FALSE(passwordMatches(legacy, wrong)) << wrong;
    EXPECT_FALSE(passwordMatches(legacy, std::string("Vellacor\0", 9)));

    EXPECT_TRUE(passwordMatches(clearPasswordField(""), ""));
    EXPECT_FALSE(passwordMatches(clearPasswordField(""), "x"));
}

TEST(ClearTextPasswords, TextThatOnlyLooksLikeAHashIsClearText) {
    for (const char* text : {"$P", "$Password", "$PT", "$PTshort", "$P!AAAAAAAAAAAAAAAAAAAAAAAAAAA"}) {
        PasswordField field = clearPasswordField(text);
        EXPECT_FALSE(isHashedPassword(field)) << text;
        EXPECT_TRUE(passwordMatches(field, text)) << text;
    }
}

TEST(ClearTextPasswords, BytesAfterTheTerminatorAreIgnoredAndAFullFieldIsCut) {
    PasswordField field = clearPasswordField("abc");
    field[10] = 'z';
    EXPECT_TRUE(passwordMatches(field, "abc"));

    PasswordField full;
    // Leaves no terminator in the field, so reading must end by its size; the text is cut and
    // cannot equal a password of the full field size.
    full.fill('q');
    EXPECT_FALSE(passwordMatches(full, std::string(kPasswordFieldSize, 'q')));
}

TEST(ProgramWorkFactor, TheProgramHashesSlowly) {
    ASSERT_EQ(passwordWorkFactor(), kProgramPasswordWorkFactor);
    EXPECT_GE(kProgramPasswordWorkFactor, 19);
    std::optional<PasswordField> stored = hashPassword("Vellacor");
    ASSERT_TRUE(stored);
    // The third character is the factor counted from 'A': a factor of 19 would give 'T'.
    EXPECT_EQ((*stored)[2], 'A' + kProgramPasswordWorkFactor);
    EXPECT_TRUE(passwordMatches(*stored, "Vellacor"));
}

}  // namespace
