#pragma once
// A person holding the phone, for the simulator: the autopilot's tilt, seen and answered a
// reaction time late, aimed at a point that wanders across the planned line, and shaken by a
// little noise. Skill sets how much of each, whether hairpins are read in time (looked further
// into, so that the car turns in early) and how the brake key is used before a turn (how much
// grip is counted on: the more, the later and the less it brakes).
//
// Every draw comes from its own generator seeded by the race's seed, so one seed is one race and
// the player's draws leave the game's own generator alone.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Random.h"
#include "sim/PlayerAutopilot.h"

namespace ironlap {

enum class Skill { Novice, Average, Expert };

/// "novice", "average", "expert".
std::string_view skillName(Skill skill);
std::optional<Skill> skillNamed(std::string_view name);

/// How a player of one skill drives.
struct SkillProfile {
    float reactionSeconds = 0;     ///< between the road ahead changing and the tilt answering
    float lineWanderMetres = 0;    ///< spread of the aim's sideways offset from the planned line
    float lineWanderSeconds = 2;   ///< how slowly that offset drifts
    float tiltNoise = 0;           ///< spread of the tilt's shake, in g
    float lookAheadScale = 1;      ///< times the autopilot's look-ahead
    float tightTurnLookAhead = 0;  ///< m looked further into a hairpin; 0: hairpins come late
    float edgeMargin = 4;          ///< m kept from the road's edges by the planned line
    float cornerGripG = 0;         ///< sideways grip counted on when braking for a turn; 0: no brake
    float brakingG = 0.8f;         ///< deceleration counted on when braking

    static SkillProfile of(Skill skill);
};

class PlayerModel {
public:
    PlayerModel(Skill skill, uint64_t seed);

    /// Plans the line (part of loading the race).
    void prepare(World& world) { autopilot_.prepare(world); }
    /// The tilt (x: right, in g) for this frame.
    Vec3 tilt(World& world);
    bool gunButton(World& world) { return autopilot_.gunButton(world); }
    /// The brake key, pressed and let go a reaction time after the autopilot would (tilt() keeps
    /// the sights; call it first in the frame).
    bool brakeButton() const { return brake_; }
    const std::string& brakeKey() const { return autopilot_.brakeKey(); }

    Skill skill() const { return skill_; }
    const SkillProfile& profile() const { return profile_; }

private:
    float gaussian();

    Skill skill_;
    SkillProfile profile_;
    PlayerAutopilot autopilot_;
    Random random_;
    float wander_ = 0;  ///< m, the aim's current sideways offset
    struct Sight {
        double time;  ///< game time
        float tilt;   ///< tilt wanted then
        bool brake;   ///< brake wanted then
    };
    std::deque<Sight> seen_;
    bool brake_ = false;
};

}  // namespace ironlap
