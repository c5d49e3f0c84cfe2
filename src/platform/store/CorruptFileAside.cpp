#include "platform/store/CorruptFileAside.h"

#include <array>
#include <string>

namespace ironlap {
namespace {

constexpr std::array<const char*, 3> kCompanions = {"-wal", "-shm", "-journal"};
constexpr int kMostTries = 100000;

bool taken(const std::filesystem::path& path) {
    std::error_code ec;
    // A dangling link or an unreadable entry still takes the name.
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

std::filesystem::path withSuffix(const std::filesystem::path& path, const std::string& suffix) {
    return std::filesystem::path(path.string() + suffix);
}

}  // namespace

std::filesystem::path moveCorruptFileAside(const std::filesystem::path& file, std::error_code& error) {
    error.clear();
    for (int n = 1; n <= kMostTries; ++n) {
        const std::filesystem::path aside = withSuffix(file, ".corrupt-" + std::to_string(n));
        bool free = !taken(aside);
        for (const char* companion : kCompanions) free = free && !taken(withSuffix(aside, companion));
        if (!free) continue;

        std::filesystem::rename(file, aside, error);
        if (error) return {};
        for (const char* companion : kCompanions) {
            const std::filesystem::path from = withSuffix(file, companion);
            if (!taken(from)) continue;
            // A log left beside a fresh file would be replayed into it: failing here fails the move.
            std::filesystem::rename(from, withSuffix(aside, companion), error);
            if (error) return {};
        }
        return aside;
    }
    error = std::make_error_code(std::errc::file_exists);
    return {};
}

}  // namespace ironlap
