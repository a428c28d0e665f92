#pragma once
// New code plugs from the template files in the program directory: the
// network template "vrq.net" (a network file of layout 3) into the network
// part, and one model template per radio model ("0420.per", a personality
// file of layout 5) into the common and personality parts. The template
// files themselves are written at build time from the program's own code
// (writeTemplateFiles), so they always match the program's layouts.

#include <cstdint>
#include <filesystem>
#include <string>

#include "base/EditionData.h"

class CodePlug;

inline constexpr const char* kNetworkTemplateName = "vrq.net";
// The descriptions the template files carry.
inline constexpr const char* kNetworkTemplateDescription = "Network template";
inline constexpr const char* kModelTemplateDescription = "Model template";

// Message numbers of the template loads.
inline constexpr int kMessageNewNetworkQuestion = 39;
inline constexpr int kMessageFileNotFound = 16;
inline constexpr int kMessageDiscardChanges = 4;
inline constexpr int kMessageTemplateSource = 78;

// The network template in the program directory.
std::filesystem::path networkTemplatePath();

// What a template load needs from the program around it: the modified flag
// (in the program the main window's, shell/MainWindowTemplateHooks.h) and
// what follows a load (onCodePlugLoaded: validation, displays, menus,
// closing the edit windows).
class TemplateLoadHooks {
public:
    virtual ~TemplateLoadHooks() = default;
    virtual bool modified() const = 0;
    virtual void clearModified() = 0;
    // part 2: the network part was loaded; part 3: the common and
    // personality parts. sourceText is the text of message 78.
    virtual void codePlugLoaded(int part, const std::string& sourceText) = 0;
};

// command_id::NewNetwork: asks message 39, then loads "vrq.net" into target. A
// missing template shows message 16; one that cannot be opened reports
// (1, 1); one that is not a layout-3 network file reports (1, 6); with
// unsaved changes message 4 is asked before loading; a failed read is
// reported and leaves target as it was. After a load the modified flag is
// cleared in the network edition only (in the others it also stands for
// unsaved personality edits). True when the template was loaded.
bool newNetworkFromTemplate(CodePlug& target, EditionMode mode, TemplateLoadHooks& hooks);
// The same for the working copy in the program's edition.
bool newNetworkFromTemplate(TemplateLoadHooks& hooks);

// OK of the new code plug window: loads the template of the model into
// target's common and personality parts, the network part untouched. The
// failures are those of newNetworkFromTemplate; message 4 is asked and the
// modified flag cleared in the dealer editions (0 and 1) only. True when the
// template was loaded (the window then closes).
bool newCodePlugFromTemplate(CodePlug& target, std::uint16_t modelCode, EditionMode mode, TemplateLoadHooks& hooks);

// The code plug a template is made from: cleared, every field at its
// default, the model code set (0 for the network template).
void prepareTemplateCodePlug(CodePlug& plug, std::uint16_t modelCode);

// Writes "vrq.net" and the template of every model of the model table into
// directory. 0 on success; else the error record holds the first failure.
int writeTemplateFiles(const std::filesystem::path& directory);
