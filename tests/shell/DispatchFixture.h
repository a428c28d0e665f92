#pragma once
// The dealer edition's main window on the headless screen with the English
// data file, and working copies to load into it: a whole valid code plug of
// a model (the model's and the network's defaults), or parts of one.
// Message boxes are recorded and answered by script.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/CommandTable.h"
#include "base/EditionData.h"
#include "base/ProgramEvents.h"
#include "files/Templates.h"
#include "model/CodePlug.h"
#include "model/CodePlugParts.h"
#include "model/ErrorList.h"
#include "model/FieldCodec.h"
#include "model/FieldTable.h"
#include "model/LayoutVersion.h"
#include "shell/MainWindow.h"
#include "tests/shell/ProgramFolder.h"
#include "tests/support/RecordingPresenter.h"
#include "ui/HeadlessScreen.h"

namespace dispatch_testing {

inline constexpr std::uint16_t kLayout0Model = 0x0420;  // family 4, bit 1 clear
inline constexpr std::uint16_t kLayout1Model = 0x0422;  // family 4, bit 1 set
inline constexpr std::uint16_t kFamily5Model = 0x0520;

inline std::int32_t valueOf(CodePlug& plug, FieldId id) {
    std::int32_t value = 0;
    findFieldCodec(plug, id)->getValue(value);
    return value;
}
inline void setValue(CodePlug& plug, FieldId id, std::int32_t value) { findFieldCodec(plug, id)->setValue(value); }

inline void setParts(CodePlug& plug, bool common, bool network, bool personality) {
    setPartPresent(common, plug.commonPart());
    setPartPresent(network, plug.networkPart());
    setPartPresent(personality, plug.personalityPart());
    plug.commonPart()->setValid(common);
    plug.networkPart()->setValid(network);
    plug.personalityPart()->setValid(personality);
}

// The working copy holds the defaults of the model (and of the network),
// which are valid alone and together; every part is present and valid.
inline void loadValidCodePlug(std::uint16_t modelCode = kFamily5Model) {
    attachProgramCodePlugParts();
    prepareTemplateCodePlug(WorkingCopy, modelCode);
    setParts(WorkingCopy, true, true, true);
    DocumentCopy.copyFrom(WorkingCopy);
}

// Every part of the working copy valid on its own and together.
inline bool wholeCodePlugValid() {
    return WorkingCopy.commonPart()->validate(nullptr) && WorkingCopy.networkPart()->validate(nullptr) &&
           WorkingCopy.personalityPart()->validate(nullptr);
}

inline std::vector<std::string> boxTexts(const RecordingPresenter& presenter) {
    std::vector<std::string> texts;
    for (const RecordedBox& box : presenter.boxes) texts.push_back(box.text);
    return texts;
}

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        attachProgramCodePlugParts();
        WorkingCopy.clear();
        DocumentCopy.clear();
        ASSERT_TRUE(screen.useStorage((startup_testing::builtProgramDirectory() / "heronset.en").string()));
        auto built = std::make_unique<MainWindow>(editionBlock.MainWindowName, "en");
        ASSERT_FALSE(built->storageError());
        main = static_cast<MainWindow*>(&screen.windows().add(std::move(built)));
        screen.settle();
        presenter.boxes.clear();
    }
    void TearDown() override {
        WorkingCopy.clear();
        DocumentCopy.clear();
        RestrictionMask = editionBlock.restrictionMask;
    }

    // A command as a menu item of the main window sends it: to the main
    // window, whichever window is in front.
    void choose(int command) {
        ui::Event e(command);
        e.target = main;
        screen.post(e);
    }
    std::string message(int number) const { return startup_testing::englishMessage(number); }
    bool enabled(const char* item) const { return main->find(item)->isSelectable(); }

    ui::HeadlessScreen screen;
    RecordingPresenter presenter;
    FatalErrorTrap fatalTrap;
    MainWindow* main = nullptr;
};

}  // namespace dispatch_testing
