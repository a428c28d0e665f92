/*
 * Checks a record whose members are built from a table of descriptors: lookup by field name,
 * validation per variant, and the row count codec it borrows from its caller. The sample table
 * gives each row one special trait, so a test can tell by the member's index which rule was
 * applied.
 */
#include "model/DescribedRecord.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "model/CodePlug.h"
#include "model/ErrorList.h"
#include "tests/support/RecordingPresenter.h"

namespace {

using enum MemberCodec;
using enum MemberView;

// A record over bytes 300..303 with every kind of row the three parts use:
// one name, two names, none, a lent row count, a member tested in no variant.
constexpr MemberDescriptor kRows[] = {
    {300, 0xF0, ByteBits, 0, 9, 1, TA, {TA}},
    {300, 0x0F, ByteBits, 0, 9, 1, CLIM_ENABLE, {CLIM, CLIM_ENABLE}},
    {301, 0xFF, RowCount, 0, 8, 1, NO_FIELD},
    {302, 0xFF, ByteBits, 0, 9, 1, NO_FIELD, {}, Unchecked},
    {303, 0xFF, ByteBits, 0, 9, 1, TB, {TB}, Variant1},
};

class SampleRecord : public DescribedRecord {
public:
    SampleRecord(CodePlug* owner, std::span<FieldCodec* const> counts)
        : DescribedRecord(owner, kRows, 300, 304, {}, counts) {}
};

class DescribedRecordTest : public ::testing::Test {
protected:
    DescribedRecordTest() { DependencyList.clear(); }
    ~DescribedRecordTest() override { DependencyList.clear(); }

    RecordingPresenter presenter;
    NumberedMessageTable messages;
    // Turns an internal error into a FatalErrorRaised exception that a test can expect.
    FatalErrorTrap fatalTrap;
    CodePlug plug;
    ByteBitsCodec count{&plug, 301, NO_FIELD, 0, 8, 1, 0xFF};
    std::array<FieldCodec* const, 1> counts{&count};
};

TEST_F(DescribedRecordTest, FindsAMemberUnderEachOfItsNamesAndLendsTheRowCount) {
    SampleRecord record(&plug, counts);
    ASSERT_EQ(record.memberCount(), std::size(kRows));
    EXPECT_EQ(record.findMember(TA), &record.member(0));
    EXPECT_EQ(record.findMember(CLIM), &record.member(1));
    EXPECT_EQ(record.findMember(CLIM_ENABLE), &record.member(1));
    EXPECT_EQ(record.findMember(TB), &record.member(4));
    // Rows 2 and 3 have no name, yet looking up NO_FIELD must not return either of them. An unused
    // name slot must not count as field 0 either, or ACCESS_AUTHORISATION would be found.
    EXPECT_EQ(record.findMember(NO_FIELD), nullptr);
    EXPECT_EQ(record.findMember(ACCESS_AUTHORISATION), nullptr) << "field 0 is no default name";
    EXPECT_EQ(&record.member(2), &count);
}

TEST_F(DescribedRecordTest, ValidatesOnlyTheMembersItsViewsSelect) {
    SampleRecord record(&plug, counts);
    (*plug.image())[302] = 200;  // out of range, but tested in no variant
    (*plug.image())[303] = 200;  // out of range, tested in variant 1 only
    ErrorList list;
    // Both calls share one list. The single entry after the second call therefore shows that
    // variant 0 added nothing and that byte 302 was skipped again.
    EXPECT_EQ(record.validate(0, &list), 1);
    EXPECT_EQ(record.state(0), ResultValid);
    EXPECT_EQ(record.validate(1, &list), 0);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(record.state(1), ResultInvalid);
}

TEST_F(DescribedRecordTest, ARecordWithoutTheRowCountsItBorrowsIsAnInternalError) {
    EXPECT_THROW(SampleRecord(&plug, {}), FatalErrorRaised);
}

}  // namespace
