// How long a diff takes, run by hand (build/tests/romwriter_benchmarks): one compare of
// two full images in the process, and one run of the built program, start-up included.
// Figures, not checks: the tests assert, this only measures.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/commands.h"
#include "rom/channel_record.h"
#include "rom/image.h"
#include "rom/settings_codes.h"

namespace {

using namespace rom;

// Two two-bank V images at 2.5 kHz whose 36 channels all search their dividers (the
// reference divider 1958 has no fixed pair): the longest listing there is. They differ
// in SCAN RESUME only, so every value is compared.
struct ImagePair {
    std::filesystem::path folder;
    std::string a, b;

    ImagePair() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "romwriter-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        folder = pattern;
        RomImage image = blankImage();
        const std::uint8_t header[16] = {0x21, 0x27, 0x01, 24, 98, 3, 0x0F,    0x03,
                                         0x18, 0x06, 0,    0,  0,  0, RANGE_V, IMAGE_ID};
        for (int k = 0; k < 16; ++k) image.headerByte(k) = header[k];
        for (int slot = 0; slot < SLOT_COUNT; ++slot) {
            writeRecord(image, slot,
                        {0x1E, 0x98, 0xEC, 0x97, 0x1E, 0x98, 0xEC, 0x97, 0xC0, 0xC0, 0x7F, 0x01});
        }
        for (int k = 0; k < header::SIZE; ++k) image.at(1, k) = image.at(0, k);
        a = write("a.rom", image);
        image.headerByte(header::SCAN_RESUME) = 22;
        image.at(1, header::SCAN_RESUME) = 22;
        b = write("b.rom", image);
    }
    ~ImagePair() { std::filesystem::remove_all(folder); }

    std::string write(const char* name, const RomImage& image) const {
        const std::string path = (folder / name).string();
        std::FILE* f = std::fopen(path.c_str(), "wb");
        for (const RomBank& bank : image.bank) std::fwrite(bank.data(), 1, bank.size(), f);
        std::fclose(f);
        return path;
    }
};

// runDiff as the command runs it, both files read each time.
void diffInTheProcess(benchmark::State& state) {
    const ImagePair images;
    std::FILE* sink = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        benchmark::DoNotOptimize(app::runDiff({images.a, images.b}, sink, sink));
    }
    std::fclose(sink);
}
BENCHMARK(diffInTheProcess)->Unit(benchmark::kMillisecond);

// romwriter diff A B from spawn to exit (the wall time), its output thrown away; the
// program's own processor time (what perf stat counts) is the counter process_ms.
void diffCommand(benchmark::State& state) {
    const ImagePair images;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(ROMWRITER_BINARY), const_cast<char*>("diff"),
                    const_cast<char*>(images.a.c_str()), const_cast<char*>(images.b.c_str()),
                    nullptr};
    double cpuSeconds = 0.0;
    for (auto _ : state) {
        pid_t child = 0;
        if (posix_spawn(&child, ROMWRITER_BINARY, &actions, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
        int status = 0;
        rusage used{};
        ::wait4(child, &status, 0, &used);
        cpuSeconds += static_cast<double>(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
                      static_cast<double>(used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 1) {
            state.SkipWithError("the images were not told apart");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    state.counters["process_ms"] =
        benchmark::Counter(cpuSeconds * 1000.0, benchmark::Counter::kAvgIterations);
}
BENCHMARK(diffCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
