#pragma once
// Reading scene and template files (JSON) into dormant object trees. See docs/scene-format.md.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ironlap {

class World;
class SceneObject;

/// A parsed scene or template file, not yet built.
struct SceneDocument;
struct SceneDocumentDeleter {
    void operator()(SceneDocument* d) const;
};

/// Reads and parses a file. On failure returns null and sets `error` to one line naming the file.
std::unique_ptr<SceneDocument, SceneDocumentDeleter> readSceneDocument(const std::filesystem::path& file,
                                                                       std::string displayName,
                                                                       std::string& error);

/// Builds the document's objects as dormant trees. On failure nothing is left behind, `error`
/// names the file, the object path and the field, and false is returned.
bool buildSceneObjects(World& world, SceneDocument& document, std::vector<SceneObject*>& roots,
                       std::string& error);

/// Builds a template file's single root as a dormant prototype (null with `error` on failure).
SceneObject* buildTemplate(World& world, SceneDocument& document, std::string& error);

}  // namespace ironlap
