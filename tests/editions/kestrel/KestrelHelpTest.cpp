// The edition's help file explains every window the edition shows.

#include "tests/editions/EditionHelpCheck.h"

TEST(KestrelHelp, EveryWindowOfTheEditionHasItsTopic) { expectHelpFileCoversTheEditionsWindows(); }
