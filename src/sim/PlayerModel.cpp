#include "sim/PlayerModel.h"

#include <cmath>

namespace ironlap {

std::string_view skillName(Skill skill) {
    switch (skill) {
        case Skill::Novice:
            return "novice";
        case Skill::Average:
            return "average";
        case Skill::Expert:
            return "expert";
    }
    return "average";
}

std::optional<Skill> skillNamed(std::string_view name) {
    for (Skill s : {Skill::Novice, Skill::Average, Skill::Expert})
        if (skillName(s) == name) return s;
    return std::nullopt;
}

SkillProfile SkillProfile::of(Skill skill) {
    SkillProfile p;
    switch (skill) {
        case Skill::Expert:  // the autopilot at its best, a little human
            p.reactionSeconds = 0.12f;
            p.lineWanderMetres = 0.4f;
            p.tiltNoise = 0.02f;
            p.tightTurnLookAhead = 12;
            p.cornerGripG = 2.6f;
            break;
        case Skill::Average:
            p.reactionSeconds = 0.25f;
            p.lineWanderMetres = 1.2f;
            p.tiltNoise = 0.05f;
            p.lookAheadScale = 1.2f;
            p.tightTurnLookAhead = 6;
            p.cornerGripG = 2.0f;
            break;
        case Skill::Novice:  // late, wandering, and surprised by hairpins
            p.reactionSeconds = 0.3f;
            p.lineWanderMetres = 1.5f;
            p.lineWanderSeconds = 1.5f;
            p.tiltNoise = 0.1f;
            p.lookAheadScale = 1.5f;
            p.cornerGripG = 1.6f;
            break;
    }
    return p;
}

PlayerModel::PlayerModel(Skill skill, uint64_t seed)
    : skill_(skill),
      profile_(SkillProfile::of(skill)),
      random_(seed * 0xD1B54A32D192ED03ull + 0x5bd1e995ull) {
    autopilot_.lookAhead *= profile_.lookAheadScale;
    autopilot_.lookAheadPerKmh *= profile_.lookAheadScale;
    autopilot_.tightTurnLookAhead = profile_.tightTurnLookAhead;
    autopilot_.edgeMargin = profile_.edgeMargin;
    autopilot_.cornerGripG = profile_.cornerGripG;
    autopilot_.brakingG = profile_.brakingG;
}

float PlayerModel::gaussian() {
    // Box-Muller on two uniform draws; the first kept away from 0.
    const float u = std::max(random_.value(), 1e-7f);
    const float v = random_.value();
    return std::sqrt(-2 * std::log(u)) * std::cos(2 * kPi * v);
}

Vec3 PlayerModel::tilt(World& world) {
    const float dt = world.time().deltaTime;
    const double now = world.time().time;
    // The offset drifts towards a fresh draw (a mean-reverting walk whose spread is
    // lineWanderMetres whatever the frame time).
    if (profile_.lineWanderMetres > 0 && dt > 0) {
        const float a = std::exp(-dt / profile_.lineWanderSeconds);
        wander_ = wander_ * a + profile_.lineWanderMetres * std::sqrt(1 - a * a) * gaussian();
    }
    autopilot_.lineOffset = wander_;
    const float wanted = autopilot_.tilt(world).x;
    seen_.push_back({now, wanted, autopilot_.brakeButton(world)});
    // Answer what was seen a reaction time ago (the oldest sight when the race has just begun).
    while (seen_.size() > 1 && seen_[1].time <= now - profile_.reactionSeconds + 1e-9) seen_.pop_front();
    float answer = seen_.front().tilt;
    brake_ = seen_.front().brake;
    if (profile_.tiltNoise > 0) answer += profile_.tiltNoise * gaussian();
    return Vec3(glm::clamp(answer, -autopilot_.maxTilt, autopilot_.maxTilt), 0, 0);
}

}  // namespace ironlap
