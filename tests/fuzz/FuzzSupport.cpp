/*
 * Puts fuzz input into real files for loaders that take a path, with one temp folder per process.
 */
#include "FuzzSupport.h"

#include <stdlib.h>

#include <cstdlib>
#include <fstream>

namespace ironlap::fuzz {

const std::filesystem::path& scratchFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "ironlap-fuzz-XXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern then names the created folder.
        if (!mkdtemp(pattern.data())) std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratchFolder(), ec);
        });
        return std::filesystem::path(pattern);
    }();
    return folder;
}

void writeBytes(const std::filesystem::path& file, std::string_view bytes) {
    // The stream flushes and closes on return, so callers can load the file at once.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace ironlap::fuzz
