#pragma once
// A line of text on the UI layer.

#include <string>
#include <string_view>

#include "platform/ui/Widget.h"

namespace ironlap {

/// Text drawn centred in the element's rectangle. Shown while the component is enabled.
class Label : public Widget {
public:
    std::string text;     ///< UTF-8
    float fontSize = 24;  ///< glyph height before scaling, px
    /// True: a text wider than the rectangle (or taller) is drawn smaller until it fits, so it
    /// never runs out of its panel.
    bool shrinkToFit = true;
    Vec4 outlineColor{0};    ///< a rim round the glyphs that keeps text legible on any ground (alpha 0: none)
    float outlineWidth = 0;  ///< the rim's width before scaling, px

    /// Sets the text (the same as writing `text`).
    void setText(std::string value) { text = std::move(value); }
    /// The label on the live scene object named `objectName` (the HUD's "RocketAmmoLabel"), or
    /// null when there is no such object or it has no label.
    static Label* named(World& world, std::string_view objectName);
    /// Font size after the transform's scale, px.
    float scaledFontSize() const;

    void appendDrawItems(UiDrawList& list) const override;

    static void describe(ComponentType<Label>& t) {
        t.name("Label")
            .field("text", &Label::text)
            .field("fontSize", &Label::fontSize)
            .field("shrinkToFit", &Label::shrinkToFit)
            .field("outlineColor", &Label::outlineColor)
            .field("outlineWidth", &Label::outlineWidth);
        describeWidget(t);
    }
};

}  // namespace ironlap
