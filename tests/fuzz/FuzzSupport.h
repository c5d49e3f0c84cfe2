#pragma once
// Shared by the fuzz targets: each defines LLVMFuzzerTestOneInput; libFuzzer drives it in the
// `fuzz` preset (scripts/fuzz.sh), and FuzzReplay.cpp drives it in every other build, over the
// seed corpus and a fixed number of mutations of it, as a test.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace ironlap::fuzz {

/// A folder of this process under the system's temp folder, made on first use, removed at exit.
const std::filesystem::path& scratchFolder();

/// Writes `bytes` to `file` (replacing it).
void writeBytes(const std::filesystem::path& file, std::string_view bytes);

inline std::string_view asText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace ironlap::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
