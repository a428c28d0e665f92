#include "model/LinkedFields.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "model/CodePlug.h"
#include "model/DerivedCodecs.h"
#include "model/ErrorList.h"
#include "model/FieldCodec.h"
#include "model/ModelTable.h"
#include "model/NetworkBlockRules.h"
#include "model/NetworkTables.h"
#include "model/NumberingPlans.h"
#include "model/PersonalityTables.h"
#include "shell/Messages.h"

namespace {
// Fatal-error lines of the seam: a rule asked about a field or table that
// no record or table set provides.
constexpr int kUnknownLinkedFieldLine = 1;
constexpr int kNoTableSetLine = 2;

constexpr std::int32_t kAny = -1;

template <typename Codec, typename... Args>
std::unique_ptr<FieldCodec> make(Args&&... args) {
    return std::make_unique<Codec>(std::forward<Args>(args)...);
}

template <typename Set>
std::vector<std::pair<const CodePlug*, Set*>>& registry() {
    static std::vector<std::pair<const CodePlug*, Set*>> sets;
    return sets;
}

template <typename Set>
Set* findSet(const CodePlug& plug) {
    for (auto& [owner, set] : registry<Set>())
        if (owner == &plug) return set;
    return nullptr;
}

template <typename Set>
void addSet(const CodePlug& plug, Set* set) {
    registry<Set>().emplace_back(&plug, set);
}

template <typename Set>
void removeSet(const CodePlug& plug, Set* set) {
    auto& sets = registry<Set>();
    sets.erase(std::remove(sets.begin(), sets.end(), std::pair<const CodePlug*, Set*>(&plug, set)), sets.end());
}
}  // namespace

bool networkPresent(const CodePlug& plug) { return plug.networkPart() && plug.networkPart()->present(); }

bool personalityPresent(const CodePlug& plug) {
    return plug.personalityPart() && plug.personalityPart()->present();
}

std::unique_ptr<FieldCodec> recordFieldCodec(CodePlug& plug, FieldId id) {
    CodePlug* p = &plug;
    switch (id) {
    // NetworkParamsRecord
    case NETWORK_TYPE: return make<NetworkTypeCodec>(p, 147, id, 0, 1, kAny, 0x80);
    case NETWORK_OPERATOR_ID_H: return make<NetworkTypeRangeByteCodec>(p, 147, id, 0, 3, 0, 127, 1, 0x7F);
    case LENGTH_OF_AREA:
    case LENGTH_OF_ZONE: {
        auto codec = std::make_unique<AreaZoneLengthCodec>(p, 148, id, 0, 9, 0, 4, 1,
                                                           id == LENGTH_OF_AREA ? 0xF0 : 0x0F);
        if (NetworkTables* tables = findNetworkTables(plug))
            codec->linkAccessAuthorisation(&tables->accessAuthorisation);
        return codec;
    }
    case NETWORK_DIALLING_PLAN: return make<DiallingPlanCodec>(p, 183, id, 0, 4, 1, 0x0F);
    case LOWEST_CHANNEL_NUMBER: return make<ChannelBoundCodec>(p, 186, id, 1, 1023, 1, 0xFFFF);
    case HIGHEST_CHANNEL_NUMBER: return make<ChannelBoundCodec>(p, 188, id, 1, 1023, 1, 0xFFFF);
    case CONVENTIONAL_MODE_INHIBIT: return make<ConventionalModeInhibitCodec>(p, 193, id, 0, 3, kAny, 0x60);
    case HUNT_OPTION: return make<HuntOptionCodec>(p, 197, id, 0, 2, kAny, 0x18);
    case HOME_ZONE: return make<NetworkTypeRangeWordCodec>(p, 197, id, 0, 511, 0, 15, 1, 0x01FF);
    case BLOCK_L_SIZE: return make<BlockSizeCodec>(p, 204, id, 0, 10, 1, 0x0F);
    case BLOCK_M_SIZE: return make<BlockSizeCodec>(p, 205, id, 0, 10, 1, 0x0F);
    case BLOCK_S_SIZE: return make<BlockSizeCodec>(p, 206, id, 0, 10, 1, 0x0F);
    // IdentityRecord
    case OWN_PREFIX: return make<PrefixCodec>(p, 400, id, 0x7F);
    case OWN_FLEET_INDIVIDUAL_NUMBER: return make<FleetNumberCodec>(p, 401, id, 0x1FFF);
    case OWN_UNIT_NUMBER: return make<FleetNumberCodec>(p, 403, id);
    case HIGHEST_UNIT_NUMB_IN_FLEET: return make<FleetNumberCodec>(p, 405, id);
    case LOWEST_CALLABLE_UNIT_NUMB: return make<FleetNumberCodec>(p, 407, id);
    case HIGHEST_CALLABLE_UNIT_NUMB: return make<FleetNumberCodec>(p, 409, id);
    case OWN_FLEET_GROUP_NUMBER: return make<OwnFleetGroupNumberCodec>(p, 411, 0x1FFF);
    case HIGHEST_GROUP_NUMBER: return make<GroupNumberCodec>(p, 413, id);
    case TWO_THREE_DIGIT_INDIV_DIAL: return make<DigitDialFlagCodec>(p, 419, id, 0, 1, 1, 0x40);
    case TWO_THREE_DIGIT_GROUP_DIAL: return make<DigitDialFlagCodec>(p, 419, id, 0, 1, 1, 0x20);
    case CALL_IN_ABSENCE_ENABLE: return make<AlarmInterlockCodec>(p, 419, id, 0, 1, kAny, 0x04);
    case OACSU_IMITATE_ENABLE: return make<OacsuCodec>(p, 421, id, 0, 2, kAny, 0xC0);
    case LOW_POWER_LEVEL: return make<LowPowerLevelCodec>(p, 422, id, 5, 30, 1, 0xFF);
    case HIGH_POWER_LEVEL: return make<HighPowerLevelCodec>(p, 423, id, 5, 30, 1, 0xFF);
    case LOWEST_CALLABLE_GROUP_NUMB: return make<FleetNumberCodec>(p, 424, id);
    case HIGHEST_CALLABLE_GRP_NOT_27: return make<GroupNumberCodec>(p, 424, id);
    case LOWEST_CALLABLE_GRP_NOT_27: return make<GroupNumberCodec>(p, 425, id);
    case INDIVIDUAL_CALL_RING: return make<IndividualCallRingCodec>(p, 426, id, 0, 1, kAny, 0x08);
    case HELP_CALL_ENABLE: return make<ByteBitsCodec>(p, 426, id, 0, 1, kAny, 0x01);
    // OptionsRecord
    case EXTERNAL_ALARM_ENABLE: return make<AlarmInterlockCodec>(p, 438, id, 0, 255, 1, 0xFF);
    // HeaderRecord
    case MODEL_NUMBER_IDENTIFIER: return make<ModelCodeCodec>(p, 6, id, 0, 65535, 1, 0xFFFF);
    case CP_VERSION_MAJOR: return make<CodePlugVersionCodec>(p, 18, id, 0, 7, kAny, 0xE0);
    default: fatalError("c_cp_dep", kUnknownLinkedFieldLine);
    }
}

LinkedField::LinkedField(CodePlug& plug, FieldId id) : codec_(recordFieldCodec(plug, id)) {}
LinkedField::~LinkedField() = default;

std::int32_t LinkedField::value() {
    std::int32_t value = 0;
    codec_->getValue(value);
    return value;
}

int LinkedField::isValid(std::uint16_t report) { return codec_->isValid(report); }
void LinkedField::setDefault() { codec_->setDefault(); }
FieldId LinkedField::reportedId() const { return codec_->fieldId(); }

std::int32_t fieldValue(CodePlug& plug, FieldId id) { return LinkedField(plug, id).value(); }

void noteField(CodePlug& plug, FieldId id, std::uint16_t report) {
    if (!report) return;
    addError(LinkedField(plug, id).reportedId(), report, -1, -1, &DependencyList);
}

std::int32_t maximumPowerLevel(CodePlug& plug) {
    PowerLevelCodec maximumPower(&plug, 115, IC_DEFAULT_DATA, 0, 255, 1, 0xFF);
    std::int32_t value = 0;
    maximumPower.getValue(value);
    return value;
}

const ModelRecord& modelOf(CodePlug& plug) {
    return findModelByCode(static_cast<std::uint16_t>(fieldValue(plug, MODEL_NUMBER_IDENTIFIER)));
}

NetworkTables* findNetworkTables(const CodePlug& plug) { return findSet<NetworkTables>(plug); }
PersonalityTables* findPersonalityTables(const CodePlug& plug) { return findSet<PersonalityTables>(plug); }

NetworkTables& networkTables(CodePlug& plug) {
    NetworkTables* tables = findNetworkTables(plug);
    if (!tables) fatalError("c_cp_tbl", kNoTableSetLine);
    return *tables;
}

PersonalityTables& personalityTables(CodePlug& plug) {
    PersonalityTables* tables = findPersonalityTables(plug);
    if (!tables) fatalError("c_cp_tbl", kNoTableSetLine);
    return *tables;
}

void registerTables(const CodePlug& plug, NetworkTables* tables) { addSet(plug, tables); }
void registerTables(const CodePlug& plug, PersonalityTables* tables) { addSet(plug, tables); }
void unregisterTables(const CodePlug& plug, NetworkTables* tables) { removeSet(plug, tables); }
void unregisterTables(const CodePlug& plug, PersonalityTables* tables) { removeSet(plug, tables); }
