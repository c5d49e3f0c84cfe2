/*
 * Turns the state of a car into volumes, pitches and starts of a fixed set of sound sources. The
 * start method creates the sources and links this component with the car on the parent object.
 * From then on CountDownStart and CountDownFinished switch between the warm-up loop and the
 * engine, and while the engine flag is on, frameUpdate compares the car's gear with the current
 * one and moves any cross-fade along. The effect sounds run beside this on a source of their own
 * and do not touch the engine state.
 */
#include "audio/CarSoundController.h"

#include <functional>

#include "core/CustomEventHandler.h"
#include "platform/audio/SoundSource.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {

// CountDownFinished can arrive as a message by this name as well as through the event bus.
void CarSoundController::describe(ComponentType<CarSoundController>& t) {
    t.name("CarSoundController")
        .field("warmingEngineSound", &CarSoundController::warmingEngineSound)
        .field("engine1Sound", &CarSoundController::engine1Sound)
        .field("engine2Sound", &CarSoundController::engine2Sound)
        .field("engine3Sound", &CarSoundController::engine3Sound)
        .field("engine4Sound", &CarSoundController::engine4Sound)
        .field("engine5Sound", &CarSoundController::engine5Sound)
        .field("respawnSound", &CarSoundController::respawnSound)
        .field("ricochetSound", &CarSoundController::ricochetSound)
        .field("bulletHitAudio", &CarSoundController::bulletHitAudio)
        .field("opponentMaxVolume", &CarSoundController::opponentMaxVolume)
        .field("playerMaxVolume", &CarSoundController::playerMaxVolume)
        .message("CountDownStart", &CarSoundController::CountDownStart)
        .message("CountDownFinished", &CarSoundController::CountDownFinished)
        .message("Reset", &CarSoundController::Reset)
        .message("OnRespawn", &CarSoundController::OnRespawn)
        .message("PlayRicochetSound", &CarSoundController::PlayRicochetSound)
        .message("PlayBulletHitSound", &CarSoundController::PlayBulletHitSound);
}

// Adds one more source to this component's own object; the caller sets the distances and keeps the
// reference.
SoundSource& CarSoundController::addSource(const std::string& clip, bool looping) {
    SoundSource& s = object().addComponent<SoundSource>();
    s.setClip(clip);
    s.loop = looping;
    s.spatial = true;
    return s;
}

void CarSoundController::start() {
    // Seeding from the object's path gives cars at different paths their own variation, while the
    // same path leads to the same series again.
    random_.reseed(std::hash<std::string>{}(object().path()));
    // Without a parent or a car on it the reference stays empty: the sources are still made, with
    // a bot's settings, and UpdateSound does nothing.
    if (object().parent()) vehicle.reset(object().parent()->getComponent<SimpleVehicle>());
    if (SimpleVehicle* car = vehicle.get()) car->soundController.reset(this);
    engineMaxVolume = opponentMaxVolume;

    warmingEngineAudio.reset(&addSource(warmingEngineSound, true));
    // Clips and sources are paired by position, so index 0 is gear 1 in both lists, and their
    // order must stay the same.
    const std::array<const std::string*, 5> clips{&engine1Sound, &engine2Sound, &engine3Sound, &engine4Sound,
                                                  &engine5Sound};
    const std::array<Ref<SoundSource>*, 5> sources{&engine1Audio, &engine2Audio, &engine3Audio, &engine4Audio,
                                                   &engine5Audio};
    for (size_t i = 0; i < clips.size(); ++i) sources[i]->reset(&addSource(*clips[i], true));
    SoundSource& effect = addSource(bulletHitAudio, false);
    effect.minDistance = 10;
    effect.maxDistance = 50;
    effectAudio.reset(&effect);

    // Read once, here: a change of ControlledByPlayer after start does not alter the volumes or
    // distances.
    const bool player = vehicle && vehicle->ControlledByPlayer;
    if (player) engineMaxVolume = playerMaxVolume;
    for (int gear = 1; gear <= 5; ++gear) {
        SoundSource* s = engineAudio(gear);
        if (player) {
            s->priority = 20;
            s->volume = engineMaxVolume;
            s->minDistance = 50;
            s->maxDistance = 100;
        } else {
            // This volume holds for a bot's loop until a cross-fade sets it from engineMaxVolume.
            s->volume = 0.2f;
            s->minDistance = 5;
            s->maxDistance = 25;
        }
    }
    warmingEngineAudio->volume = engineMaxVolume;
    warmingEngineAudio->minDistance = 10;
    // A loop waits disabled until its gear comes: the sound output then passes over it each frame.
    warmingEngineAudio->setEnabled(false);
    for (int gear = 1; gear <= 5; ++gear) engineAudio(gear)->setEnabled(false);
}

void CarSoundController::onEnable() {
    CustomEventHandler::CountDownFinished.subscribe(this, &CarSoundController::CountDownFinished);
}

void CarSoundController::onDisable() {
    CustomEventHandler::CountDownFinished.unsubscribe(this, &CarSoundController::CountDownFinished);
}

SoundSource* CarSoundController::engineAudio(int gear) const {
    switch (gear) {
        case 1:
            return engine1Audio.get();
        case 2:
            return engine2Audio.get();
        case 3:
            return engine3Audio.get();
        case 4:
            return engine4Audio.get();
        case 5:
            return engine5Audio.get();
        default:
            return nullptr;
    }
}

void CarSoundController::frameUpdate() {
    if (isNeedToUpdateEngineSounds) UpdateSound();
    // A cross-fade runs its first step when it starts, then one step a frame.
    if (shiftingGear && shiftStartFrame_ != world().time().frameCount) stepShift();
}

void CarSoundController::UpdateSound() {
    const SimpleVehicle* car = vehicle.get();
    if (!car) return;
    // The gear is followed before the pitch is set, so the pitch goes to the loop of the new gear.
    if (currentGear != car->fakeCurrentGear) SwitchEngineSounds(car->fakeCurrentGear);
    // Gear 0 has no loop, and the gear must also lie within the ratio table: a table of six
    // entries admits gears 1 to 5.
    if (currentGear > 0 && currentGear < static_cast<int>(car->FakeGearRatio.size())) {
        // The curve value moves the pitch from 0.8 at 0 to 1.0 at 1. Speed above the nominal top
        // adds a fifth of the excess: at 220 against 200 that is (1.1 - 1) / 5 = 0.02. The test
        // for a positive top speed prevents a division by zero.
        float pitch = car->currentAccelerationCurveValue * 0.2f + 0.8f;
        if (car->fakeMaxSpeed > 0 && car->carSpeed > car->fakeMaxSpeed)
            pitch += (car->carSpeed / car->fakeMaxSpeed - 1) / 5;
        if (SoundSource* s = engineAudio(currentGear)) s->pitch = pitch;
    }
}

void CarSoundController::SwitchEngineSounds(int gear) {
    if (gear > 0 && currentGear == 0) {
        if (SoundSource* s = engineAudio(gear)) {
            s->setEnabled(true);
            s->play();
        }
    } else if (gear != 0) {
        startShift(gear);  // a running cross-fade is stopped where it stands
    }
    // Set last, because startShift still reads the old gear as the one to fade out.
    currentGear = gear;
}

void CarSoundController::startShift(int gear) {
    shiftFrom_ = currentGear;
    shiftTo_ = gear;
    shiftTimer_ = 0;
    shiftingGear = true;
    shiftStartFrame_ = world().time().frameCount;
    if (SoundSource* next = engineAudio(gear)) {
        // The same pitch that UpdateSound gives for a curve value of 0.
        next->pitch = 0.8f;
        next->setEnabled(true);
        next->play();
    }
    if (SoundSource* previous = engineAudio(shiftFrom_)) {
        previous->volume = engineMaxVolume;
        previous->setEnabled(true);
        previous->play();
        // On a downshift the old loop fades out at pitch 1; on an upshift it keeps the pitch it
        // had. UpdateSound no longer changes it, as it now sets the new loop.
        if (gear < shiftFrom_) previous->pitch = 1;
    }
    // The first step runs at once, so the new loop does not spend a frame at the volume left from
    // its last use.
    stepShift();
}

// The end is tested before the timer moves, so the old loop is cut one call after the fade is
// complete. With frames of 0.125 s and a full volume of 0.5, the first step sets the new loop to
// 0.125 and the old one to 0.4375, the fourth reaches 0.5 and 0.25, and the fifth call stops the
// old loop.
void CarSoundController::stepShift() {
    SoundSource* next = engineAudio(shiftTo_);
    SoundSource* previous = engineAudio(shiftFrom_);
    if (shiftTimer_ >= kShiftTime) {
        if (previous) {
            previous->stop();
            previous->setEnabled(false);
        }
        shiftingGear = false;
        return;
    }
    shiftTimer_ += world().time().deltaTime;
    const float share = shiftTimer_ / kShiftTime;
    if (next) next->volume = share * engineMaxVolume;
    if (previous) previous->volume = (1 - 0.5f * share) * engineMaxVolume;
}

// Ending the fade here keeps frameUpdate from stepping it further, and gear 0 makes the next gear
// start directly instead of by a cross-fade.
void CarSoundController::Reset() {
    shiftingGear = false;
    for (int gear = 1; gear <= 5; ++gear)
        if (SoundSource* s = engineAudio(gear)) {
            s->stop();
            s->setEnabled(false);
        }
    currentGear = 0;
}

void CarSoundController::CountDownStart() {
    Reset();
    // While this is off frameUpdate ignores the car's gear, so no engine loop starts over the
    // warm-up.
    isNeedToUpdateEngineSounds = false;
    if (SoundSource* warm = warmingEngineAudio.get()) {
        warm->setEnabled(true);
        warm->volume = engineMaxVolume;
        warm->play();
    }
}

void CarSoundController::CountDownFinished() {
    if (SoundSource* warm = warmingEngineAudio.get()) {
        warm->stop();
        warm->setEnabled(false);
    }
    // The next frameUpdate picks up whatever gear the car is in by then.
    isNeedToUpdateEngineSounds = true;
}

void CarSoundController::OnRespawn() {
    // Empty until start has made the source, so an earlier call is ignored.
    SoundSource* s = effectAudio.get();
    if (!s) return;
    s->volume = 1;
    s->pitch = random_.range(0.8f, 1.0f);
    s->setClip(respawnSound);
    s->play();
}

void CarSoundController::PlayRicochetSound() {
    SoundSource* s = effectAudio.get();
    if (!s) return;
    s->volume = random_.range(0.5f, 1.0f);
    // The wide random range keeps a burst of ricochets from sounding like one repeated clip.
    s->pitch = random_.range(0.7f, 1.4f);
    s->setClip(ricochetSound);
    s->play();
}

void CarSoundController::PlayBulletHitSound() {
    SoundSource* s = effectAudio.get();
    if (!s) return;
    s->volume = 0.3f;
    s->setClip(bulletHitAudio);
    s->play();
}

}  // namespace ironlap
