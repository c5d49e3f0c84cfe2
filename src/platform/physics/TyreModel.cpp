#include "platform/physics/TyreModel.h"

#include <algorithm>
#include <cmath>

namespace ironlap {

float TyreCurve::grip(float slip) const {
    const float s = std::abs(slip);
    float g;
    if (peakSlip > 0 && s < peakSlip) {
        const float u = s / peakSlip;
        g = peakGrip * u * (2 - u);
    } else if (s < slideSlip && slideSlip > peakSlip) {
        const float t = (s - std::max(peakSlip, 0.0f)) / (slideSlip - std::max(peakSlip, 0.0f));
        g = peakGrip + (slideGrip - peakGrip) * t * t * (3 - 2 * t);
    } else {
        g = slideGrip;
    }
    return std::max(0.0f, g * stiffness);
}

float TyreCurve::maxGrip() const {
    return std::max(0.0f, std::max(peakGrip, slideGrip) * stiffness);
}

namespace {
float sign(float v) {
    return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}
}  // namespace

TyreStepResult TyreModel::step(const TyreStepInput& in, float spin) {
    TyreStepResult out;
    const int slices = std::max(1, in.substeps);
    const float h = in.step / static_cast<float>(slices);
    const float inertia = std::max(in.inertia, 1e-4f);
    const float forwardMass = std::max(in.forwardMass, 1e-3f);
    const float sidewaysMass = std::max(in.sidewaysMass, 1e-3f);
    const float load = std::max(in.load, 0.0f);
    // Slip change per newton of force within one slice: the wheel turns back and the car moves on.
    const float forwardGive = (in.radius * in.radius / inertia + 1 / forwardMass) * h;
    const float sidewaysGive = h / sidewaysMass;
    const float dampingFactor = 1 / (1 + std::max(in.spinDamping, 0.0f) / inertia * h);
    const float brakeStep = std::max(in.brakeTorque, 0.0f) / inertia * h;

    float w = spin;
    float vForward = in.forwardSpeed;
    float vSideways = in.sidewaysSpeed;
    out.forwardSlip = w * in.radius - vForward;
    out.sidewaysSlip = vSideways;

    for (int i = 0; i < slices; ++i) {
        w += in.motorTorque / inertia * h;
        w *= dampingFactor;
        if (load > 0) {
            const float slipF = w * in.radius - vForward;
            const float slipS = vSideways;
            float forceF =
                -sign(slipF) * in.forward.grip(slipF) * load;  // on the wheel's rim: against its slip
            float forceS = -sign(slipS) * in.sideways.grip(slipS) * load;
            // A force may at most take its slip to zero within the slice.
            if (std::abs(forceF) * forwardGive > std::abs(slipF)) forceF = -slipF / forwardGive;
            if (std::abs(forceS) * sidewaysGive > std::abs(slipS)) forceS = -slipS / sidewaysGive;
            // forceF acts on the rim against the slip; the car feels the opposite of what slows
            // the rim: a spinning wheel (slip > 0) pushes the car forward.
            w += forceF * in.radius / inertia * h;
            vForward -= forceF / forwardMass * h;
            vSideways += forceS / sidewaysMass * h;
            out.forwardImpulse -= forceF * h;
            out.sidewaysImpulse += forceS * h;
        }
        if (brakeStep > 0) w = std::abs(w) <= brakeStep ? 0.0f : w - sign(w) * brakeStep;
    }
    out.spin = w;
    return out;
}

}  // namespace ironlap
