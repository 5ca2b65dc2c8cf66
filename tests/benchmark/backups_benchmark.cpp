// How long romwriter backups takes over a folder of 500 backups, run by hand with the
// other benchmarks: the listing in the process, and one run of the built program.
// Figures, not checks: the tests assert, this only measures.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "benchmark/program_run.h"
#include "cli/commands.h"
#include "platform/backup_name.h"
#include "platform/image_file.h"
#include "rom/channel_record.h"
#include "rom/range.h"
#include "rom/transfer_image.h"

namespace {

constexpr int BACKUPS = 500;

// 500 backups a minute apart, read, sent and unsent in turn, of three images (one and
// two banks), as a bench keeps them over weeks.
struct BackupShelf {
    std::filesystem::path folder;

    BackupShelf() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "romwriter-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        folder = pattern;
        platform::ImageFileBytes images[3];
        for (int k = 0; k < 3; ++k) {
            rom::RomImage image = rom::blankImage();
            rom::writeRangeDefaults(image, k == 0 ? rom::RANGE_CHOICE_U : rom::RANGE_CHOICE_V);
            rom::ChannelNumberTable numbers{};
            for (int slot = 0; slot < 6 + 12 * k; ++slot) {
                rom::writeRecord(image, slot,
                                 {1, 0x30, 0x8E, 0, 1, 0x30, 0x8E, 0, 0xC0, 0xC0, 0, 0});
                numbers.at(static_cast<std::size_t>(slot)) = static_cast<std::uint16_t>(slot + 1);
            }
            images[k] = platform::imageFileBytes(rom::transferredImage(image, numbers, k == 2));
        }
        std::tm t{};
        t.tm_year = 2026 - 1900;
        t.tm_mday = 1;
        const platform::BackupKind kinds[] = {
            platform::BackupKind::READ, platform::BackupKind::SENT, platform::BackupKind::UNSENT};
        for (int n = 0; n < BACKUPS; ++n) {
            t.tm_hour = 8 + n / 60 % 10;
            t.tm_min = n % 60;
            t.tm_mday = 1 + n / 600;
            char name[64];
            platform::makeBackupName(t, 1, kinds[n % 3], name, sizeof name);
            std::FILE* f = std::fopen((folder / name).c_str(), "wb");
            std::fwrite(images[n % 3].data(), 1, images[n % 3].size(), f);
            std::fclose(f);
        }
    }
    ~BackupShelf() { std::filesystem::remove_all(folder); }
};

// runBackups as the command runs it, every file read each time.
void backupsInTheProcess(benchmark::State& state) {
    const BackupShelf shelf;
    std::FILE* sink = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        benchmark::DoNotOptimize(cli::runBackups({shelf.folder.string(), false}, sink, sink));
    }
    std::fclose(sink);
}
BENCHMARK(backupsInTheProcess)->Unit(benchmark::kMillisecond);

// romwriter backups --backup-dir FOLDER, start to exit.
void backupsCommand(benchmark::State& state) {
    const BackupShelf shelf;
    timeProgramRuns(state, {"backups", "--backup-dir", shelf.folder.string()}, 0,
                    "the backups were not listed");
}
BENCHMARK(backupsCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
