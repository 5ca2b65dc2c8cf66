// CHIRP's generic CSV channel list: its columns, what a row's Duplex/Offset and Tone/CrossMode
// mean for this radio (and the refusals where it has nothing for them), a row written from a
// channel, and a whole list put onto a program or made of an image. No files: the commands
// read and write those.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "files/csv_rows.h"
#include "program/program_state.h"
#include "rom/channel_step.h"
#include "rom/image.h"

namespace files {

// The columns in the order CHIRP writes them; a list may order them otherwise or lack some.
inline constexpr std::array<std::string_view, 21> CHIRP_COLUMNS = {
    "Location",  "Name",     "Frequency",    "Duplex",     "Offset",    "Tone",     "rToneFreq",
    "cToneFreq", "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode",     "TStep",
    "Skip",      "Power",    "Comment",      "URCALL",     "RPT1CALL",  "RPT2CALL", "DVCODE"};

enum ChirpColumn : int {
    CHIRP_LOCATION,
    CHIRP_NAME,
    CHIRP_FREQUENCY,
    CHIRP_DUPLEX,
    CHIRP_OFFSET,
    CHIRP_TONE,
    CHIRP_R_TONE_FREQ,
    CHIRP_C_TONE_FREQ,
    CHIRP_DTCS_CODE,
    CHIRP_DTCS_POLARITY,
    CHIRP_RX_DTCS_CODE,
    CHIRP_CROSS_MODE,
    CHIRP_MODE,
    CHIRP_TSTEP,
    CHIRP_SKIP,
    CHIRP_POWER,
    CHIRP_COMMENT,
    CHIRP_URCALL,
    CHIRP_RPT1CALL,
    CHIRP_RPT2CALL,
    CHIRP_DVCODE,
};

// A value refused, at its cell: "FIELD: reason".
struct ChirpRefusal {
    int line = 0;
    int column = 0;
    std::string text;
};

// Where each column stands in a list's header row (-1: absent), and its unknown columns.
struct ChirpColumns {
    std::array<int, CHIRP_COLUMNS.size()> at{};
    std::vector<int> unknown;  // positions of columns CHIRP does not write
};

// A header is CHIRP's when it names Location and Frequency (any case, so that a header
// CHIRP would misread is told as such rather than taken for another format).
bool isChirpHeader(const CsvRow& header);
// CHIRP's reader knows a column only by its exact name: one written in another case or
// with spaces around it is unknown to it, and so to this reader.
ChirpColumns chirpColumnsOf(const CsvRow& header);
// The header cells naming a CHIRP column as CHIRP's reader would not know it ("frequency",
// " Tone"), each with what to write instead.
std::vector<ChirpRefusal> misnamedChirpColumns(const CsvRow& header);

// One memory as this radio takes it. Frequencies in Hz, exact as the list wrote them.
struct ChirpChannel {
    long long location = -1;  // -1: none could be read (refused)
    CsvCell locationCell;
    bool narrow = false;  // Mode NFM, which this radio stores as its one FM
    long long rxHz = 0;
    bool transmits = true;
    long long txHz = 0;
    double rxToneHz = 0.0;  // 0.0: no tone
    double txToneHz = 0.0;
    // The cells each value came from, so a refusal of it points there.
    CsvCell rxCell, txCell, rxToneCell, txToneCell;
    std::string txField = "Frequency", rxToneField, txToneField;
    // Duplex off with a transmit tone: that tone as written and its column, dropped.
    std::string droppedTxTone, droppedTxToneField;
};

// Reads one memory row. False with its refusals added when a value is one CHIRP's own
// reader drops the row for (its values, in its case, in every column it reads, used or
// not: a Duplex `Off`, a Mode `fm`, an empty DtcsCode, an unused tone not in its list) or
// names something this radio has none of (DTCS, reverse tone squelch, a mode other than
// FM). A tone in use that CHIRP takes is judged against the radio's table by the channel
// rules, not here.
bool readChirpRow(const CsvRow& row, const ChirpColumns& columns, ChirpChannel& channel,
                  std::vector<ChirpRefusal>& refusals);

// The cell of a column in a row; an absent column or a short row gives an empty cell.
CsvCell cellOf(const CsvRow& row, const ChirpColumns& columns, int column);

// Whether a TStep value (kHz) is this channel step.
bool isStepText(std::string_view text, rom::ChannelStep step);

// What CHIRP writes as the Power of a memory that has none of its own, and reads back as
// none: the list says nothing of a power then.
inline constexpr std::string_view CHIRP_NO_POWER = "50W";

// The frequency as the CH DATA screen reads the same digits typed (MHz).
double mhzOfHz(long long hz);
std::string mhzText(long long hz);  // six decimals, as CHIRP writes it
std::string toneText(int row);      // a row of the tone table, one decimal: "67.0"

// One stored channel to write: frequencies in MHz as the CH DATA screen would take them
// (txMhz 0.0: no transmit frequency), tones by row of the radio's table.
struct ChirpRowValues {
    int location = 0;
    double rxMhz = 0.0;
    double txMhz = 0.0;
    int rxToneRow = 0;
    int txToneRow = 0;
};
std::string chirpHeaderLine();  // LF-ended
// A transmitting channel with a receive tone only: its row says so in CrossMode (->Tone),
// a column CHIRP's lists of 18 columns (CHIRP of 2022 and before) neither write nor read.
bool needsCrossMode(const ChirpRowValues& values);
std::string chirpRowLine(const ChirpRowValues& values, rom::ChannelStep step);

// CHIRP's lists run to a thousand memories; anything this large is not one.
inline constexpr std::size_t LARGEST_LIST_BYTES = 1 << 20;

// Where the memories go, by one rule whatever the file holds: Location L into CH NO. L
// (a Location 0 refused), with --locations-from 0 into CH NO. L + 1, or with --fill into
// CH NO. 1, 2, ... in file order.
enum class ChirpPlacing { LOCATIONS, LOCATIONS_FROM_0, FILL };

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

// The image's stored channels as a CHIRP list, and what it says of them.
struct ChirpListText {
    std::string text;  // LF line ends
    // A channel whose bytes the list cannot give back, written as the CH DATA screen shows
    // it (a tone code no row has left out), or left out when it shows no frequency: one line
    // each.
    std::vector<std::string> warnings;
    // The channels a CHIRP of 18 columns would read otherwise ("" when none).
    std::string olderChirp;
    // What the image holds that no CHIRP list can ("" when nothing): "CH 4: Tx TIMER,
    // BUSY LOCK OUT; CH 2: PRIORITY; CH IND of CH 5-9: not in a CHIRP list (...)".
    std::string notCarried;
};
ChirpListText chirpListOfImage(const rom::RomImage& image);

// An offset beyond this is written as split (Offset then the transmit frequency): other
// tools offer repeater shifts only up to about this much.
inline constexpr long long LARGEST_SHIFT_HZ = 10000000;

}  // namespace files
