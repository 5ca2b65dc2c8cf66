// Reading, applying, telling and writing, once for both list imports.
#include "cli/import_tail.h"

#include <algorithm>

#include "cli/exit_status.h"
#include "cli/image_argument.h"
#include "cli/output.h"
#include "cli/say.h"
#include "files/channel_list.h"
#include "files/image_listing.h"
#include "platform/printable_name.h"
#include "platform/whole_file.h"
#include "program/image_state.h"

namespace cli {

namespace {

// What the import did to the base's channels, always said, whatever --quiet: each change to
// a channel it kept, as `diff BASE OUT` words it, then the ones it emptied.
void tellBaseChanges(const ImportOptions& o, const rom::RomImage& base,
                     const files::ChannelList& was, const program::ProgramState& s,
                     const std::string& name, std::FILE* err) {
    const files::ChannelList now = files::channelListOf(s);
    bool changed = false;
    std::string emptied;
    for (int slot = 0; slot < rom::SLOT_COUNT; ++slot) {
        const files::ListedChannel& before = was.at(slot);
        const files::ListedChannel& after = now.at(slot);
        if (!before.held()) continue;
        if (!after.held()) {
            emptied += (emptied.empty() ? "CH " : ", CH ") + std::to_string(slot + 1);
            continue;
        }
        changed = changed || before.record != after.record || before.chInd != after.chInd ||
                  before.priority != after.priority;
    }
    // The listing costs what a diff does: it is spent only where a kept channel changed.
    if (changed) {
        for (const files::ValueDifference& d : files::compareImages(base, s.romImage)) {
            if (d.slot >= 0 && was.at(d.slot).held() && now.at(d.slot).held())
                say(err, name + ": " + files::differenceText(d));
        }
    }
    if (!emptied.empty()) {
        say(err,
            name + ": " + emptied + " of " + platform::PrintableName(o.base).c_str() + " emptied");
    }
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

int importList(const ImportOptions& o, std::size_t largestBytes, const ApplyList& apply,
               std::FILE* err) {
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
    const files::ChannelList was = files::channelListOf(s);
    const rom::RomImage base = s.romImage;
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
    if (written != STATUS_OK) return written;
    tellBaseChanges(o, base, was, s, name, err);
    if (o.quiet) return STATUS_OK;
    reportImageWritten(o.out, s.romImage, err);
    return STATUS_OK;
}

}  // namespace cli
