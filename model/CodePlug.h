#pragma once
// One complete copy of a radio's configuration: its image and the typed
// views of its common, network and personality parts over it. The program
// holds two, WorkingCopy (edited by the windows, filled by the readers) and
// DocumentCopy (committed to by OK, restored from by Cancel, first target of
// a radio read).
//
// Copies between code plugs move the stored bits, never a round trip through
// shown values: a codec that shows a transformed value (the power level, for
// one) does not give back every raw value it reads, so copying by value
// would change the radio's data. Cached frequencies travel with their bits.
// Every copyFrom of the parts and records follows this rule.
//
// What a copy carries is the common part's bytes 0..145 and the network and
// personality parts; the trailer (954..964 and the tail 966..969) stays with
// the copy that holds it, whose trailer check byte 965 is recomputed over
// its own bytes. A radio read therefore leaves the working copy's trailer
// alone, and a copy back into the document copy keeps the radio's trailer.

#include <cstdint>
#include <memory>

#include "base/EditionData.h"
#include "model/CodePlugImage.h"
#include "model/ValidationResult.h"

class CodePlug;
class ErrorList;
class FieldCodec;

// Folds check results into the state of a record or part: 0 when any result
// was 0, 2, 3, 5 or 6; else 4 when any was 4; else 1 (7, 8, 9 count as 1).
class ResultFold {
public:
    void add(int result);
    ValidationResult state() const;

private:
    bool bad_ = false;
    bool conflict_ = false;
};

// Asks a plain codec isValid without report; on failure adds
// {field id, -1, -1} to the list (when given). 1 when it passed.
int validateField(FieldCodec& codec, ErrorList* list);

// The interface of the common, network and personality parts.
class CodePlugPart {
public:
    explicit CodePlugPart(CodePlug* owner) : owner_(owner) {}
    virtual ~CodePlugPart() = default;
    CodePlugPart(const CodePlugPart&) = delete;
    CodePlugPart& operator=(const CodePlugPart&) = delete;

    // Recomputes the checksum bytes the part and its records own.
    virtual void refresh() = 0;
    // Checks every field and table cell; appends each failure to the list
    // (when given). 1 when everything passed.
    virtual int validate(ErrorList* list) = 0;
    // The folded result of the whole part (ResultFold).
    virtual ValidationResult state() = 0;
    // Copies the part's stored bits from the same part of another code plug.
    virtual void copyFrom(const CodePlugPart& source) = 0;
    // Cached values to the image and back (the frequency tables).
    virtual void encode() = 0;
    virtual void decode() = 0;

    CodePlug* owner() const { return owner_; }
    // Non-zero while the part holds loaded or created data.
    std::uint16_t present() const { return present_; }
    // Non-zero while the part's data is known to be valid.
    std::uint16_t valid() const { return valid_; }
    void setValid(std::uint16_t value) { valid_ = value; }

private:
    friend std::uint16_t setPartPresent(std::uint16_t value, CodePlugPart* part, EditionMode editionMode);
    CodePlug* owner_;
    std::uint16_t present_ = 0;
    std::uint16_t valid_ = 0;
};

// The interface of the records inside a part. The variant is the model
// record's flag A. Each record also has its own non-virtual copyFrom.
class CodePlugRecord {
public:
    explicit CodePlugRecord(CodePlug* owner) : owner_(owner) {}
    virtual ~CodePlugRecord() = default;
    CodePlugRecord(const CodePlugRecord&) = delete;
    CodePlugRecord& operator=(const CodePlugRecord&) = delete;

    // Recomputes the record's own checksum bytes; a record without any does nothing.
    virtual void refresh() = 0;
    virtual int validate(std::uint16_t variant, ErrorList* list) = 0;
    virtual ValidationResult state(std::uint16_t variant) = 0;

    CodePlug* owner() const { return owner_; }

protected:
    CodePlug* owner_;
};

// Stores value in the part's present word and returns the previous value.
// In the network edition any non-zero value is stored as 1. A null part
// stores nothing and answers 0.
std::uint16_t setPartPresent(std::uint16_t value, CodePlugPart* part, EditionMode editionMode);
// The same in the edition this program was built for.
std::uint16_t setPartPresent(std::uint16_t value, CodePlugPart* part);

class CodePlug {
public:
    // Allocates and clears the image (none when the allocation fails).
    CodePlug();
    ~CodePlug();
    CodePlug(const CodePlug&) = delete;
    CodePlug& operator=(const CodePlug&) = delete;

    CodePlugImage* image() { return image_.get(); }
    const CodePlugImage* image() const { return image_.get(); }

    // The three parts; null until they are attached.
    CodePlugPart* commonPart() const { return common_; }
    CodePlugPart* networkPart() const { return network_; }
    CodePlugPart* personalityPart() const { return personality_; }
    // Binds the part objects that live in this code plug.
    void attachParts(CodePlugPart* common, CodePlugPart* network, CodePlugPart* personality);

    // refresh of the common, network and personality parts, in that order.
    void refresh();
    // Copies region kind 0..4 of the buffer into the image; kinds 1, 3 and 4
    // then unpack, kind 2 decodes the network part (cached frequencies left
    // from before would otherwise overwrite the loaded words at the next pack).
    void loadImage(int kind, ImageBuffer buffer);
    // pack, then the bytes of a region kind of the image.
    void partRegion(int kind, std::uint16_t& offset, std::uint16_t& length, std::uint8_t*& pointer);
    // Converts an image of an older radio layout, then unpacks. The image
    // must already hold a plain copy of the buffer.
    void loadOldImage(ImageBuffer buffer);
    // Clears the image and the present and valid words of every part;
    // returns the common part's previous present word.
    std::uint16_t clear();
    // Every cached frequency into its channel word, checksums refreshed.
    void pack();
    // Every channel word into its cached frequency.
    void unpack();
    // The common (without the trailer), network and personality parts from
    // the same parts of source.
    void copyFrom(const CodePlug& source);

private:
    CodePlugPart* common_ = nullptr;
    CodePlugPart* network_ = nullptr;
    CodePlugPart* personality_ = nullptr;
    std::unique_ptr<CodePlugImage> image_;
};

// The program's two code plugs, built in this order at start-up.
extern CodePlug WorkingCopy;
extern CodePlug DocumentCopy;
