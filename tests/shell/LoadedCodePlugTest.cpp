// What follows a load into the working copy: validation of the loaded
// parts, the questions about invalid ones, the displays and the menus.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <functional>

#include "base/CommandValues.h"
#include "model/ModelTable.h"
#include "shell/LoadedCodePlug.h"
#include "shell/MenuState.h"
#include "tests/shell/DispatchFixture.h"

namespace {

using namespace dispatch_testing;

// Drives onCodePlugLoaded, by a direct call or through a posted event, and the clear command over
// code plugs prepared in WorkingCopy. A test usually loads a valid code plug, spoils a field or
// takes parts away, names the parts that count as loaded, and then compares the boxes, the flags
// of the parts, the displays and the menus. WorkingCopy, DocumentCopy and the presenter are shared
// state, so the loops load the code plug again for each pass. Answers have to be queued before the
// load runs, because the questions are put while it runs.
constexpr std::uint16_t kUnlistedModel = 0x0430;

class LoadedCodePlugTest : public MainWindowFixture {
protected:
    std::string display(const char* name) const { return main->find(name)->text(); }
    // Equal in every stored byte; the checksum bytes are recomputed by
    // each copy and the working copy's may be stale after a test's change.
    static bool copiesEqual() {
        // Indices into the image, counted from 0: a difference at byte 5 is passed over, one at
        // byte 6 makes the copies unequal.
        constexpr std::size_t kChecksumBytes[] = {5, 19, 146, 399, 953, 965};
        for (std::size_t i = 0; i < kImageSize; ++i) {
            if (std::find(std::begin(kChecksumBytes), std::end(kChecksumBytes), i) != std::end(kChecksumBytes)) continue;
            if (WorkingCopy.image()->bytes[i] != DocumentCopy.image()->bytes[i]) return false;
        }
        return true;
    }
};

// Both flags are compared as one value. In the table below {true, false} is a part that is there
// but failed its check, and {false, false} one that was dropped.
struct PartState {
    bool present;
    bool valid;
    bool operator==(const PartState&) const = default;
};
// The flags are integers in the part; any nonzero value counts as true here.
PartState stateOf(const CodePlugPart* part) { return {part->present() != 0, part->valid() != 0}; }

// The rows of the table are filled by position, so the order of these members must not change
// without the rows. The three states at the end are the ones expected after the load.
struct RefusedLoad {
    const char* what;
    int parts;
    std::function<void()> spoil;  // applied to a valid whole code plug
    bool answer;
    int message;
    PartState common, network, personality;
};

// Asks the codec for its maximum plus the given amount: with a maximum of 60 and 1 above, 61, the
// first value out of range. The cast to a reference throws for a field whose codec has no range,
// so a wrong id fails the test.
void setMax(FieldId id, std::int32_t above) {
    auto& codec = dynamic_cast<RangedCodec&>(*findFieldCodec(WorkingCopy, id));
    codec.setValue(codec.maximum() + above);
}

// Spoiling changes a whole valid code plug, while only the parts named in the row count as loaded.
// An unsuited network therefore raises message 112 when it is loaded alone, and message 23 about
// the personality when both came together.
TEST_F(LoadedCodePlugTest, AnInvalidPartIsAskedAboutAndKeptOrDropped) {
    const auto unlistedModel = [] {
        setValue(WorkingCopy, MODEL_NUMBER_IDENTIFIER, kUnlistedModel);
        setValue(WorkingCopy, FOLLOW_RX_TALKGROUP, 1);
    };
    const auto personalityOutOfRange = [] { setMax(CALL_IN_ABSENCE_TIMER, 1); };
    const auto networkOutOfRange = [] { setMax(CHANNEL_VOTING_TIMER, 1); };
    // Valid for the network alone, not for the personality that goes with it.
    const auto unsuitedNetwork = [] { setValue(WorkingCopy, CONVENTIONAL_MODE_INHIBIT, 3); };
    // A positive answer does not keep every part: after the unlisted model the common and
    // personality parts are gone with either answer, while the unsuited network stays. When that
    // network is dropped, only its present flag falls, hence {false, true}.
    const RefusedLoad cases[] = {
        {"unlisted model, shown", kLoadedAll, unlistedModel, true, 22, {false, false}, {true, true}, {false, false}},
        {"unlisted model, dropped", kLoadedAll, unlistedModel, false, 22, {false, false}, {true, true}, {false, false}},
        {"personality out of range", kLoadedPersonality, personalityOutOfRange, false, 23, {false, false}, {true, true}, {false, false}},
        {"network out of range", kLoadedNetwork, networkOutOfRange, false, 21, {true, true}, {false, false}, {true, true}},
        {"network unsuited, shown", kLoadedNetwork, unsuitedNetwork, true, 112, {true, false}, {true, true}, {true, false}},
        {"network unsuited, dropped", kLoadedNetwork, unsuitedNetwork, false, 112, {true, false}, {false, true}, {true, false}},
        // Loaded together, the personality is checked against the network that came with it.
        {"personality unsuited to its network", kLoadedNetworkAndPersonality, unsuitedNetwork, false, 23, {false, false}, {true, true}, {false, false}},
    };
    for (const RefusedLoad& c : cases) {
        SCOPED_TRACE(c.what);
        loadValidCodePlug();
        c.spoil();
        // Without this, boxes[0] could be a box of the row before.
        presenter.boxes.clear();
        presenter.answer(c.answer);
        presenter.defaultAnswer = true;  // the failing fields' boxes
        EXPECT_EQ(onCodePlugLoaded(*main, c.parts, "car.per"), 0);
        // Stops the test here, since the next lines read the first box.
        ASSERT_FALSE(presenter.boxes.empty());
        EXPECT_EQ(presenter.boxes[0].text, message(c.message));
        EXPECT_TRUE(presenter.boxes[0].question);
        if (!c.answer) {
            EXPECT_EQ(presenter.boxes.size(), 1u) << "nothing more after the negative answer";
        }
        EXPECT_EQ(stateOf(WorkingCopy.commonPart()), c.common);
        EXPECT_EQ(stateOf(WorkingCopy.networkPart()), c.network);
        EXPECT_EQ(stateOf(WorkingCopy.personalityPart()), c.personality);
        // The document copy has to follow the working copy after a refusal too, with the spoiled
        // values and the dropped parts.
        EXPECT_TRUE(copiesEqual());
    }
}

TEST_F(LoadedCodePlugTest, AWholeValidCodePlugIsAcceptedAndShown) {
    loadValidCodePlug(kLayout0Model);
    EXPECT_EQ(onCodePlugLoaded(*main, kLoadedAll, "car.per"), 1);
    // The text after the expectation is evaluated only on failure, when there is at least one box,
    // so an empty list is never indexed.
    EXPECT_TRUE(presenter.boxes.empty()) << boxTexts(presenter)[0];
    EXPECT_EQ(display("WFD_NETWORK_SOURCE"), "car.per");
    EXPECT_EQ(display("WFD_PERSONALITY_SOURCE"), "car.per");
    EXPECT_EQ(display("WFD_MODEL_NUMBER"), findModelByCode(kLayout0Model).modelNumber);
    for (const CodePlugPart* part : {WorkingCopy.commonPart(), WorkingCopy.networkPart(), WorkingCopy.personalityPart()})
        EXPECT_EQ(stateOf(part), (PartState{true, true}));
    EXPECT_TRUE(copiesEqual());
    EXPECT_TRUE(enabled("WFM_SHORTFORM_DIALLING")) << "the menus follow";
    EXPECT_TRUE(enabled("WFM_WRITE_RADIO"));
}

// Old texts are put into the displays first, so that the empty ones at the end show they were
// cleared and not merely never filled.
TEST_F(LoadedCodePlugTest, ANetworkAloneEmptiesThePersonalityDisplays) {
    loadValidCodePlug();
    main->setPersonalitySourceDisplay("old.per");
    main->setModelDisplay("old model");
    // The flags stand for common, network and personality in that order; only the network is left.
    setParts(WorkingCopy, false, true, false);
    EXPECT_EQ(onCodePlugLoaded(*main, kLoadedNetwork, "fleet.net"), 1);
    EXPECT_TRUE(presenter.boxes.empty());
    EXPECT_EQ(display("WFD_NETWORK_SOURCE"), "fleet.net");
    EXPECT_EQ(display("WFD_PERSONALITY_SOURCE"), "");
    EXPECT_EQ(display("WFD_MODEL_NUMBER"), "");
    EXPECT_FALSE(enabled("WFM_SHORTFORM_DIALLING"));
    EXPECT_TRUE(enabled("WFM_SAVE")) << "a network alone can be saved";
}

// A result of 0 does not mean that something was dropped: the personality stays present and valid,
// its source is shown, and message 116 is the only box.
TEST_F(LoadedCodePlugTest, APersonalityWithoutANetworkIsCheckedUnderPlan3AndSaysSo) {
    loadValidCodePlug();
    setParts(WorkingCopy, true, false, true);
    EXPECT_EQ(onCodePlugLoaded(*main, kLoadedPersonality, "car.per"), 0);
    EXPECT_EQ(boxTexts(presenter), std::vector<std::string>{message(116)});
    EXPECT_EQ(stateOf(WorkingCopy.personalityPart()), (PartState{true, true}));
    EXPECT_EQ(display("WFD_PERSONALITY_SOURCE"), "car.per");
}

TEST_F(LoadedCodePlugTest, NothingLoadedValidatesNothingAndClosesTheChildWindows) {
    main->setNetworkSourceDisplay("fleet.net");
    auto child = std::make_unique<ui::Window>("Call timers", ui::Rect{0, 0, 20, 4});
    child->setName("W_CALL_TIMERS");
    main->add(std::move(child));
    // Listed by hand, so the count of 0 below shows that the entry went along with the window.
    main->addWindowMenuEntry(command_id::CallTimers, "Call timers");
    EXPECT_EQ(onCodePlugLoaded(*main, kLoadedNothing, ""), 0);
    EXPECT_TRUE(presenter.boxes.empty());
    EXPECT_EQ(display("WFD_NETWORK_SOURCE"), "");
    EXPECT_EQ(main->find("W_CALL_TIMERS"), nullptr);
    EXPECT_EQ(main->windowMenuCount(), 0);
    EXPECT_FALSE(enabled("WFM_SAVE"));
}

TEST_F(LoadedCodePlugTest, ARadioReadShowsTheRadioAndOffersToClearTheUneditedOption) {
    for (bool clear : {true, false}) {
        SCOPED_TRACE(clear);
        loadValidCodePlug();
        (*WorkingCopy.image())[436] |= 0x40;
        presenter.boxes.clear();
        presenter.answer(clear);
        // Posted as an event and not called directly, because the note that the radio was read and
        // the mark on the main window belong to what is tested.
        screen.post(ui::Event(program_event::RadioReadDoneEvent, kLoadedAll));
        ASSERT_EQ(presenter.boxes.size(), 2u);
        EXPECT_EQ(presenter.boxes[0].title, message(1));
        EXPECT_EQ(presenter.boxes[0].text, message(25));
        EXPECT_EQ(presenter.boxes[1].text, message(142));
        // Agreeing clears the bit and declining leaves it set, so the bit is the opposite of the
        // answer.
        EXPECT_EQ(((*WorkingCopy.image())[436] & 0x40) != 0, !clear);
        EXPECT_EQ(main->sourceIsRadio, 1);
        EXPECT_TRUE(enabled("WFM_RADIO_INFO"));
        // The bit was set straight in the image without a new checksum, so the part validates only
        // if the checksum was computed again, whichever answer was given.
        EXPECT_EQ(WorkingCopy.personalityPart()->validate(nullptr), 1) << "its checksum follows";
    }
}

TEST_F(LoadedCodePlugTest, ClearingTheCodePlugAsksFirst) {
    for (bool agree : {false, true}) {
        loadValidCodePlug();
        // Brings the menus in line with the loaded code plug first; otherwise the Save item would
        // not show whether a declined question left things alone.
        updateMenuState(*main);
        main->modified = 1;
        presenter.answer(agree);
        screen.post(ui::Event(command_id::ClearCodePlug));
        EXPECT_EQ(WorkingCopy.personalityPart()->present() == 0, agree);
        EXPECT_EQ(main->modified, agree ? 0 : 1);
        EXPECT_EQ(enabled("WFM_SAVE"), !agree);
    }
}

}  // namespace
