/*
 * Ties the three typed parts to a code plug for as long as a CodePlugParts lives, and looks up a
 * field's codec across them.
 */
#include "model/CodePlugParts.h"

#include "model/FrequencyCodecs.h"

CodePlugParts::CodePlugParts(CodePlug& plug) : plug_(plug), common_(&plug), network_(&plug), personality_(&plug) {
    plug_.attachParts(&common_, &network_, &personality_);
    // A new frequency base is tried against every stored frequency.
    common_.icDefaultData().frequencyBase().linkFrequencyTables(&network_.channelFrequencyPlan(),
                                                                &personality_.conventionalPersonalities());
}

CodePlugParts::~CodePlugParts() {
    // Detaches only while its own parts are still the attached ones, so parts attached later by
    // another object stay in place.
    if (plug_.commonPart() == &common_) plug_.attachParts(nullptr, nullptr, nullptr);
}

void attachProgramCodePlugParts() {
    // Built after the two code plugs, so destroyed before them.
    static CodePlugParts working(WorkingCopy);
    // Built second, so it is destroyed before the working parts.
    static CodePlugParts document(DocumentCopy);
}

// The first part that knows the id wins, asked in the order common, network, personality.
FieldCodec* findFieldCodec(const CodePlug& plug, FieldId id) {
    if (CommonPart* common = findCommonPart(plug))
        if (FieldCodec* codec = common->findCodec(id)) return codec;
    if (NetworkPart* network = findNetworkPart(plug))
        if (FieldCodec* codec = network->findCodec(id)) return codec;
    if (PersonalityPart* personality = findPersonalityPart(plug))
        if (FieldCodec* codec = personality->findCodec(id)) return codec;
    return nullptr;
}
