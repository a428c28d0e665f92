#pragma once
// The print dialog W_PRINT_START: which section to print (only those the
// edition and the loaded code plug offer), a header text and whether to
// print into a text file. OK removes the dialog and hands a print job
// window (PrintJobWindow.h) to the main window, which shows it.

#include <string>

#include "shell/FormWindow.h"

class MainWindow;

class PrintWindow : public FormWindow {
public:
    PrintWindow(MainWindow& main, int commandId);
    ~PrintWindow() override;

    int event(const ui::Event& event) override;
    int fieldCallback(ui::Object& field, const ui::Event& event, int code) override;

    // The state of the print-to-file check box.
    bool printToFile = false;

private:
    ui::Object& requiredField(const char* name) const;
    void removeSectionsNotOffered();
    void lockHeader(bool locked);
    void startJob();
    void close();

    MainWindow& main_;
    ui::Object* sections_ = nullptr;
    ui::Object* toFileBox_ = nullptr;
    ui::Object* fileName_ = nullptr;
    ui::Object* header_ = nullptr;
    bool started_ = false;
};

// Whether the print dialog offers a section (0 to 3) for the working copy
// in the program's edition.
bool printSectionOffered(int section);
