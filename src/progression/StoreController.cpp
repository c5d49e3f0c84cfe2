/*
 * Runs the garage screen: browsing, buying and selecting cars, then picking a level card and
 * loading its race. Buttons arrive as by-name messages; each handler changes the saved progress
 * first and then redraws labels, locks and arrows from it, so the screen holds no second copy of
 * coins or ownership. Two indices carry the state: ind for the car shown and S for the level card,
 * where card S stands for level S + 1. Scene loads run in the background, and frameUpdate watches
 * for one that fails.
 */
#include "progression/StoreController.h"

#include "core/RaceAdverts.h"
#include "platform/engine/Diagnostics.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/ui/Label.h"
#include "platform/ui/TweenService.h"
#include "progression/CustomCars.h"
#include "progression/PlayerProgress.h"

namespace ironlap {

void StoreController::describe(ComponentType<StoreController>& t) {
    t.name("StoreController")
        .field("CarsToDisplay", &StoreController::CarsToDisplay)
        .field("CarsDetails", &StoreController::CarsDetails)
        .field("status", &StoreController::status)
        .field("Lock1", &StoreController::Lock1)
        .field("PriceTag", &StoreController::PriceTag)
        .field("Price", &StoreController::Price)
        .field("TotalCoins", &StoreController::TotalCoins)
        .field("Notify", &StoreController::Notify)
        .field("loading", &StoreController::loading)
        .field("StoreMenu", &StoreController::StoreMenu)
        .field("LevelMenu", &StoreController::LevelMenu)
        .field("Levels", &StoreController::Levels)
        .field("S", &StoreController::S)
        .range(0, TOTALLEVEL - 1)
        .field("N", &StoreController::N)
        .field("P", &StoreController::P)
        .field("Lock2", &StoreController::Lock2)
        .message("Next", &StoreController::Next)
        .message("Previous", &StoreController::Previous)
        .message("Select", &StoreController::Select)
        .message("NextColour", &StoreController::NextColour)
        .message("NextLevel", &StoreController::NextLevel)
        .message("PrevLevel", &StoreController::PrevLevel)
        .message("StartGame", &StoreController::StartGame)
        .message("Back", &StoreController::Back)
        .message("FreeCoins", &StoreController::FreeCoins)
        .message("GiveCoins", &StoreController::GiveCoins);
}

void StoreController::onEnable() {
    // The handler captures this and is registered under this, so onDisable can remove it by the
    // same key; the two must stay paired.
    RaceAdverts::VideoCompleted.subscribe(this, [this](int coins) { GiveCoins(coins); });
}

void StoreController::onDisable() {
    RaceAdverts::VideoCompleted.unsubscribe(this);
}

void StoreController::start() {
    if (SceneObject* fade = loading.get()) fade->send("LevelLoaded");
    if (world().sceneName() == "MainMenu") return;  // the main menu may hold a garage too
    showCoins();

    // Only the selected car and its panel show; a saved index past the list shows the first car.
    for (int i = 0; i < carCount(); ++i) hideCar(i);
    // Panels beyond the last car have no index that hideCar was called with, so they are switched
    // off here. With 3 cars and 5 panels, the loop covers panels 3 and 4.
    for (size_t i = CarsToDisplay.size(); i < CarsDetails.size(); ++i)
        if (SceneObject* panel = CarsDetails[i].get()) panel->setActive(false);
    if (carCount() == 0) {
        logWarning("StoreController: " + object().path() + " has no cars to display");
        ind = 0;
    } else {
        ind = PlayerProgress().selectedCar();
        if (ind >= carCount()) {
            logWarning("StoreController: \"SelectedCar\" " + std::to_string(ind) + " is not a car of " +
                       std::to_string(carCount()) + "; the first car is shown");
            ind = 0;
        }
        showCar(ind);
    }
    setLockNText();
    showLevelControls();
    if (RaceAdverts* ads = world().findComponent<RaceAdverts>()) ads->ShowBannerAd_Bottom();
}

void StoreController::frameUpdate() {
    // A background load that failed leaves the garage running under the fade: uncover it.
    if (loadingScene_.empty() || !world().backgroundLoad().failed) return;
    // Only a failure of the load this garage asked for counts; another scene's failure is left
    // alone.
    if (world().backgroundLoad().scene != loadingScene_) return;
    // Clearing the name makes the first test above return from now on, so the fade is uncovered
    // once and not every frame.
    loadingScene_.clear();
    if (SceneObject* fade = loading.get()) fade->send("LevelLoaded");
}

// Gives null for an index outside the list as well as for an empty reference, so callers need only
// one check.
CustomCars* StoreController::car(int index) const {
    if (index < 0 || index >= carCount()) return nullptr;
    return CarsToDisplay[static_cast<size_t>(index)].get();
}

void StoreController::hideCar(int index) {
    if (CustomCars* model = car(index)) model->object().setActive(false);
    if (index >= 0 && index < static_cast<int>(CarsDetails.size()))
        if (SceneObject* panel = CarsDetails[static_cast<size_t>(index)].get()) panel->setActive(false);
}

// Does not hide the car shown before: callers hide that one first, while ind still points at it.
// The index must not be negative, because the panel lookup tests only the upper bound.
void StoreController::showCar(int index) {
    ind = index;
    ActiveCar.reset(car(index));
    if (CustomCars* model = ActiveCar.get()) {
        // The saved colour is applied before the model is switched on.
        model->ShowStoredColour();
        model->object().setActive(true);
    }
    if (index < static_cast<int>(CarsDetails.size()))
        if (SceneObject* panel = CarsDetails[static_cast<size_t>(index)].get()) panel->setActive(true);
    if (Label* price = Price.get()) price->setText(std::to_string(ActiveCar ? ActiveCar->MyPrice : 0));
}

bool StoreController::activeCarOwned() const {
    const CustomCars* model = ActiveCar.get();
    return model && PlayerProgress().owns(model->object().name());
}

// Three cases: an owned car reads "START RACE" with no lock or price, a car not owned reads "BUY"
// with both, and an empty turntable reads "START RACE" with both hidden. Depends on ActiveCar, so
// it has to run after showCar and after a purchase.
void StoreController::setLockNText() {
    const bool owned = activeCarOwned();
    if (Label* label = status.get()) label->setText(owned || !ActiveCar ? kStartText : kBuyText);
    const bool showPrice = ActiveCar && !owned;
    for (const Ref<SceneObject>& o : {Lock1, PriceTag})
        if (SceneObject* shown = o.get()) shown->setActive(showPrice);
    if (Label* price = Price.get()) price->object().setActive(showPrice);
}

void StoreController::showCoins() {
    if (Label* label = TotalCoins.get()) label->setText(std::to_string(PlayerProgress().coins()));
}

void StoreController::notify(const std::string& text) {
    if (SceneObject* popup = Notify.get()) popup->send("MyText", text, Reach::Self, Receiver::Required);
}

void StoreController::shakeLock(SceneObject* lock) {
    TweenService* tweens = TweenService::of(world());
    if (!lock || !tweens) return;
    TweenOptions shake;
    shake.time = kShakeTime;
    // UI elements are drawn unturned, so the lock shakes sideways rather than about its centre.
    tweens->shakePosition(*lock, {kShakePixels, 0, 0}, std::move(shake));
}

void StoreController::Next() {
    if (carCount() == 0) return;
    hideCar(ind);
    // Wraps round: with 3 cars, index 2 goes to (2 + 1) % 3 = 0. An empty list has to return
    // earlier, since the remainder by zero is undefined.
    showCar((ind + 1) % carCount());
    setLockNText();
}

void StoreController::Previous() {
    if (carCount() == 0) return;
    hideCar(ind);
    // The first car is handled separately, because -1 % carCount() would stay negative in C++.
    // With 3 cars, index 0 goes to 2.
    showCar(ind == 0 ? carCount() - 1 : ind - 1);
    setLockNText();
}

// One click does one thing: a car not owned is bought and stays on show, and only a further click
// selects it and opens the level menu. Ownership is saved under the model's object name, so
// renaming that object in the scene detaches it from earlier purchases.
void StoreController::Select() {
    CustomCars* model = ActiveCar.get();
    if (!model) return;
    PlayerProgress progress;
    const std::string& name = model->object().name();
    if (!progress.owns(name)) {
        if (progress.buyCar(name, model->MyPrice) == PlayerProgress::Purchase::LessCoins) {
            notify("LESS COINS");
            shakeLock(Lock1.get());
        } else {
            showCoins();
            notify("PURCHASED");
        }
    } else {
        progress.selectCar(ind, name);
        model->object().setActive(false);
        if (SceneObject* menu = LevelMenu.get()) menu->setActive(true);
        if (SceneObject* menu = StoreMenu.get()) menu->setActive(false);
        showLevelControls();
    }
    // Runs after both branches, so a car just bought changes from "BUY" to "START RACE" at once.
    setLockNText();
}

void StoreController::NextColour() {
    if (CustomCars* model = ActiveCar.get()) model->NextColour();
}

// Sets arrows, lock and cards straight from S, without any sliding; moveCard makes the same
// changes step by step during a slide. With 4 cards and S = 0, the previous arrow is hidden, the
// next one shown and only card 0 is active.
void StoreController::showLevelControls() {
    const int last = static_cast<int>(Levels.size()) - 1;
    if (SceneObject* arrow = P.get()) arrow->setActive(S > 0);
    if (SceneObject* arrow = N.get()) arrow->setActive(S < last);
    if (SceneObject* lock = Lock2.get()) lock->setActive(!PlayerProgress().isLevelOpen(S + 1));
    for (int i = 0; i <= last; ++i)
        if (SceneObject* card = Levels[static_cast<size_t>(i)].get()) card->setActive(i == S);
}

// The target x also tells the direction: 0 means the card is coming in, anything else that it is
// leaving. The exact comparison works because callers pass either a literal 0 or plus or minus
// kCardOffset.
void StoreController::slideCard(int card, float x) {
    if (card < 0 || card >= static_cast<int>(Levels.size())) return;
    SceneObject* shown = Levels[static_cast<size_t>(card)].get();
    if (!shown) return;
    TweenOptions slide;  // linear, local, x only
    slide.time = kSlideTime;
    slide.ease = TweenEase::Linear;
    slide.isLocal = true;
    slide.axes = kTweenX;
    // Keeps the card's own y and z, which matters when there is no tweening and the whole position
    // is set at once.
    const Vec3 to(x, shown->transform().localPosition().y, shown->transform().localPosition().z);
    if (x != 0) {
        // A card slid away leaves the screen to the one coming in.
        Ref<SceneObject> leaving(shown);
        // The card may be gone when the slide ends, so the callback holds a reference and checks
        // it again instead of keeping the raw pointer.
        slide.onComplete = [leaving] {
            if (SceneObject* o = leaving.get()) o->setActive(false);
        };
    } else {
        // The card coming in enters from the side it is coming from.
        shown->setActive(true);
    }
    if (TweenService* tweens = TweenService::of(world())) {
        tweens->moveTo(*shown, to, std::move(slide));
    } else {  // no tweening here: the cards jump
        shown->transform().setLocalPosition(to);
        // Run by hand here, otherwise a card that jumped away would stay active.
        if (slide.onComplete) slide.onComplete();
    }
}

void StoreController::NextLevel() {
    moveCard(+1);
}

void StoreController::PrevLevel() {
    moveCard(-1);
}

// Going from card 0 with by = +1: card 0 slides to x = -230, the previous arrow appears, S becomes
// 1, and card 1 is placed at x = +230 and slides to 0. With by = -1 the signs and the arrows swap.
void StoreController::moveCard(int by) {
    // The current card slides out on the far side, the new one comes in from the near side.
    slideCard(S, static_cast<float>(-by) * kCardOffset);
    // Moving one way means there is a card to go back to, so the opposite arrow always comes on.
    if (SceneObject* arrow = (by > 0 ? P : N).get()) arrow->setActive(true);
    S += by;
    if (SceneObject* lock = Lock2.get()) lock->setActive(!PlayerProgress().isLevelOpen(S + 1));
    // Only the end in the direction of travel can be reached. With 4 cards, moving forward hides
    // the next arrow once S is 3.
    const bool atEnd = by > 0 ? S >= static_cast<int>(Levels.size()) - 1 : S <= 0;
    if (atEnd)
        if (SceneObject* arrow = (by > 0 ? N : P).get()) arrow->setActive(false);
    // The incoming card is put at its starting side before slideCard activates it, so it does not
    // appear where an earlier slide left it.
    if (S >= 0 && S < static_cast<int>(Levels.size()))
        if (SceneObject* card = Levels[static_cast<size_t>(S)].get())
            card->transform().setLocalPosition(
                {static_cast<float>(by) * kCardOffset, card->transform().localPosition().y, 0});
    slideCard(S, 0);
}

void StoreController::StartGame() {
    PlayerProgress progress;
    const int level = S + 1;
    // A closed level leaves before anything is saved or loaded, so the stored level number stays
    // as it was.
    if (!progress.isLevelOpen(level)) {
        notify("WIN PREVIOUS LEVELS!");
        shakeLock(Lock2.get());
        return;
    }
    if (RaceAdverts* ads = world().findComponent<RaceAdverts>()) ads->HideBannerAd();
    // The level is saved before its scene is requested, because the race flow reads the stored
    // number when it starts.
    progress.startLevel(level);
    notify("LOADING...");
    if (SceneObject* fade = loading.get()) fade->send("LoadLevel");
    loadInBackground(PlayerProgress::sceneOfLevel(level));
}

void StoreController::Back() {
    loadInBackground("MainMenu");
}

void StoreController::loadInBackground(const std::string& scene) {
    // Remembered so that frameUpdate can tell this load's failure from another one's.
    loadingScene_ = scene;
    world().loadSceneInBackground(scene);
}

void StoreController::FreeCoins() {
    if (RaceAdverts* ads = world().findComponent<RaceAdverts>()) ads->ShowRewardedAd();
}

// Reached both by the "GiveCoins" message and by a completed video. The balance is read back from
// the saved progress, so it is shown after the coins are added.
void StoreController::GiveCoins(int addCoins) {
    PlayerProgress().giveCoins(addCoins);
    notify("PURCHASED");
    showCoins();
}

}  // namespace ironlap
