#pragma once
// A main-menu button that slides in from the side and out again. Each button waits its own time
// before it moves, so that the buttons of a menu arrive one after another; a button can bring
// companions along (the play button brings the rest of the menu when the tutorial closes).

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace ironlap {

class MybuttonTween : public Component {
public:
    float Wait = 0;  ///< game time before it moves, s
    int Come = 0;    ///< local x when shown, UI px
    int Go = 0;      ///< local x when hidden, UI px
    /// Companion buttons (objects with a MybuttonTween) moved along by ApearBtn / RemoveBtn.
    std::vector<Ref<SceneObject>> Others;

    /// Length of one slide, s of game time.
    static constexpr float kSlideTime = 0.4f;

    /// After Wait seconds, ComeBtn.
    void ApearBtn_FromOther();
    /// After Wait seconds, GoBtn.
    void RemoveBtn_FromOther();
    /// ApearBtn_FromOther on itself and on every companion (each after its own Wait).
    void ApearBtn();
    /// RemoveBtn_FromOther on itself and on every companion.
    void RemoveBtn();
    /// Slides to local x = Come (ease-out circular, kSlideTime).
    void ComeBtn();
    /// Slides to local x = Go.
    void GoBtn();

    static void describe(ComponentType<MybuttonTween>& t);

private:
    void slideTo(int x);
    /// Runs `op` on every companion's MybuttonTween.
    void onCompanions(void (MybuttonTween::*op)());
};

}  // namespace ironlap
