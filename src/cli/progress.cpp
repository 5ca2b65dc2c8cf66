// The progress bar and its one-line fallback.
#include "cli/progress.h"

#include <unistd.h>

#include <algorithm>
#include <array>

#include "cli/say.h"
#include "platform/sleep_clock.h"

namespace cli {

Progress::Progress(std::FILE* stream, bool quiet, const char* unit, int total, const char* where)
    : stream_(stream),
      quiet_(quiet || stream == nullptr),
      inPlace_(!quiet_ && ::isatty(::fileno(stream)) == 1),
      unit_(unit),
      where_(where),
      total_(std::max(total, 1)) {
    if (inPlace_) draw(0);
}

Progress::~Progress() {
    if (!finished_ && inPlace_ && shown_ >= 0) std::fputc('\n', stream_);
}

void Progress::update(int done) {
    if (!inPlace_ || finished_ || done == shown_) return;
    const std::int64_t now = platform::monotonicMicros();
    if (done < total_ && now - lastDraw_ < REDRAW_MICROS) return;
    lastDraw_ = now;
    draw(done);
}

void Progress::show(int done) {
    if (!inPlace_ || finished_ || done == shown_) return;
    lastDraw_ = platform::monotonicMicros();
    draw(done);
}

void Progress::finish(int done) {
    if (quiet_ || finished_) return;
    finished_ = true;
    if (inPlace_) {
        if (done != shown_) draw(done);
        std::fprintf(stream_, "%s\n", where_);
    } else {
        sayf(stream_, "%d of %d %s%s", done, total_, unit_, where_);
    }
    std::fflush(stream_);
}

void Progress::finishWhole(int done) {
    total_ = std::max(done, 1);
    shown_ = -1;  // the bar drawn last was against the old total
    finish(done);
}

void Progress::draw(int done) {
    const int clamped = std::clamp(done, 0, total_);
    const int filled = static_cast<int>(static_cast<long long>(clamped) * BAR_WIDTH / total_);
    std::array<char, BAR_WIDTH + 1> bar{};
    std::fill_n(bar.begin(), BAR_WIDTH, '-');
    std::fill_n(bar.begin(), filled, '#');
    // The count only grows, so each line covers the one before it.
    // Redrawn in place, so no line feed: the prefix by hand.
    std::fprintf(stream_, "\r%.*s[%s] %d of %d %s", static_cast<int>(MESSAGE_PREFIX.size()),
                 MESSAGE_PREFIX.data(), bar.data(), done, total_, unit_);
    std::fflush(stream_);
    shown_ = done;
}

}  // namespace cli
