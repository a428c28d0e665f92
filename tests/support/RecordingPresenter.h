#pragma once
// A message presenter for tests: records every box and pointer image and
// answers questions from a script (affirmative when the script is empty
// unless told otherwise).

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/Messages.h"

struct RecordedBox {
    std::string title;
    std::string text;
    bool question = false;
};

class RecordingPresenter : public MessagePresenter {
public:
    RecordingPresenter();   // installs itself
    ~RecordingPresenter() override;  // uninstalls itself

    bool showBox(const std::string& title, const std::string& text, bool question) override;
    void setPointerImage(int image) override;
    bool showFatalWindow(const std::string& info) override;

    // Answers for the next questions, in order.
    void answer(bool affirmative) { answers.push_back(affirmative); }
    bool defaultAnswer = true;

    std::vector<RecordedBox> boxes;
    std::vector<int> pointerImages;
    std::vector<std::string> fatalInfos;
    std::deque<bool> answers;
};

// A message table whose texts are "message N" for every number in it.
class NumberedMessageTable : public MessageTable {
public:
    NumberedMessageTable();   // installs itself; holds 1..300
    ~NumberedMessageTable() override;
    std::optional<std::string> text(int number) const override;
    std::map<int, std::string> texts;
};

// Thrown by the test fatal-error handler instead of ending the program.
struct FatalErrorRaised {
    std::string module;
    int line;
};

// Installs a fatal-error handler that throws FatalErrorRaised for the
// lifetime of the object.
class FatalErrorTrap {
public:
    FatalErrorTrap();
    ~FatalErrorTrap();
};
