/*
 * Turns message numbers into boxes through a borrowed presenter and message table, and keeps the
 * nested busy count and the last error. setError stores a category and a code; reportError later
 * maps them to a title and a text and shows both. Without a presenter, boxes and pointer changes
 * are dropped and questions answer 0.
 */
#include "base/Messages.h"

#include <cstdio>
#include <cstdlib>

#include "base/BaseState.h"

ErrorRecord LastError;

namespace {

// Nothing here deletes the presenter or the table, so an owner must set null before destroying its
// object.
MessagePresenter* gPresenter = nullptr;
const MessageTable* gTable = nullptr;
std::uint16_t gBusyCount = 0;
FatalErrorHandler gFatalHandler = nullptr;

struct MessagePair {
    int key;
    int message;
};

// Keys are unique, so row order has no effect. Categories 1 and 6 share message 42; an unlisted
// key such as 12 gives 50, the same as -1.
constexpr MessagePair kCategoryMap[] = {
    {0, 41}, {1, 42}, {2, 43}, {3, 44}, {4, 45}, {5, 46},
    {6, 42}, {7, 47}, {8, 48}, {10, 49}, {9, 50}, {-1, 50},
};

constexpr MessagePair kCodeMap[] = {
    {0, 41},  {1, 51},  {2, 52},  {3, 53},  {4, 54},  {5, 55},  {6, 56},  {8, 57},
    {9, 58},  {10, 59}, {11, 60}, {12, 61}, {13, 62}, {14, 22}, {15, 21}, {16, 23},
    {17, 63}, {18, 64}, {19, 65}, {20, 66}, {21, 67}, {22, 68}, {23, 69}, {25, 70},
    {29, 71}, {30, 72}, {31, 129}, {32, 130}, {33, 131}, {24, 73}, {26, 74}, {27, 75},
    {28, 76}, {34, 42}, {35, 47}, {36, 77}, {37, 127}, {-1, 50},
};

constexpr int kUnknownMessage = 50;

template <std::size_t N>
int lookUp(const MessagePair (&map)[N], int key) {
    for (const MessagePair& pair : map)
        if (pair.key == key) return pair.message;
    return kUnknownMessage;
}

void sendPointer(int image) {
    if (gPresenter) gPresenter->setPointerImage(image);
}

bool showText(const std::string& title, const std::string& text, bool question) {
    return gPresenter && gPresenter->showBox(title, text, question);
}

}  // namespace

void setMessagePresenter(MessagePresenter* presenter) { gPresenter = presenter; }
MessagePresenter* messagePresenter() { return gPresenter; }
void setMessageTable(const MessageTable* table) { gTable = table; }
const MessageTable* messageTable() { return gTable; }

int askMessage(int message, int question) {
    if (!gTable) {
        // Without a table every question takes its negative path.
        showText("", kNoLanguageText, false);
        return 0;
    }
    std::optional<std::string> text = gTable->text(message);
    // A number the table lacks shows no box and counts as a negative answer.
    if (!text) return 0;
    // The box's result counts only for a question; OK on a plain notice still returns 0.
    return showText("", *text, question != 0) && question ? 1 : 0;
}

int showMessage(int titleMessage, int textMessage, int question) {
    if (!gTable) {
        showText("", kNoLanguageText, false);
        return 0;
    }
    std::optional<std::string> text = gTable->text(textMessage);
    if (!text) return 0;
    // A missing title only leaves the title empty, whereas a missing text suppresses the box.
    std::string title = gTable->text(titleMessage).value_or("");
    return showText(title, *text, question != 0) && question ? 1 : 0;
}

void beginBusy() {
    // Only the step from 0 to 1 sends the wait image, so nested calls do not send it again; two
    // calls need two endBusy calls.
    if (gBusyCount++ == 0) sendPointer(kPointerWait);
}

void endBusy() {
    // The guard keeps an unmatched call from wrapping the unsigned count from 0 to 65535.
    if (gBusyCount > 0) --gBusyCount;
    if (gBusyCount == 0) sendPointer(kPointerNormal);
}

void resetBusy() {
    gBusyCount = 0;
    sendPointer(kPointerNormal);
}

bool isBusy() { return gBusyCount > 0; }

void setError(int category, int code) {
    LastError.category = static_cast<std::uint16_t>(category);
    LastError.code = static_cast<std::uint16_t>(code);
    LastError.setFlag = 1;
}

int categoryMessage(int category) { return lookUp(kCategoryMap, category); }
int codeMessage(int code) { return lookUp(kCodeMap, code); }

void reportError() {
    // The record holds u16 values; -1 is stored as 0xFFFF and looked up as -1.
    int category = static_cast<std::int16_t>(LastError.category);
    int code = static_cast<std::int16_t>(LastError.code);
    int title = categoryMessage(category);
    int text = codeMessage(code);
    // Drops all nested busy levels before the modal box, so it comes up with the normal pointer.
    resetBusy();
    showMessage(title, text, 0);
}

void setFatalErrorHandler(FatalErrorHandler handler) { gFatalHandler = handler; }

void fatalError(const char* module, int line) {
    if (gFatalHandler) {
        // A handler that returns normally still falls through to the exit below.
        gFatalHandler(module, line);
    } else {
        char info[160];
        std::snprintf(info, sizeof info, "%s, %d", module, line);
        resetBusy();
        if (gPresenter) gPresenter->showFatalWindow(info);
    }
    std::exit(-1);
}

void resetBaseState() {
    LastError = ErrorRecord{};
    // Set directly, not through resetBusy(), so no pointer image is sent to an installed
    // presenter.
    gBusyCount = 0;
}
