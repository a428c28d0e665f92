#pragma once
// The start-up password: before the program accepts work the user types
// the password of the configuration record into W_PASSWORD; three tries,
// Cancel ends at once. While it is asked only this window takes input.

#include <memory>
#include <string>

#include "shell/FormWindow.h"
#include "shell/PasswordHash.h"

class PasswordWindow : public FormWindow {
public:
    // Builds W_PASSWORD (not yet shown). A window without WFP_PASSWORD or
    // WFI_PASSWORD is an internal error.
    PasswordWindow();

    int event(const ui::Event& event) override;
    int fieldCallback(ui::Object& field, const ui::Event& event, int code) override;

    // What the user has typed, and emptying it for the next try.
    std::string typedPassword() const;
    void clearTypedPassword();

private:
    ui::Object& passwordField() const;
};

// Shows window, takes its OK and Cancel (and those of any other window)
// while the check runs, and answers 1 when the typed text matched the
// stored password, 0 after Cancel or three wrong answers. Wrong answers
// show message 137, the third message 138. The window is removed and
// deleted at the end.
int askStartupPassword(std::unique_ptr<PasswordWindow> window, const PasswordField& password);
