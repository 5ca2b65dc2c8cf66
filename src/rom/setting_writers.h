// What each settings editor writes into the header, one writer per setting: the editors
// and the imports both call these, so a value's bytes have one home.
#pragma once

#include "rom/image.h"

namespace rom {

// BATTERY SAVE, bytes 3..5: OFF clears all three. ON goes to byte 4 and OFF to byte 3,
// the way round the restore reads them.
void writeBatterySave(RomImage& image, bool on, int onTimeMs, int offTimeMs, int resumeTimeS);
// TIME OUT TIMER, bytes 6 and 7.
void writeTimeOutTimer(RomImage& image, int txTimeTenthsMin, int txInhTimeS);
// SCAN RESUME, byte 8: the value itself, as its editor draws it.
void writeScanResume(RomImage& image, int tenthsS);
// SCAN SPEED, the low nibble of byte 9 (choice 0..3: 30, 40, 50, 100 ms).
void writeScanSpeed(RomImage& image, int choice);
// DW PAUSE, byte 0, and the PRI DELAY of BUSYCH in byte 11 (0 with PRICH).
void writeDwPause(RomImage& image, bool busych, int priDelayTenthsS);
// NO TONE DELAY, byte 12 (0 ms: off).
void writeNoToneDelay(RomImage& image, int ms);
// AUTO RESET, the high nibble of byte 9 (0 s: off).
void writeAutoReset(RomImage& image, int seconds);

}  // namespace rom
