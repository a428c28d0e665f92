/*
 * Loads a whole storage file into one shared, immutable buffer, checks its header and directory
 * table, and then answers lookups from that table. Opening by path goes through readWholeFile to
 * openBytes, which fills directories_ and sets open_ last. A lookup yields a pointer into
 * directories_, valid until the next open, and openStream turns that entry into a bounded window
 * on the shared buffer. The decoders read such a stream front to back in the order in which
 * StorageWriter.cpp writes it. Stream failure is sticky, so callers make several reads in a row
 * and test failed() once before using the values.
 */
#include "ui/storage/StorageFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ui/storage/ClassTable.h"
#include "ui/storage/StorageWriter.h"

namespace ui {

// With a buffer of 100 bytes, begin 90 and length 20 give a stream of 10 bytes; begin 120 gives an
// empty stream at 100.
StorageStream::StorageStream(std::shared_ptr<const std::vector<std::uint8_t>> bytes, std::size_t begin,
                             std::size_t length)
    : bytes_(std::move(bytes)), begin_(begin), length_(length) {
    // A stream never reaches beyond its buffer, whatever it was given.
    std::size_t available = bytes_ ? bytes_->size() : 0;
    // The start is clamped first, otherwise available - begin_ below could wrap around to a huge
    // length.
    if (begin_ > available) begin_ = available;
    if (length_ > available - begin_) {
        length_ = available - begin_;
    }
}

// The one place that advances position_. The count is compared with what remains instead of being
// added to position_, because that sum could wrap for a damaged length. After a failure the
// position stays put and further calls return null, even for counts that would fit.
const std::uint8_t* StorageStream::take(std::size_t count) {
    if (failed_ || count > remaining()) {
        failed_ = true;
        return nullptr;
    }
    const std::uint8_t* at = bytes_->data() + begin_ + position_;
    position_ += count;
    return at;
}

bool StorageStream::readU8(std::uint8_t& value) {
    value = 0;
    const std::uint8_t* at = take(1);
    if (at == nullptr) return false;
    value = at[0];
    return true;
}

bool StorageStream::readU16(std::uint16_t& value) {
    value = 0;
    const std::uint8_t* at = take(2);
    if (at == nullptr) return false;
    // Low byte first: the bytes 34 12 (hex) give 0x1234 on a host of either byte order.
    value = static_cast<std::uint16_t>(at[0] | (at[1] << 8));
    return true;
}

bool StorageStream::readU32(std::uint32_t& value) {
    value = 0;
    const std::uint8_t* at = take(4);
    if (at == nullptr) return false;
    // Each byte is widened to unsigned before the shift; as a promoted int, a top byte of 0x80 or
    // more would be shifted into the sign bit.
    value = static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
            (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
    return true;
}

bool StorageStream::readI32(std::int32_t& value) {
    std::uint32_t raw = 0;
    bool ok = readU32(raw);
    // The same 32 bits taken as two's complement, so FF FF FF FF reads as -1. After a failed read
    // raw is zero, and so is value.
    value = static_cast<std::int32_t>(raw);
    return ok;
}

bool StorageStream::readBytes(void* out, std::size_t count) {
    const std::uint8_t* at = take(count);
    if (at == nullptr) {
        // The count test allows a null out when nothing is asked for; memset and memcpy must not
        // get null pointers even for zero bytes.
        if (count != 0) std::memset(out, 0, count);
        return false;
    }
    if (count != 0) std::memcpy(out, at, count);
    return true;
}

bool StorageStream::readString(std::string& out, std::size_t maxBytes) {
    out.clear();
    std::uint32_t length = 0;
    if (!readU32(length)) return false;
    // Checks the stored length against the stream before anything is allocated, so a damaged
    // length cannot ask for gigabytes.
    const std::uint8_t* at = take(length);
    if (at == nullptr) return false;
    // With a length of 10 and maxBytes 4, four bytes are kept, yet take has already moved past all
    // ten, so the next field is read from its proper place.
    std::size_t kept = length < maxBytes ? length : maxBytes;
    out.assign(reinterpret_cast<const char*>(at), kept);
    return true;
}

// For "abcbc" and "a*bc" the star first covers nothing and "bc" matches at index 1, but the name
// goes on; the retries from index 2 and then 3 let the star cover "bc", and the second "bc" ends
// both.
bool matchesPattern(std::string_view name, std::string_view pattern) {
    // Iterative wildcard match with one backtracking point for the last "*".
    std::size_t n = 0, p = 0;
    std::size_t starAt = std::string_view::npos, resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = n;
        } else if (starAt != std::string_view::npos) {
            // On a mismatch the last star covers one more character and the pattern after it is
            // tried again. Earlier stars need no retry, since their parts already matched as early
            // as possible.
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Stars left over match an empty run, so "ab*" accepts "ab"; anything else left in the pattern
    // is a mismatch.
    return p == pattern.size();
}

StorageFile::StorageFile(const std::string& path) { open(path); }

// Returns false so that callers can write "return fail(...)". It drops this object's hold on the
// buffer, but streams already handed out share ownership and stay readable.
bool StorageFile::fail(std::string reason) {
    directories_.clear();
    bytes_.reset();
    open_ = false;
    error_ = std::move(reason);
    return false;
}

namespace {

std::string tooLarge(const std::string& path) {
    return "cannot read \"" + path + "\": larger than " + std::to_string(kMaxStorageFileSize) + " bytes";
}

}  // namespace

// On failure bytes is left empty; on success error is left as it was.
bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    bytes.clear();
    // O_NONBLOCK: opening a FIFO must not wait for a writer; the descriptor
    // is only read once it is known to be a regular file, where the flag
    // changes nothing.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    // The open descriptor is examined, not the path, so the checks concern the very file that is
    // read even if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = "cannot read \"" + path + "\": not a regular file";
        return false;
    }
    if (info.st_size > static_cast<off_t>(kMaxStorageFileSize)) {
        ::close(fd);
        error = tooLarge(path);
        return false;
    }
    // The size may change while we read: never take more than the bound.
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    for (;;) {
        // A full buffer does not prove the end of the file; only a read of zero bytes does, so
        // room is made for one more. Growth stops one byte above the limit: a file of exactly
        // 4194304 bytes gets one spare byte, reads zero and is accepted, while one that grew fills
        // the spare byte and is refused below.
        if (filled == bytes.size()) {
            if (bytes.size() > kMaxStorageFileSize) break;
            bytes.resize(std::min(bytes.size() + 65536, kMaxStorageFileSize + 1));
        }
        ssize_t count = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        // A signal interrupted the read before any data arrived; it is simply repeated.
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            // The message is built before close, which may change errno.
            error = "cannot read \"" + path + "\": " + std::strerror(errno);
            ::close(fd);
            bytes.clear();
            return false;
        }
        if (count == 0) break;
        filled += static_cast<std::size_t>(count);
    }
    ::close(fd);
    if (filled > kMaxStorageFileSize) {
        bytes.clear();
        error = tooLarge(path);
        return false;
    }
    // Cuts off the room added for growth, so that size() is the real file length, which openBytes
    // compares with the header.
    bytes.resize(filled);
    return true;
}

// path_ is set before reading and is kept even when opening fails, while openBytes leaves it
// alone.
bool StorageFile::open(const std::string& path) {
    path_ = path;
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!readWholeFile(path, bytes, error)) return fail("storage file: " + error);
    return openBytes(std::move(bytes));
}

// Clears the old state first, so entry pointers from earlier lookups become invalid here, and goes
// back to the default directory. A directory is appended only after its entries have been read
// completely.
bool StorageFile::openBytes(std::vector<std::uint8_t> bytes) {
    directories_.clear();
    error_.clear();
    current_ = std::string(kDefaultDirectory);
    open_ = false;
    auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    bytes_ = shared;
    const std::size_t size = shared->size();

    // This stream spans the whole file because the size of the directory table is not stored; the
    // loops below continue reading it where the header ends.
    StorageStream header(shared, 0, size);
    char magic[sizeof kStorageMagic];
    std::uint16_t version = 0, directoryCount = 0;
    std::uint32_t fileLength = 0;
    header.readBytes(magic, sizeof magic);
    header.readU16(version);
    header.readU16(directoryCount);
    header.readU32(fileLength);
    // failed() covers the four reads above. It is tested first, so a file too short for a header
    // is refused whatever its magic.
    if (header.failed() || std::memcmp(magic, kStorageMagic, sizeof magic) != 0) {
        return fail("not a storage file");
    }
    if (version != kStorageVersion) return fail("storage layout version " + std::to_string(version) + " is not known");
    if (fileLength != size) return fail("storage file is truncated or has trailing bytes");

    for (std::uint16_t d = 0; d < directoryCount; ++d) {
        Directory directory;
        std::uint32_t entryCount = 0;
        header.readString(directory.name);
        header.readU32(entryCount);
        if (header.failed()) return fail("storage directory table is truncated");
        // The local variable hides the member function of the same name, hence "this->". Only
        // directories already appended are searched, so the new one is not compared with itself.
        if (this->directory(directory.name) != nullptr) return fail("directory \"" + directory.name + "\" occurs twice");
        // Each entry takes at least 20 bytes, so a count beyond that is damage.
        if (entryCount > header.remaining() / 20) return fail("storage directory table is truncated");
        // The 20 bytes are the 4-byte length of an empty name plus four 4-byte fields. With 100
        // bytes left, a count of 6 is refused before this line can reserve memory for it.
        directory.entries.reserve(entryCount);
        for (std::uint32_t e = 0; e < entryCount; ++e) {
            StorageEntry entry;
            std::int32_t number = 0, classId = 0;
            header.readString(entry.name);
            header.readI32(number);
            header.readI32(classId);
            header.readU32(entry.offset);
            header.readU32(entry.length);
            if (header.failed()) return fail("storage directory table is truncated");
            entry.number = number;
            entry.classId = classId;
            // Written as a subtraction because the 32-bit sum can wrap: offset 100 plus length
            // 0xFFFFFFFF would give 99 and seem to fit.
            if (entry.offset > size || entry.length > size - entry.offset) {
                return fail("object \"" + entry.name + "\" lies outside the file");
            }
            directory.entries.push_back(std::move(entry));
        }
        directories_.push_back(std::move(directory));
    }
    open_ = true;
    return true;
}

std::vector<std::string> StorageFile::directories() const {
    std::vector<std::string> names;
    for (const Directory& directory : directories_) names.push_back(directory.name);
    return names;
}

// Null is possible even for an empty name, since a file need not contain the current directory.
const StorageFile::Directory* StorageFile::directory(std::string_view name) const {
    if (name.empty()) name = current_;
    for (const Directory& directory : directories_) {
        if (directory.name == name) return &directory;
    }
    return nullptr;
}

// An empty name is ruled out because directory() would take it for the current one;
// changeDirectory therefore refuses it as well.
bool StorageFile::hasDirectory(std::string_view name) const { return !name.empty() && directory(name) != nullptr; }

bool StorageFile::changeDirectory(std::string_view name) {
    if (!hasDirectory(name)) return false;
    current_ = std::string(name);
    return true;
}

const StorageEntry* StorageFile::find(std::string_view name, std::string_view directoryName) const {
    const Directory* found = directory(directoryName);
    if (found == nullptr) return nullptr;
    for (const StorageEntry& entry : found->entries) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

// Zero marks an entry without a number, so a search for it would otherwise return the first
// unnumbered object.
const StorageEntry* StorageFile::findNumber(int number, std::string_view directoryName) const {
    const Directory* found = directory(directoryName);
    if (found == nullptr || number == 0) return nullptr;
    for (const StorageEntry& entry : found->entries) {
        if (entry.number == number) return &entry;
    }
    return nullptr;
}

std::vector<const StorageEntry*> StorageFile::list(std::string_view pattern, std::string_view directoryName) const {
    std::vector<const StorageEntry*> entries;
    const Directory* found = directory(directoryName);
    if (found == nullptr) return entries;
    for (const StorageEntry& entry : found->entries) {
        if (matchesPattern(entry.name, pattern)) entries.push_back(&entry);
    }
    return entries;
}

// The stream shares the buffer and so may outlive this StorageFile or a later open. With no file
// open it has no bytes, and reading a value from it fails.
StorageStream StorageFile::openStream(const StorageEntry& entry) const {
    if (!bytes_) return StorageStream();
    return StorageStream(bytes_, entry.offset, entry.length);
}

namespace {

// Decodes one object and, by recursion, its children. When it returns false, object may be half
// filled and must be discarded, as decodeObjectDescription does. The depth test comes before any
// read, so damaged data cannot exhaust the call stack.
bool decodeObject(StorageStream& stream, ObjectDescription& object, int depth) {
    if (depth > kMaxObjectDepth) return false;
    std::int32_t classId = 0;
    stream.readI32(classId);
    stream.readString(object.className);
    if (stream.failed()) return false;
    const ClassRecord* record = findClassById(classId);
    // Only framework objects make a description; message tables and help
    // topics have streams of their own.
    if (record == nullptr || object.className != record->name || classId == kMessageTableClassId ||
        classId == kHelpContextClassId) {
        return false;
    }
    // One comparison for both rules: the root must be of a top-level class, and a nested object
    // must not be.
    if ((depth == 0) != (record->place == ClassPlace::topLevel)) return false;
    object.classId = classId;
    std::int32_t number = 0, x = 0, y = 0, width = 0, height = 0;
    std::uint32_t flags = 0, propertyCount = 0, childCount = 0;
    stream.readString(object.name);
    stream.readI32(number);
    stream.readI32(x);
    stream.readI32(y);
    stream.readI32(width);
    stream.readI32(height);
    stream.readU32(flags);
    stream.readString(object.text);
    stream.readU32(propertyCount);
    // Must come before the range test, because failed reads leave zeros, which would pass it.
    if (stream.failed()) return false;
    for (std::int32_t cells : {x, y, width, height}) {
        if (cells < 0 || cells > kMaxObjectCells) return false;
    }
    object.number = number;
    object.x = x;
    object.y = y;
    object.width = width;
    object.height = height;
    object.flags = flags;
    // Every property takes at least 8 bytes and every child at least 48.
    if (propertyCount > stream.remaining() / 8) return false;
    for (std::uint32_t i = 0; i < propertyCount; ++i) {
        std::string key, value;
        stream.readString(key);
        stream.readString(value);
        if (stream.failed()) return false;
        // If a key is repeated, its last value stands.
        object.properties[key] = std::move(value);
    }
    stream.readU32(childCount);
    // The 48 bytes are twelve 4-byte items: nine numbers, counting the two counts, and the lengths
    // of three empty strings. The bound keeps the resize below in proportion to the bytes really
    // present.
    if (stream.failed() || childCount > stream.remaining() / 48) return false;
    if (childCount != 0 && !record->holdsChildren) return false;
    object.children.resize(childCount);
    for (ObjectDescription& child : object.children) {
        if (!decodeObject(stream, child, depth + 1)) return false;
    }
    return true;
}

}  // namespace

std::optional<ObjectDescription> decodeObjectDescription(StorageStream& stream) {
    ObjectDescription object;
    if (!decodeObject(stream, object, 0)) return std::nullopt;
    return object;
}

// A count of zero gives an empty table, which differs from the nullopt of a damaged one. The 8 in
// the bound is a number plus the length of an empty text; if a number is repeated, the later text
// stands.
std::optional<std::map<int, std::string>> decodeMessageTable(StorageStream& stream) {
    std::uint32_t count = 0;
    if (!stream.readU32(count) || count > stream.remaining() / 8) return std::nullopt;
    std::map<int, std::string> messages;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int32_t number = 0;
        std::string text;
        stream.readI32(number);
        stream.readString(text);
        if (stream.failed()) return std::nullopt;
        messages[number] = std::move(text);
    }
    return messages;
}

std::optional<ObjectDescription> StorageFile::readObject(std::string_view name, std::string_view directoryName) const {
    const StorageEntry* entry = find(name, directoryName);
    if (entry == nullptr) return std::nullopt;
    StorageStream stream = openStream(*entry);
    std::optional<ObjectDescription> object = decodeObjectDescription(stream);
    // The entry's class and name must be those of the object it holds.
    if (object && (object->classId != entry->classId || object->name != entry->name)) return std::nullopt;
    return object;
}

std::optional<std::map<int, std::string>> StorageFile::readMessageTable(std::string_view name,
                                                                        std::string_view directoryName) const {
    const StorageEntry* entry = find(name, directoryName);
    // The class has to be checked on the entry, because a message table's stream does not carry
    // its class as an object's stream does.
    if (entry == nullptr || entry->classId != kMessageTableClassId) return std::nullopt;
    StorageStream stream = openStream(*entry);
    return decodeMessageTable(stream);
}

// Accepts null so that the result of find or findNumber can be passed straight in. Name and number
// come from the directory entry, since the stream holds only title and text.
std::optional<HelpTopic> StorageFile::readHelpTopic(const StorageEntry* entry) const {
    if (entry == nullptr || entry->name == "." || entry->name == "..") return std::nullopt;
    StorageStream stream = openStream(*entry);
    HelpTopic topic;
    topic.name = entry->name;
    topic.number = entry->number;
    stream.readString(topic.title);
    stream.readString(topic.text);
    if (stream.failed()) return std::nullopt;
    return topic;
}

std::optional<HelpTopic> StorageFile::readHelpTopic(std::string_view name) const {
    return readHelpTopic(find(name, kHelpDirectory));
}

// Names the help directory explicitly, so changeDirectory has no influence; number 0 finds
// nothing.
std::optional<HelpTopic> StorageFile::readHelpTopicByNumber(int number) const {
    return readHelpTopic(findNumber(number, kHelpDirectory));
}

}  // namespace ui
