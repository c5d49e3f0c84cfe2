#pragma once
// World-wide physics settings: gravity and which collision layers touch which.

#include <array>
#include <cstdint>

#include "platform/engine/Math.h"

namespace ironlap {

/// Number of collision layers (an object's layer is 0 to 31).
constexpr int kLayerCount = 32;
/// A layer mask naming every layer.
constexpr uint32_t kAllLayers = 0xffffffffu;
/// The mask bit of one layer (0 for a layer outside 0..31).
constexpr uint32_t layerBit(int layer) {
    return layer >= 0 && layer < kLayerCount ? 1u << layer : 0u;
}

/// Which layer pairs collide. Symmetric: setting (a, b) also sets (b, a). Every pair collides
/// until told otherwise.
class LayerMatrix {
public:
    LayerMatrix() { rows_.fill(kAllLayers); }
    /// Makes layers a and b collide or pass through each other (both 0 to 31; others ignored).
    void set(int a, int b, bool collide) {
        if (!layerBit(a) || !layerBit(b)) return;
        if (collide) {
            rows_[a] |= layerBit(b);
            rows_[b] |= layerBit(a);
        } else {
            rows_[a] &= ~layerBit(b);
            rows_[b] &= ~layerBit(a);
        }
    }
    bool collides(int a, int b) const { return layerBit(a) && (rows_[a] & layerBit(b)) != 0; }
    /// The layers that `layer` collides with, as a mask (0 for a layer outside 0..31).
    uint32_t mask(int layer) const { return layerBit(layer) ? rows_[layer] : 0u; }

private:
    std::array<uint32_t, kLayerCount> rows_;
};

/// Settings of a PhysicsWorld.
struct PhysicsSettings {
    Vec3 gravity{0, -9.81f, 0};  ///< m/s²
    LayerMatrix layers;          ///< collision layer matrix
    int solverIterations = 10;   ///< contact solver passes per step
    int wheelSubsteps = 5;       ///< tyre integration slices per physics step
};

}  // namespace ironlap
