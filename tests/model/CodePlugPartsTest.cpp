/*
 * Checks how a CodePlug is bound to the three parts of a CodePlugParts and what depends on that
 * binding. Constructing CodePlugParts on a plug attaches the common, network and personality
 * parts, and destroying it detaches them, so the plug has to be declared first and outlive it.
 * Field and table lookups start at the plug and reach whatever is attached. The later tests build
 * on this: a new frequency base is checked against frequencies held in other parts, and random
 * images go through load, validate and copy.
 */
#include "model/CodePlugParts.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

#include "model/CodePlugTable.h"
#include "model/ErrorList.h"
#include "model/FrequencyCodecs.h"
#include "model/LinkedFields.h"
#include "tests/support/RecordingPresenter.h"

namespace {

// The inner block ends the life of the parts while the plug lives on, which is what lets the last
// four checks see the detached state. Fresh parts belong to their plug but are neither present nor
// valid.
TEST(CodePlugPartsBinding, AttachesItsThreePartsAndDetachesThemAgain) {
    CodePlug plug;
    {
        CodePlugParts parts(plug);
        EXPECT_EQ(plug.commonPart(), &parts.common());
        EXPECT_EQ(plug.networkPart(), &parts.network());
        EXPECT_EQ(plug.personalityPart(), &parts.personality());
        EXPECT_EQ(findCommonPart(plug), &parts.common());
        EXPECT_EQ(findNetworkPart(plug), &parts.network());
        EXPECT_EQ(findPersonalityPart(plug), &parts.personality());
        for (CodePlugPart* part : {plug.commonPart(), plug.networkPart(), plug.personalityPart()}) {
            EXPECT_EQ(part->owner(), &plug);
            EXPECT_EQ(part->present(), 0);
            EXPECT_EQ(part->valid(), 0);
        }
        // The table sets are found for the code plug.
        EXPECT_EQ(findNetworkTables(plug), &parts.network().tables());
        EXPECT_EQ(findPersonalityTables(plug), &parts.personality().tables());
    }
    EXPECT_EQ(plug.commonPart(), nullptr);
    EXPECT_EQ(plug.networkPart(), nullptr);
    EXPECT_EQ(plug.personalityPart(), nullptr);
    EXPECT_EQ(findNetworkTables(plug), nullptr);
}

// A lookup by field gives the same codec object that the part hands out, and for
// CHANNEL_FREQUENCY_PLAN that object is the table itself. TA is compared by offset, not by
// pointer.
TEST(CodePlugPartsBinding, FieldsAreFoundInWhicheverPartHoldsThem) {
    CodePlug plug;
    CodePlugParts parts(plug);
    EXPECT_EQ(findFieldCodec(plug, MODEL_NUMBER_IDENTIFIER), parts.common().findCodec(MODEL_NUMBER_IDENTIFIER));
    EXPECT_EQ(findFieldCodec(plug, RADIO_FREQUENCY_BASE), &parts.common().icDefaultData().frequencyBase());
    EXPECT_EQ(findFieldCodec(plug, CHANNEL_FREQUENCY_PLAN), &parts.network().channelFrequencyPlan());
    EXPECT_EQ(findFieldCodec(plug, SHORTFORM_DIALLING), &parts.personality().shortformDialling());
    ASSERT_NE(findFieldCodec(plug, TA), nullptr);
    EXPECT_EQ(findFieldCodec(plug, TA)->offset(), parts.network().findCodec(TA)->offset());
    ASSERT_NE(findFieldCodec(plug, OWN_PREFIX), nullptr);
    EXPECT_EQ(findFieldCodec(plug, OWN_PREFIX), parts.personality().findCodec(OWN_PREFIX));
    // IC_DEFAULT_DATA has no codec of its own here, although the frequency base inside it is found
    // above.
    for (FieldId none : {NO_FIELD, CHANNEL_FREQ_RX, IC_DEFAULT_DATA, FIRST_RUNTIME_FIELD})
        EXPECT_EQ(findFieldCodec(plug, none), nullptr) << none;
    // A plug with no parts attached answers null instead of failing.
    CodePlug bare;
    EXPECT_EQ(findFieldCodec(bare, TA), nullptr);
}

// A new frequency base is tried against the frequencies stored in both tables.
class FrequencyBaseLink : public ::testing::Test {
protected:
    // In the model's band, which starts at 403 MHz; receive and transmit differ.
    static constexpr std::int32_t kReceive = 403'000'000;
    static constexpr std::int32_t kTransmit = 410'000'000;

    // The parts are members built before this body runs, so the model number can already be set
    // through the plug. The base of 375 MHz lies below both test frequencies, and each test starts
    // from a state without conflict.
    FrequencyBaseLink() {
        LinkedField(plug, MODEL_NUMBER_IDENTIFIER).codec().setValue(0x0420);
        base().setValue(375'000'000);
        parts.common().setValid(1);  // frequencies count from the base only in a valid common part
    }

    FrequencyBaseCodec& base() { return parts.common().icDefaultData().frequencyBase(); }

    RecordingPresenter presenter;
    // Declared before parts because members are destroyed in reverse order: the parts must detach
    // while the plug still exists.
    CodePlug plug;
    CodePlugParts parts{plug};
};

// Both stored frequencies, 403 and 410 MHz, lie above a base of 375 MHz but below one of 801 MHz,
// so only the second base conflicts. The unlinked codec accepts 801 MHz, which shows that the
// refusal comes from the stored frequencies and not from the limits of the base itself.
TEST_F(FrequencyBaseLink, AChannelPlanFrequencyBelowTheNewBaseRefusesIt) {
    CodePlugTable& plan = parts.network().channelFrequencyPlan();
    plan.setRowCount(1);
    plan.setValueAt(kReceive, 0, 1);
    plan.setValueAt(kTransmit, 0, 2);
    plug.pack();
    EXPECT_EQ(base().checkValue(375'000'000, 0), ResultValid);
    EXPECT_EQ(base().checkValue(801'000'000, 0), ResultConflict);
    // An unlinked base codec over the same word does not look at the tables.
    EXPECT_EQ(FrequencyBaseCodec(&plug).checkValue(801'000'000, 0), ResultValid);
}

// Receive and transmit are columns 0 and 1 in this table, not 1 and 2 as in the channel plan. With
// the plan empty, the conflict can come only from the conventional personalities.
TEST_F(FrequencyBaseLink, AConventionalFrequencyBelowTheNewBaseRefusesIt) {
    // The channel plan stays empty.
    CodePlugTable& conventional = parts.personality().conventionalPersonalities();
    conventional.setRowCount(1);
    conventional.setValueAt(kReceive, 0, 0);
    conventional.setValueAt(kTransmit, 0, 1);
    plug.pack();
    EXPECT_EQ(base().checkValue(375'000'000, 0), ResultValid);
    EXPECT_EQ(base().checkValue(801'000'000, 0), ResultConflict);
}

// The second call must keep the parts of the first, since a replacement would leave earlier
// pointers to them dangling. The two copies are global and stay attached after this test. Each has
// its own parts, so editing one does not reach the other through a shared part.
TEST(ProgramCodePlugParts, AreAttachedOnceForTheProgramsTwoCopies) {
    attachProgramCodePlugParts();
    CodePlugPart* working[] = {WorkingCopy.commonPart(), WorkingCopy.networkPart(), WorkingCopy.personalityPart()};
    attachProgramCodePlugParts();
    EXPECT_EQ(WorkingCopy.commonPart(), working[0]);
    EXPECT_EQ(WorkingCopy.networkPart(), working[1]);
    EXPECT_EQ(WorkingCopy.personalityPart(), working[2]);
    EXPECT_NE(findPersonalityPart(WorkingCopy), nullptr);
    EXPECT_NE(findCommonPart(DocumentCopy), nullptr);
    EXPECT_EQ(DocumentCopy.networkPart()->owner(), &DocumentCopy);
    EXPECT_NE(DocumentCopy.networkPart(), WorkingCopy.networkPart());
}

// Images from files and radios may hold anything.
TEST(CodePlugPartsBindingAnyImage, LoadValidateAndCopyNeverFail) {
    RecordingPresenter presenter;
    NumberedMessageTable messages;
    FatalErrorTrap trap;
    CodePlug loaded;
    CodePlug other;
    CodePlugParts loadedParts(loaded);
    CodePlugParts otherParts(other);
    // The fixed seed gives the same images on every run, so a failing round number can be
    // reproduced.
    std::mt19937 random(1327);
    std::array<std::uint8_t, kImageSize> buffer{};
    for (int round = 0; round < 60; ++round) {
        for (std::uint8_t& byte : buffer) byte = static_cast<std::uint8_t>(random());
        // Every third round, 20 of the 60, carries 0x0420 in bytes 6 and 7, the model number that
        // the frequency fixture also uses.
        if (round % 3 == 0) {  // a known model, so the model's rules run too
            buffer[6] = 0x04;
            buffer[7] = 0x20;
        }
        try {
            loaded.loadImage(RegionWholeImage, ImageBuffer(buffer));
            ErrorList list;
            // Parts are validated in the order common, network, personality, and each result is
            // stored before the next part runs, because frequencies depend on whether the common
            // part is valid. The present flag is drawn at random, so absent parts are validated
            // too.
            for (CodePlugPart* part : {loaded.commonPart(), loaded.networkPart(), loaded.personalityPart()}) {
                setPartPresent(static_cast<std::uint16_t>(random() % 2), part);
                part->setValid(static_cast<std::uint16_t>(part->validate(&list)));
                part->state();
            }
            // The copy is validated as well, so content that arrives by copyFrom instead of
            // loadImage has to be tolerated in the same way.
            other.copyFrom(loaded);
            for (CodePlugPart* part : {other.commonPart(), other.networkPart(), other.personalityPart()})
                part->validate(&list);
        } catch (const FatalErrorRaised& raised) {
            ADD_FAILURE() << "round " << round << ": fatal error " << raised.module << ", " << raised.line;
        }
        // Recorded boxes and the global dependency list would otherwise carry over from one round
        // to the next.
        presenter.boxes.clear();
        DependencyList.clear();
    }
}

}  // namespace
