#pragma once
// The window of Radio > Read and Radio > Write (W_RADIO_READ, W_RADIO_WRITE):
// before it is shown it checks that the transfer makes sense (unsaved
// changes, valid parts, the radio's model and code plug version); about a
// second after it has become current it moves the code plug through its own
// memory link with a progress bar of '|' characters, posts the result to the
// main window and closes. While the transfer runs only redraws and timer
// ticks are served: keys and clicks are dropped, every other event waits
// until the transfer has ended. A refused or failed transfer leaves the
// working and document copies as they were.

#include <cstdint>
#include <memory>
#include <vector>

#include "files/FormatHandler.h"
#include "radio/MemoryLink.h"
#include "shell/FormWindow.h"
#include "shell/radio/CodePlugSnapshot.h"
#include "ui/Event.h"
#include "ui/EventManager.h"

class MainWindow;

// The '|' characters of the progress bar for a share done in percent.
int progressBarLength(int percent);

// 1 when text is a plain decimal number (digits only, at least one), whose
// value is stored in value; 0 otherwise.
int parseDecimalText(const std::string& text, int& value);

class TransferWindow : public FormWindow {
public:
    // The event that starts the transfer when no timer could be had.
    static constexpr int kTransferEvent = 10000;
    static constexpr int kBarWidth = 50;

    // Builds and checks; a refusal marks the window load-failed (its opener
    // deletes it unshown). commandId is one of command_id::ReadAll ..
    // command_id::WriteNetworkAndPersonality.
    TransferWindow(MainWindow& main, int commandId);
    ~TransferWindow() override;

    int event(const ui::Event& event) override;
    int fieldCallback(ui::Object& field, const ui::Event& event, int code) override;

    bool isWrite() const { return write_; }
    int part() const { return part_; }

private:
    bool checkCommand();
    bool checkWriteTarget(bool& answered);
    bool checkReadTarget(bool& answered);
    bool checkOpenEditWindows();
    // Cancels the window; the radio is reset when it answered a command.
    void cancel(bool radioAnswered);
    void startTimer();
    void runTransfer();
    void showTransferProgress(int percent);
    // Serves the events that came in since the last block.
    void servePending();
    void finish(int resultEvent, std::int32_t value);

    MainWindow& main_;
    int commandId_;
    bool write_ = false;
    int part_ = 0;
    ui::Object* progress_ = nullptr;
    std::unique_ptr<MemoryLink> link_;
    std::unique_ptr<FormatHandler> handler_;
    bool started_ = false;
    bool running_ = false;
    std::unique_ptr<ui::TimerDevice> timer_;
    std::vector<ui::Event> held_;
    CodePlugSnapshot workingBefore_;
    CodePlugSnapshot documentBefore_;
};
