#pragma once
// The check both editions run over their help file: every window the
// edition shows (its command table's windows, its main window, the password
// and internal error windows) and every radio group in them that is a field
// of its own has its topic, so that F1 and Help buttons find one.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/CommandTable.h"
#include "base/EditionData.h"
#include "shell/HelpIndexWindow.h"
#include "tests/shell/ProgramFolder.h"
#include "ui/storage/StorageFile.h"

inline void collectGroupTopics(const ui::ObjectDescription& object, std::vector<std::string>& topics) {
    if (object.className == "UIW_GROUP") {
        std::string topic = fieldTopicName(object.name);
        if (!topic.empty()) topics.push_back(topic);
    }
    for (const ui::ObjectDescription& child : object.children) collectGroupTopics(child, topics);
}

inline void expectHelpFileCoversTheEditionsWindows() {
    const auto folder = startup_testing::builtProgramDirectory();
    ui::StorageFile data((folder / "heronset.en").string());
    const std::string helpName = std::string(commandTable().helpBaseName()) + "en";
    ui::StorageFile help((folder / helpName).string());
    ASSERT_FALSE(data.hasError()) << data.error();
    ASSERT_FALSE(help.hasError()) << help.error();
    std::vector<std::string> windows{editionBlock.MainWindowName, "W_PASSWORD", "W_FATAL_ERROR"};
    for (const CommandEntry& entry : commandTable().records())
        // The caption window is read, never shown.
        if (entry.windowName != nullptr && std::string_view(entry.windowName) != "W_DATA_WINDOW")
            windows.emplace_back(entry.windowName);
    for (const std::string& name : windows) {
        std::vector<std::string> topics{windowTopicName(name)};
        // A window the data file does not hold yet still needs its topic.
        if (std::optional<ui::ObjectDescription> window = data.readObject(name)) collectGroupTopics(*window, topics);
        for (const std::string& topic : topics)
            EXPECT_TRUE(help.readHelpTopic(topic)) << name << " needs the topic " << topic << " in " << helpName;
    }
}
