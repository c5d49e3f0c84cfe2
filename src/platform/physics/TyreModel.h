#pragma once
// The tyre model of WheelCollider, kept apart from Bullet so that it can be read and tested alone.
//
// Slip is measured as a speed, in m/s:
//   forward slip  = wheel surface speed − ground speed along the tyre (ω r − v_forward);
//                   positive while the wheel spins faster than the road (driving), negative
//                   while it turns slower (braking, −v_forward for a locked wheel);
//   sideways slip = speed of the contact patch across the tyre, positive towards the wheel's right.
// Each direction has a grip curve (TyreCurve): grip rises from 0 to `peakGrip` at `peakSlip`
// (a parabola, steepest at zero slip), falls smoothly to `slideGrip` at `slideSlip` and stays
// there; the whole curve is scaled by `stiffness`. The force along a direction is
// grip(|slip|) × load, against the slip. The two directions grip independently: a spinning or
// locked wheel keeps its side grip, the forgiving handling an arcade racer wants (a car at full
// throttle can still be steered).
//
// One physics step is integrated in a few slices (substeps). Each slice: the motor torque and
// the spin damping act on the wheel's spin; the tyre forces are computed from the slips; a force
// is cut so that it can at most bring its slip to zero within the slice (no overshoot, stable at
// any stiffness); the forces turn the wheel back and change the ground speeds through the car's
// effective mass at the wheel; last the brake torque slows the spin, never past zero, so a
// strong brake locks the wheel. The impulses summed over the slices are what the wheel applies
// to the car at its contact point.

namespace ironlap {

/// Grip against slip speed for one direction of a tyre.
struct TyreCurve {
    float peakSlip = 1.0f;   ///< m/s of slip at which the grip is highest
    float peakGrip = 1.0f;   ///< grip at the peak (newtons of force per newton of load)
    float slideSlip = 4.0f;  ///< m/s of slip from which the tyre slides at slideGrip
    float slideGrip = 0.7f;  ///< grip while sliding
    float stiffness = 1.0f;  ///< multiplies the whole curve (a slippery surface is below 1)

    /// Grip at a slip speed in m/s (the sign is ignored), already scaled by the stiffness.
    float grip(float slip) const;
    /// The highest grip of the curve, scaled by the stiffness.
    float maxGrip() const;
};

/// One wheel's state and inputs for one physics step.
struct TyreStepInput {
    float step = 0.02f;       ///< s
    int substeps = 10;        ///< slices of the step
    float radius = 0.35f;     ///< m
    float inertia = 1.2f;     ///< kg m² about the axle
    float spinDamping = 0;    ///< N m per rad/s of spin (bearing and drivetrain losses)
    float motorTorque = 0;    ///< N m, positive drives forward
    float brakeTorque = 0;    ///< N m; zero or negative brakes nothing
    float load = 0;           ///< N pressing the tyre on the ground; 0 in the air
    float forwardSpeed = 0;   ///< m/s of the car at the contact along the tyre, relative to the ground
    float sidewaysSpeed = 0;  ///< m/s across the tyre, positive to the right
    float forwardMass = 1;    ///< kg, the car's effective mass at the contact along the tyre
    float sidewaysMass = 1;   ///< kg, the same across the tyre
    TyreCurve forward;        ///< grip along the tyre
    TyreCurve sideways;       ///< grip across the tyre
};

/// What one physics step of a wheel gives.
struct TyreStepResult {
    float spin = 0;             ///< rad/s at the end of the step, positive rolling forward
    float forwardImpulse = 0;   ///< N s applied to the car along the tyre
    float sidewaysImpulse = 0;  ///< N s applied to the car across the tyre (positive to the right)
    float forwardSlip = 0;      ///< m/s at the start of the step
    float sidewaysSlip = 0;     ///< m/s at the start of the step
};

/// The tyre integration described at the top of this file.
class TyreModel {
public:
    /// Advances a wheel spinning at `spin` rad/s by one physics step.
    static TyreStepResult step(const TyreStepInput& in, float spin);
};

}  // namespace ironlap
