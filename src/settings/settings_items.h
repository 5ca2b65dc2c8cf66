// The main menu items the settings subsystem answers: FREQ RANGE, MINIMUM CH STEP and
// the radio-wide settings, each an editor that returns once its box is closed with Enter.
#pragma once

#include "program/program.h"

namespace settings {

void chooseFreqRange(program::Program& p);
void chooseChannelStep(program::Program& p);
void editBatterySave(program::Program& p);
void editTimeOutTimer(program::Program& p);
void editScanResume(program::Program& p);
void chooseScanSpeed(program::Program& p);
void editDwPause(program::Program& p);
void editNoToneDelay(program::Program& p);
void editAutoReset(program::Program& p);

}  // namespace settings
