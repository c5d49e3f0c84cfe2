/*
 * Enters the UI kit's widget and tween classes in the registry that componentRegistry() returns,
 * which is how the scene loader comes to know them; a further UI component class needs its own
 * include and add call here.
 */
#include "platform/ui/UiComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/ui/AlphaTween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PositionTween.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/ScaleTween.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextInput.h"

namespace ironlap {

void registerUiComponents() {
    ComponentRegistry& r = componentRegistry();
    r.add<Label>();
    r.add<Sprite>();
    r.add<ProgressBar>();
    r.add<Slider>();
    r.add<Button>();
    r.add<TextInput>();
    r.add<Panel>();
    r.add<AlphaTween>();
    r.add<ScaleTween>();
    r.add<PositionTween>();
}

}  // namespace ironlap
