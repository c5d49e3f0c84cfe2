/*
 * Plays the player's cues by sending each game event to one of several sound channels, where the
 * channel's rule decides what happens when it is busy. Instant sounds cut each other off, warnings
 * are dropped while another warning plays, and mentor lines give way to both a running line and a
 * warning. The nitro whine has its own looping channel, whose pitch is moved by two timed
 * sequences sharing currentNitroPitch, so only one of them may run at a time. The channels are
 * made in start, and the events are heard only while the component is enabled.
 */
#include "audio/PlayerSFX.h"

#include "core/CustomEventHandler.h"
#include "platform/audio/SoundSource.h"
#include "platform/engine/SceneObject.h"

namespace ironlap {
namespace {

// The bus events and their handlers, subscribed while the component is enabled.
struct Subscription {
    GameEvent* event;
    void (PlayerSFX::*handler)();
};
// Both onEnable and onDisable walk this table, so an event added here is subscribed and
// unsubscribed together.
const Subscription kSubscriptions[] = {
    {&CustomEventHandler::PlayerNitroActivated, &PlayerSFX::PlayerNitroActivated},
    {&CustomEventHandler::PlayerNitroDeActivated, &PlayerSFX::PlayerNitroDeActivated},
    {&CustomEventHandler::OnPlayerRespawn, &PlayerSFX::OnPlayerRespawn},
    {&CustomEventHandler::PlayerRestart, &PlayerSFX::PlayerRestart},
    {&CustomEventHandler::PlayerNitroAborted, &PlayerSFX::PlayerNitroAborted},
    {&CustomEventHandler::PlayerNitroDepleted, &PlayerSFX::PlayerNitroDepleted},
    {&CustomEventHandler::PlayerBoostAdded, &PlayerSFX::PlayerBoostAdded},
    {&CustomEventHandler::PlayerBoostEngaged, &PlayerSFX::PlayerBoostEngaged},
    {&CustomEventHandler::PlayerAmmoAdded, &PlayerSFX::PlayerAmmoAdded},
    {&CustomEventHandler::PlayerOutOfAmmo, &PlayerSFX::PlayerOutOfAmmo},
    {&CustomEventHandler::PlayerRepaired, &PlayerSFX::PlayerRepaired},
    {&CustomEventHandler::PlayerShieldActivated, &PlayerSFX::PlayerShieldActivated},
    {&CustomEventHandler::PlayerFrozen, &PlayerSFX::PlayerFrozen},
    {&CustomEventHandler::EmptyClip, &PlayerSFX::EmptyClip},
    {&CustomEventHandler::PlayerFrozenTap, &PlayerSFX::PlayerFrozenTap},
    {&CustomEventHandler::PlayerUnfrozen, &PlayerSFX::PlayerUnfrozen},
    {&CustomEventHandler::PlayerKilled, &PlayerSFX::PlayerKilled},
    {&CustomEventHandler::CoinCollected, &PlayerSFX::CoinCollected},
    {&CustomEventHandler::PlayerRocketTriggered, &PlayerSFX::PlayerRocketTriggered},
    {&CustomEventHandler::TakingGunFire, &PlayerSFX::TakingGunFire},
};

// These names must match the messages registered in describe, since the delayed second warnings
// are sent by name.
const MessageName kRocketWarning("RocketWarning");
const MessageName kGunFireWarning("GunFireWarning");
constexpr float kRoundSeconds = 0.01f;  // one round of the whine's rise or fall (at least a frame)

}  // namespace

void PlayerSFX::describe(ComponentType<PlayerSFX>& t) {
    t.name("PlayerSFX")
        .field("nitroStartSound", &PlayerSFX::nitroStartSound)
        .field("nitroPitchSound", &PlayerSFX::nitroPitchSound)
        .field("nitroAbortSound", &PlayerSFX::nitroAbortSound)
        .field("emptyClipSound", &PlayerSFX::emptyClipSound)
        .field("coinCollectedSound", &PlayerSFX::coinCollectedSound)
        .field("mentorAmmoAdded", &PlayerSFX::mentorAmmoAdded)
        .field("mentorBoostAdded", &PlayerSFX::mentorBoostAdded)
        .field("mentorBoostEngaged", &PlayerSFX::mentorBoostEngaged)
        .field("mentorBoostDepleted", &PlayerSFX::mentorBoostDepleted)
        .field("mentorRepaired", &PlayerSFX::mentorRepaired)
        .field("watchOut", &PlayerSFX::watchOut)
        .field("incomingMissile", &PlayerSFX::incomingMissile)
        .field("underFire", &PlayerSFX::underFire)
        .field("outOfAmmo", &PlayerSFX::outOfAmmo)
        .field("shieldActivated", &PlayerSFX::shieldActivated)
        .field("frozen", &PlayerSFX::frozen)
        .field("playerKilled", &PlayerSFX::playerKilled)
        .field("frozenTapSound", &PlayerSFX::frozenTapSound)
        .field("unfrozenSound", &PlayerSFX::unfrozenSound)
        .message("RocketWarning", &PlayerSFX::RocketWarning)
        .message("GunFireWarning", &PlayerSFX::GunFireWarning);
}

// Each channel is a separate source on this object, so sounds on different channels can overlap.
// An empty clip means that the play helpers choose one later.
SoundSource& PlayerSFX::addChannel(const std::string& clip) {
    SoundSource& s = object().addComponent<SoundSource>();
    s.setClip(clip);
    return s;
}

void PlayerSFX::start() {
    SoundSource& effect = addChannel({});
    // Looping suits the whine; PlayerNitroAborted turns it off for its single sound and NitroStart
    // turns it on again.
    effect.loop = true;
    effect.volume = 0.25f;
    effectAudio_.reset(&effect);
    nitroStartAudio_.reset(&addChannel(nitroStartSound));
    instantEvents_.reset(&addChannel({}));
    SoundSource& announcer = addChannel({});
    announcer.priority = 256;  // the least important voice: the first to go when the output is full
    mentor_.reset(&announcer);
    hazardWarning_.reset(&addChannel({}));
    coinCollectedAudio_.reset(&addChannel(coinCollectedSound));
}

void PlayerSFX::onEnable() {
    for (const Subscription& s : kSubscriptions) s.event->subscribe(this, s.handler);
}

void PlayerSFX::onDisable() {
    for (const Subscription& s : kSubscriptions) s.event->unsubscribe(this, s.handler);
}

// ---- channel rules ----

void PlayerSFX::playInstant(const std::string& clip) {
    // There is no test for a sound still playing: the new clip takes over the channel at once.
    SoundSource* s = instantEvents_.get();
    if (!s) return;
    s->setClip(clip);
    s->play();
}

void PlayerSFX::playWarning(const std::string& clip) {
    SoundSource* s = hazardWarning_.get();
    // The first warning keeps the channel until it ends. A later one is dropped, not queued, so it
    // cannot come out late.
    if (!s || s->isPlaying()) return;
    s->setClip(clip);
    s->play();
}

void PlayerSFX::playMentor(const std::string& clip) {
    SoundSource* s = mentor_.get();
    const SoundSource* hazard = hazardWarning_.get();
    // A line is skipped for good if another line or a hazard warning is playing. The test is made
    // only at the start: a warning that begins later does not stop the line.
    if (!s || s->isPlaying() || (hazard && hazard->isPlaying())) return;
    s->setClip(clip);
    s->play();
}

// ---- the nitro whine ----

void PlayerSFX::NitroStart() {
    // A fall still running would pull the shared pitch down against the rise.
    stopSequence("NitroPitchDown");
    if (SoundSource* ignition = nitroStartAudio_.get()) ignition->play();
    // The whine starts over from the bottom even if the last one was still falling.
    currentNitroPitch = startNitroPitch;
    if (SoundSource* s = effectAudio_.get()) {
        // All settings are written again because an abort leaves this same source unlooped, at
        // pitch 1 and with another clip.
        s->volume = 0.7f;
        s->loop = true;
        s->pitch = startNitroPitch;
        s->setClip(nitroPitchSound);
        s->play();
    }
    // On a second activation without a stop between, two rises would otherwise run together and
    // the pitch would climb twice as fast.
    stopSequence("NitroPitchUp");
    startSequence("NitroPitchUp", NitroPitchUp());
}

// Stopping both sequences first means that repeated calls do not add up: the fall just goes on
// from the current pitch.
void PlayerSFX::NitroStop() {
    stopSequence("NitroPitchUp");
    stopSequence("NitroPitchDown");
    startSequence("NitroPitchDown", NitroPitchDown());
}

// Each round adds a tenth of the change speed, so a speed of 1 gives steps of 0.1. The last step
// may pass the maximum by less than one step. When the sequence ends, the loop plays on at the
// pitch reached.
Sequence PlayerSFX::NitroPitchUp() {
    while (currentNitroPitch < maxNitroPitch) {
        currentNitroPitch += nitroPitchChangeSpeed * 0.1f;
        if (SoundSource* s = effectAudio_.get()) s->pitch = currentNitroPitch;
        co_await waitSeconds(kRoundSeconds);
    }
}

Sequence PlayerSFX::NitroPitchDown() {
    // With the pitch already at the floor the body does not run, so stopping a whine that has died
    // away leaves the channel alone.
    while (currentNitroPitch > kNitroPitchFloor) {
        // Six times as fast as the rise: a change speed of 1 takes off 0.6 a round.
        currentNitroPitch += nitroPitchChangeSpeed * -0.1f * 6;
        // Fetched and tested anew each round, because the sequence is suspended between rounds.
        SoundSource* s = effectAudio_.get();
        if (s) s->pitch = currentNitroPitch;
        // A step can overshoot the floor, so the pitch is set back to it exactly. That also ends
        // the loop after one more wait, with the source stopped.
        if (currentNitroPitch <= kNitroPitchFloor) {
            currentNitroPitch = kNitroPitchFloor;
            if (s) {
                s->pitch = currentNitroPitch;
                s->stop();
            }
        }
        co_await waitSeconds(kRoundSeconds);
    }
}

// ---- bus handlers ----

void PlayerSFX::PlayerNitroActivated() {
    NitroStart();
}
void PlayerSFX::PlayerNitroDeActivated() {
    NitroStop();
}
// Respawn, and the restart below, end the whine like a normal switch-off, since the nitro may
// still be on at that moment.
void PlayerSFX::OnPlayerRespawn() {
    NitroStop();
}
void PlayerSFX::PlayerRestart() {
    NitroStop();
}

void PlayerSFX::PlayerNitroAborted() {
    SoundSource* s = effectAudio_.get();
    if (!s) return;
    // The abort sound borrows the whine's channel and so replaces the whine. Without these two
    // lines it would repeat, at whatever pitch the whine had reached.
    s->loop = false;
    s->pitch = 1;
    s->setClip(nitroAbortSound);
    s->play();
}

void PlayerSFX::PlayerNitroDepleted() {
    // Like the other mentor lines below, this one is heard only if the channel and the hazard
    // channel are both quiet.
    playMentor(mentorBoostDepleted);
}
void PlayerSFX::PlayerBoostAdded() {
    playMentor(mentorBoostAdded);
}
void PlayerSFX::PlayerBoostEngaged() {
    playMentor(mentorBoostEngaged);
}
void PlayerSFX::PlayerAmmoAdded() {
    playMentor(mentorAmmoAdded);
}
void PlayerSFX::PlayerOutOfAmmo() {
    playMentor(outOfAmmo);
}
void PlayerSFX::PlayerRepaired() {
    playMentor(mentorRepaired);
}
void PlayerSFX::PlayerShieldActivated() {
    playMentor(shieldActivated);
}
void PlayerSFX::PlayerFrozen() {
    playMentor(frozen);
}
void PlayerSFX::EmptyClip() {
    // Clicks and hits go to the instant channel, where they answer at once even if they cut off
    // the sound before.
    playInstant(emptyClipSound);
}
void PlayerSFX::PlayerFrozenTap() {
    playInstant(frozenTapSound);
}
void PlayerSFX::PlayerUnfrozen() {
    playInstant(unfrozenSound);
}
void PlayerSFX::PlayerKilled() {
    playInstant(playerKilled);
}

void PlayerSFX::CoinCollected() {
    // Coins have their own channel, so a quick row of them restarts only this sound and leaves the
    // instant events alone.
    if (SoundSource* s = coinCollectedAudio_.get()) s->play();
}

// The general call comes first and the kind of danger follows after the delay. The second clip
// uses the same channel and is dropped if that is still busy, so kWarningDelay has to outlast the
// first clip for both to be heard.
void PlayerSFX::PlayerRocketTriggered() {
    playWarning(watchOut);
    invokeLater(kRocketWarning, kWarningDelay);
}

// Shares the channel with the rocket warning: when both dangers come together, the clip that
// starts first is the one heard.
void PlayerSFX::TakingGunFire() {
    playWarning(watchOut);
    invokeLater(kGunFireWarning, kWarningDelay);
}

// Reached by name through the message registered in describe, so renaming it there means changing
// kRocketWarning too.
void PlayerSFX::RocketWarning() {
    playWarning(incomingMissile);
}
void PlayerSFX::GunFireWarning() {
    playWarning(underFire);
}

}  // namespace ironlap
