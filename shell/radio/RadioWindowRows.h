#pragma once
// What the window factory rows of the Radio menu and of the program-default
// command need: each command's precondition and the build of its window.

#include <memory>

class FormWindow;
class MainWindow;

// Radio > Read and Radio > Write: a write of a part needs the personality
// part present and valid (and, where radios are tuned, the network part
// present; message 125) and the user's yes to message 117; then the serial
// port is opened afresh.
bool transferPrecondition(MainWindow& main, int commandId);
std::unique_ptr<FormWindow> buildTransferWindow(MainWindow& main, int commandId);

std::unique_ptr<FormWindow> buildRadioInfoWindow(MainWindow& main, int commandId);

// Only with every part of the working copy valid (message 35).
bool programDefaultPrecondition(MainWindow& main, int commandId);
std::unique_ptr<FormWindow> buildProgramCodePlugWindow(MainWindow& main, int commandId);
