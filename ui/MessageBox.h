#pragma once
// Message boxes: an information box with OK, a question with OK and Cancel
// (kBoxOkCancel, status 0x20), and the fatal-error window. These are what
// the shell's message presenter is built on:
//   showBox(title, text, question) -> messageBox(title, text, question ? kBoxOkCancel : kBoxOk) == BoxAnswer::ok
//   setPointerImage(image)          -> ui::setPointerImage(image)
//   showFatalWindow(info)           -> ui::showFatalErrorWindow(info)

#include <string>

#include "ui/Display.h"
#include "ui/Window.h"

namespace ui {

// Answers message boxes in place of a person (see
// Application::setBoxAnswerer): the headless display does, from its script.
class BoxAnswerer {
public:
    virtual ~BoxAnswerer() = default;
    virtual BoxAnswer answerBox(const std::string& title, const std::string& text, unsigned buttons) = 0;
};

// Shows a modal box and waits for the answer (or asks the application's box
// answerer). The texts are shown as they stand. Esc answers a question
// Cancel and an information box OK. Without an application the box cannot
// be shown: the answer is then OK for an information box and Cancel for a
// question.
BoxAnswer messageBox(const std::string& title, const std::string& text, unsigned buttons);

// The window of a message box (built in code, not from storage).
class MessageBoxWindow : public Window {
public:
    // The answer is written to answer, which outlives the window (the
    // window manager deletes the window when it closes).
    MessageBoxWindow(const std::string& title, const std::string& text, unsigned buttons, BoxAnswer& answer);
    int event(const Event& event) override;

private:
    BoxAnswer& answer_;
};

// The fatal-error window: "W_FATAL_ERROR" from the default storage with
// info in its prompt "WFP_ERR_INFO", centred and run until its OK (10000)
// or until it is gone. False, showing nothing, when the window cannot be
// built.
bool showFatalErrorWindow(const std::string& info);

inline constexpr const char* kFatalErrorWindowName = "W_FATAL_ERROR";
inline constexpr const char* kFatalErrorInfoName = "WFP_ERR_INFO";

}  // namespace ui
