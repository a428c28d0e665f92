// A framework source that reaches into the program: the layer check refuses it.
#include "base/Messages.h"
