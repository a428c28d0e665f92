/*
 * Resets model state and softpot cache; destroying ActivePort closes its device.
 */
#include "radio/RadioState.h"

#include "model/ModelState.h"
#include "radio/SerialPort.h"
#include "radio/Softpot.h"

void resetRadioState() {
    resetModelState();
    ActivePort.reset();
    resetSoftpotCache();
}
