/*
 * Turns objects, message tables and help topics into byte streams and assembles them into a
 * complete storage file. The encode functions each produce one stream, StorageWriter::add files it
 * under a directory and a name, bytes() lays out header, directory table and streams, and
 * writeFile puts the result on disk. Field order and widths must stay in step with the readers in
 * StorageFile.cpp, since the format carries no field tags.
 */
#include "ui/storage/StorageWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace ui {

// Shifting, rather than copying memory, puts the low byte first on any host: 0x1234 becomes 34 12.
void StorageBytes::u16(std::uint16_t value) {
    bytes_.push_back(static_cast<std::uint8_t>(value));
    bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
}

void StorageBytes::u32(std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
}

// There is no terminator, so text may contain zero bytes; an empty string still takes the four
// bytes of its length.
void StorageBytes::string(std::string_view text) {
    u32(static_cast<std::uint32_t>(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

namespace {

// Mirrors decodeObject field by field. Class, cell ranges and depth are not checked here, but the
// decoder refuses objects that break its limits.
void encodeObject(StorageBytes& out, const ObjectDescription& object) {
    out.i32(object.classId);
    out.string(object.className);
    out.string(object.name);
    out.i32(object.number);
    out.i32(object.x);
    out.i32(object.y);
    out.i32(object.width);
    out.i32(object.height);
    out.u32(object.flags);
    out.string(object.text);
    out.u32(static_cast<std::uint32_t>(object.properties.size()));
    for (const auto& [key, value] : object.properties) {
        out.string(key);
        out.string(value);
    }
    // The count precedes the children so that the decoder can check and allocate before it
    // recurses.
    out.u32(static_cast<std::uint32_t>(object.children.size()));
    for (const ObjectDescription& child : object.children) encodeObject(out, child);
}

}  // namespace

std::vector<std::uint8_t> encodeObjectDescription(const ObjectDescription& object) {
    StorageBytes out;
    encodeObject(out, object);
    // bytes() gives access to the buffer inside out, so without the move the whole buffer would be
    // copied on return.
    return std::move(out.bytes());
}

std::vector<std::uint8_t> encodeMessageTable(const std::map<int, std::string>& messages) {
    StorageBytes out;
    out.u32(static_cast<std::uint32_t>(messages.size()));
    for (const auto& [number, text] : messages) {
        out.i32(number);
        out.string(text);
    }
    return std::move(out.bytes());
}

std::vector<std::uint8_t> encodeHelpTopic(std::string_view title, std::string_view text) {
    StorageBytes out;
    out.string(title);
    out.string(text);
    return std::move(out.bytes());
}

// A directory comes into being with its first object, and both keep the order of the calls. A name
// already present in that directory makes it return false and leave the first object in place; the
// same name in another directory is accepted.
bool StorageWriter::add(std::string_view directory, std::string_view name, int number, int classId,
                        std::vector<std::uint8_t> stream) {
    Directory* target = nullptr;
    for (Directory& existing : directories_) {
        if (existing.name == directory) target = &existing;
    }
    if (target == nullptr) {
        directories_.push_back(Directory{std::string(directory), {}});
        target = &directories_.back();
    }
    for (const Object& object : target->objects) {
        if (object.name == name) return false;
    }
    target->objects.push_back(Object{std::string(name), number, classId, std::move(stream)});
    return true;
}

// Works in two passes. For a directory "~" holding one object "A" with a 10-byte stream, the table
// takes 9 bytes for the directory and 21 for the entry, so the stream starts at kStorageHeaderSize
// + 30 and the file ends 10 bytes later.
std::vector<std::uint8_t> StorageWriter::bytes() const {
    // The directory table comes first; its size fixes where the streams start.
    StorageBytes table;
    for (const Directory& directory : directories_) {
        table.string(directory.name);
        table.u32(static_cast<std::uint32_t>(directory.objects.size()));
        for (const Object& object : directory.objects) {
            table.string(object.name);
            table.i32(object.number);
            table.i32(object.classId);
            // Zeros hold the places of offset and length; both have a fixed width, so the table's
            // size is already right.
            table.u32(0);
            table.u32(0);
        }
    }
    std::size_t offset = kStorageHeaderSize + table.bytes().size();

    StorageBytes out;
    for (char c : kStorageMagic) out.u8(static_cast<std::uint8_t>(c));
    out.u16(kStorageVersion);
    out.u16(static_cast<std::uint16_t>(directories_.size()));
    // The header needs the final length before any stream is written, and openBytes refuses a file
    // whose size differs from it.
    std::size_t total = offset;
    for (const Directory& directory : directories_) {
        for (const Object& object : directory.objects) total += object.stream.size();
    }
    out.u32(static_cast<std::uint32_t>(total));

    // Must write the same fields as the first pass, or the offsets would be wrong. offset moves on
    // by each stream's size: after a 10-byte stream the next one starts 10 bytes later.
    for (const Directory& directory : directories_) {
        out.string(directory.name);
        out.u32(static_cast<std::uint32_t>(directory.objects.size()));
        for (const Object& object : directory.objects) {
            out.string(object.name);
            out.i32(object.number);
            out.i32(object.classId);
            out.u32(static_cast<std::uint32_t>(offset));
            out.u32(static_cast<std::uint32_t>(object.stream.size()));
            offset += object.stream.size();
        }
    }
    // The streams must follow in the same nested order in which the offsets were given out.
    for (const Directory& directory : directories_) {
        for (const Object& object : directory.objects) {
            out.bytes().insert(out.bytes().end(), object.stream.begin(), object.stream.end());
        }
    }
    return std::move(out.bytes());
}

// Writes a temporary file beside the target and renames it over the target, so a failed write
// leaves the old file as it was. The inner scope closes the stream before the rename.
bool StorageWriter::writeFile(const std::string& path, std::string& error) const {
    std::vector<std::uint8_t> content = bytes();
    std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot write \"" + temporary + "\": " + std::strerror(errno);
            return false;
        }
        out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
        // Pushes buffered bytes out now, so that a full disk shows in the test below and not
        // unnoticed in the destructor.
        out.flush();
        if (!out) {
            error = "cannot write \"" + temporary + "\"";
            out.close();
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        // The message is built before remove, which may change errno.
        error = "cannot replace \"" + path + "\": " + std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace ui
