#pragma once
// Numbered message boxes, the nested busy pointer, the last-error record and
// the fatal error end. The boxes themselves are drawn by whatever implements
// MessagePresenter (the UI layer in the programs, a recording fake in tests).

#include <cstdint>
#include <optional>
#include <string>

// Text shown whenever no message table is loaded.
inline constexpr const char* kNoLanguageText = "VRQ language file not found or incorrect version.";

// Mouse pointer images sent by the busy pointer.
inline constexpr int kPointerWait = -1202;
inline constexpr int kPointerNormal = -1200;

// The message table of the data file, addressed by number.
class MessageTable {
public:
    virtual ~MessageTable() = default;
    // The text of a message, or nothing when the table does not hold it.
    virtual std::optional<std::string> text(int number) const = 0;
};

// What the message services need from the windowing layer.
class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    // One modal box. With question set it offers OK (affirmative) and Cancel.
    // Returns true when the user gave the affirmative answer.
    virtual bool showBox(const std::string& title, const std::string& text, bool question) = 0;
    // Sends a pointer image (kPointerWait or kPointerNormal) to the mouse device.
    virtual void setPointerImage(int image) = 0;
    // Shows the fatal error window with its info text until the user's OK.
    // Returns false when the window could not be built (nothing was shown).
    virtual bool showFatalWindow(const std::string& info) = 0;
};

// The presenter and the message table in force; either may be null.
void setMessagePresenter(MessagePresenter* presenter);
MessagePresenter* messagePresenter();
void setMessageTable(const MessageTable* table);
const MessageTable* messageTable();

// 1 when the user gave the affirmative answer, else 0.
int askMessage(int message, int question);
int showMessage(int titleMessage, int textMessage, int question);

void beginBusy();
void endBusy();
void resetBusy();
bool isBusy();

struct ErrorRecord {
    std::uint16_t code = 0;
    std::uint16_t category = 0;
    std::uint16_t setFlag = 0;
};
// The single last-error record of the run.
extern ErrorRecord LastError;

void setError(int category, int code);
void reportError();
// Message numbers the report joins for the stored category and code.
int categoryMessage(int category);
int codeMessage(int code);

// Ends the program with exit status -1 (255) after showing the module and line.
[[noreturn]] void fatalError(const char* module, int line);

// Tests replace the end of the program: the handler receives the module and
// line and must not return normally (it throws, for example).
using FatalErrorHandler = void (*)(const char* module, int line);
void setFatalErrorHandler(FatalErrorHandler handler);
