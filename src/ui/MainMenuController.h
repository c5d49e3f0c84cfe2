#pragma once
// The main menu, the game's home scene "MainMenu". At the very first start it opens the naming
// window (name and age) before anything else; afterwards it opens on the menu with its buttons
// sliding in. It plays the menu music, opens the game's store page (rate) and the maker's page
// (more games), and its play button takes the player to the garage ("Store") behind the loading
// fade. When the garage cannot be loaded the fade is lifted again and the menu comes back, so
// that the player is never left under the cover.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace ironlap {

class GameScreensController;
class MybuttonTween;
class SoundOptions;
class TextInput;

class MainMenuController : public Component {
public:
    // ---- authored ----
    std::vector<Ref<MybuttonTween>> AllBtns;  ///< the menu buttons, slid in and out together
    Ref<SceneObject> Loading;                 ///< shown while the garage loads
    Ref<TextInput> NAmeLabel;                 ///< the naming window's name input
    Ref<TextInput> PAge;                      ///< the naming window's age input
    Ref<SceneObject> NameWarn;                ///< "enter a name" warning of the naming window
    Ref<SceneObject> AgeWarn;                 ///< "at least 12" warning of the naming window
    std::string storePageAddress;             ///< the game's store page (Rate); nothing when empty
    std::string developerPageAddress;         ///< the maker's page of games (More); nothing when empty
    std::string storeScene = "Store";         ///< the garage, loaded by the play button

    // ---- found at start ----
    Ref<GameScreensController> gameScreens;
    Ref<SoundOptions> soundOptions;

    // ---- state ----
    bool isStarted = false;  ///< the first frame has passed

    /// The youngest age the naming window accepts, years.
    static constexpr int kMinimumAge = 12;

    // ---- bound to the menu's buttons ----
    void NameOK();
    void Rate();
    void More();
    void TutorQuitButtonPressed();
    /// The screen controller's playButtonPressed: to the garage.
    void PlayButtonPressed();

    /// The age text as a whole number of years, or -1 when it is empty or not a whole number.
    static int parseAge(std::string_view text);

    static void describe(ComponentType<MainMenuController>& t);

protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void frameUpdate() override;

private:
    void showButtons();
    void hideButtons();
    void subscribe();
    void unsubscribe();
    Sequence LoadStore();

    bool subscribed_ = false;
};

}  // namespace ironlap
