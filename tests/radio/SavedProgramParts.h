#pragma once
// The parts attached to the program's two code plugs when this is made,
// attached again when it goes, so a test may give the code plugs its own.

#include <vector>

#include "model/CodePlug.h"

class SavedProgramParts {
public:
    SavedProgramParts() {
        for (CodePlug* plug : {&WorkingCopy, &DocumentCopy})
            saved_.push_back({plug, plug->commonPart(), plug->networkPart(), plug->personalityPart()});
    }
    ~SavedProgramParts() {
        for (const Saved& s : saved_) s.plug->attachParts(s.common, s.network, s.personality);
    }
    SavedProgramParts(const SavedProgramParts&) = delete;
    SavedProgramParts& operator=(const SavedProgramParts&) = delete;

private:
    struct Saved {
        CodePlug* plug;
        CodePlugPart* common;
        CodePlugPart* network;
        CodePlugPart* personality;
    };
    std::vector<Saved> saved_;
};
