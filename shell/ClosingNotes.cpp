/*
 * Holds one process-wide list of text lines in the order they were first added, and printing also
 * empties it, so a second print writes nothing.
 */
#include "shell/ClosingNotes.h"

#include <algorithm>

namespace {
std::vector<std::string>& notes() {
    // Built on first use, so no initialisation order matters.
    static std::vector<std::string> lines;
    return lines;
}
}  // namespace

void addClosingNote(std::string line) {
    std::vector<std::string>& lines = notes();
    if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(std::move(line));
}

const std::vector<std::string>& closingNotes() { return notes(); }

void clearClosingNotes() { notes().clear(); }

void printClosingNotes(const char* program, std::FILE* stream) {
    for (const std::string& line : notes()) std::fprintf(stream, "%s: %s\n", program, line.c_str());
    notes().clear();
}
