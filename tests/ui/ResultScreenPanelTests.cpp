// The result window: the table by the places the cars crossed the line at, the win and lose
// looks, and what a win or a loss writes to the saved progress.
#include <gtest/gtest.h>

#include "core/Settings.h"
#include "platform/engine/Diagnostics.h"
#include "platform/store/MemorySettingsStore.h"
#include "support/RaceTest.h"
#include "ui/ResultScreenPanel.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap::testing {
namespace {

// Differs from both colours given to the panel, so a row that still has it was not recoloured.
const Vec4 kAuthored{1, 0.8f, 0, 1};

// Builds a complete result window around six cars. The plain pointers refer to objects created in
// the test's world, so they are good only as long as that world is.
class ResultScreenTest : public RaceTest {
protected:
    std::vector<SimpleVehicle*> cars;
    ResultScreenPanel* panel = nullptr;
    SceneObject* winTitle = nullptr;
    SceneObject* loseTitle = nullptr;
    Label* winLabel = nullptr;
    Label* loseLabel = nullptr;

    ResultScreenTest() {
        for (int i = 0; i < 6; ++i) {
            SimpleVehicle& car = addCar("Car" + std::to_string(i + 1), Vec3(float(i) * 5, 0, 0), 0,
                                        {.health = false, .player = i == 0});
            car.showSpeed = i == 0;
            // Car objects are numbered from 1 but bots from the index, so "Car2" is "BOT1". An
            // entry's index in race() is therefore the bot's number, and index 0 is the player.
            car.nickName = i == 0 ? "PLAYER" : "BOT" + std::to_string(i);
            cars.push_back(&car);
        }
        // Comes after the loop, when all six cars exist, and before the panel is handed the track
        // data.
        collect();
        SceneObject& window = world.createObject("Result");
        panel = &window.addComponent<ResultScreenPanel>();
        panel->trackData = track;
        panel->commonColor = {0.5f, 0.5f, 0.5f, 1};
        panel->playerColor = {0, 1, 1, 1};
        for (int row = 1; row <= 6; ++row) {
            SceneObject& r = world.createObject("Row" + std::to_string(row), &window);
            ResultRecord& record = r.addComponent<ResultRecord>();
            record.number = &world.createObject("Number", &r).addComponent<Label>();
            record.number->text = std::to_string(row);
            record.name = &world.createObject("Name", &r).addComponent<Label>();
            // Number and name start in the same colour, so that a test can see whether the panel
            // recoloured each of them.
            record.number->color = record.name->color = kAuthored;
            panel->Entries.emplace_back(&record);
        }
        // Both titles start active, so finding one hidden proves that the panel did it. The test
        // without a registry relies on finding both still shown.
        winTitle = &world.createObject("WinTitle", &window);
        loseTitle = &world.createObject("LoseTitle", &window);
        winLabel = &world.createObject("WinMessage", winTitle).addComponent<Label>();
        loseLabel = &world.createObject("LoseMessage", loseTitle).addComponent<Label>();
        panel->WinElements = {winTitle};
        panel->LoseElements = {loseTitle};
        panel->WinLabelToAddRaceNumber = winLabel;
        panel->LoseLabelToAddPlace = loseLabel;
    }

    /// Cars in order: finished ones with the place they crossed at, the others on the track.
    void race(const std::vector<std::pair<bool, int>>& finishedAndPlace) {
        // The list needs an entry for each of the six cars, in the order of cars; its length is
        // not checked, and a shorter one would be read past its end.
        for (size_t i = 0; i < cars.size(); ++i) {
            // The flag is set first because it chooses which place is written next. The other
            // place field keeps its old value: {true, 5} sets placeAtFinish to 5 and leaves
            // currentPlaceOnTheTrack alone.
            cars[i]->isFinished = finishedAndPlace[i].first;
            (cars[i]->isFinished ? cars[i]->placeAtFinish : cars[i]->currentPlaceOnTheTrack) =
                finishedAndPlace[i].second;
        }
    }
    // Rows count from 1 as on the screen, entries from 0. Row 0 would wrap to a huge index, so it
    // must not be asked for.
    std::string nameIn(int row) const { return panel->Entries[size_t(row - 1)]->name->text; }
    Vec4 colourOf(int row) const { return panel->Entries[size_t(row - 1)]->name->color; }
};

TEST_F(ResultScreenTest, AWinCountsTheLevelOnceAndAdvancesIt) {
    struct Case {
        int level, winLevels;
        int expectLevel, expectWinLevels;
    };
    const Case cases[] = {
        {1, 0, 2, 1},  // the highest open level: the next one opens
        {1, 3, 2, 3},  // an earlier level again: nothing opens
        {4, 3, 4, 4},  // the last level: counted, and the level stays 4
        {0, 0, 1, 0},  // no level stored yet (a race started without the garage)
    };
    // Both keys are written afresh in each pass, so the cases do not depend on one another,
    // although they share one panel and one store.
    for (const Case& c : cases) {
        // Packs both inputs into one number for the failure message: level 4 with 3 levels won is
        // shown as 43.
        SCOPED_TRACE(c.level * 10 + c.winLevels);
        gameSettings().set(SettingsKeys::LevelNumber, c.level);
        gameSettings().set(SettingsKeys::WinLevels, c.winLevels);
        race({{true, 1}, {false, 2}, {false, 3}, {false, 4}, {false, 5}, {false, 6}});
        panel->UpdateControlls();
        EXPECT_EQ(stored("LevelNumber"), c.expectLevel);
        EXPECT_EQ(stored("WinLevels"), c.expectWinLevels);
        EXPECT_TRUE(winTitle->activeSelf());
        EXPECT_FALSE(loseTitle->activeSelf());
        EXPECT_EQ(winLabel->text, "PREPARE FOR FASTER CARS IN NEXT RACE ");
        EXPECT_EQ(nameIn(1), "PLAYER");
        // The player is in this row after a win, and even so it does not get playerColor.
        EXPECT_EQ(colourOf(1), kAuthored);  // the first row keeps its authored colours
        EXPECT_EQ(colourOf(2), panel->commonColor);
    }
    // The value -1 means that the key was never stored: four wins in a row leave this counter
    // untouched, while a loss raises it.
    EXPECT_EQ(stored("rateCounter"), -1);
}

/// A store that notes, for every write, which group of writes (counted from 1) it belongs to; 0
/// for a write made on its own.
class GroupWatchingStore : public SettingsStore {
public:
    // Only the three setters add to this list, in the order of the calls. Reads and deletions pass
    // straight through to the store in memory.
    std::vector<std::pair<std::string, int>> writes;

    int getInt(std::string_view key, int fallback) const override { return memory_.getInt(key, fallback); }
    void setInt(std::string_view key, int value) override {
        // The number of the open group is noted while depth_ is not zero, and 0 otherwise, even if
        // earlier groups have been counted.
        writes.emplace_back(key, depth_ ? groups_ : 0);
        memory_.setInt(key, value);
    }
    float getFloat(std::string_view key, float fallback) const override {
        return memory_.getFloat(key, fallback);
    }
    void setFloat(std::string_view key, float value) override {
        writes.emplace_back(key, depth_ ? groups_ : 0);
        memory_.setFloat(key, value);
    }
    std::string getString(std::string_view key, std::string_view fallback) const override {
        return memory_.getString(key, fallback);
    }
    void setString(std::string_view key, std::string_view value) override {
        writes.emplace_back(key, depth_ ? groups_ : 0);
        memory_.setString(key, value);
    }
    bool hasKey(std::string_view key) const override { return memory_.hasKey(key); }
    void deleteKey(std::string_view key) override { memory_.deleteKey(key); }
    void deleteAll() override { memory_.deleteAll(); }
    std::vector<std::string> keysStartingWith(std::string_view prefix) const override {
        return memory_.keysStartingWith(prefix);
    }
    // Only the outermost begin starts a new group: the comparison uses the depth before it is
    // raised and adds 1 just when that was zero. Begin, begin, end, end, begin gives group 1 to
    // everything in the nested pair and group 2 after the last begin.
    void beginGroup() override { groups_ += depth_++ == 0; }
    // Needs an earlier beginGroup to match it, since a depth below zero would also count as being
    // inside a group.
    void endGroup() override { --depth_; }

private:
    MemorySettingsStore memory_;
    int depth_ = 0;
    int groups_ = 0;
};

TEST_F(ResultScreenTest, AWinSavesTheLevelsWonAndTheNextLevelAsOneWrite) {
    auto watching = std::make_unique<GroupWatchingStore>();
    // The reference is taken before ownership moves to the installed store, so the test can still
    // read the list of writes afterwards.
    GroupWatchingStore& watched = *watching;
    watched.setInt("LevelNumber", 2);
    watched.setInt("WinLevels", 1);
    // The two writes that prepare the test are dropped, leaving only the panel's own in the list.
    watched.writes.clear();
    auto previous = installSettingsStore(std::move(watching));
    race({{true, 1}, {false, 2}, {false, 3}, {false, 4}, {false, 5}, {false, 6}});
    panel->UpdateControlls();
    // A kill between two separate writes would leave level 3 open and the player still on
    // level 2, or on level 3 with it locked.
    const std::vector<std::pair<std::string, int>> expected{{"WinLevels", 1}, {"LevelNumber", 1}};
    EXPECT_EQ(watched.writes, expected);
    EXPECT_EQ(watched.getInt("LevelNumber", 0), 3);
    // Puts the earlier store back for whatever runs next. The watching store is handed back and
    // destroyed here, so watched must not be used after this line. The checks above are EXPECTs,
    // so a failing one still reaches this step.
    installSettingsStore(std::move(previous));
}

TEST_F(ResultScreenTest, TheTableShowsThePlaceThePlayerCrossedTheLineAt) {
    gameSettings().set(SettingsKeys::LevelNumber, 2);
    gameSettings().set(SettingsKeys::rateCounter, 2);
    // The player crossed fifth and drove on past everyone still racing: on the track it is first.
    race({{true, 5}, {true, 1}, {true, 3}, {true, 2}, {true, 4}, {false, 2}});
    // The player has finished, so race() set only its finishing place. This gives it a conflicting
    // place on the track, which would put it in row 1 if the table used that one.
    cars[0]->currentPlaceOnTheTrack = 1;
    panel->UpdateControlls();
    // Finished cars are ordered by their places 1 to 5. BOT5 is second on the track but still
    // racing, so it goes below all of them.
    EXPECT_EQ((std::vector<std::string>{nameIn(1), nameIn(2), nameIn(3), nameIn(4), nameIn(5), nameIn(6)}),
              (std::vector<std::string>{"BOT1", "BOT3", "BOT2", "BOT4", "PLAYER", "BOT5"}));
    EXPECT_EQ(colourOf(5), panel->playerColor);
    EXPECT_EQ(panel->Entries[4]->number->color, panel->playerColor);
    EXPECT_EQ(colourOf(6), panel->commonColor);
    EXPECT_FALSE(winTitle->activeSelf());
    EXPECT_TRUE(loseTitle->activeSelf());
    EXPECT_EQ(loseLabel->text,
              "YOU CAN ADVANCE TO NEXT LEVEL ONLY BY WINNING THIS LEVEL.\n YOU PLACED FIFTH");
    EXPECT_EQ(stored("rateCounter"), 3);
    EXPECT_EQ(stored("LevelNumber"), 2);  // a loss advances nothing

    race({{true, 6}, {true, 1}, {true, 2}, {true, 3}, {true, 4}, {true, 5}});
    panel->UpdateControlls();
    EXPECT_EQ(nameIn(6), "PLAYER");
    // The tail compared is six characters long, the space included, so that only a whole last word
    // can match.
    EXPECT_EQ(loseLabel->text.substr(loseLabel->text.size() - 6), " SIXTH");
    EXPECT_EQ(stored("rateCounter"), 4);
}

TEST_F(ResultScreenTest, WithoutTheTrackRegistryItSaysSoAndLeavesTheWindowAlone) {
    panel->trackData.reset();
    DiagnosticCapture capture;
    panel->UpdateControlls();
    // An ASSERT, because the next check reads the first entry and needs it to exist.
    ASSERT_EQ(capture.entries().size(), 1u);
    EXPECT_EQ(capture.entries()[0].text,
              " = = = = = = = = = = = = Can't find TrackData = = = = = = = = = = = = = ");
    // The fixture gives the name labels no text, so an empty one shows that the table was not
    // filled.
    EXPECT_EQ(nameIn(1), "");
    EXPECT_TRUE(winTitle->activeSelf());
    EXPECT_TRUE(loseTitle->activeSelf());
    EXPECT_EQ(stored("LevelNumber"), -1);
}

}  // namespace
}  // namespace ironlap::testing
