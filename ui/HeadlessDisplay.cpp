/*
 * Plays input events from a queue, keeps the last grid presented and records pointer images and
 * message boxes. With the input used up, a positive time-out is spent on the millisecond clock,
 * which VirtualClock moves forward without real waiting.
 */
#include "ui/HeadlessDisplay.h"

namespace ui {

HeadlessDisplay::HeadlessDisplay(int columns, int rows) : columns_(columns), rows_(rows), frame_(columns, rows) {}

void HeadlessDisplay::resize(int columns, int rows) {
    columns_ = columns;
    rows_ = rows;
}

void HeadlessDisplay::present(const CellGrid& grid) {
    frame_ = grid;
    ++frames_;
}

InputResult HeadlessDisplay::readInput(Event& out, int timeoutMs) {
    if (!input_.empty()) {
        out = input_.front();
        input_.pop_front();
        return InputResult::event;
    }
    if (timeoutMs > 0) {
        // Waiting for a timer: the clock moves on to it at once.
        MillisecondClock& clock = millisecondClock();
        clock.waitUntil(clock.now() + static_cast<std::uint32_t>(timeoutMs), -1);
        return InputResult::timeout;
    }
    // A poll reports a time-out, but an unlimited wait reports the end, which lets
    // EventManager::get return false instead of looping.
    return timeoutMs == 0 ? InputResult::timeout : InputResult::ended;
}

void HeadlessDisplay::setPointerImage(int image) {
    pointer_ = image;
    pointerImages_.push_back(image);
}

BoxAnswer HeadlessDisplay::answerBox(const std::string& title, const std::string& text, unsigned buttons) {
    RecordedBox box{title, text, buttons, BoxAnswer::ok, false};
    if (!answers_.empty()) {
        box.answer = answers_.front();
        box.scripted = true;
        // An information box uses up a scripted answer too, although its result is then forced to
        // OK.
        answers_.pop_front();
    } else {
        box.answer = box.question() ? BoxAnswer::cancel : BoxAnswer::ok;
    }
    // An information box has only OK, whatever the script says.
    if (!box.question()) box.answer = BoxAnswer::ok;
    boxes_.push_back(box);
    return box.answer;
}

void VirtualClock::waitUntil(std::uint32_t deadline, int) {
    // Lands one past the deadline: waiting at 1000 for 1200 leaves 1201. A deadline already past
    // changes nothing, so the clock does not run backwards.
    if (static_cast<std::int32_t>(deadline - now_) >= 0) now_ = deadline + 1;
}

}  // namespace ui
