/*
 * Runs NetworkPart against a code plug image held in memory and checks what its codecs, rules and
 * tables do to single bytes. The base fixture attaches the part to a plug, fills it with valid
 * values and encodes it, so a test can break one field and see that fault alone. Codecs work on
 * the image directly, while the frequency plan goes through a cache that encode writes out and
 * decode reloads. Derived fixtures add a second plug as a copy source, and images of arbitrary
 * bytes with or without a personality part.
 */
#include "model/NetworkPart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "model/CommonPart.h"
#include "model/DerivedCodecs.h"
#include "model/ErrorList.h"
#include "model/FieldId.h"
#include "model/LinkedFields.h"
#include "model/PersonalityPart.h"
#include "tests/model/CommonPartFixture.h"
#include "tests/model/NamedReportedField.h"
#include "tests/support/RecordingPresenter.h"

namespace {

using Record = NetworkParamsRecord;

constexpr std::int32_t kBaseReceive = 400'000'000;
constexpr std::int32_t kBaseTransmit = 410'000'000;

// Stores the lower limit in force into every member, in member order, then
// the few table cells whose defaults are not valid: one control channel and
// the base entry of the frequency plan. The part is then valid.
void writeValidNetwork(NetworkPart& part) {
    for (std::size_t i = 0; i < part.params().memberCount(); ++i) part.params().member(i).setDefault();
    // Arguments run value, row, column: channel 1 goes into row 0, column 0. The stored count
    // cannot express an empty list, so row 0 is in use and has to hold an acceptable channel.
    part.controlChannelList().setValueAt(1, 0, 0);
    // Column 1 is the receive frequency and column 2 the transmit frequency. The two must differ,
    // since a frequency that occurs twice in the plan is refused as a duplicate.
    part.channelFrequencyPlan().setValueAt(kBaseReceive, 0, 1);
    part.channelFrequencyPlan().setValueAt(kBaseTransmit, 0, 2);
    // Setting a plan cell changes only its cache. Without this call the image would lack both
    // frequencies and a later decode would drop them.
    part.encode();
}

class NetworkPartTest : public ::testing::Test {
protected:
    // The parts are attached before values are written, because limits and rules reach other
    // fields through the plug. The dependency list is emptied last, so nothing collected while
    // filling the image carries over into a test.
    NetworkPartTest() {
        // The place of the personality part stays empty here; NetworkPartAnyImageTest fills it.
        plug.attachParts(&common, &network, nullptr);
        common_part_test::writeValidRadioData(plug);
        setPartPresent(1, &common);
        setPartPresent(1, &network);
        writeValidNetwork(network);
        setReportedFieldLookup(&namedReportedField);
        // With these short texts a conflict box begins with "conflict " and the first name
        // inserted, which is what boxStartsWith looks for.
        messages.texts[31] = "conflict %s%s%s%s%s";
        messages.texts[27] = "invalid %s";
        DependencyList.clear();
        DependencyList.setCollecting(1);
    }
    // The lookup and the dependency list outlive the fixture, so both are put back; otherwise the
    // next test in the same process would start with leftovers.
    ~NetworkPartTest() override {
        setReportedFieldLookup(nullptr);
        DependencyList.clear();
        DependencyList.setCollecting(1);
    }

    // Gives a live reference into the image: assigning through it changes the stored byte without
    // passing a codec, a range check or the checksum.
    std::uint8_t& byte(std::uint16_t at) { return (*plug.image())[at]; }
    FieldCodec& member(Record::Member which) { return network.params().member(which); }
    // Starts from -1, so a codec that leaves its argument alone is not mistaken for one that read
    // a zero.
    std::int32_t value(Record::Member which) {
        std::int32_t shown = -1;
        member(which).getValue(shown);
        return shown;
    }
    // Searching backwards from position 0 can match only at the start of the text, so a field
    // named later in a box does not count.
    bool boxStartsWith(const std::string& start) const {
        return std::any_of(presenter.boxes.begin(), presenter.boxes.end(),
                           [&](const RecordedBox& box) { return box.text.rfind(start, 0) == 0; });
    }

    RecordingPresenter presenter;
    NumberedMessageTable messages;
    FatalErrorTrap fatalTrap;
    // Declared before the parts because they are built with its address: members are constructed
    // in this order and destroyed in reverse, so the plug outlives both.
    CodePlug plug;
    CommonPart common{&plug};
    NetworkPart network{&plug};
};

// --- The member map -------------------------------------------------------

TEST_F(NetworkPartTest, EveryMemberViewsTheBitsItsRowDescribes) {
    // Stops the test on a wrong count, since the loop indexes the map up to the constant.
    ASSERT_EQ(network.params().memberCount(), std::size_t{Record::kMemberCount});
    for (std::size_t i = 0; i < Record::kMemberCount; ++i) {
        const MemberDescriptor& row = network.params().descriptor(i);
        FieldCodec& codec = network.params().member(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(codec.offset(), row.offset);
        EXPECT_EQ(codec.fieldId(), row.id);
        // Mask, limits and step are read through RangedCodec, so each member has to be one; the
        // assertion ends the test before a null pointer is used.
        auto* ranged = dynamic_cast<RangedCodec*>(&codec);
        ASSERT_NE(ranged, nullptr);
        EXPECT_EQ(ranged->mask(), row.mask);
        EXPECT_EQ(ranged->minimum(), row.min);
        EXPECT_EQ(ranged->maximum(), row.max);
        EXPECT_EQ(ranged->step(), row.step);
        EXPECT_LT(row.offset, Record::kEnd);
        EXPECT_GE(row.offset, Record::kFirstByte);
    }
}

// The rules reach these fields through the record's own codec objects.
TEST_F(NetworkPartTest, TheRulesReadTheFieldsAsTheRecordHoldsThem) {
    // Addresses are compared, not values: two codecs over the same bits would agree on the value,
    // yet a rule would then not be working on the record's own object.
    for (FieldId id : {NETWORK_TYPE, NETWORK_OPERATOR_ID_H, LENGTH_OF_AREA, LENGTH_OF_ZONE, NETWORK_DIALLING_PLAN,
                       LOWEST_CHANNEL_NUMBER, HIGHEST_CHANNEL_NUMBER, CONVENTIONAL_MODE_INHIBIT, HUNT_OPTION,
                       HOME_ZONE, BLOCK_L_SIZE, BLOCK_M_SIZE, BLOCK_S_SIZE}) {
        SCOPED_TRACE(fieldName(id));
        ASSERT_NE(network.findCodec(id), nullptr);
        EXPECT_EQ(&LinkedField(plug, id).codec(), network.findCodec(id));
    }
}

// Each table has to count through the record's own codec object, so that changing the row count
// and writing the count member are the same store and cannot drift apart.
TEST_F(NetworkPartTest, TheTablesCountTheirRowsInTheRecordsCountMembers) {
    EXPECT_EQ(network.accessAuthorisation().countField(), &member(Record::accessAuthorisationCount));
    EXPECT_EQ(network.channelFrequencyPlan().countField(), &member(Record::channelFrequencyPlanCount));
    EXPECT_EQ(network.preferentialNdd().countField(), &member(Record::preferentialNddCount));
    EXPECT_EQ(network.controlChannelList().countField(), &member(Record::controlChannelListCount));
}

// The cases cover the ways a shown value differs from its bits. The control channel count is
// stored less one (32 as 31), tl in tens (250 as 25), and the LM1 and LM4 margins in sixes (42 as
// 7 in the high nibble, 0x70). suppressComprehensiveHunt is inverted, so 1 clears bit 0x80.
// homeZone 511 needs nine bits, of which this case looks at the one in byte 197.
TEST_F(NetworkPartTest, ShownValuesAreStoredInTheRadiosEncoding) {
    struct Case {
        Record::Member member;
        std::int32_t shown;
        std::uint16_t at;
        std::uint8_t mask;
        std::uint8_t stored;  // the bits under the mask
    } cases[] = {
        {Record::controlChannelListCount, 32, 191, 0x1F, 31},
        {Record::controlChannelListCount, 1, 191, 0x1F, 0},
        {Record::tl, 250, 180, 0xFF, 25},
        {Record::rssiMarginLevelLm4, 42, 194, 0xF0, 0x70},
        {Record::rssiMarginLevelLm1, 12, 192, 0x0F, 2},
        {Record::rssiMarginLevelLm5, 31, 208, 0x1F, 31},  // unscaled
        {Record::suppressComprehensiveHunt, 1, 197, 0x80, 0x00},
        {Record::suppressComprehensiveHunt, 0, 197, 0x80, 0x80},
        {Record::homeZone, 511, 197, 0x01, 0x01},
        {Record::channelVotingTimer, 60, 199, 0xFC, 60 << 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        // The bits under the mask start as the opposite of the expected ones, so a setValue that
        // wrote nothing would fail. For a count of 32 the byte goes from 0xE0 to 0xFF.
        byte(c.at) = static_cast<std::uint8_t>(~c.stored & 0xFF);  // every other bit set, to see it stay
        const std::uint8_t others = byte(c.at) & static_cast<std::uint8_t>(~c.mask);
        member(c.member).setValue(c.shown);
        EXPECT_EQ(byte(c.at) & c.mask, c.stored);
        EXPECT_EQ(byte(c.at) & static_cast<std::uint8_t>(~c.mask), others);
        EXPECT_EQ(value(c.member), c.shown);
    }
}

TEST_F(NetworkPartTest, ByteOneNinetyOneZeroCountsNoNddAndOneControlChannel) {
    // Two counts share this byte. The control channel count in the low five bits is stored less
    // one, so zero stands for one row; the NDD count has no such offset.
    byte(191) = 0x00;
    EXPECT_EQ(value(Record::preferentialNddCount), 0);
    EXPECT_EQ(value(Record::controlChannelListCount), 1);
    EXPECT_EQ(network.controlChannelList().rowCount(), 1);
}

TEST_F(NetworkPartTest, ScaledTimerStoredZeroFailsItsRange) {
    // The codec hands back the stored zero as it is, without lifting it to the minimum, and leaves
    // it to isValid to refuse it.
    byte(180) = 0;
    EXPECT_EQ(value(Record::tl), 0);
    EXPECT_EQ(member(Record::tl).isValid(0), 0);
}

TEST_F(NetworkPartTest, DefaultsFollowTheLimitsInForce) {
    // The default of the highest channel is its lower limit in force, here the lowest channel 40,
    // so that bound has to be stored first.
    member(Record::lowestChannelNumber).setValue(40);
    member(Record::highestChannelNumber).setDefault();
    EXPECT_EQ(value(Record::highestChannelNumber), 40);

    // blockMSize takes its lower limit from blockLSize and so defaults to 4; the 9 in blockSSize
    // does not raise it.
    member(Record::blockLSize).setValue(4);
    member(Record::blockSSize).setValue(9);
    member(Record::blockMSize).setDefault();
    EXPECT_EQ(value(Record::blockMSize), 4);
    // With the part marked absent, the neighbouring block size no longer bounds the field and the
    // same default drops to 0.
    setPartPresent(0, &network);
    member(Record::blockMSize).setDefault();
    EXPECT_EQ(value(Record::blockMSize), 0);

    // Defaults are shown values, so they pass through the encoding as well: 0 becomes a set bit
    // 0x80 and the smallest count, 1, becomes 0. Both bytes start with the opposite bits to make
    // the write visible.
    byte(197) = 0x00;
    member(Record::suppressComprehensiveHunt).setDefault();
    EXPECT_EQ(byte(197) & 0x80, 0x80);
    byte(191) = 0xFF;
    member(Record::controlChannelListCount).setDefault();
    EXPECT_EQ(byte(191) & 0x1F, 0);
}

TEST_F(NetworkPartTest, OperatorIdAndHomeZoneFollowTheNetworkType) {
    // The first range holds while NETWORK_TYPE is 1, the second while it is 0.
    member(Record::networkType).setValue(0);
    // There are two kinds of refusal. 128 and 512 lie beyond the field under either type and give
    // ResultInvalid. 100 under type 1 and 300 under type 0 would be accepted under the other type
    // and give ResultConflict.
    EXPECT_EQ(member(Record::networkOperatorId).checkValue(100, 0), ResultValid);
    EXPECT_EQ(member(Record::networkOperatorId).checkValue(128, 0), ResultInvalid);
    EXPECT_EQ(member(Record::homeZone).checkValue(15, 0), ResultValid);
    EXPECT_EQ(member(Record::homeZone).checkValue(300, 0), ResultConflict);
    member(Record::networkType).setValue(1);
    EXPECT_EQ(member(Record::networkOperatorId).checkValue(100, 0), ResultConflict);
    EXPECT_EQ(member(Record::networkOperatorId).checkValue(3, 0), ResultValid);
    EXPECT_EQ(member(Record::homeZone).checkValue(300, 0), ResultValid);
    EXPECT_EQ(member(Record::homeZone).checkValue(512, 0), ResultInvalid);
}

TEST_F(NetworkPartTest, AreaLengthIsTriedOnTheAuthorisationIdents) {
    member(Record::networkType).setValue(1);
    member(Record::lengthOfArea).setValue(9);
    network.accessAuthorisation().setRowCount(1);
    network.accessAuthorisation().setValueAt(0, 0, 1);    // class 0: the area length bounds the ident
    network.accessAuthorisation().setValueAt(300, 0, 0);  // needs 9 bits
    // Eight bits end at 255, so the ident 300 turns a length of 8 into a conflict. The length is
    // only tried on the table; the last check sees that the stored 9 is still there.
    EXPECT_EQ(member(Record::lengthOfArea).checkValue(9, 0), ResultValid);
    EXPECT_EQ(member(Record::lengthOfArea).checkValue(8, 0), ResultConflict);
    EXPECT_EQ(value(Record::lengthOfArea), 9);
}

// --- findCodec ------------------------------------------------------------

TEST_F(NetworkPartTest, FindCodecGivesTheMemberOrTableOfAField) {
    // Two ids may share one member, as NETWORK_OPERATOR_ID_H and NETWORK_OPERATOR_ID_B do, and the
    // id of a table gives the table object itself.
    EXPECT_EQ(network.findCodec(NETWORK_TYPE), &member(Record::networkType));
    EXPECT_EQ(network.findCodec(NETWORK_OPERATOR_ID_H), &member(Record::networkOperatorId));
    EXPECT_EQ(network.findCodec(NETWORK_OPERATOR_ID_B), &member(Record::networkOperatorId));
    EXPECT_EQ(network.findCodec(RADIO_CONFIG_BYTE_1_B), &member(Record::radioConfigByte1));
    EXPECT_EQ(network.findCodec(RADIO_CONFIG_BYTE_2), &member(Record::radioConfigByte2));
    EXPECT_EQ(network.findCodec(RADIO_CONFIG_BYTE_2_B), &member(Record::radioConfigByte2));
    EXPECT_EQ(network.findCodec(RSSI_MARGIN_LEVEL_LM5), &member(Record::rssiMarginLevelLm5));
    EXPECT_EQ(network.findCodec(PREFERENTIAL_NDD), &network.preferentialNdd());
    EXPECT_EQ(network.findCodec(CONTROL_CHANNEL_LIST), &network.controlChannelList());
    EXPECT_EQ(network.findCodec(ACCESS_AUTHORISATION), &network.accessAuthorisation());
    EXPECT_EQ(network.findCodec(CHANNEL_FREQUENCY_PLAN), &network.channelFrequencyPlan());
    // An id that the part does not resolve gives null rather than an error, so callers have to
    // test the result. NO_FIELD is among them, although unnamed members carry it.
    for (FieldId none : {NO_FIELD, CHANNEL_FREQ_RX, CONTROL_CHANNEL_HOME, MODEL_NUMBER_IDENTIFIER, OWN_PREFIX})
        EXPECT_EQ(network.findCodec(none), nullptr) << none;
    // Every named member is found under its own id.
    for (std::size_t i = 0; i < Record::kMemberCount; ++i) {
        const FieldId id = network.params().descriptor(i).id;
        if (id != NO_FIELD) {
            EXPECT_EQ(network.findCodec(id), &network.params().member(i)) << id;
        }
    }
}

// --- validate and state ---------------------------------------------------

TEST_F(NetworkPartTest, AValidPartPassesAndListsNothing) {
    ErrorList list;
    EXPECT_EQ(network.validate(&list), 1);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(network.state(), ResultValid);
    EXPECT_TRUE(presenter.boxes.empty());
    EXPECT_EQ(network.valid(), 0);  // callers set the valid word
}

TEST_F(NetworkPartTest, ChecksumIsRecomputedBeforeItIsChecked) {
    // The checksum byte is damaged, yet validate passes because it writes a fresh one first. That
    // leaves the byte correct, so it is damaged again before state, which has to repair it too.
    byte(399) ^= 0x5A;
    EXPECT_EQ(network.validate(nullptr), 1);
    byte(399) ^= 0x5A;
    EXPECT_EQ(network.state(), ResultValid);
    EXPECT_TRUE(ChecksumCodec(&plug, kNetworkChecksum).isValid(0));
}

TEST_F(NetworkPartTest, FailingMembersAreListedWithoutRowAndColumn) {
    // Three members fail, but only the two with field ids can be listed. The list follows the
    // record and not these writes, so NV_CONTINUOUS in byte 153 comes before TL.
    byte(180) = 0;       // TL
    byte(153) = 17;      // NV_CONTINUOUS
    byte(184) = 0xFF;    // networkWord184, which has no field id
    ErrorList list;
    EXPECT_EQ(network.validate(&list), 0);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.items()[0].fieldId, NV_CONTINUOUS);
    EXPECT_EQ(list.items()[1].fieldId, TL);
    for (const ErrorItem& item : list.items()) {
        EXPECT_EQ(item.row, -1);
        EXPECT_EQ(item.column, -1);
    }
    // The list is optional: with null the answer is the same and nothing is collected.
    EXPECT_EQ(network.validate(nullptr), 0);
}

TEST_F(NetworkPartTest, OnlyTheUnnamedMemberFailingStillFailsThePart) {
    // An empty list does not prove a valid part, so a caller has to go by the returned value.
    byte(184) = 0xFF;
    ErrorList list;
    EXPECT_EQ(network.validate(&list), 0);
    EXPECT_TRUE(list.empty());
}

TEST_F(NetworkPartTest, FailingTableCellsAreListedWithTheirRowAndColumn) {
    ControlChannelListTable& channels = network.controlChannelList();
    // Channels 5 and 7 must lie within the bounds, or their cells would fail for that reason
    // instead of for the repeated channel.
    member(Record::highestChannelNumber).setValue(100);
    channels.setRowCount(4);
    channels.setValueAt(5, 1, 0);
    channels.setValueAt(7, 2, 0);
    channels.setValueAt(5, 3, 0);    // the channel of row 1 again
    channels.setValueAt(300, 5, 0);  // beyond the used rows: not checked
    ErrorList list;
    // Each used cell is compared with the others, so both holders of channel 5 are listed, rows 1
    // and 3. Row 0 still has channel 1 from the fixture, and the 7 in row 2 is unique.
    EXPECT_EQ(network.validate(&list), 0);
    ASSERT_EQ(list.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(list.items()[i].fieldId, CONTROL_CHANNEL_LIST);
        EXPECT_EQ(list.items()[i].column, 0);
    }
    EXPECT_EQ(list.items()[0].row, 1);
    EXPECT_EQ(list.items()[1].row, 3);
}

TEST_F(NetworkPartTest, StateFoldsConflictsBelowInvalidValues) {
    // Both bounds are set to channel 1, which the fixture put in row 0. The first state call then
    // proves the part valid before a single field is broken.
    member(Record::highestChannelNumber).setValue(1);
    member(Record::lowestChannelNumber).setValue(1);
    member(Record::networkType).setValue(0);
    member(Record::lengthOfArea).setValue(4);
    EXPECT_EQ(network.state(), ResultValid);

    member(Record::lengthOfArea).setValue(9);  // outside the range of NETWORK_TYPE 0
    EXPECT_EQ(network.state(), ResultConflict);
    EXPECT_TRUE(boxStartsWith("conflict LENGTH_OF_AREA"));

    // The conflict of lengthOfArea still stands, so the changed result shows that one invalid
    // value outranks it.
    byte(180) = 0;  // TL outside its own range
    EXPECT_EQ(network.state(), ResultInvalid);
}

TEST_F(NetworkPartTest, StateShowsNoBoxForTheOperatorId) {
    member(Record::networkType).setValue(1);
    // setValue stores the 100 although the type forbids it. state still answers with a conflict,
    // but the box opens with NETWORK_TYPE and none opens with the operator id.
    member(Record::networkOperatorId).setValue(100);  // beyond 0..3 of NETWORK_TYPE 1
    EXPECT_EQ(network.state(), ResultConflict);
    EXPECT_TRUE(boxStartsWith("conflict NETWORK_TYPE"));
    EXPECT_FALSE(boxStartsWith("conflict NETWORK_OPERATOR_ID_H"));
}

TEST_F(NetworkPartTest, StateChecksTableCellsWithoutReport) {
    ControlChannelListTable& channels = network.controlChannelList();
    channels.setRowCount(2);
    // Checked alone, a repeated channel is ResultDuplicate; folded into the state of the part it
    // becomes ResultInvalid. The boxes are cleared next, so that only what state shows is counted.
    channels.setValueAt(1, 1, 0);  // the channel of row 0 again
    presenter.boxes.clear();
    EXPECT_EQ(network.state(), ResultInvalid);
    EXPECT_TRUE(presenter.boxes.empty());
}

// --- copyFrom, encode and decode -----------------------------------------

class NetworkCopyTest : public NetworkPartTest {
protected:
    // Source and target bytes are drawn in turn over the range of the network part, so the two
    // differ and a byte left uncopied shows up. The fixed seed gives the same bytes on every run.
    NetworkCopyTest() {
        other.attachParts(&otherCommon, &otherNetwork, nullptr);
        common_part_test::writeValidRadioData(other);
        std::mt19937 random(1161);
        for (std::uint16_t at = kNetworkPartFirst; at < kNetworkPartEnd; ++at) {
            byte(at) = static_cast<std::uint8_t>(random());
            (*other.image())[at] = static_cast<std::uint8_t>(random());
        }
    }

    CodePlug other;
    CommonPart otherCommon{&other};
    NetworkPart otherNetwork{&other};
};

TEST_F(NetworkCopyTest, CopiesEveryStoredBitButTheUnnamedGroups) {
    // These differ from the target's own present value 1 and valid word 0, so both have to arrive
    // through the copy.
    setPartPresent(2, &otherNetwork);
    otherNetwork.setValid(1);
    const std::uint8_t own207 = byte(207), own208 = byte(208);
    // Taken by value before the call, to serve both as the expected bytes and as proof that the
    // source is not written to.
    const CodePlugImage source = *other.image();

    network.copyFrom(otherNetwork);

    for (std::uint16_t at = kNetworkPartFirst; at < kNetworkChecksum.checksumByte; ++at) {
        if (at == 207 || at == 208) continue;
        EXPECT_EQ(byte(at), source[at]) << at;
    }
    // Only the high nibble of 207 and the low five bits of 208 are copied; the rest stays the
    // target's. A source byte 0xA5 over an own 0x3C gives 0xAC in byte 207.
    EXPECT_EQ(byte(207), (source[207] & 0xF0) | (own207 & 0x0F));
    EXPECT_EQ(byte(208), (source[208] & 0x1F) | (own208 & 0xE0));
    // The source's checksum would not do, because the bits kept in 207 and 208 may differ. It is
    // computed over the target's own bytes.
    EXPECT_EQ(byte(399), stretchChecksum(*plug.image(), 147, 399));
    EXPECT_EQ(network.present(), 2);  // the dealer edition stores the value unchanged
    EXPECT_EQ(network.valid(), 1);
    EXPECT_TRUE(std::equal(source.bytes, source.bytes + kImageSize, other.image()->bytes));  // source untouched
}

TEST_F(NetworkCopyTest, CopiesTheCachedFrequenciesOfEveryRow) {
    ChannelFrequencyPlanTable& plan = otherNetwork.channelFrequencyPlan();
    plan.setValueAt(0, 0, 0);
    plan.setValueAt(kBaseReceive, 0, 1);
    // Until encode runs, this value exists only in the source's cache, and a copy of the image
    // bytes alone would lose it.
    plan.setValueAt(kBaseTransmit, 14, 2);  // far beyond the used rows, not yet encoded
    network.copyFrom(otherNetwork);
    std::int32_t receive = 0, transmit = 0;
    network.channelFrequencyPlan().getValueAt(receive, 0, 1);
    network.channelFrequencyPlan().getValueAt(transmit, 14, 2);
    EXPECT_EQ(receive, kBaseReceive);
    EXPECT_EQ(transmit, kBaseTransmit);
}

TEST_F(NetworkCopyTest, APartOfAnotherKindCopiesNothing) {
    const CodePlugImage before = *plug.image();
    // The whole image is compared, so a refused copy may not even refresh the checksum. Copying a
    // part onto itself is held to the same.
    network.copyFrom(otherCommon);
    EXPECT_TRUE(std::equal(before.bytes, before.bytes + kImageSize, plug.image()->bytes));
    network.copyFrom(network);
    EXPECT_TRUE(std::equal(before.bytes, before.bytes + kImageSize, plug.image()->bytes));
}

TEST_F(NetworkPartTest, EncodeWritesCachedFrequenciesAndDecodeReadsThemBack) {
    ChannelFrequencyPlanTable& plan = network.channelFrequencyPlan();
    const std::uint8_t before[2] = {byte(311), byte(312)};
    plan.setValueAt(kBaseReceive + 5'000, 0, 1);
    EXPECT_EQ(byte(311), before[0]);  // only the cache changed
    EXPECT_EQ(byte(312), before[1]);
    // Overwritten so that a correct checksum afterwards can only come from encode.
    byte(399) = 0;
    network.encode();
    // The word is stored high byte first and counts steps of 5,000 above a base, so the 5,000
    // added here raises it by exactly one.
    const std::uint16_t word = static_cast<std::uint16_t>(byte(311) << 8 | byte(312));
    EXPECT_EQ(word, (kBaseReceive + 5'000 - common_part_test::kBase270MHz) / 5000);
    EXPECT_EQ(byte(399), stretchChecksum(*plug.image(), 147, 399));

    plan.setValueAt(kBaseReceive, 0, 1);  // cache only
    // decode discards what was not encoded: the cached 400,000,000 gives way to the 400,005,000
    // still in the image.
    network.decode();
    std::int32_t receive = 0;
    plan.getValueAt(receive, 0, 1);
    EXPECT_EQ(receive, kBaseReceive + 5'000);
}

// --- any image whatever ---------------------------------------------------

class NetworkPartAnyImageTest : public NetworkPartTest, public ::testing::WithParamInterface<bool> {
protected:
    // The base constructor has already attached the plug without a personality part, so for a true
    // parameter all three parts are attached anew.
    NetworkPartAnyImageTest() {
        if (GetParam()) {
            plug.attachParts(&common, &network, &personality);
            setPartPresent(1, &personality);
        }
    }

    // Some model code of the table, or any code at all.
    std::uint16_t modelCode(std::mt19937& random) {
        // Half of the draws take any 16-bit code and the rest one of the four listed, which chance
        // alone would rarely hit among 65,536.
        if (random() % 2) return static_cast<std::uint16_t>(random());
        static const std::uint16_t known[] = {0x0400, 0x0401, 0x040C, 0x0418};
        return known[random() % std::size(known)];
    }

    // Runs validation, state, encode and decode once on the current image. What counts is that
    // each answer is one of the permitted values and that no fatal error is raised; whether the
    // image is valid is left open.
    void expectAnswers(const char* what) {
        SCOPED_TRACE(what);
        presenter.defaultAnswer = (presenter.boxes.size() % 2) == 0;
        try {
            ErrorList list;
            const int validated = network.validate(&list);
            EXPECT_TRUE(validated == 0 || validated == 1);
            // The rule holds in this direction only: a failed part can leave the list empty too,
            // when the failing member has no field id.
            if (validated == 1) {
                EXPECT_TRUE(list.empty());
            }
            const ValidationResult state = network.state();
            EXPECT_TRUE(state == ResultInvalid || state == ResultValid || state == ResultConflict) << state;
            const int recordValid = network.params().validate(1, nullptr);
            EXPECT_TRUE(recordValid == 0 || recordValid == 1);
            const ValidationResult recordState = network.params().state(1);
            EXPECT_TRUE(recordState == ResultInvalid || recordState == ResultValid || recordState == ResultConflict);
            network.encode();
            network.decode();
        } catch (const FatalErrorRaised& fatal) {
            // Recorded as a failure instead of ending the test, so the remaining images are still
            // tried.
            ADD_FAILURE() << "fatal error " << fatal.module << ", " << fatal.line;
        }
        presenter.boxes.clear();
    }

    PersonalityPart personality{&plug};
};

TEST_P(NetworkPartAnyImageTest, ValidateAndStateAnswerOnAnyImage) {
    std::mt19937 random(970);
    // All bits clear, all bits set and the two alternating patterns put each bit of the image in
    // both states.
    for (std::uint8_t fill : {std::uint8_t{0x00}, std::uint8_t{0xFF}, std::uint8_t{0x55}, std::uint8_t{0xAA}}) {
        std::fill(plug.image()->bytes, plug.image()->bytes + kImageSize, fill);
        expectAnswers("filled");
        common_part_test::putWord(*plug.image(), 6, 0x0420);
        expectAnswers("filled, known model");
    }
    for (int round = 0; round < 60; ++round) {
        for (std::uint8_t& b : plug.image()->bytes) b = static_cast<std::uint8_t>(random());
        common_part_test::putWord(*plug.image(), 6, modelCode(random));
        // The bytes were replaced without the part's knowledge, so its cached frequencies are
        // reloaded; otherwise the encode in expectAnswers would write the previous round's values
        // over them.
        network.decode();
        // Every third round, 20 of the 60, runs with the part marked absent, which takes some
        // limits between fields out of force.
        setPartPresent(round % 3 == 0 ? 0 : 1, &network);
        expectAnswers("random");
    }
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutPersonality, NetworkPartAnyImageTest, ::testing::Bool());

}  // namespace
