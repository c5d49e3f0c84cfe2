#pragma once
// The main menu's advert for another of the maker's games: a picture that pulses (each Anim
// shrinks it or grows it back over a second), opens the promoted game's store page when pressed
// and can be closed.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace ironlap {

class CrossPromotion : public Component {
public:
    Ref<SceneObject> Pic;                 ///< the advert picture
    bool alter = true;                    ///< true: the next Anim shrinks the picture
    std::string promotedGamePageAddress;  ///< the promoted game's store page; nothing when empty
    /// Seconds between two pulses; 0: Anim only when something calls it.
    float pulseEvery = 0;

    /// Scale of the shrunk picture (x and y).
    static constexpr float kShrunk = 0.3f;
    /// Length of one pulse, s.
    static constexpr float kPulseTime = 1;

    /// One pulse: shrinks the picture to kShrunk or grows it back to 1 (ease-out cubic).
    void Anim();
    /// Opens the promoted game's store page.
    void Cross_1();
    /// Hides the advert.
    void CancelPromo();

    static void describe(ComponentType<CrossPromotion>& t);

protected:
    void start() override;

private:
    Sequence Pulse();
};

}  // namespace ironlap
