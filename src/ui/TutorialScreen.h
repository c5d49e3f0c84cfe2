#pragma once
// The tutorial window: a short book of help pages with previous, next and quit buttons. Next on
// the last page quits; quitting tells `eventsReceiver` ("TutorQuitButtonPressed": the main menu,
// which closes the window, or the race's GameTutorial).

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace ironlap {

class TutorialScreen : public Component {
public:
    std::vector<Ref<SceneObject>> screens;  ///< the pages, in order
    int currentScreenNumber = 0;            ///< index of the page shown
    Ref<SceneObject> prevButton;
    Ref<SceneObject> nextButton;
    Ref<SceneObject> quitButton;
    Ref<SceneObject> eventsReceiver;  ///< told "TutorQuitButtonPressed" when the player quits

    void NextButtonPressed();
    void PreviousButtonPressed();
    void QuitButtonPressed();

    static void describe(ComponentType<TutorialScreen>& t);

protected:
    /// Shows the current page only, and the buttons that fit it (previous hidden on the first
    /// page, next replaced by quit on the last).
    void start() override;

private:
    int lastPage() const { return static_cast<int>(screens.size()) - 1; }
    void showPage(int index, bool on);
    void showButtons();
};

}  // namespace ironlap
