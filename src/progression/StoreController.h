#pragma once
// The garage (the scene "Store"): the cars on a turntable, bought with coins, coloured and
// selected; then the level select, whose open cards start a race. A free-coins button plays a
// rewarded video for 20 coins.
//
// Every choice is saved at once through PlayerProgress: a purchase (price and ownership together),
// "SelectedCar" when an owned car is selected, "MyColour" by the colour button, "LevelNumber" when
// a race is started. The loading fade and the pop-up are reached by name ("LevelLoaded",
// "LoadLevel" on `loading`; "MyText" on `Notify`), the adverts through the facade's contract
// (core/RaceAdverts.h), so the garage needs neither the screens nor the shell.
//
// Level n (1-based) can be started once "WinLevels" is at least n - 1. The arrows are the only
// guard of the card index: the last card hides the next arrow, the first the previous one.
//
// A garage without cars logs it and shows an empty turntable; its buttons then do nothing.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Ref.h"

namespace ironlap {

class CustomCars;
class Label;

class StoreController : public Component {
public:
    std::vector<Ref<CustomCars>> CarsToDisplay;  ///< the car models, in garage order
    std::vector<Ref<SceneObject>> CarsDetails;   ///< one details panel per car, same order
    int ind = 0;                                 ///< index of the car shown
    Ref<CustomCars> ActiveCar;                   ///< the model shown
    Ref<Label> status;                           ///< the select button's label
    Ref<SceneObject> Lock1;                      ///< lock icon of a car not owned
    Ref<SceneObject> PriceTag;                   ///< price tag of a car not owned
    Ref<Label> Price;                            ///< its price
    Ref<Label> TotalCoins;                       ///< the coin balance
    Ref<SceneObject> Notify;                     ///< the pop-up's object (a Notification)
    Ref<SceneObject> loading;                    ///< the loading fade's object (a LoadingScreen)
    Ref<SceneObject> StoreMenu;                  ///< the car menu
    Ref<SceneObject> LevelMenu;                  ///< the level menu
    std::vector<Ref<SceneObject>> Levels;        ///< the level cards, one per level
    int S = 0;                                   ///< index of the level card shown, 0-based
    Ref<SceneObject> N;                          ///< next-level arrow
    Ref<SceneObject> P;                          ///< previous-level arrow
    Ref<SceneObject> Lock2;                      ///< lock icon of a level not yet open

    static constexpr int TOTALLEVEL = 4;
    static constexpr const char* kBuyText = "BUY";
    static constexpr const char* kStartText = "START RACE";
    static constexpr float kCardOffset = 230;  ///< local x of a card slid away, UI px
    static constexpr float kSlideTime = 0.4f;  ///< s
    static constexpr float kShakeTime = 0.5f;  ///< s, the lock's shake
    static constexpr float kShakePixels = 10;  ///< UI px, sideways

    void Next();
    void Previous();
    void Select();
    void NextColour();
    void NextLevel();
    void PrevLevel();
    void StartGame();
    void Back();
    void FreeCoins();
    /// A rewarded video's reward: the coins added, "PURCHASED", the new balance.
    void GiveCoins(int addCoins);

    /// The model shown is owned ("InCollection" + its object name holds text).
    bool activeCarOwned() const;

    static void describe(ComponentType<StoreController>& t);

protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void frameUpdate() override;

private:
    void showCar(int index);
    void hideCar(int index);
    void setLockNText();
    void showLevelControls();
    void showCoins();
    void notify(const std::string& text);
    void shakeLock(SceneObject* lock);
    void slideCard(int card, float x);
    /// NextLevel (+1) and PrevLevel (-1).
    void moveCard(int by);
    void loadInBackground(const std::string& scene);
    int carCount() const { return static_cast<int>(CarsToDisplay.size()); }
    CustomCars* car(int index) const;

    std::string loadingScene_;  ///< the scene being loaded in the background; "" none
};

}  // namespace ironlap
