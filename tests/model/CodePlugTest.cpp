/*
 * Checks how a CodePlug drives its attached parts and keeps its byte image. The fixture hangs
 * three LoggingPart objects on one plug; a test calls an operation on the plug, then compares the
 * shared log with the expected calls in order or reads image bytes directly. The log only grows,
 * so a test empties it between operations. Tests without the fixture cover result folding, single
 * field validation, the two global plugs and a plug that has no parts.
 */
#include "model/CodePlug.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "model/ErrorList.h"
#include "model/FieldCodec.h"
#include "tests/support/RecordingPresenter.h"

namespace {

// A part that logs every operation the aggregate asks of it.
class LoggingPart : public CodePlugPart {
public:
    // The log is kept by reference, so it must outlive the part; sharing one log is what makes the
    // order of calls between parts visible.
    LoggingPart(CodePlug* owner, std::string name, std::vector<std::string>& log)
        : CodePlugPart(owner), name_(std::move(name)), log_(log) {}

    void refresh() override { log_.push_back(name_ + " refresh"); }
    // Validation passes and isn't logged, so these two calls leave no trace in the log.
    int validate(ErrorList*) override { return 1; }
    ValidationResult state() override { return ResultValid; }
    void copyFrom(const CodePlugPart& source) override {
        copiedFrom = &source;
        log_.push_back(name_ + " copy");
    }
    void encode() override { log_.push_back(name_ + " encode"); }
    void decode() override { log_.push_back(name_ + " decode"); }

    // Holds the address of the last source; null means copyFrom was never called.
    const CodePlugPart* copiedFrom = nullptr;

private:
    std::string name_;
    std::vector<std::string>& log_;
};

class CodePlugTest : public ::testing::Test {
protected:
    // Members are built in declaration order: the log before the parts that refer to it, the plug
    // before the parts that take its address. The parts are attached here, once they exist.
    CodePlugTest() { plug.attachParts(&common, &network, &personality); }

    std::vector<std::string> log;
    CodePlug plug;
    LoggingPart common{&plug, "common", log};
    LoggingPart network{&plug, "network", log};
    LoggingPart personality{&plug, "personality", log};
};

using Log = std::vector<std::string>;

std::array<std::uint8_t, kImageSize> filled(std::uint8_t value) {
    std::array<std::uint8_t, kImageSize> buffer;
    buffer.fill(value);
    return buffer;
}

}  // namespace

// Results 1, 7, 8 and 9 leave the fold valid, 4 makes it a conflict, and 0, 2, 3, 5 and 6 make it
// invalid. In {4, 0, 4} the last conflict doesn't soften the invalid state.
TEST(ResultFold, BadResultsOutweighConflicts) {
    struct Case {
        std::vector<int> results;
        ValidationResult state;
    };
    const Case cases[] = {
        {{}, ResultValid},
        {{1, 1, 7, 8, 9}, ResultValid},
        {{1, 4, 4}, ResultConflict},
        {{4, 2}, ResultInvalid},
        {{4, 0, 4}, ResultInvalid},
        {{3}, ResultInvalid},
        {{5}, ResultInvalid},
        {{6, 1}, ResultInvalid},
    };
    for (const Case& c : cases) {
        ResultFold fold;
        for (int result : c.results) fold.add(result);
        EXPECT_EQ(fold.state(), c.state) << ::testing::PrintToString(c.results);
    }
}

// Byte 30 of a new plug is 0 and fails; a null list gives the same answer without recording it.
// Passing with 3 leaves the old entry in the list.
TEST(CodePlugParts, ValidatingAFieldListsItOnFailure) {
    CodePlug plug;
    ByteBitsCodec codec(&plug, 30, TA, 1, 5, 1, 0xFF);
    ErrorList list;
    EXPECT_EQ(validateField(codec, &list), 0);
    EXPECT_EQ(validateField(codec, nullptr), 0);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.items()[0].fieldId, TA);
    EXPECT_EQ(list.items()[0].row, -1);
    plug.image()->bytes[30] = 3;
    EXPECT_EQ(validateField(codec, &list), 1);
    EXPECT_EQ(list.size(), 1u);
}

TEST(CodePlugParts, ProgramCopiesStartCleared) {
    for (CodePlug* plug : {&WorkingCopy, &DocumentCopy}) {
        ASSERT_NE(plug->image(), nullptr);
        EXPECT_EQ(plug->image()->bytes[0], 0x00);
        EXPECT_EQ(plug->image()->bytes[840], 0xFF);
    }
}

// setPartPresent returns the word it replaces. The network edition stores a requested 2 as 1,
// while 0 still stores 0.
TEST_F(CodePlugTest, PresentWordFollowsTheEdition) {
    EXPECT_EQ(setPartPresent(2, &network, EditionMode::Network), 0);
    EXPECT_EQ(network.present(), 1);
    EXPECT_EQ(setPartPresent(2, &network, EditionMode::Dealer), 1);
    EXPECT_EQ(network.present(), 2);
    EXPECT_EQ(setPartPresent(0, &network, EditionMode::Network), 2);
    EXPECT_EQ(network.present(), 0);
    // This program is the dealer edition.
    EXPECT_EQ(setPartPresent(3, &common), 0);
    EXPECT_EQ(common.present(), 3);
    EXPECT_EQ(setPartPresent(1, nullptr), 0);
}

TEST_F(CodePlugTest, ClearingResetsImageAndWords) {
    for (LoggingPart* part : {&common, &network, &personality}) {
        setPartPresent(1, part);
        part->setValid(1);
    }
    setPartPresent(5, &common);
    plug.image()->bytes[10] = 0x42;
    plug.image()->bytes[845] = 0x00;
    // clear returns the common part's old word: 5 there, against 1 in the other two parts.
    EXPECT_EQ(plug.clear(), 5);
    for (LoggingPart* part : {&common, &network, &personality}) {
        EXPECT_EQ(part->present(), 0);
        EXPECT_EQ(part->valid(), 0);
    }
    EXPECT_EQ(plug.image()->bytes[10], 0x00);
    EXPECT_EQ(plug.image()->bytes[845], 0xFF);
    EXPECT_TRUE(log.empty());
}

// pack and unpack leave out the common part; refresh reaches all three.
TEST_F(CodePlugTest, WholeObjectOperationsCallThePartsInOrder) {
    plug.refresh();
    EXPECT_EQ(log, (Log{"common refresh", "network refresh", "personality refresh"}));
    log.clear();
    plug.pack();
    EXPECT_EQ(log, (Log{"network encode", "personality encode"}));
    log.clear();
    plug.unpack();
    EXPECT_EQ(log, (Log{"network decode", "personality decode"}));
}

TEST_F(CodePlugTest, CopyingTakesEachPartFromTheSamePartOfTheSource) {
    std::vector<std::string> sourceLog;
    CodePlug source;
    LoggingPart sourceCommon{&source, "source common", sourceLog};
    LoggingPart sourceNetwork{&source, "source network", sourceLog};
    LoggingPart sourcePersonality{&source, "source personality", sourceLog};
    source.attachParts(&sourceCommon, &sourceNetwork, &sourcePersonality);

    plug.copyFrom(source);
    EXPECT_EQ(log, (Log{"common copy", "network copy", "personality copy"}));
    EXPECT_EQ(common.copiedFrom, &sourceCommon);
    EXPECT_EQ(network.copiedFrom, &sourceNetwork);
    EXPECT_EQ(personality.copiedFrom, &sourcePersonality);
    EXPECT_TRUE(sourceLog.empty());

    // Copying a plug onto itself asks nothing of the parts.
    log.clear();
    plug.copyFrom(plug);
    EXPECT_TRUE(log.empty());
}

TEST_F(CodePlugTest, LoadingAnImageUnpacksWhateverItCopied) {
    struct Case {
        int kind;
        unsigned first;
        unsigned end;
        Log decoded;
    };
    const Log both{"network decode", "personality decode"};
    const Case cases[] = {
        {0, 0, 0, {}},        {1, 0, 970, both},    {2, 147, 400, {"network decode"}},
        {3, 400, 954, both},  {4, 147, 954, both},
    };
    auto buffer = filled(0x3C);
    for (const Case& c : cases) {
        log.clear();
        // Clearing first keeps bytes of the previous case from passing as loaded ones.
        plug.clear();
        plug.loadImage(c.kind, buffer);
        EXPECT_EQ(plug.image()->bytes[c.first], c.end > c.first ? 0x3C : 0x00) << c.kind;
        // Byte 146 lies just before the region of kind 2, so it shows that a partial load doesn't
        // spill downwards.
        EXPECT_EQ(plug.image()->bytes[146], c.first == 0 && c.end > 0 ? 0x3C : 0x00) << c.kind;
        EXPECT_EQ(log, c.decoded) << c.kind;
    }
}

// The region runs from 147 to 399 (147 + 253 = 400), and the pointer leads into the plug's own
// image. Both parts are encoded though one region is asked for.
TEST_F(CodePlugTest, RegionsArePackedBeforeTheyAreHandedOut) {
    std::uint16_t offset = 0, length = 0;
    std::uint8_t* pointer = nullptr;
    plug.partRegion(RegionNetwork, offset, length, pointer);
    EXPECT_EQ(offset, 147);
    EXPECT_EQ(length, 253);
    EXPECT_EQ(pointer, plug.image()->bytes + 147);
    EXPECT_EQ(log, (Log{"network encode", "personality encode"}));
}

TEST_F(CodePlugTest, OldImagesAreUpgradedThenUnpacked) {
    auto buffer = filled(0x00);
    buffer[6] = 5;
    buffer[756] = 0x99;
    plug.loadImage(RegionWholeImage, buffer);
    // Drops the decodes of the first load, so the log shows those of loadOldImage alone.
    log.clear();
    plug.loadOldImage(buffer);
    // The upgrade carries the byte at 756 up by 84 to 840 and leaves 0 behind.
    EXPECT_EQ(plug.image()->bytes[840], 0x99);
    EXPECT_EQ(plug.image()->bytes[756], 0x00);
    EXPECT_EQ(log, (Log{"network decode", "personality decode"}));
}

TEST(CodePlugParts, ACodePlugWithoutPartsStillKeepsItsImage) {
    CodePlug plug;
    auto buffer = filled(0x11);
    plug.loadImage(RegionPersonality, buffer);
    plug.refresh();
    // Copying goes through the parts, so without them byte 500 keeps its 0x11.
    plug.copyFrom(WorkingCopy);
    EXPECT_EQ(plug.image()->bytes[500], 0x11);
    EXPECT_EQ(plug.clear(), 0);
    EXPECT_EQ(plug.image()->bytes[500], 0x00);
}

TEST(CodePlugParts, LoadingKind5IsFatal) {
    // The trap must exist before the call; it turns the fatal error into an exception that the
    // test can catch.
    FatalErrorTrap trap;
    CodePlug plug;
    auto buffer = filled(0x11);
    EXPECT_THROW(plug.loadImage(RegionTrailer, buffer), FatalErrorRaised);
}
