// An image file that lives in memory, for the targets that go through the commands' own
// file reading (dump): named by its /proc/self/fd path, rewritten for each input.
#pragma once

#include <sys/mman.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/dump.h"
#include "rom/image.h"

namespace fuzz {

inline const std::string& memoryFilePath() {
    static const std::string path = [] {
        const int fd = ::memfd_create("image.rom", 0);
        if (fd < 0) std::abort();
        return "/proc/self/fd/" + std::to_string(fd);
    }();
    return path;
}

inline void writeMemoryFile(const std::uint8_t* data, std::size_t size) {
    std::FILE* const file = std::fopen(memoryFilePath().c_str(), "w");
    if (file == nullptr) std::abort();
    if (std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) std::abort();
}

inline void writeMemoryFile(const rom::RomImage& image) {
    std::uint8_t bytes[rom::BANK_COUNT * rom::BANK_SIZE];
    for (int b = 0; b < rom::BANK_COUNT; ++b) {
        for (int offset = 0; offset < rom::BANK_SIZE; ++offset) {
            bytes[b * rom::BANK_SIZE + offset] = image.at(b, offset);
        }
    }
    writeMemoryFile(bytes, sizeof bytes);
}

inline std::FILE* nowhere() {
    static std::FILE* const file = std::fopen("/dev/null", "w");
    return file;
}

// What `romwriter dump --csv` prints for the image.
inline std::string dumpCsvOf(const rom::RomImage& image) {
    writeMemoryFile(image);
    char* text = nullptr;
    std::size_t length = 0;
    std::FILE* const out = ::open_memstream(&text, &length);
    if (out == nullptr || cli::dumpImageFile(memoryFilePath(), true, out, nowhere()) != 0) {
        std::abort();
    }
    std::fclose(out);
    std::string csv(text, length);
    std::free(text);
    return csv;
}

}  // namespace fuzz
