#include "files/Templates.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "base/Messages.h"
#include "files/FileStream.h"
#include "files/NetworkFormats.h"
#include "files/PersonalityFormats.h"
#include "model/CodePlug.h"
#include "model/CodePlugParts.h"
#include "model/CodePlugTable.h"
#include "model/FieldCodec.h"
#include "model/ModelTable.h"
#include "model/NetworkPart.h"
#include "platform/ProgramDirectory.h"

namespace {

constexpr int kFileCategory = 1;
constexpr int kNotOfLayout = 6;

// How one kind of template is recognised and read.
struct TemplateKind {
    int (*probe)(DataStream&);
    int (*read)(DataStream&, CodePlug&);
    int loadedPart;      // the part number handed to the loaded step
    bool asksAboutChanges;  // message 4 while the modified flag is set
    bool clearsModified;    // the flag is cleared after a load
};

int readNetworkTemplate(DataStream& stream, CodePlug& plug) { return NetworkFormat3(stream).read(plug); }
int readModelTemplate(DataStream& stream, CodePlug& plug) { return PersonalityFormat5(stream).read(plug); }

std::string messageText(int number) {
    const MessageTable* table = messageTable();
    return table ? table->text(number).value_or(std::string()) : std::string();
}

bool loadTemplate(const std::optional<std::filesystem::path>& path, CodePlug& target, const TemplateKind& kind,
                  TemplateLoadHooks& hooks) {
    std::error_code error;
    if (!path || !std::filesystem::exists(*path, error)) {
        showMessage(0, kMessageFileNotFound, 0);
        return false;
    }
    FileStream stream(*path, false);
    if (stream.hasError()) {
        // The stream has recorded (1, 1).
        reportError();
        return false;
    }
    if (kind.probe(stream) == 0) {
        setError(kFileCategory, kNotOfLayout);
        reportError();
        return false;
    }
    if (kind.asksAboutChanges && hooks.modified() && !showMessage(0, kMessageDiscardChanges, 1)) return false;
    if (kind.read(stream, target) != 0) {
        reportError();
        return false;
    }
    if (kind.clearsModified) hooks.clearModified();
    hooks.codePlugLoaded(kind.loadedPart, messageText(kMessageTemplateSource));
    return true;
}

// Every field of the plug's parts at its default, tables cell by cell (the
// five-digit look-up then emptied), and every member of the network record (its table row counts are no fields).
void setFieldDefaults(CodePlug& plug) {
    for (std::uint16_t id = 0; id < kNamedFieldCount; ++id) {
        if (id == MODEL_NUMBER_IDENTIFIER) continue;
        FieldCodec* codec = findFieldCodec(plug, static_cast<FieldId>(id));
        if (!codec) continue;
        if (auto* table = dynamic_cast<CodePlugTable*>(codec)) {
            for (std::int32_t row = 0; row < table->rows(); ++row)
                for (std::int32_t column = 0; column < table->columns(); ++column) table->setDefaultAt(row, column);
            // The look-up's rows count up to the first routing code 0, and a
            // default routing code in every row would make forty equal rows,
            // which its duplicate rule refuses: the template starts it empty.
            if (id == FIVE_DIGIT_LOOKUP) table->setColumnDefaults(0);
        } else {
            codec->setDefault();
        }
    }
    if (NetworkPart* network = findNetworkPart(plug))
        for (std::size_t member = 0; member < network->params().memberCount(); ++member)
            network->params().member(member).setDefault();
}

// The base entry (row 0) of CHANNEL_FREQUENCY_PLAN, the only row a cleared
// plan uses. Both its frequencies default to the lower limit of their fixed
// band, and the plan refuses a receive frequency equal to a transmit
// frequency, so the defaults alone never make a valid network part. The
// template keeps the receive frequency at that default and puts the transmit
// frequency one 25 kHz step above it: as multiples of 25 kHz both lie on
// either raster under every accepted frequency base, the fixed band holds
// them whatever the model, and above the template's own base (63 MHz) both
// fit a channel word.
constexpr std::int32_t kTemplateBaseEntryReceiveHz = 63'000'000;
constexpr std::int32_t kTemplateBaseEntryTransmitHz = 63'025'000;

void setTemplateBaseEntry(CodePlug& plug) {
    NetworkPart* network = findNetworkPart(plug);
    if (!network) return;
    ChannelFrequencyPlanTable& plan = network->channelFrequencyPlan();
    plan.setValueAt(kTemplateBaseEntryReceiveHz, 0, 1);
    plan.setValueAt(kTemplateBaseEntryTransmitHz, 0, 2);
}

void setModelCode(CodePlug& plug, std::uint16_t modelCode) {
    if (FieldCodec* model = findFieldCodec(plug, MODEL_NUMBER_IDENTIFIER)) model->setValue(modelCode);
}

int writeTemplate(CodePlug& plug, const std::filesystem::path& path,
                  int (*writer)(CodePlug&, std::string_view, FormatHandler&), const char* description) {
    FileStream stream(path, true);
    if (stream.hasError()) return 1;
    FormatHandler handler(stream);
    return writer(plug, description, handler);
}

}  // namespace

std::filesystem::path networkTemplatePath() {
    return std::filesystem::path(platform::programDirectory()) / kNetworkTemplateName;
}

bool newNetworkFromTemplate(CodePlug& target, EditionMode mode, TemplateLoadHooks& hooks) {
    if (!showMessage(0, kMessageNewNetworkQuestion, 1)) return false;
    // In the dealer editions the flag also stands for unsaved personality
    // edits, which a network load does not replace.
    const TemplateKind kind{NetworkFormat3::probe, readNetworkTemplate, 2, true, mode == EditionMode::Network};
    return loadTemplate(networkTemplatePath(), target, kind, hooks);
}

bool newNetworkFromTemplate(TemplateLoadHooks& hooks) {
    return newNetworkFromTemplate(WorkingCopy, editionBlock.editionMode, hooks);
}

bool newCodePlugFromTemplate(CodePlug& target, std::uint16_t modelCode, EditionMode mode, TemplateLoadHooks& hooks) {
    std::optional<std::filesystem::path> path;
    if (const std::optional<std::string> name = modelTemplatePath(modelCode)) path = *name;
    const TemplateKind kind{PersonalityFormat5::probe, readModelTemplate, 3, isDealerFamily(mode), isDealerFamily(mode)};
    return loadTemplate(path, target, kind, hooks);
}

void prepareTemplateCodePlug(CodePlug& plug, std::uint16_t modelCode) {
    plug.clear();
    // The personality defaults that follow the numbering plan (the own
    // fleet, unit and group ranges) take the plan of the network template,
    // not the wider ranges of a code plug without a network part: a new
    // code plug made from a model template and "vrq.net" is then valid as
    // a whole.
    setPartPresent(1, plug.networkPart());
    // The model first, so that defaults that follow the model's limits see it.
    setModelCode(plug, modelCode);
    // Some defaults are limits that follow other fields (the highest unit
    // number follows the fleet's): repeat until nothing changes.
    constexpr int kMostPasses = 4;
    for (int pass = 0; pass < kMostPasses; ++pass) {
        const CodePlugImage before = *plug.image();
        setFieldDefaults(plug);
        if (std::equal(before.bytes, before.bytes + kImageSize, plug.image()->bytes)) break;
    }
    setTemplateBaseEntry(plug);
    setModelCode(plug, modelCode);
    plug.pack();
}

int writeTemplateFiles(const std::filesystem::path& directory) {
    CodePlug plug;
    if (!plug.image()) return 1;
    CodePlugParts parts(plug);

    prepareTemplateCodePlug(plug, 0);
    if (int result = writeTemplate(plug, directory / kNetworkTemplateName, NetworkFormat3::write,
                                   kNetworkTemplateDescription);
        result != 0)
        return result;

    for (const ModelRecord& model : modelRecords()) {
        const std::optional<std::string> path = modelTemplatePath(model.modelCode);
        if (!path) continue;
        prepareTemplateCodePlug(plug, model.modelCode);
        if (int result = writeTemplate(plug, directory / std::filesystem::path(*path).filename(),
                                       PersonalityFormat5::write, kModelTemplateDescription);
            result != 0)
            return result;
    }
    return 0;
}
