/*
 * Tests how a new network or a new code plug is loaded from the template files in the program
 * directory. The suite writes the templates once into templates_; each test then gets an empty
 * program directory, named through an environment variable, and puts there just the files it wants
 * found. The loaders report through RecordingHooks and the presenter notes the boxes, so a test
 * can check questions, reports, the modified flag and the loaded part as well as the image bytes.
 * The first tests read the written templates directly through the formats and validate them,
 * without the loaders.
 */
#include "files/Templates.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "files/FileStream.h"
#include "files/NetworkFormats.h"
#include "files/PersonalityFormats.h"
#include "files/PersonalityLayouts.h"
#include "files/QlnNetworkFormat.h"
#include "model/CodePlugParts.h"
#include "model/CodePlugTable.h"
#include "model/ErrorList.h"
#include "model/LayoutVersion.h"
#include "model/ModelTable.h"
#include "platform/ProgramDirectory.h"
#include "tests/files/NetworkFileFixture.h"
#include "tests/support/RecordingPresenter.h"

namespace {

using namespace network_file_test;
namespace fs = std::filesystem;

// Test processes run side by side: each gets directories of its own.
fs::path uniqueDirectory(const std::string& name) {
    // Tests within one process get the same path again for the same name, which is why the callers
    // remove the directory before they create it.
    return fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
}

// The loaders ask for and clear the modified flag through these hooks and report a finished load.
// A test presets modifiedFlag, runs a loader and reads all three fields back.
struct RecordingHooks : TemplateLoadHooks {
    bool modified() const override { return modifiedFlag; }
    void clearModified() override {
        modifiedFlag = false;
        ++clears;
    }
    void codePlugLoaded(int part, const std::string& sourceText) override { loads.emplace_back(part, sourceText); }

    bool modifiedFlag = false;
    // Counts the calls, since the flag alone cannot tell a clear from a flag that was never set.
    int clears = 0;
    // One entry for each load: the part number, 2 for a network and 3 for a model template, and
    // the text that names the source.
    std::vector<std::pair<int, std::string>> loads;
};

// Points the program directory at a directory of its own for each test,
// holding the templates the build step would write.
class TemplateTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // This step is static and runs before a fixture object exists, so the fixture's presenter
        // is not there yet and a local one is used while the templates are written.
        RecordingPresenter quiet;
        templates_ = uniqueDirectory("heron-templates-written");
        fs::remove_all(templates_);
        fs::create_directories(templates_);
        ASSERT_EQ(writeTemplateFiles(templates_), 0);
    }
    static void TearDownTestSuite() { fs::remove_all(templates_); }

    void SetUp() override {
        // Copied into a string before setenv runs, because changing the environment may invalidate
        // the pointer that getenv returned. An unset variable leaves oldDirectory_ empty.
        if (const char* old = std::getenv(platform::kProgramDirectoryVariable)) oldDirectory_ = old;
        directory_ = uniqueDirectory("heron-templates-program");
        fs::remove_all(directory_);
        fs::create_directories(directory_);
        ::setenv(platform::kProgramDirectoryVariable, (directory_.string() + "/").c_str(), 1);
        // The error record outlives a single test, so a leftover entry could otherwise satisfy
        // errorIs in this one.
        clearErrorRecord();
    }
    void TearDown() override {
        // A variable that was set gets its old value back, even an empty one; one that was not set
        // is removed again, so later tests see the environment unchanged.
        if (oldDirectory_)
            ::setenv(platform::kProgramDirectoryVariable, oldDirectory_->c_str(), 1);
        else
            ::unsetenv(platform::kProgramDirectoryVariable);
        fs::remove_all(directory_);
    }

    // copy_file throws if the target already exists or the source is missing, so a test can
    // install a given name only once.
    void install(const std::string& name) { fs::copy_file(templates_ / name, directory_ / name); }
    // The path is dereferenced without a test, so code has to be one that has a template path; the
    // tests here take it from modelRecords().
    static std::string modelFileName(std::uint16_t code) { return fs::path(*modelTemplatePath(code)).filename(); }

    std::vector<std::string> boxTexts() const {
        std::vector<std::string> texts;
        for (const RecordedBox& box : presenter.boxes) texts.push_back(box.text);
        return texts;
    }

    RecordingPresenter presenter;
    NumberedMessageTable messages;
    RecordingHooks hooks;
    PartedPlug plug;
    fs::path directory_;
    std::optional<std::string> oldDirectory_;
    // Static because it is filled before the first fixture object exists and is shared by the
    // whole suite. Tests only read or copy from it; files they damage go into directory_.
    static inline fs::path templates_;
};

using Texts = std::vector<std::string>;

TEST_F(TemplateTest, EveryWrittenTemplateProbesAsTheLayoutItIsLoadedWith) {
    {
        FileStream stream(templates_ / kNetworkTemplateName, false);
        EXPECT_EQ(NetworkFormat3::probe(stream), 1);
        // Only one of the two network formats may claim the file. The same stream is probed twice,
        // described and then read without a rewind, so each call has to find its own starting
        // point.
        EXPECT_EQ(QlnNetworkFormat::probe(stream), 0);
        NetworkFormat3 format(stream);
        std::string description;
        EXPECT_EQ(format.readDescription(stream, description), 0);
        EXPECT_EQ(description, kNetworkTemplateDescription);
        // A new network starts valid: loaded alone, as the loaded-part
        // validation first checks it, nothing fails.
        PartedPlug loaded;
        ASSERT_EQ(format.read(loaded.plug), 0);
        // validate returns 1 for a valid part; the list is there so that a failure names the
        // fields at fault.
        ErrorList list;
        EXPECT_EQ(loaded.network.validate(&list), 1);
        for (const ErrorItem& item : list.items())
            ADD_FAILURE() << "network template: " << fieldName(item.fieldId) << " row " << item.row << " column "
                          << item.column;
    }
    for (const ModelRecord& model : modelRecords()) {
        FileStream stream(templates_ / modelFileName(model.modelCode), false);
        ASSERT_FALSE(stream.hasError()) << std::hex << model.modelCode;
        EXPECT_EQ(PersonalityFormat5::probe(stream), 1) << std::hex << model.modelCode;
        PartedPlug loaded;
        PersonalityFormat5 format(stream);
        ASSERT_EQ(format.read(loaded.plug), 0);
        std::int32_t code = 0;
        loaded.common.header().member(HeaderRecord::modelNumberIdentifier).getValue(code);
        // The file name and the header inside must name the same model, or choosing one model
        // would load another.
        EXPECT_EQ(code, model.modelCode);
        // A new code plug starts valid: no question about invalid parts.
        ErrorList list;
        loaded.common.setValid(1);
        EXPECT_EQ(loaded.common.validate(&list), 1) << std::hex << model.modelCode;
        EXPECT_EQ(loaded.personality.validate(&list), 1) << std::hex << model.modelCode;
    }
}

// The parts as the loaded-part validation sees them once both templates are
// loaded: the personality first alone (no network part, plan 3), then all
// three parts together, where the network's numbering plan and the common
// part's frequency base take part in the rules.
TEST_F(TemplateTest, ModelTemplateAndNetworkTemplateMakeAValidCodePlugTogether) {
    constexpr std::int32_t kAcceptedBases[] = {63'000'000, 103'000'000, 270'000'000, 375'000'000, 801'000'000};
    auto listed = [](const ErrorList& list) {
        std::string names;
        for (const ErrorItem& item : list.items()) names += std::string(" ") + fieldName(item.fieldId);
        return names;
    };
    for (const ModelRecord& model : modelRecords()) {
        SCOPED_TRACE(::testing::Message() << "model " << std::hex << model.modelCode);
        PartedPlug loaded;
        {
            FileStream stream(templates_ / modelFileName(model.modelCode), false);
            ASSERT_EQ(PersonalityFormat5(stream).read(loaded.plug), 0);
        }
        // No network has been read yet, so the dialling plan that the personality's rules look at
        // is set by hand.
        findFieldCodec(loaded.plug, NETWORK_DIALLING_PLAN)->setValue(3);
        ErrorList alone;
        EXPECT_EQ(loaded.personality.validate(&alone), 1) << listed(alone);

        {
            FileStream stream(templates_ / kNetworkTemplateName, false);
            // Read into the same code plug as the model template, so this also needs the network
            // format to leave the other two parts as they are.
            ASSERT_EQ(NetworkFormat3(stream).read(loaded.plug), 0);
        }
        // All three parts are marked present and valid before the first validate, because the
        // rules of one part look at values in another.
        for (CodePlugPart* part : {loaded.plug.commonPart(), loaded.plug.networkPart(), loaded.plug.personalityPart()}) {
            setPartPresent(1, part);
            part->setValid(1);
        }
        ErrorList together;
        EXPECT_EQ(loaded.network.validate(&together), 1) << listed(together);
        EXPECT_EQ(loaded.common.validate(&together), 1) << listed(together);
        EXPECT_EQ(loaded.personality.validate(&together), 1) << listed(together);
        // The plan's frequencies stay on a raster whichever base the user picks.
        FieldCodec& base = *findFieldCodec(loaded.plug, RADIO_FREQUENCY_BASE);
        for (std::int32_t value : kAcceptedBases) EXPECT_EQ(base.checkValue(value, 0), ResultValid) << value;
        // Every table as an edit window's OK asks it, with the duplicate rule
        // on (the part's validation leaves the five-digit look-up out).
        ASSERT_TRUE(DependencyList.isCollecting());
        for (std::uint16_t id = 0; id < kNamedFieldCount; ++id) {
            // An id whose codec is missing or is not a table gives a null pointer here and is
            // skipped.
            auto* table = dynamic_cast<CodePlugTable*>(findFieldCodec(loaded.plug, static_cast<FieldId>(id)));
            if (!table) continue;
            EXPECT_EQ(table->isValid(0), 1) << fieldName(id);
        }
        // The list outlives this turn of the loop, so it is emptied to keep one model's entries
        // from being held against the next.
        DependencyList.clear();
    }
}

TEST_F(TemplateTest, NetworkTemplateHoldsTheDefaultsOfAClearedCodePlug) {
    PartedPlug prepared;
    // The expected values come from prepareTemplateCodePlug and not from numbers written here, so
    // a changed default needs no edit in this test.
    prepareTemplateCodePlug(prepared.plug, 0);
    FileStream stream(templates_ / kNetworkTemplateName, false);
    NetworkFormat3 format(stream);
    std::mt19937 random(2);
    // Filled at random first, so that a member the read skipped does not pass by holding the
    // default already.
    fillRandomImage(plug, random);
    ASSERT_EQ(format.read(plug.plug), 0);
    for (std::size_t m = 0; m + 1 < NetworkParamsRecord::kMemberCount; ++m) {  // all but networkWord209
        std::int32_t want = 0, got = 0;
        prepared.network.params().member(m).getValue(want);
        plug.network.params().member(m).getValue(got);
        EXPECT_EQ(got, want) << "member " << m;
    }
    EXPECT_EQ(plug.network.controlChannelList().rowCount(), prepared.network.controlChannelList().rowCount());
}

TEST_F(TemplateTest, MissingNetworkTemplateAsksFirstThenSaysSo) {
    EXPECT_FALSE(newNetworkFromTemplate(plug.plug, EditionMode::Network, hooks));
    // No answer is queued, and the loader still goes on past the question, so the presenter says
    // yes by itself. The missing file is reported only after that yes.
    EXPECT_EQ(boxTexts(), (Texts{"message 39", "message 16"}));
    EXPECT_TRUE(presenter.boxes[0].question);
    EXPECT_FALSE(presenter.boxes[1].question);
    EXPECT_TRUE(hooks.loads.empty());
}

TEST_F(TemplateTest, DecliningTheFirstQuestionDoesNothing) {
    // The template is in place, so only the refusal can stop the load.
    install(kNetworkTemplateName);
    presenter.answer(false);
    const std::vector<std::uint8_t> before = plug.imageBytes();
    EXPECT_FALSE(newNetworkFromTemplate(plug.plug, EditionMode::Network, hooks));
    EXPECT_EQ(boxTexts(), (Texts{"message 39"}));
    EXPECT_EQ(plug.imageBytes(), before);
}

TEST_F(TemplateTest, TemplateThatCannotBeOpenedIsReported) {
    fs::create_directory(directory_ / kNetworkTemplateName);  // exists, but no file to read
    // With changes pending, message 4 is still not among the two boxes: a file that cannot be
    // opened is reported before the user is asked to give up any work.
    hooks.modifiedFlag = true;
    EXPECT_FALSE(newNetworkFromTemplate(plug.plug, EditionMode::Network, hooks));
    EXPECT_TRUE(errorIs(1, 1));
    ASSERT_EQ(presenter.boxes.size(), 2u) << "the question, then the report";
    // codeMessage turns the error code, the second number of errorIs, into the number of the
    // message shown.
    EXPECT_EQ(presenter.boxes[1].text, "message " + std::to_string(codeMessage(1)));
    EXPECT_TRUE(hooks.loads.empty());
}

TEST_F(TemplateTest, NetworkTemplateOfAnotherLayoutIsRefusedBeforeAskingAboutChanges) {
    PartedPlug source;
    {
        // The inner block closes the written file before the loader opens it; otherwise the loader
        // could meet a file whose last bytes are not written yet.
        FileStream stream(directory_ / kNetworkTemplateName, true);
        FormatHandler handler(stream);
        ASSERT_EQ(NetworkFormat01::write(source.plug, "old layout", handler), 0);
    }
    hooks.modifiedFlag = true;
    const std::vector<std::uint8_t> before = plug.imageBytes();
    EXPECT_FALSE(newNetworkFromTemplate(plug.plug, EditionMode::Network, hooks));
    EXPECT_TRUE(errorIs(1, 6));
    EXPECT_EQ(presenter.boxes.size(), 2u) << "question 39 and the report, no question 4";
    EXPECT_EQ(plug.imageBytes(), before);
    EXPECT_TRUE(hooks.modifiedFlag);
}

TEST_F(TemplateTest, NetworkTemplateReplacesOnlyTheNetworkPart) {
    install(kNetworkTemplateName);
    std::mt19937 random(6);
    fillRandomImage(plug, random);
    // One snapshot serves both turns, since the bytes outside the network part may not change in
    // either.
    const std::vector<std::uint8_t> before = plug.imageBytes();
    struct Case {
        EditionMode mode;
        bool clears;
    };
    for (const Case& c : {Case{EditionMode::Network, true}, Case{EditionMode::Dealer, false}}) {
        // A new object for each turn drops the load noted in the turn before; without it the
        // second turn would find two entries.
        hooks = RecordingHooks{};
        hooks.modifiedFlag = true;
        presenter.boxes.clear();
        EXPECT_TRUE(newNetworkFromTemplate(plug.plug, c.mode, hooks));
        EXPECT_EQ(boxTexts(), (Texts{"message 39", "message 4"}));
        // For Network, clears is true and the flag must be down; for Dealer it must still be up,
        // although message 4 was shown in both.
        EXPECT_EQ(hooks.modifiedFlag, !c.clears) << "the dealer editions keep unsaved personality edits marked";
        ASSERT_EQ(hooks.loads.size(), 1u);
        EXPECT_EQ(hooks.loads[0], (std::pair<int, std::string>{2, "message 78"}));
        const std::vector<std::uint8_t> after = plug.imageBytes();
        // Image bytes 147 to 399 are the network part: the two ranges around it must match the
        // snapshot, and the range itself must not.
        EXPECT_TRUE(std::equal(after.begin(), after.begin() + 147, before.begin()));
        EXPECT_TRUE(std::equal(after.begin() + 400, after.end(), before.begin() + 400));
        EXPECT_FALSE(std::equal(after.begin() + 147, after.begin() + 400, before.begin() + 147));
    }
}

TEST_F(TemplateTest, DecliningToDropChangesLoadsNothing) {
    install(kNetworkTemplateName);
    hooks.modifiedFlag = true;
    // Answers are used in the order they are queued: yes to message 39, then no to message 4.
    presenter.answer(true);
    presenter.answer(false);
    const std::vector<std::uint8_t> before = plug.imageBytes();
    EXPECT_FALSE(newNetworkFromTemplate(plug.plug, EditionMode::Network, hooks));
    EXPECT_EQ(plug.imageBytes(), before);
    EXPECT_TRUE(hooks.modifiedFlag);
    EXPECT_TRUE(hooks.loads.empty());
}

TEST_F(TemplateTest, ModelTemplateReplacesTheCommonAndPersonalityParts) {
    const std::uint16_t code = modelRecords()[0].modelCode;
    install(modelFileName(code));
    std::mt19937 random(7);
    fillRandomImage(plug, random);
    const std::vector<std::uint8_t> before = plug.imageBytes();
    hooks.modifiedFlag = true;
    EXPECT_TRUE(newCodePlugFromTemplate(plug.plug, code, EditionMode::Dealer, hooks));
    // Unlike a new network, a new code plug has no message 39 in front; the pending changes lead
    // straight to message 4.
    EXPECT_EQ(boxTexts(), (Texts{"message 4"}));
    EXPECT_FALSE(hooks.modifiedFlag);
    ASSERT_EQ(hooks.loads.size(), 1u);
    EXPECT_EQ(hooks.loads[0].first, 3);
    const std::vector<std::uint8_t> after = plug.imageBytes();
    // The reverse of the network template: here bytes 147 to 399 are the ones that must stay.
    EXPECT_TRUE(std::equal(after.begin() + 147, after.begin() + 400, before.begin() + 147)) << "network untouched";
    std::int32_t loadedCode = 0;
    plug.common.header().member(HeaderRecord::modelNumberIdentifier).getValue(loadedCode);
    EXPECT_EQ(loadedCode, code);
}

TEST_F(TemplateTest, ModelTemplateInTheNetworkEditionNeitherAsksNorClears) {
    // Takes the second record, so modelRecords() must hold at least two.
    const std::uint16_t code = modelRecords()[1].modelCode;
    install(modelFileName(code));
    hooks.modifiedFlag = true;
    EXPECT_TRUE(newCodePlugFromTemplate(plug.plug, code, EditionMode::Network, hooks));
    // The Dealer edition shows message 4 when the flag is set; here the load goes ahead without a
    // box, and the unsaved changes stay marked afterwards.
    EXPECT_TRUE(presenter.boxes.empty());
    EXPECT_TRUE(hooks.modifiedFlag);
    EXPECT_EQ(hooks.clears, 0);
}

TEST_F(TemplateTest, ModelWithoutItsTemplateSaysSo) {
    // A listed model whose file was not installed and the code 0xFFFF both end in message 16
    // alone, with no question before it.
    for (std::uint16_t code : {modelRecords()[0].modelCode, std::uint16_t{0xFFFF}}) {
        presenter.boxes.clear();
        EXPECT_FALSE(newCodePlugFromTemplate(plug.plug, code, EditionMode::Dealer, hooks));
        EXPECT_EQ(boxTexts(), (Texts{"message 16"}));
    }
    // A network file under a model's name is not a model template.
    const std::uint16_t code = modelRecords()[0].modelCode;
    fs::copy_file(templates_ / kNetworkTemplateName, directory_ / modelFileName(code));
    clearErrorRecord();
    EXPECT_FALSE(newCodePlugFromTemplate(plug.plug, code, EditionMode::Dealer, hooks));
    // The same pair as for a network template of another layout: the file opens, but its contents
    // are not what the loader takes.
    EXPECT_TRUE(errorIs(1, 6));
    EXPECT_TRUE(hooks.loads.empty());
}

// A template whose block and sum are sound passes the probe; its dial
// strings are only refused by the read, which must then leave the working
// copy, the loaded step and the modified flag exactly as they were.
TEST_F(TemplateTest, ModelTemplateThatProbesButFailsToReadChangesNothing) {
    const std::uint16_t code = modelRecords()[0].modelCode;
    // The dial strings are looked up by their source and not by a fixed offset, so the test
    // follows the layout table if the item moves.
    const auto dialItem = std::find_if(personalityFileItems().begin(), personalityFileItems().end(),
                                       [](const PersonalityFileItem& item) {
                                           return item.source == PersonalitySource::DialStrings;
                                       });
    // Must stand before the next line, which dereferences the result of the search.
    ASSERT_NE(dialItem, personalityFileItems().end());
    const auto firstDialSlot = static_cast<std::size_t>(dialItem->offsetIn(PersonalityLayout::Layout5));
    std::vector<std::uint8_t> sound;
    {
        std::ifstream in(templates_ / modelFileName(code), std::ios::binary);
        sound.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The file is exactly one block with nothing before it, so an offset within the layout can be
    // used as an index into these bytes.
    ASSERT_EQ(sound.size(), personalityLayoutShape(PersonalityLayout::Layout5).blockSize);

    struct Damage {
        const char* name;
        // Gets the whole block and the start of the first dial slot, and changes bytes inside that
        // slot only. The sum is renewed by the caller.
        void (*apply)(std::vector<std::uint8_t>& block, std::size_t slot);
    };
    const Damage damages[] = {
        {"dial slot without its NUL",
         [](auto& b, std::size_t slot) { std::fill_n(b.begin() + slot, kDialSlotSize, '1'); }},
        {"dial string with a letter", [](auto& b, std::size_t slot) { b[slot] = 'A'; }},
    };
    struct Edition {
        EditionMode mode;
        // What the user sees before the failure is reported: the Dealer edition asks message 4
        // first, the Network edition asks nothing.
        Texts boxesBeforeTheReport;
    };
    const Edition editions[] = {{EditionMode::Dealer, {"message 4"}}, {EditionMode::Network, {}}};
    std::mt19937 random(8);
    fillRandomImage(plug, random);
    const std::vector<std::uint8_t> before = plug.imageBytes();
    for (const Damage& damage : damages) {
        // Starts from the sound bytes each time, so the two kinds of damage do not add up.
        std::vector<std::uint8_t> block = sound;
        damage.apply(block, firstDialSlot);
        // The last byte holds the sum. It has to be renewed after the damage, or the probe would
        // refuse the file and the failing read would not be reached.
        block.back() = PersonalityFormat5::blockSum(block);
        {
            // trunc replaces the file of the former damage, and the end of the block closes it, so
            // the bytes are on disk before the probe opens it.
            std::ofstream out(directory_ / modelFileName(code), std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
        }
        {
            FileStream stream(directory_ / modelFileName(code), false);
            ASSERT_EQ(PersonalityFormat5::probe(stream), 1) << damage.name;
        }
        for (const Edition& edition : editions) {
            SCOPED_TRACE(::testing::Message() << damage.name << ", edition " << static_cast<int>(edition.mode));
            hooks = RecordingHooks{};
            hooks.modifiedFlag = true;
            presenter.boxes.clear();
            clearErrorRecord();
            // In the Dealer edition the user has already agreed to drop the changes when the read
            // fails. The flag must stay up all the same, so the loader may clear it only after a
            // successful read.
            EXPECT_FALSE(newCodePlugFromTemplate(plug.plug, code, edition.mode, hooks));
            EXPECT_TRUE(errorIs(6, 34));
            Texts expected = edition.boxesBeforeTheReport;
            expected.push_back("message " + std::to_string(codeMessage(34)));
            EXPECT_EQ(boxTexts(), expected);
            // The title comes from the category and the text from the code, the two numbers of
            // errorIs(6, 34).
            EXPECT_EQ(presenter.boxes.back().title, "message " + std::to_string(categoryMessage(6)));
            // The snapshot from before the loops serves all four rounds, because none of them may
            // change the image.
            EXPECT_EQ(plug.imageBytes(), before);
            EXPECT_TRUE(hooks.loads.empty());
            EXPECT_TRUE(hooks.modifiedFlag);
            EXPECT_EQ(hooks.clears, 0);
        }
    }
}

}  // namespace
