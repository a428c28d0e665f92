/*
 * Supplies failing defaults, so a layout without its own override reports failure.
 */
#include "files/FormatHandler.h"

int FormatHandler::read(CodePlug&) { return 1; }

int FormatHandler::write(CodePlug&) { return 1; }
