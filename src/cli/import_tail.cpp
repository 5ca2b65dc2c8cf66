// Reading, applying, telling and writing, once for both list imports.
#include "cli/import_tail.h"

#include <algorithm>

#include "cli/exit_status.h"
#include "cli/image_argument.h"
#include "cli/output.h"
#include "files/channel_list.h"
#include "platform/printable_name.h"
#include "platform/whole_file.h"
#include "program/image_state.h"

namespace cli {

namespace {

void say(std::FILE* err, const std::string& line) {
    std::fprintf(err, "romwriter: %s\n", line.c_str());
}

// The slots of the banks in use that hold channels (none for a fresh program). A bank out
// of use holds none, whatever copy of bank 0 it carries.
std::vector<int> storedSlots(const program::ProgramState& s) {
    std::vector<int> stored;
    const files::ChannelList list = files::channelListOf(s);
    for (int slot = 0; slot < rom::SLOT_COUNT; ++slot) {
        if (list.at(slot).listed && list.at(slot).stored) stored.push_back(slot);
    }
    return stored;
}

}  // namespace

// The base image accepted, or a fresh program with the range and step chosen.
int startingState(const ImportOptions& o, program::ProgramState& s, std::FILE* err) {
    if (!o.range) {
        rom::RomImage image{};
        const int readStatus = readImageArgument(o.base.c_str(), image, err);
        if (readStatus != STATUS_OK) return readStatus;
        program::acceptImage(s, image);
        return STATUS_OK;
    }
    program::resetProgramState(s);
    program::applyFreqRange(s, *o.range);
    s.stepIndex = o.step;
    program::writeRefDivider(s);
    return STATUS_OK;
}

int importList(const ImportOptions& o, std::size_t largestBytes, ApplyList apply, std::FILE* err) {
    program::ProgramState s;
    const int started = startingState(o, s, err);
    if (started != STATUS_OK) return started;
    std::string text;
    const platform::Status read = platform::readTextFile(o.input.c_str(), text, largestBytes);
    if (!read.ok) {
        say(err, read.reason.data());
        return STATUS_PORT_OR_FILE;
    }
    const std::string name = platform::PrintableName(o.input).c_str();
    const std::vector<int> baseChannels = storedSlots(s);
    std::string note;
    const std::vector<std::string> errors = apply(text, name, s, note);
    if (!errors.empty()) {
        reportNotWritten(err, o.input, errors, o.out);
        return STATUS_INPUT_ERRORS;
    }
    if (!o.quiet) {
        for (std::size_t from = 0; from < note.size();) {
            const std::size_t end = std::min(note.find('\n', from), note.size());
            say(err, name + ": " + note.substr(from, end - from));
            from = end + 1;
        }
    }
    const int written = writeImageOutput(s.romImage, o.out, err);
    if (written != STATUS_OK || o.quiet) return written;
    // What the base held and the image written no longer does: work the list undid.
    std::string emptied;
    const std::vector<int> stored = storedSlots(s);
    for (const int slot : baseChannels) {
        if (std::find(stored.begin(), stored.end(), slot) != stored.end()) continue;
        emptied += (emptied.empty() ? "CH " : ", CH ") + std::to_string(slot + 1);
    }
    if (!emptied.empty()) {
        say(err,
            name + ": " + emptied + " of " + platform::PrintableName(o.base).c_str() + " emptied");
    }
    reportImageWritten(o.out, s.romImage, err);
    return STATUS_OK;
}

}  // namespace cli
