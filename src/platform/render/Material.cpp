/*
 * Implements a material's named float properties and the brightness scaling of its colour.
 */
#include "platform/render/Material.h"

namespace ironlap {

float Material::getFloat(std::string_view name, float fallback) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
}

void Material::setFloat(std::string_view name, float value) {
    auto it = floats_.find(name);
    if (it == floats_.end())
        floats_.emplace(std::string(name), value);
    else
        it->second = value;
}

Vec4 Material::drawColour() const {
    // Without "_Strength" the colour is unchanged; at 2, (0.5, 0.5, 0.5, 0.4) becomes (1, 1, 1,
    // 0.4), as alpha is not scaled.
    const float strength = getFloat("_Strength", 1);
    return Vec4(Vec3(colour_) * strength, colour_.a);
}

}  // namespace ironlap
