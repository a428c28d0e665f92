#pragma once
// File > Open: the file selection window whose OK finds the chosen file's
// layout by probing every known layout in a fixed order, reads it into the
// working copy and hands the loaded parts to onCodePlugLoaded. What the
// edition may not open (a personality file in the network edition, a QLN
// file in the dealer editions) is refused with a message.

#include "shell/files/SelectWindow.h"

class MainWindow;

class OpenFileWindow : public SelectWindow {
public:
    OpenFileWindow(MainWindow& main, int commandId);

    int event(const ui::Event& event) override;

private:
    void openChosenFile();

    MainWindow& main_;
};
