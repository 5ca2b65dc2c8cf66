// What the CHIRP list's tests, of the rules and of the commands, write their lists with:
// CHIRP's header, a memory row as CHIRP fills it, and where the lists CHIRP itself saved
// are kept (tests/files/chirp/).
#pragma once

#include <string>

namespace chirp_testing {

inline const std::string HEADER =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\n";

// A row with the columns a memory uses; the rest as CHIRP fills them (an empty cross mode
// as CHIRP writes it, Tone->Tone).
inline std::string row(const std::string& location, const std::string& frequency,
                       const std::string& duplex, const std::string& offset,
                       const std::string& tone, const std::string& rTone, const std::string& cTone,
                       const std::string& cross, const std::string& mode = "FM") {
    return location + ",," + frequency + "," + duplex + "," + offset + "," + tone + "," + rTone +
           "," + cTone + ",023,NN,023," + (cross.empty() ? "Tone->Tone" : cross) + "," + mode +
           ",5.00,,50W,,,,,\n";
}

inline std::string fixture(const std::string& name) {
    return std::string(ROMWRITER_SOURCE_DIR) + "/../tests/files/chirp/" + name;
}

}  // namespace chirp_testing
