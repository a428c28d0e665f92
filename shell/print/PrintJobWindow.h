#pragma once
// The print progress window W_PRINT_PROGRESS and the print engine behind it:
// it opens the output (a text file, or the default printer), prints one
// section of the code plug (the network windows, the personality windows,
// the radio data) or the manual, serving pending events between windows and
// topics so that its Cancel button works, and closes itself.
//
// While it prints, only its own Cancel is acted on (a close counts as
// Cancel); other input is dropped and the program's other events wait until
// the print has finished. The window is deleted only after that. The output
// is ended, and any failure reported, before the window closes; a text file
// is written whole or not at all, so an existing file is never emptied by a
// job that failed to start.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/FormWindow.h"
#include "shell/print/PrintOutput.h"
#include "ui/Event.h"

struct CommandEntry;
namespace ui {
class PrinterDisplay;
class StorageFile;
}  // namespace ui

// The sections of the print dialog, by the number after "WFB_".
enum class PrintSection { Network = 0, Personality = 1, RadioData = 2, Manual = 3 };

class PrintJobWindow : public FormWindow {
public:
    // How the job gets the default printer; tests put their own.
    using PrinterFactory = std::function<std::unique_ptr<ui::PrinterDisplay>()>;
    static void setPrinterFactory(PrinterFactory factory);

    // Prepares the job: the window, the output and (for the manual) the
    // manual file. Any failure has been shown and leaves loadFailed() set;
    // nothing was written then.
    PrintJobWindow(PrintSection section, bool printToFile, const std::string& fileName, const std::string& header);
    ~PrintJobWindow() override;

    int event(const ui::Event& event) override;
    int fieldCallback(ui::Object& field, const ui::Event& event, int code) override;

    // Prints the section and ends the output; what a Cancel left printed stays.
    void printSections();

private:
    bool openOutput(bool printToFile, const std::string& fileName);
    bool openManual();
    // Serves the pending events; false when there were none.
    bool servePendingEvent();
    void takeDuringPrint(const ui::Event& event);
    void printSectionItems();
    bool printCommandEntries();
    void printRadioData();
    void printManual();
    void printWindowFields(const CommandEntry& entry);
    void printField(ui::Object& window, ui::Object& control);
    bool stopped() const { return cancelled_ || output_->error(); }
    void finish();
    void closeSelf();

    PrintSection section_;
    bool toFile_ = false;
    std::unique_ptr<ui::PrinterDisplay> display_;
    std::unique_ptr<PrintOutput> output_;
    bool jobStarted_ = false;
    std::vector<std::string> headerLines_;
    std::unique_ptr<ui::StorageFile> manual_;
    std::deque<ui::Event> heldBack_;
    bool printing_ = false;
    bool printed_ = false;
    bool cancelled_ = false;
};
