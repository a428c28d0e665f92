// The template loads' modified flag in the program is the current main
// window's, and there is none without a main window.

#include "shell/MainWindowTemplateHooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "shell/MainWindow.h"
#include "tests/shell/ProgramFolder.h"
#include "tests/support/RecordingPresenter.h"
#include "ui/HeadlessScreen.h"

namespace {

struct ProgramHooks : MainWindowTemplateHooks {
    void codePlugLoaded(int, const std::string&) override {}
};

TEST(MainWindowTemplateHooks, FollowTheCurrentMainWindowsModifiedFlag) {
    ui::HeadlessScreen screen;
    RecordingPresenter presenter;
    ASSERT_TRUE(screen.useStorage((startup_testing::builtProgramDirectory() / "heronset.en").string()));
    ProgramHooks hooks;
    {
        auto window = std::make_unique<MainWindow>("W_MAIN_RESTRICT", "en");
        ASSERT_EQ(CurrentMainWindow, window.get());
        EXPECT_FALSE(hooks.modified());
        window->modified = 1;
        EXPECT_TRUE(hooks.modified());
        hooks.clearModified();
        EXPECT_EQ(window->modified, 0);
        EXPECT_FALSE(hooks.modified());
        window->modified = 1;
    }
    ASSERT_EQ(CurrentMainWindow, nullptr);
    EXPECT_FALSE(hooks.modified());
    hooks.clearModified();  // nothing to clear, nothing happens
}

}  // namespace
