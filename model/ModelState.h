#pragma once
// The model's state for the whole run: WorkingCopy and DocumentCopy
// (model/CodePlug.h, emptied with every part absent; their parts stay
// attached), DependencyList (empty and collecting), MoreItemsFollow and
// LastReportAnswer (model/ErrorList.h) and RestrictionMask (model/LayoutVersion.h, back to
// the edition's start value). resetModelState also resets the base's state
// (base/BaseState.h).

void resetModelState();
