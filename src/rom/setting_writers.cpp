// The header bytes of each setting, from the values its editor holds.
#include "rom/setting_writers.h"

#include "rom/settings_codes.h"

namespace rom {

void writeBatterySave(RomImage& image, bool on, int onTimeMs, int offTimeMs, int resumeTimeS) {
    image.headerByte(header::SAVE_ON_TIME) = on ? timeCode(onTimeMs) : 0;
    image.headerByte(header::SAVE_OFF_TIME) = on ? timeCode(offTimeMs) : 0;
    image.headerByte(header::RESUME_TIME) = on ? resumeTimeByte(resumeTimeS) : 0;
}

void writeTimeOutTimer(RomImage& image, int txTimeTenthsMin, int txInhTimeS) {
    image.headerByte(header::TX_TIME) = txTimeByte(txTimeTenthsMin);
    image.headerByte(header::TX_INHIBIT_TIME) = txInhibitByte(txInhTimeS);
}

void writeScanResume(RomImage& image, int tenthsS) {
    // The editor keeps it within 0..100; a restored byte goes back as it was read.
    image.headerByte(header::SCAN_RESUME) = static_cast<std::uint8_t>(tenthsS & 0xFF);
}

void writeScanSpeed(RomImage& image, int choice) {
    std::uint8_t& byte9 = image.headerByte(header::SCAN_SPEED_AUTO_RESET);
    byte9 = withScanSpeed(byte9, choice);
}

void writeDwPause(RomImage& image, bool busych, int priDelayTenthsS) {
    image.headerByte(header::DW_PAUSE) = busych ? DW_PAUSE_BUSYCH : DW_PAUSE_PRICH;
    // PRICH leaves the delay in the editor for the next BUSYCH, not in the image.
    image.headerByte(header::PRI_DELAY) =
        busych ? static_cast<std::uint8_t>(priDelayTenthsS & 0xFF) : 0;
}

void writeNoToneDelay(RomImage& image, int ms) {
    image.headerByte(header::NO_TONE_DELAY) = timeCode(ms);
}

void writeAutoReset(RomImage& image, int seconds) {
    std::uint8_t& byte9 = image.headerByte(header::SCAN_SPEED_AUTO_RESET);
    byte9 = withAutoReset(byte9, seconds);
}

}  // namespace rom
