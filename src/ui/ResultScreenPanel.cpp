#include "ui/ResultScreenPanel.h"

#include <algorithm>

#include "core/Settings.h"
#include "platform/engine/Diagnostics.h"
#include "platform/engine/World.h"
#include "platform/ui/Label.h"
#include "track/TrackData.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {
namespace {

constexpr const char* kNoTrackData =
    " = = = = = = = = = = = = Can't find TrackData = = = = = = = = = = = = = ";

void setActive(const std::vector<Ref<SceneObject>>& objects, bool on) {
    for (const Ref<SceneObject>& o : objects)
        if (o) o->setActive(on);
}

/// The cars in the order of the table: those that finished by the place they crossed the line
/// at, then those still racing by their place on the track; ties keep the registry's order.
std::vector<SimpleVehicle*> tableOrder(const TrackData& track) {
    std::vector<SimpleVehicle*> cars;
    for (size_t i = 0; i < track.vehicles.size(); ++i)
        if (SimpleVehicle* car = track.vehicleAt<SimpleVehicle>(i)) cars.push_back(car);
    std::stable_sort(cars.begin(), cars.end(), [](const SimpleVehicle* a, const SimpleVehicle* b) {
        if (a->isFinished != b->isFinished) return a->isFinished;
        return a->isFinished ? a->placeAtFinish < b->placeAtFinish
                             : a->currentPlaceOnTheTrack < b->currentPlaceOnTheTrack;
    });
    return cars;
}

}  // namespace

void ResultScreenPanel::describe(ComponentType<ResultScreenPanel>& t) {
    using R = ResultScreenPanel;
    t.name("ResultScreenPanel")
        .field("commonColor", &R::commonColor)
        .field("playerColor", &R::playerColor)
        .field("Entries", &R::Entries)
        .field("WinElements", &R::WinElements)
        .field("LoseElements", &R::LoseElements)
        .field("LoseLabelToAddPlace", &R::LoseLabelToAddPlace)
        .field("LoseHeaderText", &R::LoseHeaderText)
        .field("placeWords", &R::placeWords)
        .field("WinLabelToAddRaceNumber", &R::WinLabelToAddRaceNumber)
        .field("WinHeaderText", &R::WinHeaderText)
        .message("UpdateControlls", &R::UpdateControlls)
        .message("ShowWinElements", &R::ShowWinElements)
        .message("ShowLoseElements", &R::ShowLoseElements);
}

void ResultScreenPanel::created() {
    trackData.reset(world().findComponent<TrackData>());
    if (!trackData) logError(kNoTrackData);
}

void ResultScreenPanel::UpdateControlls() {
    const TrackData* track = trackData.get();
    if (!track) {
        logError(kNoTrackData);
        return;
    }
    int playersPlace = 0;
    const std::vector<SimpleVehicle*> cars = tableOrder(*track);
    for (size_t row = 0; row < cars.size() && row < Entries.size(); ++row) {
        const SimpleVehicle& car = *cars[row];
        ResultRecord* record = Entries[row].get();
        if (!record) continue;
        if (Label* name = record->name.get()) name->setText(car.nickName);
        if (car.showSpeed) playersPlace = static_cast<int>(row) + 1;
        if (row == 0) continue;  // the first-place row keeps its authored colours
        const Vec4 colour = car.showSpeed ? playerColor : commonColor;
        for (Label* label : {record->number.get(), record->name.get()})
            if (label) label->color = colour;
    }
    if (playersPlace > 1)
        ShowLoseElements(playersPlace);
    else
        ShowWinElements();  // first, or no car is the player's
}

void ResultScreenPanel::ShowLoseElements(int playersPlace) {
    const int place = std::clamp(playersPlace, 1, static_cast<int>(std::max<size_t>(placeWords.size(), 1)));
    setActive(LoseElements, true);
    setActive(WinElements, false);
    const std::string word =
        place <= static_cast<int>(placeWords.size()) ? placeWords[size_t(place - 1)] : "";
    if (Label* label = LoseLabelToAddPlace.get()) label->setText(LoseHeaderText + word);
    gameSettings().add(SettingsKeys::rateCounter, 1);  // nothing reads the count of lost races
}

void ResultScreenPanel::ShowWinElements() {
    setActive(LoseElements, false);
    setActive(WinElements, true);
    Settings settings = gameSettings();
    {
        // The win and the next level are saved as one: a game killed here never opens the next
        // level without moving on to it, nor moves on without having counted the win.
        auto together = settings.group();
        // "WinLevels" counts the levels won in order: winning the highest open level opens the next.
        const int level = settings.get(SettingsKeys::LevelNumber, 0);
        if (settings.get(SettingsKeys::WinLevels, 0) < level) settings.add(SettingsKeys::WinLevels, 1);
        if (level < kTotalLevels) settings.set(SettingsKeys::LevelNumber, level + 1);
    }
    if (Label* label = WinLabelToAddRaceNumber.get()) label->setText(WinHeaderText);
}

}  // namespace ironlap
