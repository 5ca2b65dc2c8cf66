// romwriter import LIST.csv --format chirp and export IMAGE --format chirp: a channel list
// in CHIRP's generic CSV made into an image as the CH DATA screen would store it, and an
// image's channels written as such a list.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "program/program_state.h"
#include "rom/image.h"

namespace app {

// Where the memories go: Location L into CH NO. L (L + 1 when the lowest Location is 0,
// CHIRP's own numbering), or with --fill into CH NO. 1, 2, ... in file order.
enum class ChirpPlacing { LOCATIONS, FILL };

// Puts the list's memories into their channels of s (the base accepted as DATA READ
// accepts it, or a fresh program with range and step chosen); stored channels the list
// does not name are emptied. Each switch comes from the slot's channel in s, or is off.
// With no errors s.romImage becomes the image to send, `notes` holds what the import
// changed or left out, a line each ("" when nothing), and the result is empty; otherwise
// it holds every error, "NAME:LINE:COLUMN: FIELD: reason", in file order, and s is
// unchanged.
std::vector<std::string> applyChirpList(std::string_view text, std::string_view name,
                                        program::ProgramState& s, std::string& notes,
                                        ChirpPlacing placing = ChirpPlacing::LOCATIONS);

// The image's stored channels as a CHIRP list, LF line ends. A channel whose bytes the
// list cannot give back is written as the CH DATA screen shows it, or left out when it
// shows no frequency; `warnings` says which, one line each. `olderChirp` names the
// channels a CHIRP of 18 columns would read otherwise ("" when none).
std::string chirpListOfImage(const rom::RomImage& image, std::vector<std::string>& warnings,
                             std::string& olderChirp);

int importChirp(const ImportOptions& o, std::FILE* err);
int exportChirp(const ExportOptions& o, std::FILE* out, std::FILE* err);

}  // namespace app
