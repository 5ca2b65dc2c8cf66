// One run of the built program per benchmark iteration, from spawn to exit (the wall
// time), its output thrown away; the program's own processor time (what perf stat
// counts) becomes the counter process_ms.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

// args after the program's name; a run that ends otherwise than with exitStatus stops
// the benchmark with the failure.
inline void timeProgramRuns(benchmark::State& state, const std::vector<std::string>& args,
                            int exitStatus, const char* failure) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv{const_cast<char*>(ROMWRITER_BINARY)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    double cpuSeconds = 0.0;
    for (auto _ : state) {
        pid_t child = 0;
        if (posix_spawn(&child, ROMWRITER_BINARY, &actions, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
        int status = 0;
        rusage used{};
        ::wait4(child, &status, 0, &used);
        cpuSeconds += static_cast<double>(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
                      static_cast<double>(used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != exitStatus) {
            state.SkipWithError(failure);
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    state.counters["process_ms"] =
        benchmark::Counter(cpuSeconds * 1000.0, benchmark::Counter::kAvgIterations);
}
