/*
 * Stands in for the program's message presenter, message table and fatal-error handler during a
 * test. Objects install themselves on construction and withdraw on destruction, so their scope
 * bounds the effect. Boxes and pointer images are kept in order for the test to compare, while
 * questions take replies from a queue.
 */
#include "tests/support/RecordingPresenter.h"

RecordingPresenter::RecordingPresenter() { setMessagePresenter(this); }

RecordingPresenter::~RecordingPresenter() {
    // Clears the slot only while it still holds this object, so a presenter installed later stays
    // in place.
    if (messagePresenter() == this) setMessagePresenter(nullptr);
}

bool RecordingPresenter::showBox(const std::string& title, const std::string& text, bool question) {
    boxes.push_back({title, text, question});
    // Returns before the queue is touched, so a plain box uses up no scripted answer.
    if (!question) return false;
    if (answers.empty()) return defaultAnswer;
    bool reply = answers.front();
    answers.pop_front();
    return reply;
}

void RecordingPresenter::setPointerImage(int image) { pointerImages.push_back(image); }

bool RecordingPresenter::showFatalWindow(const std::string& info) {
    fatalInfos.push_back(info);
    return true;
}

NumberedMessageTable::NumberedMessageTable() {
    for (int n = 1; n <= 300; ++n) texts[n] = "message " + std::to_string(n);
    setMessageTable(this);
}

NumberedMessageTable::~NumberedMessageTable() {
    if (messageTable() == this) setMessageTable(nullptr);
}

std::optional<std::string> NumberedMessageTable::text(int number) const {
    auto it = texts.find(number);
    if (it == texts.end()) return std::nullopt;
    return it->second;
}

namespace {
[[noreturn]] void throwFatal(const char* module, int line) { throw FatalErrorRaised{module, line}; }
}  // namespace

FatalErrorTrap::FatalErrorTrap() { setFatalErrorHandler(&throwFatal); }
FatalErrorTrap::~FatalErrorTrap() { setFatalErrorHandler(nullptr); }
