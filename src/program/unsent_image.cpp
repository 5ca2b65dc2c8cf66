// The unsent image: what it is, when the image in memory holds one, and making it ready
// for a signal between keys.
#include "program/unsent_image.h"

#include "platform/signal_backup.h"
#include "rom/transfer_image.h"

namespace program {

rom::RomImage imageToKeep(const ProgramState& s) {
    return rom::transferredImage(s.romImage, s.channelNumberTable, s.twoBanks());
}

void markImageKept(ProgramState& s) {
    s.keptImage = imageToKeep(s);
    s.imageKept = true;
}

bool hasUnsentChanges(const ProgramState& s) {
    if (!s.rangeChosen()) return false;  // nothing entered: every item but END needs a range
    return !s.imageKept || imageToKeep(s) != s.keptImage;
}

void UnsentWatch::hold() {
    if (hasUnsentChanges(state_)) {
        platform::holdUnsentImage(clock_.localNow(), imageToKeep(state_));
    } else {
        platform::releaseUnsentImage();
    }
}

int UnsentWatch::readKey() {
    hold();
    return keys_.readKey();
}

bool UnsentWatch::keyWaiting() {
    hold();
    return keys_.keyWaiting();
}

}  // namespace program
