/*
 * Settles which parts of WorkingCopy stand after a load. Loaded parts are first validated as
 * copies in DocumentCopy, then marked present in WorkingCopy and checked against the parts already
 * there. The personality branch runs before the network branch, and a stop in the first skips the
 * second. The displays are refreshed only afterwards, because they depend on which parts are still
 * present.
 */
#include "shell/LoadedCodePlug.h"

#include <initializer_list>

#include "base/EditionData.h"
#include "base/Messages.h"
#include "model/CodePlug.h"
#include "model/CodePlugParts.h"
#include "model/CommonRecords.h"
#include "model/ErrorList.h"
#include "model/FieldCodec.h"
#include "model/ModelTable.h"
#include "shell/MainWindow.h"
#include "shell/MenuState.h"

namespace {

constexpr int kNetworkInvalidMessage = 21;
constexpr int kCommonInvalidMessage = 22;
constexpr int kPersonalityInvalidMessage = 23;
constexpr int kNetworkUnsuitedMessage = 112;
constexpr int kPersonalityUnsuitedMessage = 113;
constexpr int kNoNetworkForPersonalityMessage = 116;
// The plan a personality is checked under when no network part goes with it.
constexpr std::int32_t kPlanWithoutNetwork = 3;

// The common part has no load value of its own: it travels with the personality part, so this test
// covers both.
bool takesPersonalityBranch(int parts) {
    return parts == kLoadedAll || parts == kLoadedPersonality || parts == kLoadedNetworkAndPersonality;
}
bool takesNetworkBranch(int parts) {
    return parts == kLoadedAll || parts == kLoadedNetwork || parts == kLoadedNetworkAndPersonality;
}

CodePlugPart& common(CodePlug& plug) { return *plug.commonPart(); }
CodePlugPart& network(CodePlug& plug) { return *plug.networkPart(); }
CodePlugPart& personality(CodePlug& plug) { return *plug.personalityPart(); }

void markPresent(CodePlugPart& part) { setPartPresent(1, &part); }
void markAbsent(CodePlugPart& part) { setPartPresent(0, &part); }
void markAbsentAndInvalid(CodePlugPart& part) {
    markAbsent(part);
    part.setValid(0);
}

// Shows the message as a question; true means the user agreed.
bool asked(int message) { return showMessage(0, message, 1) != 0; }

// Collects the failing fields of the parts and shows them: passMode when
// every part passed (nothing to show), failMode otherwise.
void showFailingFields(std::initializer_list<CodePlugPart*> parts, int failMode, int passMode) {
    ErrorList list;
    bool passed = true;
    // validate stands left of && so that it runs for each part even after one has failed; swapped,
    // the list would lack the fields of later parts.
    for (CodePlugPart* part : parts) passed = part->validate(&list) != 0 && passed;
    reportErrorList(passed ? passMode : failMode, &list);
}

// Gives 0 when the plug has no codec for id, so a caller can't tell that from a stored 0.
std::int32_t valueOf(CodePlug& plug, FieldId id) {
    std::int32_t value = 0;
    if (FieldCodec* codec = findFieldCodec(plug, id)) codec->getValue(value);
    return value;
}

void setValueOf(CodePlug& plug, FieldId id, std::int32_t value) {
    if (FieldCodec* codec = findFieldCodec(plug, id)) codec->setValue(value);
}

// The common and personality parts, each checked alone and then together.
// False when the branch stopped (a part was refused or dropped).
bool checkPersonalityBranch() {
    // The common part is checked with the scratch copy otherwise cleared, so its result does not
    // depend on the parts added below.
    DocumentCopy.clear();
    common(DocumentCopy).copyFrom(common(WorkingCopy));
    const bool commonValid = common(DocumentCopy).validate(nullptr) != 0;

    DocumentCopy.clear();
    common(DocumentCopy).copyFrom(common(WorkingCopy));
    personality(DocumentCopy).copyFrom(personality(WorkingCopy));
    if (network(WorkingCopy).present()) {
        setValueOf(DocumentCopy, NETWORK_DIALLING_PLAN, valueOf(WorkingCopy, NETWORK_DIALLING_PLAN));
        network(DocumentCopy).copyFrom(network(WorkingCopy));
    } else {
        // Without a network part the plan is set to 3 by hand, so that the personality part can
        // still be validated.
        setValueOf(DocumentCopy, NETWORK_DIALLING_PLAN, kPlanWithoutNetwork);
    }
    const bool personalityValid = personality(DocumentCopy).validate(nullptr) != 0;

    if (!commonValid || !personalityValid) {
        // The two parts stand or fall together: one failing drops both from the working copy.
        markAbsentAndInvalid(common(WorkingCopy));
        markAbsentAndInvalid(personality(WorkingCopy));
        // When both parts fail, only the common part is named and reported. The report reads the
        // scratch copy, which still holds the part as it was checked.
        CodePlugPart& failed = commonValid ? personality(DocumentCopy) : common(DocumentCopy);
        if (asked(commonValid ? kPersonalityInvalidMessage : kCommonInvalidMessage))
            showFailingFields({&failed}, kReportEachField, kReportSilently);
        return false;
    }

    markPresent(common(WorkingCopy));
    markPresent(personality(WorkingCopy));
    // Now the network part already in the working copy is validated again, with the new parts
    // marked present beside it. The result counts only if a network part is present.
    const bool networkFits = network(WorkingCopy).validate(nullptr) != 0;
    if (network(WorkingCopy).present() && !networkFits) {
        // Yes lists the failing fields and keeps both parts present but invalid; no marks them
        // absent. Either way the branch stops, so with kLoadedAll the network branch does not run.
        if (asked(kPersonalityUnsuitedMessage)) {
            showFailingFields({&common(WorkingCopy), &personality(WorkingCopy)}, kReportByCheck, kReportSilently);
            common(WorkingCopy).setValid(0);
            personality(WorkingCopy).setValid(0);
        } else {
            markAbsent(common(WorkingCopy));
            markAbsent(personality(WorkingCopy));
        }
        return false;
    }
    common(WorkingCopy).setValid(1);
    personality(WorkingCopy).setValid(1);
    if (network(WorkingCopy).present()) network(WorkingCopy).setValid(1);
    return true;
}

// The network part alone, then together with the other parts.
bool checkNetworkBranch() {
    DocumentCopy.clear();
    network(DocumentCopy).copyFrom(network(WorkingCopy));
    if (network(DocumentCopy).validate(nullptr) == 0) {
        markAbsentAndInvalid(network(WorkingCopy));
        if (asked(kNetworkInvalidMessage))
            showFailingFields({&network(DocumentCopy)}, kReportByCheck, kReportSilently);
        return false;
    }

    markPresent(network(WorkingCopy));
    // The part passed alone; this second check runs on the working copy, where the other parts may
    // be present too.
    if (network(WorkingCopy).validate(nullptr) != 0) {
        network(WorkingCopy).setValid(1);
        // A new network part can change whether the other parts pass, so each one present gets its
        // valid flag from a fresh check.
        if (common(WorkingCopy).present())
            common(WorkingCopy).setValid(static_cast<std::uint16_t>(common(WorkingCopy).validate(nullptr)));
        if (personality(WorkingCopy).present())
            personality(WorkingCopy).setValid(static_cast<std::uint16_t>(personality(WorkingCopy).validate(nullptr)));
        return true;
    }
    // The other parts lose their valid flag whatever the user answers. The answer decides only
    // about the network part: yes keeps it as valid, no marks it absent.
    common(WorkingCopy).setValid(0);
    personality(WorkingCopy).setValid(0);
    if (asked(kNetworkUnsuitedMessage)) {
        showFailingFields({&network(WorkingCopy)}, kReportByCheck, kReportSilently);
        network(WorkingCopy).setValid(1);
    } else {
        markAbsent(network(WorkingCopy));
    }
    return false;
}

}  // namespace

int validateLoadedParts(int parts) {
    attachProgramCodePlugParts();
    int result = 0;
    bool stopped = false;
    if (takesPersonalityBranch(parts)) stopped = !checkPersonalityBranch();
    if (!stopped && takesNetworkBranch(parts)) stopped = !checkNetworkBranch();
    if (!stopped && parts != kLoadedNothing) {
        // Reached only when no branch stopped. For example, parts 3 with no network present passes
        // the personality branch under plan 3 and gets 1 here, then message 116 turns it to 0,
        // though both parts stay present and valid. kLoadedNothing skips this and answers 0.
        result = 1;
        // A personality needs a valid network part to go with it.
        if (takesPersonalityBranch(parts) && personality(WorkingCopy).present() &&
            (!network(WorkingCopy).present() || network(WorkingCopy).validate(nullptr) == 0)) {
            showMessage(0, kNoNetworkForPersonalityMessage, 0);
            result = 0;
        }
    }
    // Done on every path, stopped or not, because the branches leave scratch contents in
    // DocumentCopy.
    DocumentCopy.copyFrom(WorkingCopy);
    return result;
}

int onCodePlugLoaded(MainWindow& main, int parts, const std::string& sourceText) {
    const int result = validateLoadedParts(parts);

    // An absent part clears its display, and a part this load brought shows sourceText. A part
    // that is present but was not loaded keeps its old text: parts 3 leaves the network source as
    // it was.
    if (!network(WorkingCopy).present()) {
        main.setNetworkSourceDisplay("");
    } else if (takesNetworkBranch(parts)) {
        main.setNetworkSourceDisplay(sourceText);
    }

    // One missing part of the pair is enough to clear all three displays.
    if (!common(WorkingCopy).present() || !personality(WorkingCopy).present()) {
        main.setPersonalitySourceDisplay("");
        main.setModelDisplay("");
        main.setSerialDisplay("");
    } else if (takesPersonalityBranch(parts)) {
        main.setPersonalitySourceDisplay(sourceText);
        if (editionBlock.editionMode == EditionMode::CustomerRadio) {
            const char* serial = nullptr;
            static_cast<CommonPart&>(common(WorkingCopy)).header().serialNumber().getText(serial);
            main.setSerialDisplay(serial ? serial : "");
        }
        // An unknown model code finds the default record, whose text is empty.
        const ModelRecord& model = findModelByCode(static_cast<std::uint16_t>(valueOf(WorkingCopy, MODEL_NUMBER_IDENTIFIER)));
        main.setModelDisplay(model.modelNumber ? model.modelNumber : "");
    }

    // Runs whatever the result, since a refused load may also have marked parts absent.
    updateMenuState(main);
    main.closeChildWindows();
    return result;
}
