// What the tests of the commands without a screen share: a command run with its output
// and errors captured, everything a command wrote to a stream, lines joined for a failure
// message, the header row of a channel plan, and a
// fresh program with its range and step chosen as --range and --step choose them.
#pragma once

#include <stdio.h>  // open_memstream

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "program/image_state.h"
#include "program/program_state.h"
#include "rom/channel_step.h"

namespace testing_support {

inline std::string textOf(std::FILE* f) {
    std::rewind(f);
    std::string text;
    for (int c; (c = std::fgetc(f)) != EOF;) text.push_back(static_cast<char>(c));
    return text;
}

struct CommandOutput {
    int status = -1;
    std::string out, err;
};

// `run(out, err)` is the command, its status the result.
template <class Run>
CommandOutput captured(Run run) {
    CommandOutput r;
    char* outText = nullptr;
    char* errText = nullptr;
    std::size_t outSize = 0, errSize = 0;
    std::FILE* out = open_memstream(&outText, &outSize);
    std::FILE* err = open_memstream(&errText, &errSize);
    r.status = run(out, err);
    std::fclose(out);
    std::fclose(err);
    r.out.assign(outText, outSize);
    r.err.assign(errText, errSize);
    std::free(outText);
    std::free(errText);
    return r;
}

inline std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

inline const std::string PLAN_HEADER =
    "CH NO.,CH IND,Rx FREQ [MHz],Rx TONE [Hz],Tx FREQ [MHz],Tx TONE [Hz],Tx TIMER,"
    "Tx inh TIMER,BUSY LOCK OUT,CTCSS BUSY LOCK OUT,PRIORITY\n";

inline program::ProgramState freshState(bool vRange, rom::ChannelStep step) {
    program::ProgramState s;
    program::resetProgramState(s);
    program::applyFreqRange(s, vRange ? rom::RANGE_CHOICE_V : rom::RANGE_CHOICE_U);
    s.stepIndex = step;
    program::writeRefDivider(s);
    return s;
}

}  // namespace testing_support
