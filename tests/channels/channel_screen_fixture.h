// A program on the virtual screen set up for the CH DATA screen: a chosen range and
// step, the editor opened on a channel, and pauses that remember what stood on the
// message rows while the program waited.
#pragma once

#include <string>
#include <vector>

#include "channels/channel_display.h"
#include "channels/channel_screen.h"
#include "channels/channel_store.h"
#include "program/program.h"
#include "rom/image.h"
#include "support/test_program.h"

namespace channel_testing {

using testing_support::TestProgram;
namespace key = testing_support::key;

enum class Range { U, V };

inline constexpr rom::ChannelStep STEP_2_5 = rom::ChannelStep::KHZ_2_5,
                                  STEP_5 = rom::ChannelStep::KHZ_5,
                                  STEP_6_25 = rom::ChannelStep::KHZ_6_25,
                                  STEP_12_5 = rom::ChannelStep::KHZ_12_5,
                                  STEP_25 = rom::ChannelStep::KHZ_25;

// Keeps rows 22 and 23 as they stood at each long pause.
class SnapshotPauses : public platform::Pauses {
  public:
    explicit SnapshotPauses(const platform::Console& con) : con_(con) {}
    void shortPause() override {}
    void longPause() override {
        ++longPauses;
        row22.push_back(con_.text(1, 22, 80));
        row23.push_back(con_.text(1, 23, 80));
    }
    int longPauses = 0;
    std::vector<std::string> row22, row23;

  private:
    const platform::Console& con_;
};

// A code no key loop sees: where it stands in a script, the screen and the state are
// kept, so a test can look at a moment in the middle of one editor run.
inline constexpr int LOOK = -1000;
inline const std::vector<int> look = {LOOK};

struct Look {
    platform::Console screen;
    program::ProgramState state;
    std::string text(int column, int row, int len) const { return screen.text(column, row, len); }
};

class LookingKeyboard : public platform::Keyboard {
  public:
    LookingKeyboard(testing_support::ScriptedKeyboard& script, const platform::Console& con,
                    const program::ProgramState& state)
        : script_(script), con_(con), state_(state) {}
    int readKey() override {
        for (;;) {
            const int code = script_.readKey();
            if (code != LOOK) return code;
            looks.push_back({con_, state_});
        }
    }
    bool keyWaiting() override { return script_.keyWaiting(); }
    std::vector<Look> looks;

  private:
    testing_support::ScriptedKeyboard& script_;
    const platform::Console& con_;
    const program::ProgramState& state_;
};

struct ChannelScreen : TestProgram {
    SnapshotPauses snapshots{console};
    LookingKeyboard looking{keys, console, state};
    program::Program prog{state, console, looking, speaker, snapshots, linkPauses, link};

    explicit ChannelScreen(Range range = Range::V, rom::ChannelStep step = STEP_5) {
        state.valueText[0] = rom::text6(range == Range::V ? "  V   " : "  U   ");
        state.romImage.headerByte(rom::header::RANGE) =
            range == Range::V ? rom::RANGE_V : rom::RANGE_U;
        state.ifFrequency = 44.95;
        state.lowSideInjection = range == Range::U ? 1 : 0;
        state.dividerGap = range == Range::V ? 1 : 0;
        state.stepIndex = step;
    }

    // The CH DATA screen as Enter in the overview leaves it, on channel index c.
    void openEditor(int c = 0) {
        state.workValues.currentChannel() = static_cast<std::int16_t>(c);
        channels::drawChannelScreen(prog);
        channels::loadChannel(prog);
    }

    const Look& at(std::size_t i) const { return looking.looks.at(i); }

    // Runs the editor over these keys until they run out (a fresh run starts on CH NO.).
    void edit(std::initializer_list<std::vector<int>> script) {
        keys.add(script);
        try {
            channels::editChannel(prog);
        } catch (const testing_support::ScriptExhausted&) {
        }
    }

    template <typename F>
    void runWith(std::initializer_list<std::vector<int>> script, F&& f) {
        keys.add(script);
        try {
            f(prog);
        } catch (const testing_support::ScriptExhausted&) {
        }
    }

    rom::ChannelWork& work() { return state.channelWork; }
    rom::ChannelRecord record(int c) const { return rom::readRecord(state.romImage, c); }
};

// Keys that move the editor's cursor from CH NO. to field f along the rows.
inline std::vector<int> toField(int f) {
    std::vector<int> codes = key::repeat(key::Down, f / 2);
    if (f % 2 == 1) codes.insert(codes.end(), key::Right.begin(), key::Right.end());
    return codes;
}

// Key groups joined into one script.
inline std::vector<int> seq(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> codes;
    for (const auto& part : parts) codes.insert(codes.end(), part.begin(), part.end());
    return codes;
}

// A frequency entry: the text and Enter.
inline std::vector<int> entry(const std::string& text) {
    std::vector<int> codes = key::text(text);
    codes.push_back(platform::KEY_ENTER);
    return codes;
}

}  // namespace channel_testing
