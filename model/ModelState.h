#pragma once
// The model's state for the whole run: WorkingCopy and DocumentCopy
// (model/CodePlug.h, emptied with every part absent; their parts stay
// attached), DependencyList (empty and collecting), MoreItemsFollow and
// LastReportAnswer (model/ErrorList.h), RestrictionMask
// (model/LayoutVersion.h, back to the edition's start value) and what the
// caption pass fills (model/FieldTable.h: the fields' captions and window
// commands, the command table's window titles; emptied). resetModelState
// also resets the base's state (base/BaseState.h).

void resetModelState();
