// Radio > Read and Radio > Write from the menus against the radio emulator:
// what reaches the radio's memory byte by byte, the frames sent, the
// messages, and the copies left alone by every refusal and failure.

#include "shell/radio/TransferWindow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/CommandValues.h"
#include "base/Messages.h"
#include "base/ProgramEvents.h"
#include "radio/RadioImage.h"
#include "shell/MainRoutine.h"
#include "shell/MenuState.h"
#include "tests/shell/radio/RadioWindowFixture.h"

namespace {

using namespace radio_window_testing;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Runs whole transfers from the menu command to the closing message and compares the emulator's
// memory, its frame log and the message boxes with what each case expects. The layout tests read a
// code plug into an empty program and then write it back part by part, for each way a radio may
// arrange it. The other transfer tests start from a loaded program and keep an image of both
// copies, against which failures and refusals are measured. In the logs, 0x23 asks for identity,
// 0x13 opens the transfer itself, 0x11 reads a block, 0x17 writes one and 0x10 resets the radio.
// This address is where the code plug image starts in the radio's memory.
constexpr std::uint32_t kImageAddress = 3456;

struct LayoutCase {
    const char* name;
    std::uint16_t model;
    int major;
    EmulatorLayout layout;
};

// The same model gives the current or the early layout depending on the code plug version, while
// family4 comes with another model.
const LayoutCase kLayouts[] = {
    {"current", 0x0524, 2, EmulatorLayout::current},
    {"early", 0x0524, 1, EmulatorLayout::early},
    {"family4", 0x0420, 2, EmulatorLayout::family4},
};

class TransferLayoutTest : public RadioWindowFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(TransferLayoutTest, ReadsIntoAnEmptyProgramThenWritesEachPartWhereTheRadioKeepsIt) {
    const LayoutCase& c = GetParam();
    // The program is empty after this call, so whatever the working copy holds later came over the
    // link.
    const Bytes image = installValidCodePlug(c.model, c.major);
    transfer(command_id::ReadAll);

    ASSERT_THAT(dispatch_testing::boxTexts(presenter), Contains(message(25))) << LastError.category << "/" << LastError.code;
    EXPECT_FALSE(transferWindowOpen());
    EXPECT_EQ(valueOf(WorkingCopy, MODEL_NUMBER_IDENTIFIER), c.model);
    EXPECT_TRUE(WorkingCopy.networkPart()->present() && WorkingCopy.personalityPart()->valid());
    // One identity question, the block-size query, then 48-byte blocks.
    std::vector<int> opcodes = sentOpcodes();
    ASSERT_GE(opcodes.size(), 3u);
    EXPECT_EQ(opcodes[0], 0x23);
    EXPECT_EQ(opcodes[1], 0x13);
    // Twenty blocks of 48 bytes end at 960, short of the image's last checksum byte at 965, so a
    // 21st is needed.
    EXPECT_EQ(std::count(opcodes.begin(), opcodes.end(), 0x11), 21);
    // Only this layout matches the working copy byte for byte; the others arrange the bytes
    // differently in the radio. Bytes from 954 on are left out.
    if (c.layout == EmulatorLayout::current) {
        for (std::uint16_t i = 0; i < 954; ++i) ASSERT_EQ(WorkingCopy.image()->bytes[i], image[i]) << "byte " << i;
    }

    const int parts[] = {command_id::WriteNetwork, command_id::WritePersonality,
                         command_id::WriteNetworkAndPersonality, command_id::WriteAll};
    // The commands run one after another on the same radio, each starting from the memory the last
    // one left. CTD_LINEAR goes up by one each time, and the mask takes 15 back to 0 so the value
    // stays within four bits.
    for (int command : parts) {
        SCOPED_TRACE(command);
        radio.received.clear();
        radio.writes.clear();
        presenter.boxes.clear();
        // Each part differs from what the radio holds, so that its bytes must travel.
        setValue(WorkingCopy, CTD_LINEAR, (valueOf(WorkingCopy, CTD_LINEAR) + 1) & 0x0F);
        transfer(command);
        ASSERT_THAT(dispatch_testing::boxTexts(presenter), Contains(message(25)))
            << LastError.category << "/" << LastError.code;
        // Model, code plug version, the blocks, and a reset at the end.
        opcodes = sentOpcodes();
        EXPECT_EQ(opcodes[0], 0x23);
        EXPECT_EQ(radio.received[0].data, Bytes{0x00});
        EXPECT_EQ(radio.received[1].data, Bytes{0x04});
        EXPECT_EQ(opcodes.back(), 0x10);
        EXPECT_EQ(radio.resetCount > 0, true);

        // The radio now holds the working copy in its own layout.
        const Bytes expected = emulatorRadioBytes(imageOf(WorkingCopy), c.layout);
        // Only bytes that were really sent are compared, because a write of one part leaves the
        // rest of the radio's memory alone. A write at address 3504 has its byte 2 at image offset
        // 50.
        for (const LoggedWrite& write : radio.writes) {
            for (std::size_t i = 0; i < write.bytes.size(); ++i) {
                const std::size_t offset = write.address - kImageAddress + i;
                // The radio's trailer does not mirror the working copy, so it is skipped here and
                // checked on its own below.
                const bool trailer = offset >= emulatorTrailerOffset(c.layout);
                if (trailer) continue;
                ASSERT_EQ(radio.memory[write.address + i], expected[offset]) << "radio offset " << offset;
            }
        }
        const std::size_t trailerAt = kImageAddress + emulatorTrailerOffset(c.layout);
        const Bytes trailer = radio.memoryAt(static_cast<std::uint32_t>(trailerAt), emulatorTrailerLength(c.layout));
        if (c.layout == EmulatorLayout::family4) {
            EXPECT_EQ(trailer, (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x04}));
        } else {
            EXPECT_EQ(trailer, Bytes(12, 0xFF));
        }
    }
    // The factory bytes of the header never went out.
    for (std::uint32_t i = 0; i < 6; ++i) EXPECT_EQ(radio.memory[kImageAddress + i], image[i]);
}

// The lambda turns the case name into the end of the test name, so the names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Layouts, TransferLayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

// Starts each test with radio and program holding the same model at version 2, so a plain transfer
// meets no refusal unless the test arranges one.
class TransferTest : public RadioWindowFixture {
protected:
    void SetUp() override {
        RadioWindowFixture::SetUp();
        installValidCodePlug(0x0524, 2);
        dispatch_testing::loadValidCodePlug(0x0524);
        setValue(WorkingCopy, CP_VERSION_MAJOR, 2);
        WorkingCopy.refresh();
        // What every command does to the copies on its own.
        updateMenuState(*main);
        // The images are taken after updateMenuState, which runs after any command and may touch
        // the copies. Taken earlier, they would make an ordinary command look like a change.
        working = imageOf(WorkingCopy);
        document = imageOf(DocumentCopy);
        presenter.boxes.clear();
    }
    // The working copy must match in full, the document copy only in its first 954 bytes.
    void expectCopiesAsTheyWere() {
        EXPECT_EQ(imageOf(WorkingCopy), working);
        const Bytes now = imageOf(DocumentCopy);
        EXPECT_TRUE(std::equal(now.begin(), now.begin() + 954, document.begin())) << "document copy changed";
    }
    Bytes working;
    Bytes document;
};

// A radio that answers wrong at one step: the user sees why, the copies
// stay, the modified mark stays, and nothing waits on the screen.
struct FaultCase {
    // Becomes the end of the test name, so it is written without spaces.
    const char* name;
    int command;
    EmulatorFault fault;
    int message;
    bool transferRan;  // the window opened and the transfer began
};

// The last number of a fault says how many matching frames pass first. WriteVersionRejected thus
// lets the model question through and rejects the version question, before any transfer starts;
// ReadBlockRejected lets five blocks through and fails on the sixth.
const FaultCase kFaults[] = {
    {"ReadSilentRadio", command_id::ReadAll, {FaultKind::silence}, 64, false},
    {"ReadBlockNak", command_id::ReadAll, {FaultKind::nakReply, 0x11}, 75, true},
    {"ReadBlockRejected", command_id::ReadPersonality, {FaultKind::reject, 0x11, 5}, 68, true},
    {"ReadDamagedReply", command_id::ReadNetwork, {FaultKind::badChecksum, 0x11, 3}, 67, true},
    {"WriteSilentRadio", command_id::WriteNetwork, {FaultKind::silence, 0x23}, 64, false},
    {"WriteVersionRejected", command_id::WriteAll, {FaultKind::reject, 0x23, 1}, 68, false},
    {"WriteRefusedByRadio", command_id::WritePersonality, {FaultKind::refuseWrite, 0x17, 2}, 70, true},
    {"WriteBlockSilent", command_id::WriteNetworkAndPersonality, {FaultKind::noAnswer, 0x17, 1}, 64, true},
};

class TransferFaultTest : public TransferTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(TransferFaultTest, ShowsTheErrorAndLeavesTheCopiesAsTheyWere) {
    const FaultCase& c = GetParam();
    // Set so that a failed command which cleared the mark would be noticed. ReadAll then asks
    // question 4 first, and the presenter's default answer lets it go on.
    main->modified = 1;
    radio.addFault(c.fault);
    transfer(c.command);
    EXPECT_THAT(dispatch_testing::boxTexts(presenter), Contains(HasSubstr(message(c.message))));
    EXPECT_THAT(dispatch_testing::boxTexts(presenter), Not(Contains(message(25))));
    EXPECT_FALSE(transferWindowOpen());
    EXPECT_EQ(main->modified, 1);
    expectCopiesAsTheyWere();
    // The block-size query is the first frame of the transfer proper, so its presence tells a
    // failure during the transfer from one during the identity questions.
    EXPECT_EQ(countSent(0x13) > 0, c.transferRan);
    EXPECT_FALSE(isBusy());
}

INSTANTIATE_TEST_SUITE_P(Steps, TransferFaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransferTest, ADamagedImageInTheRadioIsNotTaken) {
    // The link itself has no fault here, so only a check of the received image can notice the
    // changed byte. XOR with a nonzero value changes the byte whatever it held.
    radio.memory[kImageAddress + 300] ^= 0x5A;   // inside the network part
    transfer(command_id::ReadAll);
    EXPECT_THAT(dispatch_testing::boxTexts(presenter), Contains(HasSubstr(message(130))));
    expectCopiesAsTheyWere();
}

TEST_F(TransferTest, RefusalsBeforeTheTransferSendNothingOrResetTheRadio) {
    struct Refusal {
        const char* name;
        int command;
        std::function<void()> arrange;
        int message;
        bool radioTalkedTo;
    };
    // Questions 4 and 117 come before the first frame, so a no leaves the radio untouched. The
    // other refusals need the radio's identity first. Model 0x0520 is of the same family as
    // 0x0524: a single part is refused with 72, while a whole write may go on after question 8.
    // Model 0x0420 is of another family and is refused outright.
    const Refusal refusals[] = {
        {"unsaved changes, no to question 4", command_id::ReadAll,
         [this] { main->modified = 1; presenter.answer(false); }, 4, false},
        {"no to question 117", command_id::WriteNetwork, [this] { presenter.answer(false); }, 117, false},
        {"another model of the family, one part", command_id::WriteNetwork,
         [this] { radio.identity.modelCode = 0x0520; }, 72, true},
        {"another model, no to question 8", command_id::WriteAll,
         [this] { radio.identity.modelCode = 0x0520; presenter.answer(false); }, 8, true},
        {"another radio family", command_id::WriteAll, [this] { radio.identity.modelCode = 0x0420; },
         151, true},
        {"code plug version 1 in the radio", command_id::WritePersonality,
         [this] { radio.identity.codePlugVersion = "1"; }, 127, true},
        {"code plug version not a number", command_id::WriteAll,
         [this] { radio.identity.codePlugVersion = "CP02.01"; }, 127, true},
        {"code plug version with a sign", command_id::WriteAll,
         [this] { radio.identity.codePlugVersion = "+2"; }, 127, true},
        // Last: its edit window stays open.
        {"unsaved edits in an open window, no to question 6", command_id::WriteAll,
         [this] {
             // The edit window must be open before the mark is set, since question 6 concerns
             // edits in an open window.
             choose(command_id::CallTimers);
             main->modified = 1;
             presenter.answer(false);
         },
         6, true},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        radio.received.clear();
        // Identity, answers and the modified mark go back to a state that would let the transfer
        // run, and only then does arrange spoil one thing. In the other order the reset would undo
        // the arrangement.
        radio.identity = EmulatorIdentity{};
        radio.identity.modelCode = 0x0524;
        presenter.boxes.clear();
        presenter.answers.clear();
        main->modified = 0;
        r.arrange();
        // The emulator's count runs on through all the cases, so each one looks only at the
        // difference.
        const int resetsBefore = radio.resetCount;
        transfer(r.command);
        EXPECT_THAT(dispatch_testing::boxTexts(presenter), Contains(HasSubstr(message(r.message))));
        EXPECT_FALSE(transferWindowOpen());
        expectCopiesAsTheyWere();
        const std::vector<int> opcodes = sentOpcodes();
        EXPECT_EQ(std::count(opcodes.begin(), opcodes.end(), 0x13), 0) << "no transfer";
        EXPECT_EQ(!opcodes.empty(), r.radioTalkedTo);
        // A radio that was asked is put back into normal operation.
        EXPECT_EQ(radio.resetCount - resetsBefore, r.radioTalkedTo ? 1 : 0);
    }
}

TEST_F(TransferTest, ModelOfTheFamilyGoesOnAfterYesToQuestion8) {
    radio.identity.modelCode = 0x0520;
    transfer(command_id::WriteAll);
    // The exact list also shows that a whole write does not ask question 117.
    EXPECT_THAT(dispatch_testing::boxTexts(presenter), ElementsAre(message(8), message(25)));
}

TEST_F(TransferTest, AReadOfTheNetworkAsksNothingAboutUnsavedChanges) {
    main->modified = 1;
    transfer(command_id::ReadNetwork);
    EXPECT_THAT(dispatch_testing::boxTexts(presenter), Not(Contains(message(4))));
    EXPECT_THAT(dispatch_testing::boxTexts(presenter), Contains(message(25)));
    // A network read replaces just one part, so unsaved changes elsewhere still count as unsaved.
    EXPECT_EQ(main->modified, 1) << "a network read keeps the mark";
}

TEST_F(TransferTest, AWriteOfTheNetworkKeepsTheModifiedMarkAndAWholeWriteClearsIt) {
    main->modified = 1;
    transfer(command_id::WriteNetwork);
    EXPECT_EQ(main->modified, 1);
    transfer(command_id::WriteAll);
    EXPECT_EQ(main->modified, 0);
}

TEST_F(TransferTest, APartThatIsNotValidIsNotWritten) {
    // The cast to a reference throws if the field is not a ranged one, so the test cannot go on
    // with the wrong kind of codec.
    auto& timer = dynamic_cast<RangedCodec&>(*findFieldCodec(WorkingCopy, CHANNEL_VOTING_TIMER));
    // One above the maximum makes the network part invalid; updateMenuState then brings the
    // program's state up to date before the command is chosen.
    timer.setValue(timer.maximum() + 1);
    updateMenuState(*main);
    working = imageOf(WorkingCopy);
    // Answers are used up in the order they are queued, so the yes must come first to get past
    // question 117 to the validity check.
    presenter.answer(true);    // question 117
    presenter.answer(false);   // do not show the fields
    choose(command_id::WriteNetwork);
    advance();
    EXPECT_THAT(dispatch_testing::boxTexts(presenter), Contains(message(21)));
    EXPECT_TRUE(radio.received.empty());
}

TEST_F(TransferTest, WhileItRunsKeysAreDroppedAndOtherEventsWaitForItsEnd) {
    // The hook fires once, as the 60th byte goes out, which is while the read is still running.
    hooked.hookAt = 60;
    hooked.hook = [this] {
        screen.display().queueInput(ui::Event::keyDown(ui::Key::escape));
        ui::Event exit(command_id::Exit);
        exit.target = main;
        screen.events().put(exit);
    };
    screen.windows().setExitFunction(confirmExit);
    // Saying no to the exit question keeps the program running, which the last check relies on.
    presenter.defaultAnswer = false;   // the exit question that comes afterwards
    transfer(command_id::ReadAll);
    const std::vector<std::string> texts = dispatch_testing::boxTexts(presenter);
    // The read ended whole, and only then was the exit asked.
    ASSERT_THAT(texts, Contains(message(25)));
    // Boxes are recorded in the order shown, so comparing the two positions proves that the exit
    // question came after the completion message.
    const auto done = std::find(texts.begin(), texts.end(), message(25));
    const auto exitAsked = std::find(texts.begin(), texts.end(), message(9));
    ASSERT_NE(exitAsked, texts.end());
    EXPECT_LT(done - texts.begin(), exitAsked - texts.begin());
    // All 21 blocks were read, so the Escape key did not cut the transfer short.
    EXPECT_EQ(countSent(0x11), 21);
    EXPECT_FALSE(screen.ended());
}

TEST_F(TransferTest, TheBusyPointerIsUpForEveryExchangeWithTheRadio) {
    presenter.pointerImages.clear();
    hooked.hookAt = 400;
    // Starts as false, so the test also fails if the write never reaches 400 bytes and the hook
    // does not run.
    bool busyMidTransfer = false;
    hooked.hook = [&] { busyMidTransfer = isBusy(); };
    transfer(command_id::WriteAll);
    EXPECT_TRUE(busyMidTransfer);
    EXPECT_FALSE(isBusy());
    ASSERT_FALSE(presenter.pointerImages.empty());
    EXPECT_EQ(presenter.pointerImages.front(), kPointerWait);
    EXPECT_EQ(presenter.pointerImages.back(), kPointerNormal);
}

TEST_F(TransferTest, TheProgressBarGrowsWhileTheBlocksGo) {
    // Exactly one entry shows both that the hook ran and that the bar existed at that moment. Its
    // length must lie strictly between empty and the full 50 characters.
    std::vector<std::string> bars;
    hooked.hookAt = 100;
    hooked.hook = [&] {
        if (ui::Object* bar = screen.find("WFP_PERCENT_COMPLETE")) bars.push_back(bar->text());
    };
    transfer(command_id::ReadAll);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_GT(bars[0].size(), 0u);
    EXPECT_LT(bars[0].size(), 50u);
    EXPECT_EQ(bars[0], std::string(bars[0].size(), '|'));
}

TEST_F(TransferTest, ACommandOfNoTransferIsAnInternalError) {
    // These are the ids just below and just above the transfer commands, where a range check that
    // is off by one would show. The constructor has to throw before it puts up any box.
    for (int command : {command_id::ReadAll - 1, command_id::WriteNetworkAndPersonality + 1}) {
        EXPECT_THROW(TransferWindow(*main, command), FatalErrorRaised) << command;
        EXPECT_THAT(dispatch_testing::boxTexts(presenter), IsEmpty()) << "nothing shown first";
    }
}

TEST(ProgressBar, HalfACharacterPerPercentAtMostFifty) {
    // Halves are rounded down, so 99 percent gives 49 and only 100 fills the bar. Values outside
    // the range are held to it: 250 gives 50 rather than 125, and -5 gives 0.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {2, 1}, {49, 24}, {99, 49}, {100, 50}, {250, 50}, {-5, 0}};
    for (auto [percent, length] : cases) EXPECT_EQ(progressBarLength(percent), length) << percent;
}

TEST(CodePlugVersionText, OnlyPlainDecimalDigitsCount) {
    const std::pair<const char*, int> good[] = {{"2", 2}, {"0", 0}, {"02", 2}, {"12", 12}};
    for (auto [text, expected] : good) {
        int value = -1;
        EXPECT_EQ(parseDecimalText(text, value), 1) << text;
        EXPECT_EQ(value, expected) << text;
    }
    // Refused text returns 0 and leaves the output alone, which the starting value of -1 makes
    // visible. Signs, spaces, points and prefixes are all refused; 999999 has only digits, so it
    // fails for its size.
    for (const char* text : {"", " 2", "2 ", "+2", "-1", "2.0", "CP02.01", "0x2", "999999"}) {
        int value = -1;
        EXPECT_EQ(parseDecimalText(text, value), 0) << '"' << text << '"';
        EXPECT_EQ(value, -1);
    }
}

}  // namespace
