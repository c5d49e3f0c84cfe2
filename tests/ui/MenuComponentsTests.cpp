// The menus' components on small worlds of their own: the tutorial's page turning at its edges,
// the buttons' slides, the advert's pulse and links, the 3D bar, the button aimed by name and the
// name fields' submit. The whole menu scene is tested in tests/app (MainMenuSceneTests).
#include <gtest/gtest.h>

#include "core/Settings.h"
#include "platform/os/OsServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TweenService.h"
#include "platform/ui/UiSystem.h"
#include "support/RaceTest.h"
#include "ui/ButtonTargetKeeper.h"
#include "ui/CrossPromotion.h"
#include "ui/MybuttonTween.h"
#include "ui/PlayerNameInputs.h"
#include "ui/TutorialScreen.h"

namespace ironlap::testing {
namespace {

/// Counts the tutorial's quit message.
class QuitProbe : public Component {
public:
    int quits = 0;
    void TutorQuitButtonPressed() { ++quits; }
    static void describe(ComponentType<QuitProbe>& t) {
        t.name("QuitProbe").message("TutorQuitButtonPressed", &QuitProbe::TutorQuitButtonPressed);
    }
};

class MenuComponentsTest : public RaceTest {
protected:
    // The tween service goes into the world before any test body runs, so a component created
    // later in a test finds it there from its first frame.
    MenuComponentsTest() { TweenService::install(world); }
    // Without a parent the new object is left as the world creates it. Names need not be unique:
    // the tutorial test makes several objects called "Page".
    SceneObject& object(const char* name, SceneObject* parent = nullptr) {
        SceneObject& o = world.createObject(name);
        if (parent) o.setParent(parent);
        return o;
    }
};

TEST_F(MenuComponentsTest, TheTutorialTurnsItsPagesAndQuitsAtTheEdges) {
    // One page is both the first and the last, so both edges meet there; three pages add a middle
    // one with a neighbour on each side.
    for (int pageCount : {1, 3}) {
        SCOPED_TRACE(pageCount);
        SceneObject& window = object("Tutorial");
        QuitProbe& receiver = object("Receiver").addComponent<QuitProbe>();
        TutorialScreen& tutorial = window.addComponent<TutorialScreen>();
        // The pages, buttons and receiver must all be in place before the first frame, because the
        // state is checked right after it, before any button is pressed.
        for (int i = 0; i < pageCount; ++i) tutorial.screens.emplace_back(&object("Page", &window));
        tutorial.prevButton = &object("Previous", &window);
        tutorial.nextButton = &object("Next", &window);
        tutorial.quitButton = &object("Quit", &window);
        tutorial.eventsReceiver = &receiver.object();
        frames(1);
        // Gives the previous, next and quit buttons' visibility in that order, then one entry for
        // each page. On the first of three pages that is {false, true, false, true, false, false}:
        // only next and page 0 are shown.
        auto state = [&] {
            std::vector<bool> s{tutorial.prevButton->activeSelf(), tutorial.nextButton->activeSelf(),
                                tutorial.quitButton->activeSelf()};
            for (const Ref<SceneObject>& p : tutorial.screens) s.push_back(p->activeSelf());
            return s;
        };
        if (pageCount == 1) {
            EXPECT_EQ(state(), (std::vector<bool>{false, false, true, true}));
            // With nowhere to go back to, this must change nothing and send no quit message: the
            // count of 1 below belongs to the next button alone.
            tutorial.PreviousButtonPressed();
            tutorial.NextButtonPressed();  // next on the only page quits at once
            EXPECT_EQ(receiver.quits, 1);
            EXPECT_EQ(tutorial.currentScreenNumber, 0);
        } else {
            EXPECT_EQ(state(), (std::vector<bool>{false, true, false, true, false, false}));
            tutorial.NextButtonPressed();
            EXPECT_EQ(state(), (std::vector<bool>{true, true, false, false, true, false}));
            tutorial.NextButtonPressed();
            EXPECT_EQ(state(), (std::vector<bool>{true, false, true, false, false, true}));
            EXPECT_EQ(receiver.quits, 0);
            tutorial.NextButtonPressed();  // on the last page next quits
            EXPECT_EQ(receiver.quits, 1);
            // Pages count from 0, so two presses lead from page 2 back to page 0, and the third
            // must not take the number to -1.
            tutorial.PreviousButtonPressed();
            tutorial.PreviousButtonPressed();
            tutorial.PreviousButtonPressed();  // nothing before the first page
            EXPECT_EQ(state(), (std::vector<bool>{false, true, false, true, false, false}));
            EXPECT_EQ(tutorial.currentScreenNumber, 0);
        }
        // The next pass creates objects with the same names, so the old window and receiver go
        // first, and a frame runs before the new ones appear.
        world.destroy(window);
        world.destroy(receiver.object());
        frames(1);
    }
    // The capture begins after the loop, so a warning from the fully wired windows cannot satisfy
    // the check below.
    DiagnosticCapture capture;
    TutorialScreen& alone = object("Lonely").addComponent<TutorialScreen>();
    frames(1);
    alone.QuitButtonPressed();
    EXPECT_TRUE(capture.has(Severity::Warning, "has no eventsReceiver"));
}

TEST_F(MenuComponentsTest, ButtonsSlideAfterTheirOwnWaitAndBringTheirCompanions) {
    MybuttonTween& play = object("Play").addComponent<MybuttonTween>();
    MybuttonTween& options = object("Options").addComponent<MybuttonTween>();
    for (MybuttonTween* b : {&play, &options}) {
        b->Come = 100;
        b->Go = -600;
        // Both buttons start at their Go position, so an x of -600 later means that a button has
        // not moved yet or has come back.
        b->transform().setLocalPosition({-600, 40, 0});
    }
    play.Wait = 0.1f;
    options.Wait = 0.8f;
    play.Others = {&options.object(), &play.object()};  // itself among them: moved once
    frames(1);
    // Only the play button is told to appear. The options button moves because it is in Others,
    // and it keeps its own wait of 0.8 s instead of taking the 0.1 s of the button that called it.
    play.ApearBtn();
    auto x = [](const MybuttonTween& b) { return b.transform().localPosition().x; };
    frames(33);  // 0.55 s: the play button has arrived, the options button waits yet
    EXPECT_FLOAT_EQ(x(play), 100);
    EXPECT_EQ(play.transform().localPosition().y, 40) << "only x moves";
    EXPECT_EQ(x(options), -600);
    // At 60 frames a second this makes 78 frames, or 1.3 s, since the call: 0.5 s after the end of
    // the options button's wait, which is enough for its slide.
    frames(45);
    EXPECT_FLOAT_EQ(x(options), 100);
    // Again only the play button is told, and the 75 frames (1.25 s) leave time for its companion
    // to return as well.
    play.RemoveBtn();
    frames(75);
    EXPECT_FLOAT_EQ(x(play), -600);
    EXPECT_FLOAT_EQ(x(options), -600);
}

TEST_F(MenuComponentsTest, TheAdvertPulsesOpensOnlyStoreAddressesAndCloses) {
    CrossPromotion& promo = object("Promo").addComponent<CrossPromotion>();
    SceneObject& pic = object("Badge", &promo.object());
    promo.Pic = &pic;
    frames(1);
    promo.Anim();
    // One frame more than a second, so that the pulse has ended when the scale is read.
    frames(61);
    EXPECT_NEAR(pic.transform().localScale().x, CrossPromotion::kShrunk, 1e-4);
    EXPECT_EQ(pic.transform().localScale().z, 1);
    // The same call now runs the other way: from the shrunk size it brings the picture back to
    // full size.
    promo.Anim();
    frames(61);
    EXPECT_NEAR(pic.transform().localScale().x, 1, 1e-4);

    OsServices& os = OsServices::of(world);
    promo.promotedGamePageAddress = "market://details?id=com.ironlap.frostrally";
    promo.Cross_1();
    {
        // The capture covers only the second call, so the single warning must come from the
        // refused address and not from the market one.
        DiagnosticCapture capture;
        promo.promotedGamePageAddress = "file:///etc/passwd";
        promo.Cross_1();
        EXPECT_EQ(capture.count(Severity::Warning), 1);
    }
    // The whole list is compared, which shows both that the store address was opened once and that
    // the refused one never reached the system.
    EXPECT_EQ(os.openedAddresses(), std::vector<std::string>{"market://details?id=com.ironlap.frostrally"});
    promo.CancelPromo();
    EXPECT_FALSE(promo.object().activeSelf());
}

TEST_F(MenuComponentsTest, TheBarScalesWithItsValueAndAButtonIsAimedByName) {
    Slider3D& bar = object("Bar").addComponent<Slider3D>();
    SceneObject& fill = object("Fill", &bar.object());
    SceneObject& frame = object("Frame", &bar.object());
    // A starting width other than 1 shows that the value multiplies the authored scale and does
    // not replace it: 2 * 0.25 gives 0.5.
    fill.transform().setLocalScale({2, 1, 1});
    bar.sliderTransform = &fill;
    bar.frameTransform = &frame;
    frames(1);
    EXPECT_FALSE(fill.activeSelf());
    EXPECT_FALSE(frame.activeSelf());
    bar.Activate();
    // The value is only stored here; the fill takes its new width in the frame that follows.
    bar.sliderValue = 0.25f;
    frames(1);
    EXPECT_TRUE(frame.activeSelf());
    EXPECT_FLOAT_EQ(fill.transform().localScale().x, 0.5f);

    // The first keeper's targetName is left at its default, and the object it must find by that
    // default is the one called "Store".
    SceneObject& garage = object("Store");
    Button& button = object("Buy").addComponent<Button>();
    ButtonTargetKeeper& keeper = button.object().addComponent<ButtonTargetKeeper>();
    keeper.buttonMessage = &button;
    // This keeper shares the button with the first one, so a failed search that cleared the target
    // could show in the last check.
    ButtonTargetKeeper& lost = object("Lost").addComponent<ButtonTargetKeeper>();
    lost.buttonMessage = &button;
    lost.targetName = "NoSuchObject";  // leaves the target as it was
    frames(1);
    EXPECT_EQ(button.target.get(), &garage);
}

TEST_F(MenuComponentsTest, TheNameFieldsStoreASubmittedNameUpperCasedAndNeverAnEmptyOne) {
    UiSystem::install(world);
    SceneObject& options = object("Options");
    // The object stays inactive while the field gets its input and label. Activating it afterwards
    // is what fills the label, which is read at once with no frame between.
    options.setActive(false);
    OptionPlayerNameInput& field = options.addComponent<OptionPlayerNameInput>();
    TextInput& input = object("Input", &options).addComponent<TextInput>();
    Label& label = object("Label", &options).addComponent<Label>();
    field.input = &input;
    field.label = &label;
    options.setActive(true);
    EXPECT_EQ(label.text, "PLAYER") << "no name stored yet";
    Settings settings = gameSettings();
    struct Case {
        const char* typed;
        const char* stored;
    };
    // The order matters, because each case starts from the name the one before it stored: the
    // empty and the blank entry must both leave "ANN". Outer blanks are cut while the two inner
    // spaces of "Zoe  Q" stay, and 21 letters are cut to the first 16.
    for (const Case& c : std::initializer_list<Case>{{"ann", "ANN"},
                                                     {"", "ANN"},
                                                     {"  \t ", "ANN"},
                                                     {"  Zoe  Q ", "ZOE  Q"},
                                                     {"abcdefghijklmnopqrstu", "ABCDEFGHIJKLMNOP"}}) {
        input.value = c.typed;
        field.OnSubmit();
        EXPECT_EQ(settings.get(SettingsKeys::PlayerName), c.stored) << c.typed;
    }

    PlayersName& naming = object("Naming").addComponent<PlayersName>();
    naming.input = &input;
    // The naming component uses the same input as the options field, and activating it selects
    // that input without a click.
    naming.Activate();
    EXPECT_TRUE(input.isSelected()) << "the naming window's field takes the keyboard";
    input.value = "bo";
    naming.OnSubmit();
    EXPECT_EQ(settings.get(SettingsKeys::PlayerName), "BO");
}

}  // namespace
}  // namespace ironlap::testing
