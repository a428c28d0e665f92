// Writes the template files into the directory given: the network template
// and one personality template per radio model.

#include <cstdio>
#include <filesystem>

#include "base/Messages.h"
#include "files/Templates.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    const std::filesystem::path directory(argv[1]);
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (writeTemplateFiles(directory) != 0) {
        std::fprintf(stderr, "%s: cannot write the templates into %s (error %u, %u)\n", argv[0], argv[1],
                     LastError.category, LastError.code);
        return 1;
    }
    return 0;
}
