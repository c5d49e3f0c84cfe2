// The main menu as a player meets it, headless: the real scene file, its buttons touched where the
// player sees them (found by name), text typed into its fields, and the windows shown, the
// settings written and the addresses opened looked at. The race's tutorial rule is here too: it
// needs a whole race scene.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "core/CustomEventHandler.h"
#include "core/Settings.h"
#include "platform/engine/Diagnostics.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/os/OsServices.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UiSystem.h"
#include "ui/MainMenuController.h"
#include "ui/MybuttonTween.h"
#include "ui/TutorialScreen.h"

namespace ironlap {
namespace {

// The order is part of the tests: buttonsX() reports positions in this order, so front() is Play
// and back() is More when the staggered arrival is checked.
constexpr const char* kMenuButtons[] = {"Play", "Options", "Help", "Rate", "More"};

// Each test gets an empty in-memory settings store and a headless world with no scene in it;
// open() loads one, and the helpers then play the user by queuing scripted input and running
// frames. Calling open() again in the same test keeps the settings, which is how a later start of
// the game is played.
class MainMenuSceneTest : public ::testing::Test {
protected:
    // Made with the fixture, before SetUp() builds the world, so errors() also covers what is
    // reported while the world is being made.
    std::unique_ptr<DiagnosticCapture> diagnostics = std::make_unique<DiagnosticCapture>();
    ScriptedInputBackend* input = nullptr;
    std::unique_ptr<World> world;

    void SetUp() override {
        // Installed before the world is made, so nothing in it can read settings left by an
        // earlier test. An empty store stands for a fresh install.
        installSettingsStore(std::make_unique<MemorySettingsStore>());
        world = makeHeadlessWorld({1, false}, &input);
        UiSystem::of(*world)->setScreenSize({1280, 720});
    }
    void TearDown() override {
        world.reset();
        // The events are reached without a world and so outlast it; a subscriber left behind would
        // still be on the list in the next test.
        CustomEventHandler::clearAll();
    }
    void open(const char* scene = "MainMenu") {
        // A failed ASSERT here leaves open() but not the test that called it, which goes on
        // without the two frames.
        ASSERT_TRUE(world->loadSceneNow(scene));
        frames(2);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->runFrame(1.0f / 60);
    }
    // False for a path that finds nothing as well as for an inactive object, so a misspelt path
    // also satisfies EXPECT_FALSE(shown(...)).
    bool shown(const std::string& path) const {
        const SceneObject* o = world->find(path);
        return o && o->activeInHierarchy();
    }
    // Returns a reference and so has no null to give back: a missing object or component throws,
    // which ends the test as failed. A base type works too, as touch() asks for any Widget.
    template <class T>
    T& at(const std::string& path) {
        SceneObject* o = world->find(path);
        EXPECT_NE(o, nullptr) << path;
        T* c = o ? o->getComponent<T>() : nullptr;
        if (!c) throw std::runtime_error("no such component on " + path);
        return *c;
    }
    /// Touches the middle of a control on the screen and lets two frames run.
    void touch(const std::string& path) {
        const Widget& w = at<Widget>(path);
        ASSERT_TRUE(w.isVisible()) << path;
        const ScreenRect r = w.screenRect();
        // The middle is worked out in the UI's own units and then converted to a screen point,
        // since input arrives in screen coordinates. A control at x 100 and 40 wide is touched at
        // UI x 120.
        input->tapAt(UiScreen::of(*world).toScreen({r.x + r.width / 2, r.y + r.height / 2}));
        frames(2);
    }
    // The touch comes first because typed text goes to the control that has the focus. Nothing
    // here empties the field, so a test that needs it blank clears its value beforehand.
    void typeInto(const std::string& field, const std::string& text) {
        touch(field);
        input->type(text);
        frames(1);
    }
    void key(const char* name) {
        input->tap(name);
        frames(2);
    }
    /// Local x of each menu button.
    std::vector<float> buttonsX() {
        // Needs the menu to be loaded, as each find() result is used directly.
        std::vector<float> xs;
        for (const char* b : kMenuButtons)
            xs.push_back(world->find(std::string("Screens/Menu/") + b)->transform().localPosition().x);
        return xs;
    }
    // One x for each menu button, to compare with buttonsX() in a single check. The comparison is
    // exact, so the buttons must end precisely on their resting x of -380, not merely near it.
    std::vector<float> allAt(float x) const { return std::vector<float>(std::size(kMenuButtons), x); }
    Settings settings() { return gameSettings(); }
    // Warnings are left out. Tests compare the list with an empty one rather than counting, so a
    // failure prints the texts.
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const Diagnostic& d : diagnostics->entries())
            if (d.severity == Severity::Error) out.push_back(d.text);
        return out;
    }
};

TEST_F(MainMenuSceneTest, TheFirstStartAsksForANameAndAnAgeBeforeTheMenu) {
    open();
    EXPECT_TRUE(shown("Screens/Naming"));
    EXPECT_FALSE(shown("Screens/Menu"));
    EXPECT_EQ(settings().get(SettingsKeys::FirstTimeRun), 1) << "written before the player answers";
    EXPECT_EQ(settings().get(SettingsKeys::InCollection("Car1")), "True");
    EXPECT_EQ(UiSystem::of(*world)->focused(), &at<TextInput>("Screens/Naming/NameInput"))
        << "the name field takes the keyboard";

    struct Case {
        const char* name;
        const char* age;
        const char* warning;  // null: accepted
    };
    // Each row has one fault, so just one warning may show. The ages are missing, one year too low
    // (12 is accepted further down), not a number, and too large for a 32-bit int; the names are
    // empty or blank beside a valid age.
    for (const Case& c : std::initializer_list<Case>{{"Bob", "", "AgeWarn"},
                                                     {"Bob", "11", "AgeWarn"},
                                                     {"Bob", "twelve", "AgeWarn"},
                                                     {"Bob", "99999999999", "AgeWarn"},
                                                     {"", "12", "NameWarn"},
                                                     {"   ", "12", "NameWarn"}}) {
        // Set directly instead of typed and entered: Enter in the name field would store the name
        // by itself and spoil the check that a refused OK stores nothing.
        at<TextInput>("Screens/Naming/NameInput").value = c.name;
        at<TextInput>("Screens/Naming/AgeInput").value = c.age;
        touch("Screens/Naming/OK");
        SCOPED_TRACE(std::string(c.name) + " / " + c.age);
        EXPECT_TRUE(shown("Screens/Naming"));
        EXPECT_TRUE(shown(std::string("Screens/Naming/") + c.warning));
        // Looks at the other warning: for "AgeWarn" that is "NameWarn". When the rows change from
        // bad ages to bad names, this also proves that the earlier warning was taken down.
        EXPECT_FALSE(shown(std::string("Screens/Naming/") + (c.warning[0] == 'A' ? "NameWarn" : "AgeWarn")));
        EXPECT_FALSE(settings().has(SettingsKeys::PlayerName));
    }

    // Typed for real: Enter in the name field stores it upper-cased; OK stores it as typed.
    at<TextInput>("Screens/Naming/NameInput").value.clear();
    at<TextInput>("Screens/Naming/AgeInput").value.clear();
    typeInto("Screens/Naming/NameInput", "Bob");
    key("return");
    EXPECT_EQ(settings().get(SettingsKeys::PlayerName), "BOB");
    typeInto("Screens/Naming/AgeInput", "12");
    touch("Screens/Naming/OK");
    EXPECT_EQ(settings().get(SettingsKeys::PlayerName), "Bob");
    EXPECT_FALSE(shown("Screens/Naming"));
    EXPECT_TRUE(shown("Screens/Menu"));
    EXPECT_EQ(buttonsX(), allAt(-1000)) << "each button waits before it comes";
    frames(60);
    EXPECT_EQ(buttonsX(), allAt(-380));
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(MainMenuSceneTest, AnyLaterStartGoesStraightToTheMenuEvenWithoutAName) {
    open();
    ASSERT_TRUE(shown("Screens/Naming"));
    open();  // the player quit at the naming window
    EXPECT_FALSE(shown("Screens/Naming"));
    EXPECT_TRUE(shown("Screens/Menu"));
    // The buttons arrive one after another.
    frames(22);
    // With the two frames of open(), 24 frames or 0.4 s have passed: Play is on its way or has
    // arrived, with 1 unit of tolerance, while More has not left its start at -1000.
    const std::vector<float> xs = buttonsX();
    EXPECT_LT(xs.front(), -380 + 1);
    EXPECT_GT(xs.front(), -1000);
    EXPECT_EQ(xs.back(), -1000);
    frames(60);
    EXPECT_EQ(buttonsX(), allAt(-380));
    EXPECT_EQ(world->time().timeScale, 1);
    EXPECT_TRUE(OsServices::of(*world).keepScreenAwake());
}

TEST_F(MainMenuSceneTest, PlayFadesToTheGarageAndComesBackWhenItCannotBeLoaded) {
    // Stands for an earlier start: it is the value the first start writes, so open() lands on the
    // menu instead of the naming window.
    settings().set(SettingsKeys::FirstTimeRun, 1);
    open();
    frames(60);
    auto& menu = at<MainMenuController>("MainMenu");
    // These references stay good through the failed load because the menu scene is kept. They must
    // not be used once another scene has replaced it.
    const Sprite& cover = at<Sprite>("Screens/Loading/Cover");
    menu.storeScene = "NoSuchGarage";
    {
        // A capture of its own, begun just before the touch, so both messages must come from this
        // failed load.
        DiagnosticCapture capture;
        touch("Screens/Menu/Play");
        EXPECT_TRUE(shown("Screens/Loading/ObjectsToHide")) << "LOADING... while it loads";
        frames(60);
        EXPECT_TRUE(capture.has(Severity::Error, "Can't load scene 'NoSuchGarage'"));
        EXPECT_TRUE(capture.has(Severity::Warning, "the menu stays"));
    }
    EXPECT_EQ(world->sceneName(), "MainMenu");
    EXPECT_FALSE(shown("Screens/Loading/ObjectsToHide"));
    frames(60);
    EXPECT_FLOAT_EQ(cover.effectiveAlpha(), 0) << "the player is not left under the cover";
    EXPECT_EQ(buttonsX(), allAt(-380));

    // A scene that is there is loaded behind the rising cover.
    menu.storeScene = "Startup";
    touch("Screens/Menu/Play");
    // The two frames run by touch() are enough for the cover to start rising but not for the scene
    // to change; that must happen within the next five.
    EXPECT_EQ(world->sceneName(), "MainMenu");
    EXPECT_GT(cover.effectiveAlpha(), 0);
    frames(5);
    EXPECT_EQ(world->sceneName(), "Startup");
}

TEST_F(MainMenuSceneTest, TheTutorialTurnsItsPagesAndClosingItBringsTheMenuBack) {
    settings().set(SettingsKeys::FirstTimeRun, 1);
    open();
    frames(60);
    touch("Screens/Menu/Help");
    ASSERT_TRUE(shown("Screens/Tutorial"));
    // Counted from 0, while the page objects are named from 1: with three pages the last is number
    // 2 and its object is Page3.
    auto page = [&] { return at<TutorialScreen>("Screens/Tutorial").currentScreenNumber; };
    auto buttons = [&] {
        return std::vector<bool>{shown("Screens/Tutorial/Previous"), shown("Screens/Tutorial/Next"),
                                 shown("Screens/Tutorial/Quit")};
    };
    EXPECT_EQ(buttons(), (std::vector<bool>{false, true, false}));
    const size_t pages = at<TutorialScreen>("Screens/Tutorial").screens.size();
    // With three pages or more, one step back from the last lands on a middle page, where both
    // Previous and Next show. With two it would land on the first, and the later check would not
    // hold.
    ASSERT_GE(pages, 3u);
    for (size_t i = 1; i < pages; ++i) touch("Screens/Tutorial/Next");
    EXPECT_EQ(page(), static_cast<int>(pages) - 1);
    EXPECT_TRUE(shown("Screens/Tutorial/Pages/Page" + std::to_string(pages)));
    EXPECT_FALSE(shown("Screens/Tutorial/Pages/Page1"));
    EXPECT_EQ(buttons(), (std::vector<bool>{true, false, true}));
    touch("Screens/Tutorial/Previous");
    EXPECT_EQ(buttons(), (std::vector<bool>{true, true, false}));
    key("escape");  // the window's back button
    EXPECT_FALSE(shown("Screens/Tutorial"));
    EXPECT_TRUE(shown("Screens/Menu"));
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(MainMenuSceneTest, OptionsSetTheVolumesAndTheNameAndTheLinksOpenStorePages) {
    settings().set(SettingsKeys::FirstTimeRun, 1);
    open();
    frames(60);
    EXPECT_FALSE(shown("Screens/UIPanel - Settings"));
    touch("Screens/Menu/Options");
    ASSERT_TRUE(shown("Screens/UIPanel - Settings"));
    // No name has been stored in this test, so the label falls back to this text.
    EXPECT_EQ(at<Label>("Screens/UIPanel - Settings/NameShown").text, "PLAYER");
    at<Slider>("Screens/UIPanel - Settings/Slider - Music").setValue(0.3f);
    EXPECT_FLOAT_EQ(settings().get(SettingsKeys::musicVolume), 0.3f);
    typeInto("Screens/UIPanel - Settings/NameInput", "ann lee");
    key("return");
    EXPECT_EQ(settings().get(SettingsKeys::PlayerName), "ANN LEE");
    EXPECT_EQ(at<Label>("Screens/UIPanel - Settings/NameShown").text, "ANN LEE");
    key("escape");
    EXPECT_FALSE(shown("Screens/UIPanel - Settings"));

    touch("Screens/Menu/Rate");
    touch("Screens/Menu/More");
    touch("Screens/Menu/Promo");
    const std::vector<std::string>& opened = OsServices::of(*world).openedAddresses();
    ASSERT_EQ(opened.size(), 3u);
    for (const std::string& address : opened) EXPECT_TRUE(OsServices::isOpenableAddress(address)) << address;
    EXPECT_NE(opened[0], opened[1]);
    EXPECT_NE(opened[1], opened[2]);
    touch("Screens/Menu/Promo/Close");
    EXPECT_FALSE(shown("Screens/Menu/Promo"));
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(MainMenuSceneTest, TheKeyboardWalksTheMenuAndPressesItsButtons) {
    // The naming window by keyboard alone: the name field has the focus, Tab goes on to the age,
    // Enter there confirms.
    open();
    input->type("Kim");
    frames(1);
    key("tab");
    input->type("30");
    frames(1);
    key("return");
    // Tab left the name field without submitting it, so the name keeps its case; Enter in that
    // field would have stored "KIM".
    EXPECT_EQ(settings().get(SettingsKeys::PlayerName), "Kim");
    EXPECT_TRUE(shown("Screens/Menu"));
    frames(60);
    key("tab");
    EXPECT_EQ(&UiSystem::of(*world)->focused()->object(), world->find("Screens/Menu/Play"));
    key("down");
    EXPECT_EQ(&UiSystem::of(*world)->focused()->object(), world->find("Screens/Menu/Options"));
    key("return");
    EXPECT_TRUE(shown("Screens/UIPanel - Settings"));
    key("down");  // the focus is now in the options window
    EXPECT_TRUE(
        UiSystem::of(*world)->focused()->object().isDescendantOf(*world->find("Screens/UIPanel - Settings")));
}

TEST_F(MainMenuSceneTest, PlayOpensTheGarageAndItsBackButtonComesHome) {
    settings().set(SettingsKeys::FirstTimeRun, 1);
    open();
    frames(60);
    touch("Screens/Menu/Play");
    frames(60);
    ASSERT_EQ(world->sceneName(), "Store");
    touch("StoreMenu/Back");
    frames(60);
    EXPECT_EQ(world->sceneName(), "MainMenu");
    EXPECT_TRUE(shown("Screens/Menu"));
    EXPECT_EQ(buttonsX(), allAt(-380));
    // Leaving and coming back must not leave a second menu controller alive beside the new one.
    EXPECT_EQ(world->findComponents<MainMenuController>().size(), 1u);
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(MainMenuSceneTest, ARacesMenuButtonLeadsBackHome) {
    settings().set(SettingsKeys::FirstTimeRun, 1);
    // The race then runs to 6 s, past its "GO!" at 5 s, so the pause button is pressed in a race
    // under way.
    open("Level1");
    while (world->time().timeSinceSceneLoad < 6) frames(1);
    touch("HUD/PauseButton");
    touch("Screens/Pause/Menu");
    frames(30);
    EXPECT_EQ(world->sceneName(), "MainMenu");
    EXPECT_TRUE(shown("Screens/Menu"));
    // The clock belongs to the world, not to a scene, so a time scale changed during the race must
    // not follow the player home.
    EXPECT_EQ(world->time().timeScale, 1);
}

// The race's tutorial rule: the first race after an install only turns the key off; every later
// race restarts its countdown once, when the loading fade has ended.
TEST_F(MainMenuSceneTest, ARaceRestartsItsCountdownOnceExceptTheFirstAfterAnInstall) {
    struct Counter {
        int count = 0;
        void heard() { ++count; }
    };
    // Both races share one world and one settings store, so the second finds the key that the
    // first turned off.
    for (int race = 1; race <= 2; ++race) {
        SCOPED_TRACE(race);
        Counter countdowns;
        // Subscribed before the scene loads, or the race's own countdown could be missed.
        CustomEventHandler::CountdownStarted.subscribe(&countdowns, &Counter::heard);
        open("Level1");
        frames(120);
        // The event was given the address of a counter that dies at the end of this pass, so it
        // has to be removed before then.
        CustomEventHandler::CountdownStarted.unsubscribe(&countdowns, &Counter::heard);
        EXPECT_EQ(settings().get(SettingsKeys::FirstTimeTutorRun), 0);
        EXPECT_EQ(countdowns.count, race == 1 ? 1 : 2) << "the race's own countdown, then the restart";
    }
}

}  // namespace
}  // namespace ironlap
