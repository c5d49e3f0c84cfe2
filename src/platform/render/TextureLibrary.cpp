/*
 * Resolves names to shared textures: registered names first, then names made by nameOf, then
 * built-in ones, then files inside the asset folder. What the last two steps yield is registered,
 * so it stays alive and later lookups end at the first step.
 */
#include "platform/render/TextureLibrary.h"

#include "platform/engine/AssetPath.h"
#include "platform/engine/Diagnostics.h"

namespace ironlap {

TextureLibrary& TextureLibrary::instance() {
    static TextureLibrary library;
    return library;
}

void TextureLibrary::add(std::string name, TexturePtr texture) {
    named_[std::move(name)] = std::move(texture);
}

TexturePtr TextureLibrary::find(std::string_view name, const std::filesystem::path& assetRoot) {
    if (name.empty()) return nullptr;
    if (auto it = named_.find(name); it != named_.end()) return it->second;
    if (auto it = unnamed_.find(name); it != unnamed_.end()) {
        // Names made by nameOf hold weak references, so the texture may have been destroyed since.
        if (TexturePtr alive = it->second.lock()) return alive;
        logError("Texture \"" + std::string(name) + "\": the texture made by code is gone");
        return nullptr;
    }
    TexturePtr made;
    if (name == "white")
        made = Texture::white();
    else if (name == "softDot")
        made = Texture::softDot();
    else if (name == "checker")
        made = Texture::checker(64, 8, Vec4(1), Vec4(0.8f, 0.8f, 0.8f, 1));
    if (!made) {
        const auto file = pathInsideAssets(assetRoot, name);
        if (!file) {
            logError("Texture \"" + std::string(name) + "\": the path must stay inside the asset folder");
            return nullptr;
        }
        made = Texture::load(*file);
        if (!made) return nullptr;
    }
    // The name alone is the key, whatever assetRoot was. Failures return earlier and are tried
    // again next time.
    add(std::string(name), made);
    return made;
}

std::string TextureLibrary::nameOf(const TexturePtr& texture) {
    if (!texture) return {};
    for (const auto& [name, t] : named_)
        if (t == texture) return name;
    // Built from the id, so asking again for the same texture gives the same name.
    std::string name = "#texture" + std::to_string(texture->id());
    unnamed_[name] = texture;
    return name;
}

}  // namespace ironlap
