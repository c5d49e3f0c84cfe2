#pragma once
// A line of text on the UI layer.

#include <string>

#include "platform/ui/Widget.h"

namespace ironlap {

/// Text drawn centred in the element's rectangle. Shown while the component is enabled.
class Label : public Widget {
public:
    std::string text;     ///< UTF-8
    float fontSize = 24;  ///< glyph height before scaling, px

    /// Sets the text (the same as writing `text`).
    void setText(std::string value) { text = std::move(value); }
    /// Font size after the transform's scale, px.
    float scaledFontSize() const;

    void appendDrawItems(UiDrawList& list) const override;

    static void describe(ComponentType<Label>& t) {
        t.name("Label").field("text", &Label::text).field("fontSize", &Label::fontSize);
        describeWidget(t);
    }
};

}  // namespace ironlap
