#pragma once
// The player's sound cues: what happens to the player's car, heard on six channels of its own.
// It listens only to the game event bus (every event there is about the player) and gives each
// channel a rule for a cue that arrives while the channel is busy:
//   - instantEvents: a new one-shot cuts the current one off;
//   - hazardWarning: a warning plays only on a silent channel, otherwise it is dropped;
//   - mentor (announcer lines): plays only while both mentor and hazardWarning are silent;
//   - effectAudio: the nitro whine, rising while the nitro burns and falling six times as fast
//     after it, and the nitro-refused sound;
//   - nitroStartAudio, coinCollectedAudio: one clip each, restarted by every event.
// A rocket or gunfire warning says "watch out" at once and names the danger 0.8 s later.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ironlap {

class SoundSource;

class PlayerSFX : public Component {
public:
    // ---- clips (asset paths), in the order they are authored ----
    std::string nitroStartSound, nitroPitchSound, nitroAbortSound, emptyClipSound, coinCollectedSound;
    std::string mentorAmmoAdded, mentorBoostAdded, mentorBoostEngaged, mentorBoostDepleted, mentorRepaired;
    std::string watchOut, incomingMissile, underFire, outOfAmmo, shieldActivated, frozen, playerKilled;
    std::string frozenTapSound, unfrozenSound;

    /// The nitro whine's pitch now, from its start value up to its top and back down to its floor.
    float currentNitroPitch = 0.5f;
    float startNitroPitch = 0.75f;
    float maxNitroPitch = 1.25f;
    float nitroPitchChangeSpeed = 0.1f;  ///< a tenth of it is added every round (0.01 s) of the rise
    /// The whine's floor: the fall ends here and the whine stops.
    static constexpr float kNitroPitchFloor = 0.5f;
    /// Delay of the named warning after "watch out", s.
    static constexpr float kWarningDelay = 0.8f;

    // ---- bus handlers ----
    void PlayerNitroActivated();
    void PlayerNitroDeActivated();
    void OnPlayerRespawn();
    void PlayerRestart();
    void PlayerNitroAborted();
    void PlayerNitroDepleted();
    void PlayerBoostAdded();
    void PlayerBoostEngaged();
    void PlayerAmmoAdded();
    void PlayerOutOfAmmo();
    void PlayerRepaired();
    void PlayerShieldActivated();
    void PlayerFrozen();
    void EmptyClip();
    void PlayerFrozenTap();
    void PlayerUnfrozen();
    void PlayerKilled();
    void CoinCollected();
    void PlayerRocketTriggered();
    void TakingGunFire();
    /// The delayed warnings (by-name, 0.8 s after their trigger).
    void RocketWarning();
    void GunFireWarning();

    /// The channels, for tests and tools; null before start.
    SoundSource* effectChannel() const { return effectAudio_.get(); }
    SoundSource* nitroStartChannel() const { return nitroStartAudio_.get(); }
    SoundSource* instantChannel() const { return instantEvents_.get(); }
    SoundSource* mentorChannel() const { return mentor_.get(); }
    SoundSource* hazardChannel() const { return hazardWarning_.get(); }
    SoundSource* coinChannel() const { return coinCollectedAudio_.get(); }

    static void describe(ComponentType<PlayerSFX>& t);

protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;

private:
    void NitroStart();
    void NitroStop();
    Sequence NitroPitchUp();
    Sequence NitroPitchDown();
    void playInstant(const std::string& clip);
    void playWarning(const std::string& clip);
    void playMentor(const std::string& clip);
    SoundSource& addChannel(const std::string& clip);

    Ref<SoundSource> effectAudio_, nitroStartAudio_, instantEvents_, mentor_, hazardWarning_,
        coinCollectedAudio_;
};

}  // namespace ironlap
