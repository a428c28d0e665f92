/*
 * Checks the layer through which rules reach fields by FieldId: a lookup finds the codec in
 * whichever attached part holds the field, and reads, limits and notes go through that codec to
 * the image bytes. The tests compare codec addresses, detach parts to provoke the fatal error, and
 * write bytes or values to see that rules pick them up at once. A detached part is fatal, whereas
 * a codec with no code plug at all reads zero.
 */
#include "model/LinkedFields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "model/CodePlug.h"
#include "model/CodePlugParts.h"
#include "model/ErrorList.h"
#include "model/FrequencyCodecs.h"
#include "model/NetworkBlockRules.h"
#include "tests/support/RecordingPresenter.h"

namespace {

// The members are built in order, with the presenter, messages and trap in place before the code
// plug and its parts. DependencyList is shared by the whole program, so the destructor empties it
// and no entries reach the next test.
class LinkedFieldsTest : public ::testing::Test {
protected:
    ~LinkedFieldsTest() override { DependencyList.clear(); }

    std::uint8_t& byte(std::uint16_t at) { return (*plug.image())[at]; }

    // The module and line of the fatal error that the call ends in, or
    // {"", 0} when it returns.
    FatalErrorRaised fatalOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const FatalErrorRaised& raised) {
            return raised;
        }
        return {"", 0};
    }

    RecordingPresenter presenter;
    NumberedMessageTable messages;
    FatalErrorTrap fatalTrap;
    CodePlug plug;
    CodePlugParts parts{plug};
};

// Each rule reads, tries and resets a field through the one codec object
// that the field's record holds, in whichever part it lies.
TEST_F(LinkedFieldsTest, EveryFieldIsTheCodecOfItsRecord) {
    struct Case {
        FieldId id;
        FieldCodec* held;
    } cases[] = {
        {NETWORK_TYPE, &parts.network().params().member(NetworkParamsRecord::networkType)},
        {NETWORK_DIALLING_PLAN, &parts.network().params().member(NetworkParamsRecord::networkDiallingPlan)},
        {BLOCK_S_SIZE, &parts.network().params().member(NetworkParamsRecord::blockSSize)},
        {OWN_PREFIX, &parts.personality().identity().member(IdentityRecord::ownPrefix)},
        {HIGHEST_CALLABLE_GRP_NOT_27, &parts.personality().identity().member(IdentityRecord::highestCallableGrpNot27)},
        {HIGH_POWER_LEVEL, &parts.personality().identity().member(IdentityRecord::highPowerLevel)},
        {EXTERNAL_ALARM_ENABLE, &parts.personality().options().member(OptionsRecord::externalAlarm)},
        {MODEL_NUMBER_IDENTIFIER, &parts.common().header().member(HeaderRecord::modelNumberIdentifier)},
        {CP_VERSION_MAJOR, &parts.common().header().member(HeaderRecord::cpVersionMajor)},
        {RADIO_FREQUENCY_BASE, &parts.common().icDefaultData().frequencyBase()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fieldName(c.id));
        // Addresses are compared, not values. A second codec over the same bytes would read the
        // same number, yet would not be the object that the record holds.
        EXPECT_EQ(recordFieldCodec(plug, c.id), c.held);
        EXPECT_EQ(&LinkedField(plug, c.id).codec(), c.held);
    }
}

TEST_F(LinkedFieldsTest, AFieldOfAPartThatIsNotAttachedIsAnInternalError) {
    struct Case {
        const char* what;
        bool common, network, personality;
        FieldId id;
    } cases[] = {
        {"network detached", true, false, true, NETWORK_DIALLING_PLAN},
        {"personality detached", true, true, false, OWN_PREFIX},
        {"common detached", false, true, true, MODEL_NUMBER_IDENTIFIER},
        {"a field no part holds", true, true, true, NO_FIELD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each call sets all three attachments anew, so no case inherits a detached part from the
        // one before. The last case keeps every part attached and still fails, because NO_FIELD
        // has no codec to find.
        plug.attachParts(c.common ? &parts.common() : nullptr, c.network ? &parts.network() : nullptr,
                         c.personality ? &parts.personality() : nullptr);
        const FatalErrorRaised raised = fatalOf([&] { fieldValue(plug, c.id); });
        EXPECT_EQ(raised.module, "c_cp_dep");
        EXPECT_EQ(raised.line, 1);
        EXPECT_EQ(fatalOf([&] { noteField(plug, c.id, 1); }).line, 1);
    }
    // The maximum power lies in the common part, so detaching that part alone is enough to make
    // the call fatal.
    plug.attachParts(nullptr, &parts.network(), &parts.personality());
    EXPECT_EQ(fatalOf([&] { maximumPowerLevel(plug); }).module, "c_cp_dep");

    // With all parts back the same calls return, which shows that the errors above came from the
    // missing attachment.
    plug.attachParts(&parts.common(), &parts.network(), &parts.personality());
    EXPECT_EQ(fatalOf([&] { noteField(plug, LOWEST_CHANNEL_NUMBER, 1); }).line, 0);
    EXPECT_EQ(fatalOf([&] { maximumPowerLevel(plug); }).line, 0);
}

TEST_F(LinkedFieldsTest, MaximumPowerLevelIsTheIcDefaultDataMember) {
    struct Case {
        std::uint8_t stored;
        std::int32_t shown;
    } cases[] = {{0, 0}, {100, 25}, {109, 30}, {255, 163}};
    // The shown level is the square of a twentieth of the byte, rounded to the nearest whole
    // number: 109 gives 11881 / 400 = 29.7, shown as 30. Starting held at -1 keeps an untouched
    // variable from passing for the expected 0.
    for (const Case& c : cases) {
        byte(115) = c.stored;
        std::int32_t held = -1;
        parts.common().icDefaultData().maximumPower().getValue(held);
        EXPECT_EQ(maximumPowerLevel(plug), c.shown) << int{c.stored};
        EXPECT_EQ(held, c.shown);
    }
}

// A rule sees a value the moment the record stores it, the rule's own
// limits included: HIGH_POWER_LEVEL ends at the radio's maximum power.
TEST_F(LinkedFieldsTest, RulesFollowWhatTheRecordsStore) {
    parts.personality().identity().member(IdentityRecord::lowPowerLevel).setValue(5);
    parts.common().icDefaultData().maximumPower().setValue(20);
    std::int32_t min = 0, max = 0, step = 0;
    // Both limits are asked for after the writes and come from other fields: the minimum from
    // lowPowerLevel, the maximum from the common part's maximumPower. A limit fixed when the codec
    // was built would miss the new values.
    LinkedField(plug, HIGH_POWER_LEVEL).codec().getLimits(min, max, step, 0);
    EXPECT_EQ(min, 5);
    EXPECT_EQ(max, 20);

    parts.network().params().member(NetworkParamsRecord::networkDiallingPlan).setValue(3);
    EXPECT_EQ(fieldValue(plug, NETWORK_DIALLING_PLAN), 3);
    // The dialling plan occupies the low four bits of byte 183, so the rest of the byte is masked
    // off.
    EXPECT_EQ(byte(183) & 0x0F, 3);
}

TEST_F(LinkedFieldsTest, ACodecWithoutACodePlugReadsEveryFieldAsZero) {
    byte(147) = 0x80;  // NETWORK_TYPE 1 in the code plug, which the orphan does not see
    // Reading 1 through the real code plug proves that the byte is set, so the zero below comes
    // from the null owner.
    EXPECT_EQ(ownerFieldValue(&plug, NETWORK_TYPE), 1);
    EXPECT_EQ(ownerFieldValue(nullptr, NETWORK_TYPE), 0);
    EXPECT_EQ(frequencyBaseOf(nullptr), 0);
}

}  // namespace
