#include "model/ModelState.h"

#include "base/BaseState.h"
#include "base/EditionData.h"
#include "model/CodePlug.h"
#include "model/ErrorList.h"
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
}
