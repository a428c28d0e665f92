#pragma once
// The answer of every check of a code plug value. reportValidation
// (model/ErrorList.h) shows each one to the user.

enum ValidationResult : int {
    ResultInvalid = 0,          // outside the field's own range or off its step
    ResultValid = 1,
    ResultOffRaster = 2,        // a frequency on neither channel raster
    ResultValidWithNotice = 3,  // valid, with a notice
    ResultConflict = 4,         // breaks limits set by other fields or the model
    ResultDuplicate = 5,        // the value is already in another row of the column
    ResultResetDependents = 6,  // valid, but dependent fields must be reset
    ResultInvalidWithList = 7,  // invalid, naming the fields concerned
    ResultStoreFull = 8,        // the short-form digit store is full
    ResultStoreGap = 9,         // a gap in the short-form digit strings
};
