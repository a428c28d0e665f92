/*
 * Forwards the message services to the windowing layer; a box counts as accepted only when its
 * answer is ok.
 */
#include "shell/UiMessagePresenter.h"

#include "ui/Application.h"
#include "ui/MessageBox.h"

UiMessagePresenter::UiMessagePresenter() : previous_(messagePresenter()) { setMessagePresenter(this); }

UiMessagePresenter::~UiMessagePresenter() {
    // A presenter installed later stays in force, and previous_ is then not restored.
    if (messagePresenter() == this) setMessagePresenter(previous_);
}

bool UiMessagePresenter::showBox(const std::string& title, const std::string& text, bool question) {
    return ui::messageBox(title, text, question ? ui::kBoxOkCancel : ui::kBoxOk) == ui::BoxAnswer::ok;
}

void UiMessagePresenter::setPointerImage(int image) { ui::setPointerImage(image); }

bool UiMessagePresenter::showFatalWindow(const std::string& info) { return ui::showFatalErrorWindow(info); }
