#pragma once
// A display without a screen, for tests: it keeps the last drawn grid as
// text, takes its input from a script, records every pointer image and beep,
// and, installed as the application's box answerer (the headless screen
// does so), answers message boxes from a script and records every box.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/MillisecondClock.h"
#include "ui/Display.h"
#include "ui/MessageBox.h"

namespace ui {

struct RecordedBox {
    std::string title;
    std::string text;
    unsigned buttons = kBoxOk;
    BoxAnswer answer = BoxAnswer::ok;
    bool scripted = false;  // false: nobody scripted an answer (the default was given)
    bool question() const { return (buttons & kBoxOkCancel) != 0; }
};

class HeadlessDisplay : public Display, public BoxAnswerer {
public:
    HeadlessDisplay(int columns = 80, int rows = 25);

    int columns() const override { return columns_; }
    int rows() const override { return rows_; }
    void resize(int columns, int rows);

    void present(const CellGrid& grid) override;
    InputResult readInput(Event& out, int timeoutMs) override;
    void setPointerImage(int image) override;
    void beep() override { ++beeps_; }
    BoxAnswer answerBox(const std::string& title, const std::string& text, unsigned buttons) override;

    // The input script.
    void queueInput(const Event& event) { input_.push_back(event); }
    bool hasInput() const { return !input_.empty(); }
    std::size_t pendingInput() const { return input_.size(); }

    // Answers for the next message boxes, in order. Without one an
    // information box is answered OK and a question Cancel (the safe answer).
    void queueBoxAnswer(BoxAnswer answer) { answers_.push_back(answer); }
    const std::vector<RecordedBox>& boxes() const { return boxes_; }
    void clearBoxes() { boxes_.clear(); }

    const CellGrid& lastFrame() const { return frame_; }
    int frames() const { return frames_; }
    int pointerImage() const { return pointer_; }
    const std::vector<int>& pointerImages() const { return pointerImages_; }
    int beeps() const { return beeps_; }

private:
    int columns_;
    int rows_;
    CellGrid frame_;
    std::deque<Event> input_;
    std::deque<BoxAnswer> answers_;
    std::vector<RecordedBox> boxes_;
    int frames_ = 0;
    int pointer_ = kPointerImageNormal;
    std::vector<int> pointerImages_;
    int beeps_ = 0;
};

// A clock that moves only when told (or when something waits on it).
class VirtualClock : public MillisecondClock {
public:
    std::uint32_t now() override { return now_; }
    void waitUntil(std::uint32_t deadline, int fd) override;
    void advance(std::uint32_t ms) { now_ += ms; }

private:
    std::uint32_t now_ = 0;
};

}  // namespace ui
