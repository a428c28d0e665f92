// Resetting the run's state gives back what a fresh program starts with, in
// the model and in the base below it.

#include "model/ModelState.h"

#include <gtest/gtest.h>

#include "base/EditionData.h"
#include "base/Messages.h"
#include "model/CodePlug.h"
#include "model/CodePlugParts.h"
#include "model/ErrorList.h"
#include "model/LayoutVersion.h"
#include "tests/support/RecordingPresenter.h"

namespace {

TEST(ModelState, ResetGivesBackTheStartingState) {
    RecordingPresenter presenter;
    attachProgramCodePlugParts();
    ASSERT_NE(WorkingCopy.personalityPart(), nullptr);
    WorkingCopy.personalityPart()->setValid(1);
    setError(2, 8);
    beginBusy();
    DependencyList.append({TA, -1, -1});
    DependencyList.setCollecting(0);
    MoreItemsFollow = 1;
    LastReportAnswer = kAnswerCancel;
    RestrictionMask = 0x12340000u;

    resetModelState();

    EXPECT_EQ(LastError.setFlag, 0);
    EXPECT_EQ(LastError.category, 0);
    EXPECT_EQ(LastError.code, 0);
    EXPECT_FALSE(isBusy());
    EXPECT_TRUE(DependencyList.empty());
    EXPECT_EQ(DependencyList.isCollecting(), 1);
    EXPECT_EQ(MoreItemsFollow, 0);
    EXPECT_EQ(LastReportAnswer, kAnswerOk);
    EXPECT_EQ(RestrictionMask, editionBlock.restrictionMask);
    // The copies are empty, their parts still attached.
    ASSERT_NE(WorkingCopy.personalityPart(), nullptr);
    EXPECT_EQ(WorkingCopy.personalityPart()->valid(), 0);
    EXPECT_EQ(WorkingCopy.personalityPart()->present(), 0);
}

}  // namespace
