// A model test that reaches into the framework: the layer check refuses it.
#include "tests/support/RecordingPresenter.h"
#include "ui/Window.h"
