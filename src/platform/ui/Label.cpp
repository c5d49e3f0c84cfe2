/*
 * Finds labels by object name and turns each into one text draw item, sized by the transform's
 * vertical scale.
 */
#include "platform/ui/Label.h"

#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/ui/UiDrawList.h"

namespace ironlap {

Label* Label::named(World& world, std::string_view objectName) {
    SceneObject* o = world.find(objectName);
    return o ? o->getComponent<Label>() : nullptr;
}

float Label::scaledFontSize() const {
    // The absolute value keeps a mirrored label's size positive: fontSize 24 at y scale -0.5 gives
    // 12.
    return fontSize * std::abs(transform().lossyScale().y);
}

void Label::appendDrawItems(UiDrawList& list) const {
    UiDrawItem item = drawItem(UiDrawKind::Text);
    item.text = text;
    item.fontSize = scaledFontSize();
    item.shrinkToFit = shrinkToFit;
    item.outlineColor = outlineColor;
    item.outlineWidth = outlineWidth * std::abs(transform().lossyScale().y);
    list.add(item);
}

}  // namespace ironlap
