#pragma once
// Stand-ins for the components a test world needs but the library under test does not build: the
// car's health and the pickups (the combat layer's), the screens, results, volumes and adverts the
// race flow calls (the screens' and options' layers), a collider for trigger reports, and probes
// that count what the game raised or broadcast.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/GameEvent.h"
#include "core/HealthStatus.h"
#include "core/PickupStatus.h"
#include "core/RaceAdverts.h"
#include "core/RaceResults.h"
#include "core/RaceScreens.h"
#include "core/RaceVolumes.h"
#include "core/SharedTypes.h"
#include "platform/engine/Component.h"

namespace ironlap::testing {

/// The frame time of the game's headless runs, s.
constexpr float kFrame = 1.0f / 60.0f;

/// Stands in for the car's health component.
class TestHealth : public Component, public HealthStatus {
public:
    bool alive = true;
    bool damaged = false;
    bool carIsAlive() const override { return alive; }
    bool carIsDamaged() const override { return damaged; }
    static void describe(ComponentType<TestHealth>& t) { t.name("TestHealth"); }
};

/// Stands in for a pickup lying on the track.
class TestPickup : public Component, public PickupStatus {
public:
    bool active = true;
    int forwardWaypoint = 0;
    BonusType kind = BonusType::Nitro;
    bool pickupIsActive() const override { return active; }
    int pickupForwardWaypoint() const override { return forwardWaypoint; }
    BonusType pickupKind() const override { return kind; }
    static void describe(ComponentType<TestPickup>& t) { t.name("TestPickup"); }
};

/// Stands in for a car's collider (any component does for a trigger report).
class TestCollider : public Component {};

/// The calls made to the screens, results, volumes and adverts stand-ins, in order, in one log.
struct CallLog {
    std::vector<std::string> calls;
    int count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
};

class TestScreens : public RaceScreens {
public:
    CallLog* log = nullptr;
    void ShowResultScreen() override { log->calls.push_back("ShowResultScreen"); }
    void ShowCrashScreen() override { log->calls.push_back("ShowCrashScreen"); }
    void ShowRaceUI() override { log->calls.push_back("ShowRaceUI"); }
    void ShowPauseWindow() override { log->calls.push_back("ShowPauseWindow"); }
    void HidePauseWindow() override { log->calls.push_back("HidePauseWindow"); }
};

class TestResults : public RaceResults {
public:
    CallLog* log = nullptr;
    void UpdateControlls() override { log->calls.push_back("UpdateControlls"); }
};

class TestAdverts : public RaceAdverts {
public:
    CallLog* log = nullptr;
    void HideBannerAd() override { log->calls.push_back("HideBannerAd"); }
};

/// Volume settings with a player's music volume of 0.8; volumes are logged as "%g".
class TestVolumes : public RaceVolumes {
public:
    CallLog* log = nullptr;
    float musicVolume = 0.8f;
    void ResetVolumes() override { log->calls.push_back("ResetVolumes"); }
    void ChangeMusicVolume(float v) override { log->calls.push_back("ChangeMusicVolume " + text(v)); }
    void ChangeMusicVolumeTemporary(float v) override {
        log->calls.push_back("ChangeMusicVolumeTemporary " + text(v));
    }
    void ChangeSfxVolumeTemporary(float v) override {
        log->calls.push_back("ChangeSfxVolumeTemporary " + text(v));
    }
    void StartMusic() override { log->calls.push_back("StartMusic"); }
    float playerMusicVolume() const override { return musicVolume; }
    static std::string text(float v);
};

/// Counts raises of one bus event while alive.
class EventCounter {
public:
    explicit EventCounter(GameEvent& e) : event_(e) { event_.subscribe(this, &EventCounter::count); }
    ~EventCounter() { event_.unsubscribe(this, &EventCounter::count); }
    int n = 0;

private:
    void count() { ++n; }
    GameEvent& event_;
};

/// Counts raises of the bus events the race flow raises.
class BusProbe : public Component {
public:
    int countdownStarted = 0, countDownFinished = 0, levelLoaded = 0, killAnimationEnded = 0,
        beforeSceneChanged = 0;
    std::function<void()> onKillAnimationEnded;
    void CountdownStarted() { ++countdownStarted; }
    void CountDownFinished() { ++countDownFinished; }
    void LevelLoaded() { ++levelLoaded; }
    void KillAnimationEnded() {
        ++killAnimationEnded;
        if (onKillAnimationEnded) onKillAnimationEnded();
    }
    void GameBeforeSceneChanged() { ++beforeSceneChanged; }

protected:
    void onEnable() override;
    void onDisable() override;
};

/// Records the by-name messages a car broadcasts to its children.
class MessageProbe : public Component {
public:
    std::vector<std::string> got;
    void StartHandBraking(float coeff) { got.push_back("StartHandBraking " + std::to_string(coeff)); }
    void OnFinish() { got.push_back("OnFinish"); }
    static void describe(ComponentType<MessageProbe>& t) {
        t.name("MessageProbe")
            .message("StartHandBraking", &MessageProbe::StartHandBraking)
            .message("OnFinish", &MessageProbe::OnFinish);
    }
};

}  // namespace ironlap::testing
