#pragma once
// A one-line text field: the player types into it while it has the keyboard focus.

#include <string>
#include <string_view>

#include "platform/engine/SceneObject.h"
#include "platform/ui/Widget.h"

namespace ironlap {

/// A box with a line of text. A tap on it (or `Select`) gives it the keyboard focus; while it has
/// it, typed characters are added at the end, Backspace takes the last one away and Enter submits:
/// `submitOperation` is sent, without argument, to `submitTarget`, and the field lets go of the
/// focus. The UiSystem feeds it (UiSystem.h) and asks the input backend for text input meanwhile
/// (on a phone: the on-screen keyboard).
class TextInput : public Widget {
public:
    std::string value;              ///< the text, UTF-8
    std::string placeholder;        ///< shown, greyed, while the text is empty
    int characterLimit = 0;         ///< most characters kept (0: no limit)
    float fontSize = 24;            ///< glyph height before scaling, px
    Vec4 textColor{0, 0, 0, 1};     ///< rgba 0..1
    Ref<SceneObject> submitTarget;  ///< object whose components run the submit operation
    std::string submitOperation;    ///< by-name operation sent on Enter, e.g. "OnSubmit"; empty: none

    TextInput() {
        width = 300;
        height = 48;
    }

    /// Gives the field the keyboard focus (needs the World's UiSystem).
    void Select();
    /// Lets go of the focus (the typed text stays).
    void Deselect();
    /// True while the field has the keyboard focus.
    bool isSelected() const;

    /// Adds typed text at the end: control characters are dropped, a malformed byte becomes
    /// U+FFFD (the text stays valid UTF-8) and the limit is kept.
    void type(std::string_view utf8);
    /// Takes the last character (not byte) away.
    void backspace();
    /// Sends the submit operation (when there is one) and lets go of the focus. A submit
    /// operation without a target, or one nobody receives, is an error naming the field.
    void submit();
    /// Characters (not bytes) in `value`.
    size_t length() const;

    void appendDrawItems(UiDrawList& list) const override;

    static void describe(ComponentType<TextInput>& t) {
        t.name("TextInput")
            .field("value", &TextInput::value)
            .field("placeholder", &TextInput::placeholder)
            .field("characterLimit", &TextInput::characterLimit)
            .range(0, 10000)
            .field("fontSize", &TextInput::fontSize)
            .field("textColor", &TextInput::textColor)
            .field("submitTarget", &TextInput::submitTarget)
            .field("submitOperation", &TextInput::submitOperation)
            .message("Select", &TextInput::Select)
            .message("Deselect", &TextInput::Deselect);
        describeWidget(t);
    }
};

}  // namespace ironlap
