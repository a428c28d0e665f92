#pragma once
// Service > Program default code plug (W_PROGRAM_DEFAULT): takes the
// radio's serial number and, when asked, keeps the radio's own crystal
// temperature compensation values, then starts the write of the whole code
// plug (command_id::WriteAll) with all its checks. The working copy changes
// only on OK; Help shows the window's topic.

#include <cstdint>

#include "shell/FormWindow.h"

class CodePlug;

// The crystal temperature compensation values of a 24-bit softpot reading,
// stored into plug.
void storeCrystalValues(CodePlug& plug, std::int32_t reading);

class ProgramCodePlugWindow : public FormWindow {
public:
    explicit ProgramCodePlugWindow(int commandId);

    int event(const ui::Event& event) override;
    int fieldCallback(ui::Object& field, const ui::Event& event, int code) override;

private:
    void accept();

    ui::Object* preserveCrystal_ = nullptr;
    ui::Object* serialNumber_ = nullptr;
};
