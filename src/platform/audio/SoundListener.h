#pragma once
// The ears of the game: spatial sources are heard from this object's position (the camera's).

#include "platform/engine/Component.h"

namespace ironlap {

/// Marks the object that hears the spatial sources. With none, the listener stands at the origin.
/// With several, the one enabled last hears.
class SoundListener : public Component {
public:
    static void describe(ComponentType<SoundListener>& t) { t.name("SoundListener"); }

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace ironlap
