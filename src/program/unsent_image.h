// Whether the image in memory holds work that would be lost when the program ends: it
// differs from the image last read, loaded or sent. The image kept then is the one
// DATA TRANSFER would send, as the writer holds it, so --load gives back these screens.
#pragma once

#include "platform/devices.h"
#include "platform/image_backup.h"
#include "program/program_state.h"
#include "rom/image.h"

namespace program {

// The image as a transfer would leave it in the writer: marked, CH IND numbers in, with
// one bank bank 0 in both halves.
rom::RomImage imageToKeep(const ProgramState& s);
// The image in memory has now been read, loaded or sent as it stands.
void markImageKept(ProgramState& s);
// A range is chosen and the image differs from the one last kept (or none was).
bool hasUnsentChanges(const ProgramState& s);

// The keyboard of the screens, which before every wait for a key makes the image in
// memory ready for a signal to keep (platform/signal_backup.h): every change to the
// image is made between two keys, so what a signal keeps is the image as it stands.
class UnsentWatch : public platform::Keyboard {
  public:
    UnsentWatch(platform::Keyboard& keys, const ProgramState& state, platform::BackupClock& clock)
        : keys_(keys), state_(state), clock_(clock) {}
    int readKey() override;
    bool keyWaiting() override;
    int pollFd() const override { return keys_.pollFd(); }

  private:
    void hold();
    platform::Keyboard& keys_;
    const ProgramState& state_;
    platform::BackupClock& clock_;
};

}  // namespace program
