#include <cstdio>

#include "shell/EditionData.h"
#include "shell/Version.h"

// Until the windows come, the program only says which edition and version it is.
int main() {
    std::printf("osprey %s (%s)\n", programVersionText, editionBlock.KitNumber);
    return 0;
}
