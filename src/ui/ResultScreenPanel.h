#pragma once
// The result window of a race scene: the six cars by place, and either the win elements or the
// lose elements with their message. A won level is recorded in the saved progress: the win is
// counted (the next level opens in the garage) and the current level advances.
//
// The places are those the cars crossed the line at: a car that has finished keeps the place it
// finished in, however the cars still racing drive on (its place on the track keeps changing
// after the line). Cars still racing fill the rows below, in their order on the track.

#include <string>
#include <vector>

#include "core/RaceResults.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Label.h"
#include "track/TrackData.h"

namespace ironlap {

/// One row of the table.
class ResultRecord : public Component {
public:
    Ref<Label> number;  ///< the place number (authored, never changed)
    Ref<Label> name;    ///< the car's nickname

    static void describe(ComponentType<ResultRecord>& t) {
        t.name("ResultRecord").field("number", &ResultRecord::number).field("name", &ResultRecord::name);
    }
};

class ResultScreenPanel : public RaceResults {
public:
    Vec4 commonColor{1, 1, 1, 1};                ///< rows of the other cars
    Vec4 playerColor{1, 0.8f, 0.2f, 1};          ///< the player's row
    std::vector<Ref<ResultRecord>> Entries;      ///< one row per place, first place first
    std::vector<Ref<SceneObject>> WinElements;   ///< shown after a win, hidden after a loss
    std::vector<Ref<SceneObject>> LoseElements;  ///< shown after a loss, hidden after a win
    Ref<Label> LoseLabelToAddPlace;              ///< the loss message
    std::string LoseHeaderText = "YOU CAN ADVANCE TO NEXT LEVEL ONLY BY WINNING THIS LEVEL.\n YOU PLACED ";
    std::vector<std::string> placeWords{"FIRST", "SECOND",  "THIRD",  "FOURTH", "FIFTH",
                                        "SIXTH", "SEVENTH", "EIGHTH", "NINTH",  "TENTH"};
    Ref<Label> WinLabelToAddRaceNumber;  ///< the win message
    std::string WinHeaderText = "PREPARE FOR FASTER CARS IN NEXT RACE ";
    Ref<TrackData> trackData;  ///< the scene's track registry, found at creation

    /// The number of levels (the last one won advances nothing).
    static constexpr int kTotalLevels = 4;

    /// Fills the table and shows the win or the lose elements.
    void UpdateControlls() override;
    void ShowWinElements();
    void ShowLoseElements(int playersPlace);

    static void describe(ComponentType<ResultScreenPanel>& t);

protected:
    void created() override;
};

}  // namespace ironlap
