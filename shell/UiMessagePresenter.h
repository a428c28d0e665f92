#pragma once
// The program's error-report service: the message services of
// base/Messages.h drawn with the windowing layer's message boxes, pointer
// images and the W_FATAL_ERROR window of the data file.

#include "base/Messages.h"

class UiMessagePresenter : public MessagePresenter {
public:
    // Installs itself as the presenter in force; the destructor removes it
    // again (when it is still the one in force).
    UiMessagePresenter();
    ~UiMessagePresenter() override;
    UiMessagePresenter(const UiMessagePresenter&) = delete;
    UiMessagePresenter& operator=(const UiMessagePresenter&) = delete;

    bool showBox(const std::string& title, const std::string& text, bool question) override;
    void setPointerImage(int image) override;
    bool showFatalWindow(const std::string& info) override;

private:
    MessagePresenter* previous_;
};
