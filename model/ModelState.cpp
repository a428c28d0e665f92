#include "model/ModelState.h"

#include "base/BaseState.h"
#include "base/EditionData.h"
#include "model/CodePlug.h"
#include "model/ErrorList.h"
#include "model/FieldTable.h"
#include "model/LayoutVersion.h"

void resetModelState() {
    resetBaseState();
    WorkingCopy.clear();
    DocumentCopy.clear();
    DependencyList.clear();
    DependencyList.setCollecting(1);
    MoreItemsFollow = 0;
    LastReportAnswer = kAnswerOk;
    RestrictionMask = editionBlock.restrictionMask;
    // As before the first caption pass: a pass over no windows empties the
    // fields' captions and window commands and the command table's titles.
    struct NoWindows : CaptionSource {
        bool loadWindow(const char*, CaptionWindow&) override { return false; }
    } noWindows;
    harvestCaptions(noWindows);
}
