// Handlers whose screens are not built yet: Enter on them only redraws the main screen.
// Each subsystem removes its entries here as it defines them.
#include "app/handlers.h"

namespace settings {
void chooseFreqRange(app::Program&) {}
void chooseChannelStep(app::Program&) {}
void editBatterySave(app::Program&) {}
void editTimeOutTimer(app::Program&) {}
void editScanResume(app::Program&) {}
void chooseScanSpeed(app::Program&) {}
void editDwPause(app::Program&) {}
void editNoToneDelay(app::Program&) {}
void editAutoReset(app::Program&) {}
}  // namespace settings

namespace channels {
void runChannelData(app::Program&) {}
}  // namespace channels

namespace writerlink {
void transferImage(app::Program&) {}
void readImage(app::Program&) {}
}  // namespace writerlink
