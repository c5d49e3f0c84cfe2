/*
 * Adds one draw item: the named image, or a plain rectangle when spriteName is empty.
 */
#include "platform/ui/Sprite.h"

#include "platform/ui/UiDrawList.h"

namespace ironlap {

void Sprite::appendDrawItems(UiDrawList& list) const {
    UiDrawItem item = drawItem(spriteName.empty() ? UiDrawKind::Rect : UiDrawKind::Sprite);
    item.sprite = spriteName;
    list.add(std::move(item));
}

}  // namespace ironlap
