#pragma once
// An image (or a plain coloured rectangle) on the UI layer.

#include <string>

#include "platform/ui/Widget.h"

namespace ironlap {

/// The image `spriteName` stretched over the element's rectangle and tinted by its colour;
/// a plain rectangle in that colour when no image is named.
class Sprite : public Widget {
public:
    std::string spriteName;  ///< image asset name; empty for a plain rectangle

    void appendDrawItems(UiDrawList& list) const override;

    static void describe(ComponentType<Sprite>& t) {
        t.name("Sprite").field("spriteName", &Sprite::spriteName);
        describeWidget(t);
    }
};

}  // namespace ironlap
