#pragma once
// The three parts of one code plug, built together and attached to it: the
// common, network and personality parts over its image. The program's two
// code plugs get theirs at start-up (attachProgramCodePlugParts); a test or
// a reader that makes a code plug of its own gives it a CodePlugParts.

#include "model/CodePlug.h"
#include "model/CommonPart.h"
#include "model/FieldId.h"
#include "model/NetworkPart.h"
#include "model/PersonalityPart.h"

class FieldCodec;

class CodePlugParts {
public:
    // Builds the parts in the order common, network, personality, attaches
    // them and links the frequency base to the frequency tables.
    explicit CodePlugParts(CodePlug& plug);
    // Detaches the parts from the code plug.
    ~CodePlugParts();
    CodePlugParts(const CodePlugParts&) = delete;
    CodePlugParts& operator=(const CodePlugParts&) = delete;

    CodePlug& plug() { return plug_; }
    CommonPart& common() { return common_; }
    NetworkPart& network() { return network_; }
    PersonalityPart& personality() { return personality_; }

private:
    CodePlug& plug_;
    CommonPart common_;
    NetworkPart network_;
    PersonalityPart personality_;
};

// Builds and attaches the parts of WorkingCopy and DocumentCopy the first
// time it is called; later calls do nothing. The main routine calls it
// before anything uses the two code plugs; the parts live until program end.
void attachProgramCodePlugParts();

// The codec of a field in a code plug's parts (a table field gives its
// table); null when no attached part holds the field.
FieldCodec* findFieldCodec(const CodePlug& plug, FieldId id);
