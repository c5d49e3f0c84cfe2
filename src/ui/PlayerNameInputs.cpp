/*
 * Both name fields share submitName, so a name is cleaned, shown and stored the same way wherever
 * it is typed. The components add only what differs: focus and closing for the naming window, and
 * a label filled on enabling for the options window.
 */
#include "ui/PlayerNameInputs.h"

#include "core/NickNames.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextInput.h"
#include "progression/PlayerProgress.h"
#include "ui/GameScreensController.h"

namespace ironlap {
namespace {

/// The submit rule of both name fields.
void submitName(const Ref<TextInput>& input, const Ref<Label>& label) {
    const TextInput* field = input.get();
    if (!field) return;
    const std::string name = upperCaseName(cleanPlayerName(field->value));
    // The label is set even when the cleaned name is empty, so it can go blank while the stored
    // name stays.
    if (Label* shown = label.get()) shown->setText(name);
    PlayerProgress().setPlayerName(name);  // empty: nothing is written
}

}  // namespace

void PlayersName::describe(ComponentType<PlayersName>& t) {
    t.name("PlayersName")
        .field("input", &PlayersName::input)
        .field("label", &PlayersName::label)
        .field("screensController", &PlayersName::screensController)
        .message("Activate", &PlayersName::Activate)
        .message("OnSubmit", &PlayersName::OnSubmit)
        .message("OnOKButton", &PlayersName::OnOKButton);
}

void PlayersName::Activate() {
    if (TextInput* field = input.get()) field->Select();
}

void PlayersName::OnSubmit() {
    submitName(input, label);
}

// Does not read the field: text typed but not submitted is not stored here.
void PlayersName::OnOKButton() {
    if (GameScreensController* screens = screensController.get()) screens->HideNamingScreen();
}

void OptionPlayerNameInput::describe(ComponentType<OptionPlayerNameInput>& t) {
    t.name("OptionPlayerNameInput")
        .field("input", &OptionPlayerNameInput::input)
        .field("label", &OptionPlayerNameInput::label)
        .message("OnSubmit", &OptionPlayerNameInput::OnSubmit);
}

// Read again on each enabling, so a name stored elsewhere in the meantime, such as by the main
// menu's NameOK, appears.
void OptionPlayerNameInput::onEnable() {
    if (Label* shown = label.get()) shown->setText(PlayerProgress().playerName());
}

void OptionPlayerNameInput::OnSubmit() {
    submitName(input, label);
}

}  // namespace ironlap
