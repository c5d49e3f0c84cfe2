/*
 * Turns an authored relative file name into a path under the asset root, judging the text of the
 * path alone.
 */
#include "platform/engine/AssetPath.h"

#include <string>

namespace ironlap {

std::optional<std::filesystem::path> pathInsideAssets(const std::filesystem::path& root,
                                                      std::string_view relative) {
    const std::filesystem::path p(std::string{relative});
    if (relative.empty() || relative.find('\0') != std::string_view::npos || p.is_absolute() ||
        p.has_root_name() || p.has_root_directory())
        return std::nullopt;
    // Normalising first brings a climb to the front: a/../../b becomes ../b and is refused, while
    // a/../b becomes b.
    const std::filesystem::path normal = p.lexically_normal();
    if (normal.empty() || *normal.begin() == "..") return std::nullopt;
    return root / normal;
}

}  // namespace ironlap
