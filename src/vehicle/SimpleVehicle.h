#pragma once
// The car: one component that drives it (fake gears, all-wheel torque, steering, downward force,
// stability assist, body lean), follows the waypoints and works out its place, and takes it out of
// the race at the finish. The duties are split over SimpleVehicle*.cpp files.
//
// Other components write the inputs (inputSteer, inputTorque, inputBreak) and the four torque
// factors (1 = no change), and read carSpeed, the flags and the place.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Curve.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace ironlap {

class Collider;
class MeshRenderer;
class ParticleEmitter;
class RigidBody;
class SoundSource;
class WheelCollider;
class TrackData;
class WayPoint;

class SimpleVehicle : public Component {
public:
    // ---- identity and control flags ----
    bool ControlledByPlayer = false;     ///< the player's car; cleared by Finish()
    std::string nickName = "Player";     ///< name on the health bar and in the results
    bool showSpeed = false;              ///< this car drives the speedometer needle
    bool underControl = true;            ///< the physics-step driving runs only while set
    bool isSteeringUnderControl = true;  ///< cleared while destroyed
    bool isTorqueUnderControl = true;    ///< cleared while destroyed
    bool isStarted = false;              ///< released by the countdown
    bool isFinished = false;             ///< has finished
    int placeAtFinish = 0;               ///< its place as it crossed the line; 0 until it finished
    bool HandBrake = false;              ///< kept for the bot driver; driving ignores it

    // ---- references ----
    Ref<WheelCollider> FrontLeftWheel;
    Ref<WheelCollider> FrontRightWheel;
    Ref<WheelCollider> BackLeftWheel;
    Ref<WheelCollider> BackRightWheel;
    Ref<SceneObject> bodyTransform;     ///< the visible body, leaned by the body roll
    Ref<TrackData> trackData;           ///< the track registry
    Ref<SceneObject> carsContainer;     ///< holds all cars
    Ref<Component> soundController;     ///< the car's engine sound controller, may be absent
    Ref<Component> settingsController;  ///< the handling tuning panel, usually absent
    Ref<Component> speedArrow;          ///< the speedometer needle on "ArrowOffset", found at start
    Ref<Component> health;              ///< the car's health on the same object, found at creation

    // ---- driving parameters ----
    float fake2Torque = 8000;          ///< N m per unit of gear ratio
    std::vector<float> FakeGearRatio;  ///< torque factor per fake gear; index 5 is the fallback gear
    Curve torqueChangingCurve;       ///< blend from the previous gear's torque to the current one, t in 0..1
    float dragCoeffMultiplayer = 1;  ///< torque factor (nitro)
    float fakeOvertackingBoostCoeff = 1;   ///< torque factor (nitro, bot overtaking boost)
    float fakeSlowDownCoeff = 1;           ///< torque factor (freeze)
    float fakeDistanceSpeedCoeff = 1;      ///< torque factor (distance balancing)
    float fake2BreakingSpeed = 100;        ///< rise rate of the brake coefficient, 1/s
    float fake2BreakingMin = 0.5f;         ///< brake coefficient above which it drops back to 0
    float torqueLowerByStearingCoeff = 5;  ///< player throttle reduction by steering above 50 km/h
    /// The player's brake on a keyboard or gamepad (a phone has none: its throttle stays open).
    /// While one of the keys is held the player lifts off and every wheel brakes with
    /// `playerBrakeTorque` N m.
    std::string brakeKey = "down";
    std::string brakeAltKey = "s";
    std::string brakeGamepadKey = "gamepad stick down";
    float playerBrakeTorque = 1500;
    float normalMaxAngleVelocity = 0.3f;  ///< rigid body's maximum angular velocity, rad/s
    float fakeMaxSpeed = 150;             ///< nominal top speed, km/h (bots, engine sound)
    float EngineTorque = 600;             ///< raised by the "Acceleration" upgrade at start
    float dragCoeff = 100;                ///< raised by the "Speed" upgrade at start
    float mobileStearingCoeff = 0.5f;     ///< raised by the "Handling" upgrade at start
    float sideForce = 5000000;            ///< tuning panel only
    float torqueForce = 10000;            ///< tuning panel only
    float fakeTurnCoeff = 50;             ///< tuning panel only
    float maxStearingAngle = 15;          ///< tuning panel only, degrees

    // ---- driving state ----
    float inputSteer = 0;   ///< front steer angle = 8 × inputSteer degrees
    float inputTorque = 0;  ///< throttle; only > 0 matters
    float inputBreak = 0;   ///< brake; only > 0 matters
    bool turningRight = false;
    bool turningLeft = false;
    float carSpeed = 0;       ///< km/h, measured after each frame
    float carPrevSpeed = 0;   ///< km/h, the previous carSpeed
    int fakeCurrentGear = 0;  ///< index into FakeGearRatio (authored start value)
    float currentAccelerationCurveTime = 0;
    float currentAccelerationCurveValue = 0;
    float fake2CurrentTorque = 0;  ///< N m given by the torque schedule
    float currentTorque = 0;       ///< N m of motor torque applied in the last physics step
    float fake2CurrentBrakeCoeff = 0;
    bool isNeedToApplyAdditionalGravityForce = true;  ///< the strong downward force is on
    bool playerBraking = false;                       ///< the player held a brake key in the last input read
    float bodyZAngle = 0;                             ///< target body lean, degrees

    // ---- waypoints and place ----
    int currentWaypoint = 0;  ///< index of the waypoint the car heads for (authored start)
    int currentLap = 1;
    int currentPlaceOnTheTrack = 0;  ///< 1 = leading
    float estimateDistance = 0;      ///< sort key of the places
    Ref<SceneObject> nextWP;
    Vec3 nextWPpos{0};
    Vec3 previousWPPos{0};
    Ref<WayPoint> wpData;
    int softBrake = 0;  ///< km/h, copied from wpData
    int hardBrake = 0;  ///< km/h, copied from wpData
    Vec3 rightBorderPoint{0};
    Vec3 leftBorderPoint{0};
    Vec3 closestWPPoint{0};              ///< point of the next waypoint's gate nearest the car
    Vec3 closestPathPoint{0};            ///< point of the previous–next segment nearest the car
    float distanceFromPreviousWP = 0;    ///< m, previous waypoint to closestPathPoint
    float WPSwitchRadius = 10;           ///< m along the path at which the next waypoint is reached
    Vec3 targetNormalPoint{0};           ///< the bot driver's steering target
    std::vector<Ref<SceneObject>> cars;  ///< the other cars

    // ---- collisions, destruction and respawn (the parts the driving touches) ----
    std::string collisionHurtMessage = "Hurt";
    std::string explosionEffectName = "CarGameExplosion1";
    std::string respawnEffectName = "RespawnCar";
    float respawnTime = 2;         ///< s below respawnSpeedThrash before a respawn
    float respawnSpeedThrash = 5;  ///< km/h
    float respawnDeadTimer = 0;    ///< s spent below respawnSpeedThrash
    bool needToTrackRespawn = false;
    float skidParam = 0;
    float skidTime = 0;
    float skidPitchVolume = 2.5f;
    Vec3 initialPos{0};
    Quat initialRotation{1, 0, 0, 0};
    int currentWaypointBackup = 0;
    bool controlledByPlayerBackup = false;
    Ref<SoundSource> effectsSound;             ///< plays the impact sound
    std::string crashSound;                    ///< the impact sound's clip, put on effectsSound at start
    Ref<SoundSource> skidSound;                ///< looping, silent unless the car skids
    TemplateRef collideEffect;                 ///< collision sparks, copied onto the car at start
    Ref<ParticleEmitter> collideEmitter;       ///< the sparks' emitter on that copy
    std::vector<Ref<Collider>> colliders;      ///< every collider of the car, collected at start
    std::vector<Ref<MeshRenderer>> renderers;  ///< every renderer not on the "FX" layer
    float respawnForwardKick = 65;             ///< km/h of speed given 0.15 s after a respawn
    /// Collider layers: normal, and while a ghost after a respawn (ghosts pass through cars).
    static constexpr int kCarLayer = 17;
    static constexpr int kGhostLayer = 18;
    /// The layer named "FX": effects that the respawn blink leaves alone.
    static constexpr int kFxLayer = 16;
    /// Clearance, m, that the respawn spot keeps from every other car.
    static constexpr float kRespawnClearance = 10;
    /// The scene object of the finish trigger, whose local z points along the road: a respawn
    /// keeps a car that is still racing on its own side of it.
    static constexpr const char* kFinishLineName = "FinishLine";

    // ---- what the race report reads ----
    enum class RespawnCause { Killed, Stuck, Overturned };
    int respawnsKilled = 0;
    /// Respawns of a car that was not destroyed, along with every car when the player's was.
    int respawnsWithPlayer = 0;
    int respawnsStuck = 0;
    int respawnsOverturned = 0;
    float ghostSeconds = 0;  ///< s with the colliders on the ghost layer
    bool isGhost = false;

    // ---- operations ----
    void SteerButtons_Right();
    void SteerButtons_Left();
    void SteerButtonsUnpressed();
    /// Freezes the car for the countdown (kinematic body, name shown).
    void CountDownStarted();
    /// Releases the car once; raises CountDownFinished on the bus for a car not yet started.
    void CountDownFinished();
    /// Takes the car out of the race.
    void Finish();
    /// Puts the car back to its start pose and waypoint, kinematic until the next release.
    void LevelRestart();

    /// The upgrade bonus stored under SettingsKeys::effectNames[paramIndex], or defaultValue.
    static int getParamValue(int paramIndex, int defaultValue);
    /// basicValue + getParamValue(effectIndex, 0).
    static int getAffectedParameterValue(int effectIndex, int basicValue);

    // Torque schedule, brakes and input (one call = one physics step of `step` seconds).
    void UpdateCurrentTorque(float step);
    void UpdateBreakCoeffValue(float step);
    void UpdateInputControls(float step, float tiltX, bool braking = false);
    void FakeControlls2(float step);

    // Waypoints and place.
    void UpdateWPData();
    void CheckWPSwitching();
    void SwitchWP();
    int PreviousWPIndex() const;
    /// Other cars that have crossed the finish line.
    int finishedAhead() const;
    void UpdatePlaceOnTrack();
    void GetCars();

    // Respawn hooks, filled in with the collisions and respawn work.
    void SetSkidParam(float newSkidParam);
    void MakeNickname();
    void MakePlayerNickName();
    void SetNameLabel();
    void OnKill();
    void KillAnimationEnded();
    /// Puts the car at its respawn point behind the next waypoint and kicks it off again.
    void Respawn();
    /// The respawn point: the next waypoint, or the first spot along the road behind it, in 2 m
    /// steps, that is at least kRespawnClearance from every other car (the freest spot found
    /// when the whole lap is taken). `heading` is the road's direction there. A car that has not
    /// finished stays on its side of the finish line: behind it on its last stretch, past it
    /// just after the start.
    Vec3 RespawnPosition(Vec3* heading = nullptr) const;
    /// Explodes in place and respawns without the ghost layers (stuck or overturned).
    void Suicide();
    void Blink();
    void PlayImpactSample(float volume);

    /// The car's rigid body (on its own object), or null.
    RigidBody* body() const;

    static void describe(ComponentType<SimpleVehicle>& t);

protected:
    void contactBegan(const Contact& contact) override;
    void created() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void physicsStep() override;
    void frameUpdate() override;
    void afterFrame() override;

private:
    void TrackRespawning();
    void findHealth();
    void collectCarParts();
    void RandomExplosion();
    void attachEffect(std::string_view kind);
    void setGhost(bool ghost);
    Sequence Explosions();
    Sequence RespawnAfterKill();
    Sequence Blinking(float seconds);
    Sequence MakeDynamicLater(float seconds);
    Sequence KickLater(float seconds);
    void UpdateSkidSound();
    float deviceTiltX() const;
    /// One of the brake keys is held.
    bool brakeKeyHeld() const;
    void ConstrainAngles();
    void FakeBodyRotation();
    Sequence NormalizeAngularVelocity(float seconds);
    Sequence RestoreGravityForce(float seconds);
    void applyUpgrades();
    int fallbackGear() const;
    void checkAuthoredValues();

    Ref<RigidBody> body_;
};

}  // namespace ironlap
