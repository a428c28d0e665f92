#pragma once
// The storage compiler: reads storage sources (the readable text form of
// windows, message tables and help topics, docs/storage.md), checks them
// against the class table and puts them into a storage file.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/storage/ObjectDescription.h"
#include "ui/storage/StorageWriter.h"

namespace ui {

// One refusal, tied to the source line that caused it.
struct SourceError {
    std::string file;
    int line = 0;
    std::string text;
    // "file:line: text"
    std::string format() const;
};

class StorageCompiler {
public:
    StorageCompiler();
    ~StorageCompiler();
    StorageCompiler(const StorageCompiler&) = delete;
    StorageCompiler& operator=(const StorageCompiler&) = delete;

    // A value that "${name}" stands for in any value of the sources added
    // after this call.
    void define(const std::string& name, const std::string& value);

    // Parses and checks one source; false when it added errors (the good
    // objects of it are kept, so every error of a run is reported at once).
    bool addSource(std::string_view text, const std::string& fileName);
    bool addFile(const std::string& path);

    const std::vector<SourceError>& errors() const { return errors_; }

    // Numbers the help topics that have none and puts every object into
    // writer, in source order. False, writing nothing, when any source had
    // an error.
    bool build(StorageWriter& writer);

    struct SourceObject;

private:
    void addError(const std::string& file, int line, std::string text);
    void checkNames(const SourceObject& window, const std::string& file);

    struct Place {
        std::string file;
        int line;
    };
    std::map<std::string, std::string> defines_;
    std::map<std::string, Place> topLevelNames_;  // by directory and name
    std::vector<std::unique_ptr<SourceObject>> objects_;  // top-level objects in source order
    std::vector<SourceError> errors_;
};

}  // namespace ui
