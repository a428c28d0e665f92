// storagec: builds a storage file from storage sources.
//
//   storagec -o OUTPUT [-D NAME=VALUE]... SOURCE...
//
// Every refusal is printed as "file:line: text"; on any refusal nothing is
// written and the exit status is 1.

#include <cstdio>
#include <string>
#include <vector>

#include "ui/storage/StorageCompiler.h"
#include "ui/storage/StorageWriter.h"

namespace {

// Returns the status so that callers can end with "return usage()". The 2 sets a wrong command
// line apart from a refused source or a failed write, which give 1.
int usage() {
    std::fprintf(stderr, "usage: storagec -o OUTPUT [-D NAME=VALUE]... SOURCE...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string output;
    std::vector<std::string> sources;
    ui::StorageCompiler compiler;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        // A -o or -D with nothing after it fails this test and ends in the usage text through the
        // dash check below. If -o is repeated, the last one counts.
        if (argument == "-o" && i + 1 < argc) {
            output = argv[++i];
        } else if (argument == "-D" && i + 1 < argc) {
            std::string definition = argv[++i];
            std::size_t equals = definition.find('=');
            // The split is at the first equals sign: A=b=c defines A as b=c, and A= gives an empty
            // value, but =x has no name and is refused.
            if (equals == std::string::npos || equals == 0) return usage();
            compiler.define(definition.substr(0, equals), definition.substr(equals + 1));
        } else if (!argument.empty() && argument[0] == '-') {
            return usage();
        } else {
            sources.push_back(argument);
        }
    }
    if (output.empty() || sources.empty()) return usage();

    // Sources are added only after the whole command line is read, so a -D counts for every
    // source, even one named before it.
    for (const std::string& source : sources) compiler.addFile(source);
    ui::StorageWriter writer;
    if (!compiler.build(writer)) {
        for (const ui::SourceError& error : compiler.errors()) {
            std::fprintf(stderr, "%s\n", error.format().c_str());
        }
        std::fprintf(stderr, "storagec: %s not written\n", output.c_str());
        return 1;
    }
    std::string error;
    if (!writer.writeFile(output, error)) {
        std::fprintf(stderr, "storagec: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
