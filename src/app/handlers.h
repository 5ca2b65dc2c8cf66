// The item handlers the main menu calls; each subsystem defines its own.
#pragma once

#include "app/program.h"

namespace settings {
void chooseFreqRange(app::Program& p);
void chooseChannelStep(app::Program& p);
void editBatterySave(app::Program& p);
void editTimeOutTimer(app::Program& p);
void editScanResume(app::Program& p);
void chooseScanSpeed(app::Program& p);
void editDwPause(app::Program& p);
void editNoToneDelay(app::Program& p);
void editAutoReset(app::Program& p);
}  // namespace settings

namespace channels {
void runChannelData(app::Program& p);
}  // namespace channels

namespace writerlink {
void transferImage(app::Program& p);
void readImage(app::Program& p);
}  // namespace writerlink
