#pragma once
// A car's engine sound and its one-shot effect sounds. It sits on a child object of the car and
// follows the car's fake gear: gears 1 to 5 each have an engine loop, a gear change cross-fades
// from the old loop to the new one over half a second (the new one rises from 0 to full while the
// old one falls to half and is then cut), and the current loop's pitch rises with the torque
// schedule's curve and with any speed above the car's nominal top speed. During the countdown the
// car plays a warm-up loop instead. Respawn, ricochet and bullet-hit sounds share one positional
// source, each replacing whatever it played.
//
// The seven sources are made at start on this component's object. Every frame's work only sets
// volumes and pitches: nothing is allocated once the race runs.

#include <array>
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Random.h"
#include "platform/engine/Ref.h"

namespace ironlap {

class SimpleVehicle;
class SoundSource;

class CarSoundController : public Component {
public:
    // ---- clips (asset paths, "sounds/engine_1.wav") ----
    std::string warmingEngineSound;  ///< warm-up loop played during the countdown
    std::string engine1Sound, engine2Sound, engine3Sound, engine4Sound, engine5Sound;  ///< gears 1 to 5
    std::string respawnSound, ricochetSound, bulletHitAudio;

    // ---- sources, made at start ----
    Ref<SoundSource> warmingEngineAudio;
    Ref<SoundSource> engine1Audio, engine2Audio, engine3Audio, engine4Audio, engine5Audio;
    Ref<SoundSource> effectAudio;

    Ref<SimpleVehicle> vehicle;               ///< the car on this object's parent, found at start
    int currentGear = 0;                      ///< the gear whose loop is current; 0: no engine loop
    bool isNeedToUpdateEngineSounds = false;  ///< the engine follows the car (off in the countdown)
    bool shiftingGear = false;                ///< a gear-change cross-fade is running
    float opponentMaxVolume = 0.3f;           ///< engine volume of a bot's car
    float playerMaxVolume = 0.5f;             ///< engine volume of the player's car
    float engineMaxVolume = 0.3f;             ///< the one of the two that applies to this car

    /// Length of the cross-fade at a gear change, s.
    static constexpr float kShiftTime = 0.5f;

    /// Engine off, warm-up loop on (the car's countdown).
    void CountDownStart();
    /// Warm-up off, the engine follows the car (bus event, six raises at "GO!"; repeats change nothing).
    void CountDownFinished();
    /// Stops the cross-fade and every engine loop; currentGear = 0.
    void Reset();
    void OnRespawn();
    void PlayRicochetSound();
    void PlayBulletHitSound();
    /// Follows the car's gear and sets the current loop's pitch (every frame while racing).
    void UpdateSound();
    /// Switches the engine to gear `gear`: at once from silence, otherwise by a cross-fade.
    void SwitchEngineSounds(int gear);

    /// The source of engine gear 1..5, or null for any other gear.
    SoundSource* engineAudio(int gear) const;

    static void describe(ComponentType<CarSoundController>& t);

protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void frameUpdate() override;

private:
    SoundSource& addSource(const std::string& clip, bool looping);
    void startShift(int gear);
    void stepShift();

    // The cross-fade (ShiftGears): kept as plain state and stepped from frameUpdate, so that a
    // gear change costs no timed sequence (a coroutine frame) while the cars race.
    int shiftFrom_ = 0;
    int shiftTo_ = 0;
    float shiftTimer_ = 0;
    uint64_t shiftStartFrame_ = 0;
    Random random_;  ///< the effect sounds' own variation: sound never moves the race's random numbers
};

}  // namespace ironlap
