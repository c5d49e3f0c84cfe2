#pragma once
// What the race flow asks of the advertising facade. The facade implements this.

#include "platform/engine/Component.h"

namespace ironlap {

/// The advert calls a race scene makes itself.
class RaceAdverts : public Component {
public:
    /// Hides the banner.
    virtual void HideBannerAd() = 0;

    static void describe(ComponentType<RaceAdverts>& t) { t.name("RaceAdverts"); }
};

}  // namespace ironlap
