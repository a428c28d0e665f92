#pragma once
// The new code plug window W_FILE_NEW: a list of the radio models; OK loads
// the chosen model's template from the program directory into the working
// copy's common and personality parts (files/Templates.h). A model without
// a template file keeps the window open.

#include "shell/FormWindow.h"

class MainWindow;
namespace ui {
class VtList;
}

class NewCodePlugWindow : public FormWindow {
public:
    NewCodePlugWindow(MainWindow& main, int commandId);
    ~NewCodePlugWindow() override;

    int event(const ui::Event& event) override;
    int fieldCallback(ui::Object& field, const ui::Event& event, int code) override;

private:
    void fillModelList();
    void loadChosenTemplate();
    void close();

    MainWindow& main_;
    ui::VtList* modelList_ = nullptr;
    bool closing_ = false;
};
