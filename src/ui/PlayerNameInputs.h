#pragma once
// The two places where the player types a name: the naming window of the first start and the
// options window's name field. Both store a submitted name upper-cased under "PlayerName" (an
// empty one changes nothing) and show it on their label. The name goes through the cleaning
// every stored name gets (core/NickNames.h: printable, trimmed, at most 16 characters).

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace ironlap {

class GameScreensController;
class Label;
class TextInput;

/// The naming window's name field.
class PlayersName : public Component {
public:
    Ref<TextInput> input;
    Ref<Label> label;  ///< shows the submitted name
    Ref<GameScreensController> screensController;

    /// The naming window opened: the name field takes the keyboard focus.
    void Activate();
    /// The field's submit (Enter): the name upper-cased on the label and, when not empty, stored.
    void OnSubmit();
    /// Hides the naming window.
    void OnOKButton();

    static void describe(ComponentType<PlayersName>& t);
};

/// The options window's name field.
class OptionPlayerNameInput : public Component {
public:
    Ref<TextInput> input;
    Ref<Label> label;  ///< shows the stored name, upper-cased

    /// The field's submit: as PlayersName::OnSubmit.
    void OnSubmit();

    static void describe(ComponentType<OptionPlayerNameInput>& t);

protected:
    void onEnable() override;
};

}  // namespace ironlap
