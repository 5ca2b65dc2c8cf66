// How long romwriter backups takes over a folder of 500 backups, run by hand
// (build/tests/romwriter_benchmarks): the listing in the process, and one run of the
// built program. Figures, not checks: the tests assert, this only measures.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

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
        benchmark::DoNotOptimize(app::runBackups({shelf.folder.string(), false}, sink, sink));
    }
    std::fclose(sink);
}
BENCHMARK(backupsInTheProcess)->Unit(benchmark::kMillisecond);

// romwriter backups --backup-dir FOLDER from spawn to exit (the wall time), its output
// thrown away; the program's own processor time is the counter process_ms.
void backupsCommand(benchmark::State& state) {
    const BackupShelf shelf;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string folder = shelf.folder.string();
    char* argv[] = {const_cast<char*>(ROMWRITER_BINARY), const_cast<char*>("backups"),
                    const_cast<char*>("--backup-dir"), const_cast<char*>(folder.c_str()), nullptr};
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
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the backups were not listed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    state.counters["process_ms"] =
        benchmark::Counter(cpuSeconds * 1000.0, benchmark::Counter::kAvgIterations);
}
BENCHMARK(backupsCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
