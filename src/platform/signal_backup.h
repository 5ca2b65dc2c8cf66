// The image a signal must not lose: made ready by the program between keys (the image
// and the local time's offset), kept by the signal handler with async-signal-safe calls only, in
// the backup folder as ...-unsent.rom, and named on stderr once the terminal is back.
#pragma once

#include <cstdint>
#include <ctime>

#include "platform/image_backup.h"
#include "rom/image.h"

namespace platform {

// The words that name a kept unsent image, or say it could not be kept, on stderr: the
// same after END and after a signal.
inline constexpr const char* UNSENT_KEPT = "romwriter: unsent changes kept in ";
inline constexpr const char* UNSENT_NOT_KEPT = "romwriter: unsent changes could not be kept: ";

// Where an unsent image goes, or (a folder not found) why it cannot be kept; never
// called (backups off), nothing is kept or said.
void setSignalBackupFolder(const BackupFolder& folder);

// The image to keep should a signal end the program now; replaces the one held before
// and is never seen half-written by the handler. `now` gives the local time's offset
// from UTC: the handler names the file by the time of the signal, in that offset (it
// cannot ask for the time zone).
void holdUnsentImage(const std::tm& now, const rom::RomImage& image);
// Nothing to keep: the image in memory was read, loaded or sent as it stands.
void releaseUnsentImage();

// The calendar time of a moment given as seconds since 1970 UTC and the local offset
// from UTC, worked out without the C library's time zone code. Async-signal-safe.
std::tm civilTime(std::int64_t epochSeconds, long utcOffsetSeconds);

// For the signal handler, after the port and terminal are restored: writes the held
// image, if any, and says where on stderr. Async-signal-safe.
void keepUnsentImageOnSignal();

}  // namespace platform
