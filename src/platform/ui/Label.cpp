#include "platform/ui/Label.h"

#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/ui/UiDrawList.h"

namespace ironlap {

float Label::scaledFontSize() const {
    return fontSize * std::abs(transform().lossyScale().y);
}

void Label::appendDrawItems(UiDrawList& list) const {
    UiDrawItem item = drawItem(UiDrawKind::Text);
    item.text = text;
    item.fontSize = scaledFontSize();
    list.add(std::move(item));
}

}  // namespace ironlap
