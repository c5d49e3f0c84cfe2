/*
 * Pages through a list of objects by activating one and deactivating the rest, with
 * currentScreenNumber as the shared index. start() brings every page and button into step with
 * that index; after that the button handlers switch only the two pages involved and the buttons
 * affected. Quitting only sends a message: closing the window is left to the receiver.
 */
#include "ui/TutorialScreen.h"

#include <algorithm>

#include "platform/engine/Diagnostics.h"

namespace ironlap {
namespace {

// An unset reference is skipped, so a window may do without one of its buttons or pages.
void show(const Ref<SceneObject>& o, bool on) {
    if (SceneObject* object = o.get()) object->setActive(on);
}

}  // namespace

void TutorialScreen::describe(ComponentType<TutorialScreen>& t) {
    using T = TutorialScreen;
    t.name("TutorialScreen")
        .field("screens", &T::screens)
        .field("currentScreenNumber", &T::currentScreenNumber)
        .range(0, 1000)
        .field("prevButton", &T::prevButton)
        .field("nextButton", &T::nextButton)
        .field("quitButton", &T::quitButton)
        .field("eventsReceiver", &T::eventsReceiver)
        .message("NextButtonPressed", &T::NextButtonPressed)
        .message("PreviousButtonPressed", &T::PreviousButtonPressed)
        .message("QuitButtonPressed", &T::QuitButtonPressed);
}

void TutorialScreen::start() {
    // With no pages lastPage() is -1; the inner max keeps the upper bound at 0, because std::clamp
    // needs bounds in order. The loop then shows nothing, and showButtons() offers only quit.
    currentScreenNumber = std::clamp(currentScreenNumber, 0, std::max(0, lastPage()));
    for (int i = 0; i <= lastPage(); ++i) showPage(i, i == currentScreenNumber);
    showButtons();
}

void TutorialScreen::showPage(int index, bool on) {
    if (index >= 0 && index <= lastPage()) show(screens[static_cast<size_t>(index)], on);
}

void TutorialScreen::showButtons() {
    const bool last = currentScreenNumber >= lastPage();
    show(prevButton, currentScreenNumber > 0);
    show(nextButton, !last);
    show(quitButton, last);
}

void TutorialScreen::NextButtonPressed() {
    // This also catches an empty book, where 0 >= -1, so the index never moves past the end.
    if (currentScreenNumber >= lastPage()) {
        QuitButtonPressed();
        return;
    }
    showPage(currentScreenNumber, false);
    ++currentScreenNumber;
    showPage(currentScreenNumber, true);
    if (currentScreenNumber == lastPage()) {
        show(nextButton, false);
        show(quitButton, true);
    }
    if (currentScreenNumber > 0) show(prevButton, true);
}

void TutorialScreen::PreviousButtonPressed() {
    if (currentScreenNumber <= 0) return;
    showPage(currentScreenNumber, false);
    --currentScreenNumber;
    showPage(currentScreenNumber, true);
    if (currentScreenNumber == 0) show(prevButton, false);
    // With three pages, going from 2 to 1 brings next back and hides quit; going from 1 to 0
    // repeats that without effect and hides previous.
    if (currentScreenNumber != lastPage()) {
        show(nextButton, true);
        show(quitButton, false);
    }
}

void TutorialScreen::QuitButtonPressed() {
    if (SceneObject* receiver = eventsReceiver.get())
        receiver->send("TutorQuitButtonPressed", {}, Reach::Self, Receiver::Required);
    else
        logWarning("TutorialScreen on '" + object().path() +
                   "' has no eventsReceiver: nobody is told it was quit");
}

}  // namespace ironlap
