// The image a signal must not lose: made ready by the program between keys (the image
// and the time), kept by the signal handler with async-signal-safe calls only, in the
// backup folder as ...-unsent.rom, and named on stderr once the terminal is back.
#pragma once

#include <ctime>

#include "platform/image_backup.h"
#include "rom/image.h"

namespace platform {

// Where an unsent image goes, or (a folder not found) why it cannot be kept; never
// called (backups off), nothing is kept or said.
void setSignalBackupFolder(const BackupFolder& folder);

// The image to keep should a signal end the program now, stamped `now` (the screens
// pass the time of the last key: when the image was last as it is, and no later than any
// backup of the session); replaces the one held before. Never seen half-written by the
// handler.
void holdUnsentImage(const std::tm& now, const rom::RomImage& image);
// Nothing to keep: the image in memory was read, loaded or sent as it stands.
void releaseUnsentImage();

// For the signal handler, after the port and terminal are restored: writes the held
// image, if any, and says where on stderr. Async-signal-safe.
void keepUnsentImageOnSignal();

}  // namespace platform
