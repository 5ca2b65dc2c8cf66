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

// Puts the list's memories into CH NO. 1, 2, ... of s (the base accepted as DATA READ
// accepts it, or a fresh program with range and step chosen); stored channels after the
// last memory are emptied. Each switch comes from the slot's channel in s, or is off. With
// no errors s.romImage becomes the image to send, `leftOut` names the columns that held
// values no place of the radio keeps ("" when none), and the result is empty; otherwise it
// holds every error, "NAME:LINE:COLUMN: FIELD: reason", in file order, and s is unchanged.
// `locations`, where given, gets a note when the Locations are numbers the channels do not
// follow ("Locations 1, 3 go into CH NO. 1, 2 ..."), "" when they follow them.
std::vector<std::string> applyChirpList(std::string_view text, std::string_view name,
                                        program::ProgramState& s, std::string& leftOut,
                                        std::string* locations = nullptr);

// The image's stored channels as a CHIRP list, LF line ends. A channel whose bytes the
// list cannot give back is written as the CH DATA screen shows it, or left out when it
// shows no frequency; `warnings` says which, one line each.
std::string chirpListOfImage(const rom::RomImage& image, std::vector<std::string>& warnings);

int importChirp(const ImportOptions& o, std::FILE* err);
int exportChirp(const ExportOptions& o, std::FILE* out, std::FILE* err);

}  // namespace app
