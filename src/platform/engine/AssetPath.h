#pragma once
// Resolving authored file names under the asset folder, never outside it.

#include <filesystem>
#include <optional>
#include <string_view>

namespace ironlap {

/// `root` / `relative` when `relative` is a plain relative path that stays inside `root`
/// (no absolute path, no ".." climbing out); nothing otherwise.
std::optional<std::filesystem::path> pathInsideAssets(const std::filesystem::path& root,
                                                      std::string_view relative);

}  // namespace ironlap
