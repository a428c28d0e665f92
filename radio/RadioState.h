#pragma once
// The radio link's state for the whole run: ActivePort (radio/SerialPort.h,
// closed) and the softpot cache (radio/Softpot.h, emptied). resetRadioState
// also resets the model's and the base's state (model/ModelState.h).

void resetRadioState();
