// The doubles behind TestProgram.
#include "support/test_program.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace testing_support {

namespace {
// Bounds the time-outs one link may report in a test: receive() throws on the first empty-queue
// wait that takes timeOuts past this, and used-up silentWaits count towards it too.
constexpr int MAX_TIME_OUTS = 1000;
}

namespace key {
// Going through unsigned char keeps bytes above 0x7F positive: 0xE9 becomes 233, not -23 where
// char is signed.
std::vector<int> text(const std::string& s) {
    std::vector<int> codes;
    for (char c : s) codes.push_back(static_cast<unsigned char>(c));
    return codes;
}
std::vector<int> repeat(const std::vector<int>& k, int times) {
    std::vector<int> codes;
    for (int i = 0; i < times; ++i) codes.insert(codes.end(), k.begin(), k.end());
    return codes;
}
}  // namespace key

// Counts codes, not keystrokes: a cursor key is two codes, so it takes two reads. An empty script
// throws before the count changes.
int ScriptedKeyboard::readKey() {
    if (pending_.empty()) throw ScriptExhausted();
    const int code = pending_.front();
    pending_.pop_front();
    ++reads_;
    return code;
}

int RecordingPauses::count(char kind) const {
    int n = 0;
    for (char e : events) n += e == kind ? 1 : 0;
    return n;
}

// A refused open is counted as well.
platform::Status RecordingLink::open() {
    ++opens;
    if (failOpen)
        return platform::Status::failure(platform::Fault::NO_SUCH_DEVICE, ENOENT,
                                         "cannot open /dev/ttyTEST: No such file or directory");
    return platform::Status::success();
}

platform::Status RecordingLink::send(std::uint8_t byte) {
    // With failAfterSends at 3, three bytes go out and each later send fails; the refused byte
    // reaches neither sent nor the timeline.
    if (failAfterSends >= 0 && static_cast<int>(sent.size()) >= failAfterSends) {
        return platform::Status::failure(platform::Fault::DISCONNECTED, EIO,
                                         "/dev/ttyTEST: Input/output error");
    }
    sent.push_back(byte);
    if (timeline != nullptr) timeline->push_back('b');
    return platform::Status::success();
}

platform::ReceiveOutcome RecordingLink::receive(std::uint8_t& byte, int timeoutMs,
                                                platform::Keyboard& keys, platform::Status& why) {
    lastTimeoutMs = timeoutMs;
    // Comes before the key check, so an Esc already in the script stays queued until the silent
    // waits are used up.
    if (silentWaits > 0) {
        --silentWaits;
        ++timeOuts;
        return platform::ReceiveOutcome::TIMED_OUT;
    }
    // Each call takes at most one code, and one that isn't Esc is dropped, so the screen's own
    // prompt won't see it unless watchKeys is false.
    if (watchKeys && keys.keyWaiting() && keys.readKey() == platform::KEY_ESC)
        return platform::ReceiveOutcome::CANCELLED;
    // Tested before the empty queue: with failAfterReceives at 2 and two bytes queued, the third
    // call fails instead of timing out.
    if (failAfterReceives >= 0 && received >= failAfterReceives) {
        why = platform::Status::failure(platform::Fault::DISCONNECTED, EIO,
                                        "/dev/ttyTEST: Input/output error");
        return platform::ReceiveOutcome::FAILED;
    }
    if (toReceive.empty()) {
        // A reader that waits on without end would hang the test: fail it instead.
        if (++timeOuts > MAX_TIME_OUTS) throw std::runtime_error("receive() kept timing out");
        return platform::ReceiveOutcome::TIMED_OUT;
    }
    byte = toReceive.front();
    toReceive.pop_front();
    // Looked up before received goes up, so 0 in damagedAt means the first byte. A damaged byte is
    // still handed over and counted.
    const bool damaged = std::find(damagedAt.begin(), damagedAt.end(), received) != damagedAt.end();
    ++received;
    return damaged ? platform::ReceiveOutcome::DAMAGED : platform::ReceiveOutcome::BYTE;
}

platform::Status RecordingBackup::save(platform::BackupKind kind, const rom::RomImage& image,
                                       platform::BackupPath& saved) {
    // Recorded before the failure test, so saves also holds attempts that failed.
    saves.push_back({kind, image});
    if (fail)
        return platform::Status::failure(platform::Fault::SYSTEM, ENOSPC,
                                         "cannot write %s: No space left on device",
                                         folder.c_str());
    std::snprintf(saved.data(), saved.size(), "%s/20261222-101500-%s.rom", folder.c_str(),
                  kind == platform::BackupKind::READ ? "read" : "sent");
    return platform::Status::success();
}

// Only the link and its pauses share linkTimeline; the screen's pauses stay out, which keeps the
// order of bytes and link pauses readable.
TestProgram::TestProgram() {
    program::resetProgramState(state);
    linkPauses.timeline = &linkTimeline;
    link.timeline = &linkTimeline;
}

bool TestProgram::coloured(int column, int row, int len, int fg, int bg) const {
    for (int i = 0; i < len; ++i) {
        const platform::Cell& c = console.cell(column + i, row);
        if (c.fg != fg || c.bg != bg) return false;
    }
    return true;
}

std::string TestProgram::screenDump() const {
    std::string out;
    for (int row = 1; row <= platform::SCREEN_ROWS; ++row) {
        out += console.text(1, row, platform::SCREEN_COLUMNS) + "\n";
    }
    return out;
}

}  // namespace testing_support
