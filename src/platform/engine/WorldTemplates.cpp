// The World's template files: loaded once each, kept as dormant prototypes.
#include <algorithm>

#include "platform/engine/AssetPath.h"
#include "platform/engine/Diagnostics.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/World.h"

namespace ironlap {

// The cache key is the path exactly as given, so two spellings of one file load separately.
// Failures aren't cached: the next request reads the file again.
SceneObject* World::loadTemplate(std::string_view path, std::string* errorOut) {
    auto fail = [&](const std::string& text) -> SceneObject* {
        if (errorOut)
            *errorOut = text;
        else
            logError(text);
        return nullptr;
    };
    const std::string key(path);
    // An entry whose reference has become empty falls through, and the template is loaded and
    // stored anew.
    if (auto it = templates_.find(key); it != templates_.end() && it->second) return it->second.get();
    // A template that includes itself, directly or through others, would be read without end.
    if (std::find(loadingTemplates_.begin(), loadingTemplates_.end(), key) != loadingTemplates_.end()) {
        // If A includes B and B includes A, the message reads "A -> B -> A".
        std::string chain;
        for (auto it = std::find(loadingTemplates_.begin(), loadingTemplates_.end(), key);
             it != loadingTemplates_.end(); ++it)
            chain += *it + " -> ";
        return fail("Template '" + key + "' includes itself: " + chain + key);
    }
    const auto file = pathInsideAssets(settings_.assetRoot, key);
    if (!file) return fail("Template path '" + key + "' must stay inside the asset folder");
    // The key must be on the chain before buildTemplate runs, since included templates come back
    // through here. It is popped before the result is checked, so a failed load doesn't later pass
    // for a cycle.
    loadingTemplates_.push_back(key);
    std::string error;
    auto doc = readSceneDocument(*file, key, error);
    SceneObject* root = doc ? buildTemplate(*this, *doc, error) : nullptr;
    loadingTemplates_.pop_back();
    if (!root) return fail("Can't load template '" + key + "': " + error);
    templates_[key] = Ref<SceneObject>(root);
    return root;
}

}  // namespace ironlap
