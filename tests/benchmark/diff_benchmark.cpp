// How long a diff takes, run by hand (tests/benchmark/romwriter_benchmarks of a build
// configured with ROMWRITER_BENCHMARKS=ON): one compare of two full images in the
// process, and one run of the built program, start-up included. Figures, not checks.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "benchmark/program_run.h"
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
        benchmark::DoNotOptimize(cli::runDiff({images.a, images.b}, sink, sink));
    }
    std::fclose(sink);
}
BENCHMARK(diffInTheProcess)->Unit(benchmark::kMillisecond);

// romwriter diff A B from spawn to exit (the wall time), its output thrown away; the
// program's own processor time (what perf stat counts) is the counter process_ms.
void diffCommand(benchmark::State& state) {
    const ImagePair images;
    timeProgramRuns(state, {"diff", images.a, images.b}, 1, "the images were not told apart");
}
BENCHMARK(diffCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
