// The print dialog and the print job on the dealer edition's main window:
// the sections offered, the header and file name fields, the question
// before the radio data, the windows each section prints, a whole code
// plug against its golden print-out, and the job's faults: Cancel and close
// while printing, a job that cannot start, an output that fails.

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "base/CommandValues.h"
#include "model/LayoutVersion.h"
#include "shell/forms/EditWindow.h"
#include "shell/print/PrintJobWindow.h"
#include "shell/print/PrintWindow.h"
#include "tests/platform/TemporaryDirectory.h"
#include "tests/shell/DispatchFixture.h"
#include "tests/shell/files/FileWindowFixture.h"
#include "ui/Buttons.h"
#include "ui/CupsPrinter.h"
#include "ui/RecordingPrinter.h"
#include "ui/TextFields.h"
#include "ui/storage/StorageCompiler.h"
#include "ui/storage/StorageWriter.h"

namespace {

using namespace dispatch_testing;
using ::testing::HasSubstr;
using ::testing::Not;

// Drives the print dialog and its job through the main window as a user would: open the dialog by
// its command, choose a section, a file or a header, press OK and let the queued events run. The
// job then prints to a file, read back with fileText, or to a printer from a factory that the
// fixture replaces with a recording one. Message boxes collect in the presenter, where tests
// compare them with the numbered messages. The fault tests stop or break the job in the middle and
// check what remains of windows, output and events.
std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A printer display that lets the test act while the job prints: after the
// given number of texts it runs the action once.
class ActingPrinter : public ui::RecordingPrinter {
public:
    // The count starts with the printer's first text, and a later call replaces the earlier
    // action.
    void actAfter(int texts, std::function<void()> action) {
        actAfter_ = texts;
        action_ = std::move(action);
    }
    void text(int x, int y, const std::string& text) override {
        ui::RecordingPrinter::text(x, y, text);
        // The text is recorded before the action runs, so the action sees it as printed. The count
        // passes the wanted number once, and the initial -1 is never reached.
        if (++texts_ == actAfter_ && action_) action_();
    }
    int texts() const { return texts_; }

private:
    int actAfter_ = -1;
    int texts_ = 0;
    std::function<void()> action_;
};

// What the job gets as its printer: the test's printer, which outlives the job.
class ForwardingPrinter : public ui::PrinterDisplay {
public:
    // The job owns and destroys the display it gets from the factory, while the test still has to
    // read the records afterwards. This wrapper can go with the job because it holds a mere
    // reference.
    explicit ForwardingPrinter(ui::PrinterDisplay& to) : to_(to) {}
    bool beginJob(const std::string& title) override { return to_.beginJob(title); }
    void endJob() override { to_.endJob(); }
    void text(int x, int y, const std::string& text) override { to_.text(x, y, text); }
    int lineHeight() const override { return to_.lineHeight(); }
    int characterWidth() const override { return to_.characterWidth(); }
    int pageHeight() const override { return to_.pageHeight(); }
    void newPage() override { to_.newPage(); }
    // Passes on a failure set in the test's printer, which the job could not learn of otherwise.
    bool failed() const override { return to_.failed(); }

private:
    ui::PrinterDisplay& to_;
};

class PrintWindowTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        installFormClasses();
        printer = std::make_unique<ActingPrinter>();
        // The lambda reads the printer member when a job asks for a display, so a test may put in
        // another printer before it opens the dialog.
        PrintJobWindow::setPrinterFactory([this] { return std::make_unique<ForwardingPrinter>(*printer); });
    }
    void TearDown() override {
        // The factory is static and holds this fixture's address, so it must be taken away before
        // the fixture is destroyed.
        PrintJobWindow::setPrinterFactory(nullptr);
        MainWindowFixture::TearDown();
    }

    PrintWindow* dialog() const {
        // The command's record holds the open window. The result is null when there is none or
        // when it is of another type.
        return dynamic_cast<PrintWindow*>(commandTable().findCommandById(command_id::Print).openWindow);
    }
    PrintWindow* openDialog() {
        choose(command_id::Print);
        PrintWindow* window = dialog();
        // A missing window is reported with the text of the first message box, which usually tells
        // why it did not open; the caller still has to handle the null.
        EXPECT_NE(window, nullptr) << (presenter.boxes.empty() ? "" : presenter.boxes[0].text);
        return window;
    }
    // A section that is not offered has no button, so looking for its name is enough. The dialog
    // must be open.
    bool offers(int section) const { return dialog()->find("WFB_" + std::to_string(section)) != nullptr; }
    ui::Object& field(const char* name) const { return *dialog()->find(name); }

    // A failed ASSERT in a helper ends the helper and not the calling test, which goes on with its
    // next line.
    void chooseSection(int section) { ASSERT_TRUE(screen.click("WFB_" + std::to_string(section))); }
    void chooseFile(const std::filesystem::path& path) {
        ASSERT_TRUE(screen.click("WFI_PRN_TO_FILE_ENABLE"));
        // The click toggles the check box. If printing to a file was already on, the click
        // switches it off and this check reports it.
        ASSERT_TRUE(dialog()->printToFile);
        auto& name = static_cast<ui::EditField&>(field("WFI_PRN_FILENAME"));
        name.setText(path.string());
    }
    // Prints a section into a file through the dialog, as a person does.
    std::string printToFile(int section, const std::string& header = "") {
        if (openDialog() == nullptr) return {};
        // The section comes before the header, as choosing the manual empties and locks the header
        // field.
        chooseSection(section);
        chooseFile(output);
        static_cast<ui::EditField&>(field("WFI_HEADER")).setText(header);
        screen.click("BTN_OK");
        // Runs the queued events to the end, so the print is finished before the file is read.
        screen.settle();
        return fileText(output);
    }
    // Null unless the print job is the front window. The tests use this to see whether the job is
    // open or gone.
    PrintJobWindow* job() { return dynamic_cast<PrintJobWindow*>(screen.windows().front()); }

    TemporaryDirectory folder;
    // Members are initialised in the order of declaration, so the folder has to stand before the
    // path that is built from it.
    std::filesystem::path output = folder / "print.txt";
    std::unique_ptr<ActingPrinter> printer;
};

TEST_F(PrintWindowTest, OnlyTheSectionsOfTheLoadedPartsAreOffered) {
    struct Case {
        bool common, network, personality;
        bool offered[4];
    };
    // The dealer edition never prints the network part.
    const Case cases[] = {
        {true, true, true, {false, true, true, true}},
        {false, false, true, {false, true, false, true}},
        {true, false, false, {false, false, true, true}},
        {false, false, false, {false, false, false, true}},
    };
    for (const Case& c : cases) {
        loadValidCodePlug();
        // Loading comes first and the parts are set afterwards, so each case starts from the same
        // code plug with its own choice of parts.
        setParts(WorkingCopy, c.common, c.network, c.personality);
        ASSERT_NE(openDialog(), nullptr);
        for (int section = 0; section < 4; ++section)
            EXPECT_EQ(offers(section), c.offered[section]) << "section " << section << " parts " << c.common << c.network << c.personality;
        // The dialog has to be closed before the next pass, which opens a new one for its own
        // parts.
        screen.click("BTN_CANCEL");
        EXPECT_EQ(dialog(), nullptr);
    }
}

TEST_F(PrintWindowTest, TheManualLocksAndEmptiesTheHeaderAndTheCheckBoxUnlocksTheFileName) {
    loadValidCodePlug();
    ASSERT_NE(openDialog(), nullptr);
    EXPECT_FALSE(field("WFI_PRN_FILENAME").isSelectable());
    ASSERT_TRUE(screen.click("WFI_PRN_TO_FILE_ENABLE"));
    EXPECT_TRUE(dialog()->printToFile);
    EXPECT_TRUE(field("WFI_PRN_FILENAME").isSelectable());
    // The second click goes back to the first state, so the file name is locked again.
    ASSERT_TRUE(screen.click("WFI_PRN_TO_FILE_ENABLE"));
    EXPECT_FALSE(field("WFI_PRN_FILENAME").isSelectable());

    // A header is typed in first so that its removal by the manual section can be seen.
    field("WFI_HEADER").setText("Fleet 7");
    chooseSection(3);
    EXPECT_FALSE(field("WFI_HEADER").isSelectable());
    EXPECT_EQ(field("WFI_HEADER").text(), "");
    chooseSection(1);
    EXPECT_TRUE(field("WFI_HEADER").isSelectable());
}

TEST_F(PrintWindowTest, TheRadioDataAskFirstAndANoKeepsTheDialogOpen) {
    loadValidCodePlug();
    ASSERT_NE(openDialog(), nullptr);
    chooseSection(2);
    chooseFile(output);
    // The answer is set before the click, because the question comes up while OK is being handled.
    presenter.answer(false);
    screen.click("BTN_OK");
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].text, message(126));
    EXPECT_TRUE(presenter.boxes[0].question);
    EXPECT_NE(dialog(), nullptr);
    // A No must come before the output is opened, or an unwanted file would already be there.
    EXPECT_FALSE(std::filesystem::exists(output));

    presenter.answer(true);
    // The section and the file name are not chosen again: the dialog kept both after the No.
    screen.click("BTN_OK");
    EXPECT_EQ(dialog(), nullptr);
    const std::string text = fileText(output);
    EXPECT_THAT(text, HasSubstr("Radio data"));
    EXPECT_THAT(text, HasSubstr("Transmit high power"));
}

TEST_F(PrintWindowTest, ThePersonalityWindowsFollowTheDiallingPlanAndTheLayout) {
    struct Case {
        std::int32_t plan;
        const char* printed;
        const char* notPrinted[2];
    };
    // Plans 0 and 2 share the MPT1343 window, 3 has the MPT1327 one and 4 the HQLD one. The two
    // windows that do not belong to the plan must be absent.
    const Case cases[] = {
        {0, "W_MPT1343_PERSONALITY", {"W_MPT1327_PERSONALITY", "W_HQLD_PERSONALITY"}},
        {2, "W_MPT1343_PERSONALITY", {"W_MPT1327_PERSONALITY", "W_HQLD_PERSONALITY"}},
        {3, "W_MPT1327_PERSONALITY", {"W_MPT1343_PERSONALITY", "W_HQLD_PERSONALITY"}},
        {4, "W_HQLD_PERSONALITY", {"W_MPT1327_PERSONALITY", "W_MPT1343_PERSONALITY"}},
    };
    auto title = [](const char* window) { return commandTable().findCommandByName(window).windowTitle; };
    // "Window:" has 7 characters and 33 blanks fill the label to 40, where the value starts. The
    // line end keeps a title from matching a longer one that begins the same way.
    auto windowLine = [&](const char* window) { return "Window:" + std::string(33, ' ') + title(window) + "\n"; };
    for (const Case& c : cases) {
        loadValidCodePlug();
        // The plan is set after loading, which would otherwise replace it.
        setValue(WorkingCopy, NETWORK_DIALLING_PLAN, c.plan);
        const std::string text = printToFile(1);
        EXPECT_THAT(text, HasSubstr(windowLine(c.printed))) << c.plan;
        for (const char* other : c.notPrinted) EXPECT_THAT(text, Not(HasSubstr(windowLine(other)))) << c.plan;
    }
    // The two VKE link windows hold the same fields: one of them is printed,
    // with the names of the layout's features.
    auto count = [](const std::string& text, const std::string& part) {
        int found = 0;
        // The search goes on one character after each hit and ends at npos.
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
        return found;
    };
    for (const file_window_testing::LayoutCase& layout : file_window_testing::kLayoutCases) {
        file_window_testing::loadCodePlugOf(layout);
        const bool layout1 = codePlugLayoutVersion() == 1;
        const std::string text = printToFile(1);
        EXPECT_EQ(count(text, windowLine("W_VKE_LINK")), 1) << layout.layoutVersion;
        // The leading line break ties the match to the start of a line, so the words inside
        // another label do not count. Layout 1 has the help call and the others the silence
        // emergency call, once each.
        EXPECT_EQ(count(text, "\nHelp Call "), layout1 ? 1 : 0) << layout.layoutVersion;
        EXPECT_EQ(count(text, "\nSilence Emergency Call "), layout1 ? 0 : 1) << layout.layoutVersion;
    }
}

TEST_F(PrintWindowTest, AWholeCodePlugPrintsAsItsGoldenFile) {
    loadValidCodePlug();
    std::string printed = printToFile(1, "Golden print-out of the family 5 model defaults, personality and radio data "
                                         "with a header long enough to be wrapped at seventy columns");
    // The radio data section asks before it prints, so the answer has to be ready. The personality
    // print before it asks nothing.
    presenter.answer(true);
    // Both prints use the same output path. The first text is already in the string when the
    // second print replaces the file.
    printed += printToFile(2);
    // The one box is the question before the radio data; a second would be an error message.
    EXPECT_TRUE(presenter.boxes.size() == 1) << boxTexts(presenter).front();
    const std::filesystem::path golden = std::filesystem::path(HERON_TESTS_DIR) / "shell/print/golden/family5-defaults.txt";
    // The temporary stream is closed at the end of this statement, so the comparison below reads
    // the complete new golden file and passes.
    if (std::getenv("HERON_WRITE_GOLDEN") != nullptr) std::ofstream(golden, std::ios::binary) << printed;
    EXPECT_EQ(printed, fileText(golden)) << "set HERON_WRITE_GOLDEN=1 to rewrite " << golden;
}

// Prints the personality section on the test printer, as a person does.
class PrintJobFaults : public PrintWindowTest {
protected:
    void printPersonality() {
        loadValidCodePlug();
        ASSERT_NE(openDialog(), nullptr);
        // No file is chosen, so the job asks the factory for a display and its texts land in the
        // test's printer.
        chooseSection(1);
        screen.click("BTN_OK");
        screen.settle();
    }
    int printedWindows() const {
        int windows = 0;
        // Needs a begun job, as at(0) throws without one. A window counts by its heading text,
        // which begins with "Window:".
        for (const ui::PrintedText& text : printer->jobs().at(0).texts)
            if (text.text.rfind("Window:", 0) == 0) ++windows;
        return windows;
    }
    // The event is queued and not handled on the spot, so the code that is printing returns before
    // anyone reacts to it.
    void postLater(const ui::Event& e) { screen.events().put(e); }
};

TEST_F(PrintJobFaults, AllWindowsArePrintedWhenNothingStopsTheJob) {
    printPersonality();
    ASSERT_EQ(printer->jobs().size(), 1u);
    // Shows that an undisturbed print has more than five windows. Without this the single window
    // expected after a stop would prove little.
    EXPECT_GT(printedWindows(), 5);
    const ui::PrintJob& printed = printer->jobs().at(0);
    EXPECT_TRUE(printed.ended);
    EXPECT_TRUE(presenter.boxes.empty()) << boxTexts(presenter).front();
}

TEST_F(PrintJobFaults, CancelEscAndCloseWhilePrintingStopAfterTheWindowAndTheJobGoesOnlyAtTheEnd) {
    // The three ways to stop: the value of the Cancel button, the escape key and the close event.
    const ui::Event stops[] = {ui::Event(button_value::Cancel), ui::Event::keyDown(ui::Key::escape),
                               ui::Event(ui::event::close)};
    for (const ui::Event& stop : stops) {
        // A new printer for each way starts its count and its job list from zero, so at(0) is this
        // pass's job.
        printer = std::make_unique<ActingPrinter>();
        bool jobAliveAfterStop = false;
        // The third text falls inside the first window. That window is still printed to its end
        // and the stop takes effect before the next, hence the single window expected below. The
        // stop event is captured by copy; the references stay valid because the whole job runs
        // inside printPersonality.
        printer->actAfter(3, [&, stop] {
            postLater(stop);
            // A closing event must not delete the window whose code is running.
            ui::Event modified(program_event::ModifiedEvent);
            // Addressed to the main window, so it shows whether events for others survive the
            // print.
            modified.target = main;
            postLater(modified);
            jobAliveAfterStop = job() != nullptr;
        });
        // Reset for each pass, so that the 1 expected at the end means exactly one delivery.
        main->modified = 0;
        printPersonality();
        ASSERT_EQ(printer->jobs().size(), 1u);
        EXPECT_TRUE(jobAliveAfterStop);
        EXPECT_EQ(printedWindows(), 1) << stop.type;
        EXPECT_TRUE(printer->jobs().at(0).ended) << "what was printed stays";
        EXPECT_EQ(job(), nullptr);
        EXPECT_TRUE(presenter.boxes.empty()) << boxTexts(presenter).front();
        // The program's own events wait for the print and are not lost.
        EXPECT_EQ(main->modified, 1);
    }
}

TEST_F(PrintJobFaults, AnOutputThatFailsIsReportedAndStopsThePrint) {
    // The display fails after four texts. At most one more may be tried before the job notices and
    // stops.
    printer->failAfterTexts(4);
    printPersonality();
    // Comparing the whole list also proves that the failure is reported once and not again for
    // later lines.
    EXPECT_EQ(boxTexts(presenter), std::vector<std::string>{message(37)});
    EXPECT_LE(printer->texts(), 5);
    EXPECT_EQ(job(), nullptr);
}

TEST_F(PrintJobFaults, APrinterThatRefusesTheJobIsReportedAndNoWindowOpens) {
    // The refusal comes from beginJob, before anything is printed. The dialog closes all the same,
    // and the job window must not stay behind.
    printer->refuseNextJob();
    printPersonality();
    EXPECT_EQ(boxTexts(presenter), std::vector<std::string>{message(37)});
    EXPECT_EQ(job(), nullptr);
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(PrintJobFaults, AFileThatCannotBeOpenedIsReportedAndNothingIsWritten) {
    loadValidCodePlug();
    // The helper reads this member when it fills in the file name, so it is changed before the
    // call. The directory in the path does not exist, and the print must not create it.
    output = folder / "missing-directory" / "print.txt";
    printToFile(1);
    EXPECT_EQ(boxTexts(presenter), std::vector<std::string>{message(36)});
    EXPECT_FALSE(std::filesystem::exists(folder / "missing-directory"));
    EXPECT_EQ(job(), nullptr);
}

TEST_F(PrintJobFaults, AJobWhoseWindowCannotBeReadLeavesAnExistingFileAsItWas) {
    loadValidCodePlug();
    // The earlier content makes it visible if the output is opened or emptied before the job's
    // window has been read.
    file_window_testing::writeBytes(output, "an earlier print-out\n");
    ui::StorageCompiler compiler;
    ui::StorageWriter writer;
    // This storage holds W_OTHER and nothing else, so the job cannot find the window it asks for.
    ASSERT_TRUE(compiler.addSource("UIW_WINDOW W_OTHER\n    text: \"Other\"\n    size: 20 5\n", "other.storage"))
        << (compiler.errors().empty() ? "" : compiler.errors()[0].format());
    ASSERT_TRUE(compiler.build(writer));
    auto storage = std::make_unique<ui::StorageFile>();
    ASSERT_TRUE(storage->openBytes(writer.bytes()));
    // The screen takes over the storage, and windows are read from it from here on.
    screen.useStorage(std::move(storage));
    // The job is made directly, without the dialog, so that its load result can be asked. It has a
    // file as its target and no printer.
    PrintJobWindow failed(PrintSection::Personality, true, output.string(), "header");
    EXPECT_TRUE(failed.loadFailed());
    EXPECT_EQ(boxTexts(presenter), std::vector<std::string>{message(11)});
    EXPECT_EQ(fileText(output), "an earlier print-out\n");
    // The folder holds just the earlier file, so no partial or temporary output was left beside
    // it.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"print.txt"});
}

TEST_F(PrintWindowTest, TheManualPrintsEveryTopicWithoutTheCodePlugHeading) {
    loadValidCodePlug();
    const std::string text = printToFile(3);
    EXPECT_TRUE(presenter.boxes.empty()) << boxTexts(presenter).front();
    EXPECT_THAT(text, Not(HasSubstr(message(96))));
    // Opens the same manual independently of the print, to know which topics have to appear.
    ui::StorageFile manual((startup_testing::builtProgramDirectory() / "vrqumd.en").string());
    ASSERT_FALSE(manual.hasError());
    const std::vector<const ui::StorageEntry*> topics = manual.list("*", ui::kHelpDirectory);
    ASSERT_FALSE(topics.empty());
    for (const ui::StorageEntry* entry : topics) {
        const std::optional<ui::HelpTopic> topic = manual.readHelpTopic(entry->name);
        ASSERT_TRUE(topic);
        // Wrapped at the width the print uses, so that the topic's first line can be found
        // unchanged in the output.
        const std::vector<std::string> lines = wrapText(topic->text, kPrintWrapWidth);
        ASSERT_FALSE(lines.empty());
        EXPECT_THAT(text, HasSubstr(lines.front() + "\n")) << entry->name;
    }
}

// The printer path against a real CUPS server: scripts/cups-test-server.sh
// starts one whose default printer copies the plain text into a file.
TEST_F(PrintWindowTest, ThePrintOutReachesTheDefaultCupsPrinterPageByPage) {
    const char* printedFile = std::getenv("HERON_CUPS_PRINTER_FILE");
    // Skipping ends the test here; without a server there is nothing to compare with.
    if (printedFile == nullptr) GTEST_SKIP() << "no CUPS test server: run scripts/cups-test-server.sh (the CI does)";
    {
        // The block ends the probe's life before the real job asks for a printer.
        ui::CupsPrinter probe;
        if (!probe.beginJob("probe")) GTEST_SKIP() << "no CUPS server answers: " << probe.errorText();
    }
    loadValidCodePlug();
    // The same section with the same header goes to a file first and serves as the expected text
    // for the printer.
    const std::string expected = printToFile(1, "Sent to CUPS");
    ASSERT_FALSE(expected.empty());
    // Empties the server's file, so that text from an earlier run is not taken for this one.
    std::ofstream(printedFile, std::ios::trunc).close();
    // Takes the place of the fixture's recording printer; TearDown removes it again.
    PrintJobWindow::setPrinterFactory([] { return std::make_unique<ui::CupsPrinter>(); });
    ASSERT_NE(openDialog(), nullptr);
    chooseSection(1);
    static_cast<ui::EditField&>(field("WFI_HEADER")).setText("Sent to CUPS");
    screen.click("BTN_OK");
    screen.settle();
    EXPECT_TRUE(presenter.boxes.empty()) << boxTexts(presenter).front();

    // The server writes the file when it runs the job.
    std::string printed;
    // Waits at most 100 times 100 ms, that is 10 seconds, and leaves early once the file is at
    // least as long as the expected text. Page breaks add characters, so a complete print-out is
    // never shorter.
    for (int wait = 0; wait < 100; ++wait) {
        printed = fileText(printedFile);
        if (printed.size() >= expected.size()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // A form feed stands between two pages and not after the last, so there is one page more than
    // there are form feeds.
    const std::size_t pages = static_cast<std::size_t>(std::count(printed.begin(), printed.end(), '\f')) + 1;
    const std::size_t lines = static_cast<std::size_t>(std::count(expected.begin(), expected.end(), '\n'));
    // Division rounded up: with 60 lines to a page, 61 lines would give (61 + 59) / 60 = 2 pages.
    EXPECT_EQ(pages, (lines + ui::CupsPrinter::kDefaultPageLines - 1) / ui::CupsPrinter::kDefaultPageLines);
    // Without the page breaks the printer's text must equal the file's character by character.
    printed.erase(std::remove(printed.begin(), printed.end(), '\f'), printed.end());
    EXPECT_EQ(printed, expected);
}

}  // namespace
