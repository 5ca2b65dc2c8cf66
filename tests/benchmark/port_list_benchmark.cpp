// How long the port listing takes, run by hand with the other benchmarks: the search of
// the machine's ports and its listing in the process, and one run of
// `romwriter --list-ports`, start-up included.
#include <benchmark/benchmark.h>

#include "benchmark/program_run.h"
#include "cli/port_listing.h"

namespace {

void listPortsInTheProcess(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(cli::formatPortList(platform::findSerialPorts(), ""));
    }
}
BENCHMARK(listPortsInTheProcess)->Unit(benchmark::kMillisecond);

// It ends with status 0 with ports or without.
void listPortsCommand(benchmark::State& state) {
    timeProgramRuns(state, {"--list-ports"}, 0, "the listing failed");
}
BENCHMARK(listPortsCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
