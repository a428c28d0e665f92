#pragma once
// The base of every code plug file layout: a format handler that can also
// tell the description stored in a file, for the file windows.

#include <string>

#include "files/FormatHandler.h"

class FileFormat : public FormatHandler {
public:
    using FormatHandler::FormatHandler;

    // The description of the file's header: 0 with text filled, else the
    // stream's failure result with text untouched. The header is not checked,
    // so any file of at least 219 bytes gives some text of at most 200
    // characters.
    virtual int readDescription(DataStream& stream, std::string& text);
};
