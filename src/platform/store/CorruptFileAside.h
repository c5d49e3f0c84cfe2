#pragma once
// Moving a damaged file out of the way without losing it.

#include <filesystem>
#include <system_error>

namespace ironlap {

/// Renames `file` to "<name>.corrupt-<n>", with n the smallest number from 1 up that is free,
/// and its SQLite companions ("-wal", "-shm", "-journal") that exist to "<name>.corrupt-<n>-wal"
/// and so on, so that the moved file still opens together with its log. Nothing is deleted.
/// Returns the file's new path, or an empty path with `error` set when it could not be moved.
std::filesystem::path moveCorruptFileAside(const std::filesystem::path& file, std::error_code& error);

}  // namespace ironlap
