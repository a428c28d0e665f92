#pragma once
// A model header that reaches up into the shell: the layer check refuses it.

#include "model/FieldTable.h"
#include "shell/FormWindow.h"
