// romwriter batch IMAGE: one image written to chip after chip on the link code of send
// and verify, a line on stderr and a log row for every chip's result, and the tally at
// the end, after a signal too.
#include <unistd.h>

#include <array>
#include <cstdio>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "cli/bench.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/image_argument.h"
#include "cli/link_session.h"
#include "cli/output.h"
#include "cli/say.h"
#include "files/batch_log.h"
#include "platform/image_file.h"
#include "platform/line_log.h"
#include "platform/printable_name.h"
#include "platform/signal_note.h"
#include "platform/signal_restore.h"
#include "rom/sha256.h"

namespace cli {

using files::ChipResult;
using platform::Status;

namespace {

// A chip's failure names this many of the differences; the rest are counted.
constexpr std::size_t DIFFERENCES_SAID = 3;
// A longer answer is no answer; what goes beyond this is not kept.
constexpr std::size_t LONGEST_ANSWER = 256;

enum class Answer { GO, SKIP, STOP };

// One line of `in`, without its line end; false at the end of the input.
bool readLine(std::FILE* in, std::string& line) {
    line.clear();
    std::array<char, 128> piece{};
    bool any = false;
    while (std::fgets(piece.data(), static_cast<int>(piece.size()), in) != nullptr) {
        any = true;
        std::string_view got(piece.data());
        const bool ended = !got.empty() && got.back() == '\n';
        if (ended) got.remove_suffix(1);
        if (line.size() < LONGEST_ANSWER) line.append(got.substr(0, LONGEST_ANSWER - line.size()));
        if (ended) break;
    }
    return any;
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The results of the run, by kind, in the order the tally names them.
struct Tally {
    std::array<int, 4> counts{};

    int& of(ChipResult r) { return counts.at(static_cast<std::size_t>(r)); }
    // "batch: 3 verified, 1 failed, 1 skipped": the kinds that occurred.
    std::string text() const {
        std::string said;
        for (const ChipResult r :
             {ChipResult::WRITTEN, ChipResult::VERIFIED, ChipResult::FAILED, ChipResult::SKIPPED}) {
            const int n = counts.at(static_cast<std::size_t>(r));
            if (n == 0) continue;
            said += (said.empty() ? "" : ", ") + std::to_string(n) + " " + files::chipResultWord(r);
        }
        return "batch: " + (said.empty() ? std::string("nothing written") : said);
    }
};

class Batch {
  public:
    Batch(const BatchOptions& o, const TransferImage& transfer, std::string digest, std::FILE* in,
          std::FILE* err)
        : o_(o),
          transfer_(transfer),
          digest_(std::move(digest)),
          in_(in),
          err_(err),
          writer_(o.link),
          // A bar cut short by a signal, or the ^C a terminal echoes, leaves its line open.
          noteStart_(::isatty(::fileno(err)) == 1 ? "\n" : ""),
          // At a terminal the answer is typed after the prompt, and its echo ends the line.
          promptEnd_(::isatty(::fileno(in)) == 1 && ::isatty(::fileno(err)) == 1 ? " " : "\n") {}

    int run();

  private:
    int prepare();
    Answer ask(int chip);
    // A chip written (and read back): its result, and whether the link failed under it.
    struct Outcome {
        ChipResult result = ChipResult::WRITTEN;
        std::string detail;
        bool linkFailed = false;
    };
    Outcome writeChip(int chip);
    Outcome readBack(int chip);
    // The row, the line and the tally, together: a signal comes before them or after.
    bool record(int chip, ChipResult result, const std::string& detail);
    std::string closingWords() const;
    void say(const std::string& line) const;

    const BatchOptions& o_;
    const TransferImage& transfer_;
    const std::string digest_;
    std::FILE* in_;
    std::FILE* err_;
    WriterConnection writer_;
    platform::LineLog log_;
    Tally tally_;
    const std::string noteStart_;
    const std::string promptEnd_;
};

void Batch::say(const std::string& line) const {
    cli::say(err_, line);
    std::fflush(err_);
}

std::string Batch::closingWords() const {
    // Made whole in advance: the signal handler writes these bytes as they stand.
    std::string words = std::string(MESSAGE_PREFIX) + tally_.text() + "\n";
    if (!o_.log.empty()) {
        words += std::string(MESSAGE_PREFIX) + "each chip's row is in " +
                 platform::PrintableName(o_.log).c_str() + "\n";
    }
    return words;
}

// The trace started, the writer tried once and the log opened, so that none of them fails
// only once the first chip is in the writer, and a wrong port leaves no log behind.
int Batch::prepare() {
    Status ready = writer_.startTrace();
    if (ready.ok) ready = writer_.link().open();
    if (!ready.ok) {
        say(ready.reason.data());
        return STATUS_PORT_OR_FILE;
    }
    writer_.link().close();
    if (!o_.log.empty()) {
        const Status opened =
            log_.open(o_.log.c_str(), std::string(files::BATCH_LOG_HEADER) + "\n");
        if (!opened.ok) {
            say(opened.reason.data());
            return STATUS_PORT_OR_FILE;
        }
    }
    platform::holdSignalNote(::fileno(err_), noteStart_ + closingWords());
    return STATUS_OK;
}

Answer Batch::ask(int chip) {
    const std::string k = "chip " + std::to_string(chip) + ": ";
    for (;;) {
        // No line feed where a terminal answers on the prompt's own line.
        std::fprintf(err_, "%.*s%sput it in the writer, then press Enter (s skips it, q stops)%s",
                     static_cast<int>(MESSAGE_PREFIX.size()), MESSAGE_PREFIX.data(), k.c_str(),
                     promptEnd_.c_str());
        std::fflush(err_);
        std::string line;
        if (!readLine(in_, line)) {
            // Ctrl-D at a terminal echoes nothing: the prompt's line is still open.
            if (promptEnd_ != "\n") std::fputc('\n', err_);
            return Answer::STOP;
        }
        const std::string answer = trimmed(line);
        if (answer.empty()) return Answer::GO;
        if (answer == "s" || answer == "S") return Answer::SKIP;
        if (answer == "q" || answer == "Q") return Answer::STOP;
        say(k + "'" + platform::PrintableName(answer).c_str() +
            "' is no answer: Enter writes the chip, s skips it, q stops");
    }
}

Batch::Outcome Batch::writeChip(int chip) {
    const Status sent = sendToWriter(writer_, transfer_, passCount(transfer_, o_.passes),
                                     o_.link.paceMicros, o_.quiet, err_);
    if (!sent.ok) return {ChipResult::FAILED, sent.reason.data(), true};
    if (!o_.verify) return {ChipResult::WRITTEN, "", false};
    return readBack(chip);
}

Batch::Outcome Batch::readBack(int chip) {
    say("chip " + std::to_string(chip) + ": have the writer read it back");
    const ReceivedImage r =
        receiveFromWriter(writer_, o_.waitSeconds, o_.link.readTimeoutSeconds, o_.quiet, err_);
    if (r.status != STATUS_OK)
        return {ChipResult::FAILED, r.why.reason.data(), r.status == STATUS_PORT_OR_FILE};
    const WriterComparison compared = compareWithWriter(transfer_, r.image);
    if (compared.same) return {ChipResult::VERIFIED, "", false};
    const std::vector<files::ValueDifference>& found = compared.differences;
    std::string detail = differsText(writer_.name(), o_.image, found.size());
    for (std::size_t k = 0; k < found.size() && k < DIFFERENCES_SAID; ++k) {
        detail += (k == 0 ? ": " : "; ") + files::differenceText(found[k]);
    }
    if (found.size() > DIFFERENCES_SAID) {
        detail += "; " + std::to_string(found.size() - DIFFERENCES_SAID) + " more";
    }
    return {ChipResult::FAILED, detail, false};
}

bool Batch::record(int chip, ChipResult result, const std::string& detail) {
    const platform::EndingSignalsHeld held;
    Status logged = Status::success();
    if (!o_.log.empty()) {
        const std::time_t now = std::time(nullptr);
        files::BatchLogRow row;
        ::localtime_r(&now, &row.time);
        row.chip = chip;
        row.image = o_.image;
        row.sha256 = digest_;
        row.result = result;
        row.detail = detail;
        logged = log_.add(files::batchLogLine(row));
    }
    // What is not in the log is not in the tally either: the two always agree.
    if (logged.ok) ++tally_.of(result);
    platform::holdSignalNote(::fileno(err_), noteStart_ + closingWords());
    say("chip " + std::to_string(chip) + ": " + files::chipResultWord(result) +
        (detail.empty() ? "" : ": " + detail));
    if (!logged.ok) say(logged.reason.data());
    return logged.ok;
}

int Batch::run() {
    if (const int prepared = prepare(); prepared != STATUS_OK) return prepared;
    int chip = 1;
    int good = 0;
    int status = STATUS_OK;
    while (o_.count == 0 || good < o_.count) {
        const Answer answer = ask(chip);
        if (answer == Answer::STOP) {
            if (o_.count > 0) status = STATUS_DIFFERENT;
            break;
        }
        if (answer == Answer::SKIP) {
            if (!record(chip, ChipResult::SKIPPED, "")) {
                status = STATUS_PORT_OR_FILE;
                break;
            }
            ++chip;
            continue;
        }
        const Outcome outcome = writeChip(chip);
        if (!record(chip, outcome.result, outcome.detail) || outcome.linkFailed) {
            status = STATUS_PORT_OR_FILE;
            break;
        }
        // A failed chip keeps its number: the next try is the same chip again.
        if (outcome.result != ChipResult::FAILED) {
            ++chip;
            ++good;
        }
    }
    writer_.reportTraceFailure(err_);
    const platform::EndingSignalsHeld held;
    platform::releaseSignalNote();
    std::fputs(closingWords().c_str(), err_);
    std::fflush(err_);
    return status;
}

}  // namespace

int runBatch(const BatchOptions& o, std::FILE* in, std::FILE* err) {
    if (const int told = requireWriter(o.link, "batch", err); told != STATUS_OK) return told;
    platform::installSignalRestore();
    rom::RomImage file{};
    const int readStatus = readImageArgument(o.image.c_str(), file, err);
    if (readStatus != STATUS_OK) return readStatus;
    const TransferImage transfer = prepareTransfer(file);
    const std::string port = writerPort(o.link);
    // The log is added to as the trace is, so it must be neither the image, the writer's
    // file, the trace, the port nor the config file, and a log already.
    if (!outputAllowed(o.link.traceFile, {o.image}, err, platform::OutputUse::APPENDED, port, "",
                       {o.link.imageFile, o.log}) ||
        !outputAllowed(o.link.imageFile, {o.image}, err, platform::OutputUse::WRITER_IMAGE) ||
        !outputAllowed(o.log, {o.image}, err, platform::OutputUse::LOG, port, "",
                       {o.link.imageFile, o.link.traceFile}, files::BATCH_LOG_HEADER))
        return STATUS_PORT_OR_FILE;
    const Status writable = imageFileWritable(o.link);
    if (!writable.ok) {
        say(err, writable.reason.data());
        return STATUS_PORT_OR_FILE;
    }
    // The digest of the file's own bytes, so a row can be checked with sha256sum.
    const platform::ImageFileBytes bytes = platform::imageFileBytes(file);
    Batch batch(o, transfer, rom::sha256Hex(rom::sha256(bytes)), in, err);
    return batch.run();
}

}  // namespace cli
