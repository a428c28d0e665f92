// Opens arbitrary bytes as a storage file and reads every object of every
// directory in every way the program reads them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/storage/StorageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ui::StorageFile file;
    if (!file.openBytes(std::vector<std::uint8_t>(data, data + size))) return 0;
    for (const std::string& directory : file.directories()) {
        file.changeDirectory(directory);
        for (const ui::StorageEntry* entry : file.list("*", directory)) {
            file.readObject(entry->name, directory);
            file.readMessageTable(entry->name, directory);
            file.readHelpTopic(entry->name);
            file.readHelpTopicByNumber(entry->number);
            file.findNumber(entry->number, directory);
            ui::StorageStream stream = file.openStream(*entry);
            std::string text;
            while (stream.readString(text, 256)) {
            }
        }
    }
    return 0;
}
