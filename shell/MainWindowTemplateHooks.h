#pragma once
// The template loads' modified flag in the program: the current main
// window's (none while no main window exists). What follows a load stays
// the caller's (codePlugLoaded).

#include "files/Templates.h"

class MainWindowTemplateHooks : public TemplateLoadHooks {
public:
    bool modified() const override;
    void clearModified() override;
};
