/*
 * Turns frame-by-frame readings of the running game into per-car results, a text trace and a
 * picture of the track. The first sample() looks up the cars, pickups and road; each call then
 * updates the timing and combat figures of every car still present, and lastly the pickups. Cars
 * and results live in two lists that share one index, so they must grow together and keep their
 * order. The game's components hold running totals, which are copied over, and a rise since the
 * last frame is what reveals an event. Paths and event marks are gathered only while tracing, so
 * without it the plot shows just the road and the pickups.
 */
#include "sim/RaceRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>

#include "combat/BasicBonus.h"
#include "combat/CarHealth.h"
#include "combat/FreezeEffect.h"
#include "combat/MachineGun.h"
#include "combat/ManualNitro.h"
#include "combat/NitroController.h"
#include "combat/RocketLauncher.h"
#include "core/Settings.h"
#include "platform/image/TopView.h"
#include "sim/RoadOutline.h"
#include "track/TrackData.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {

namespace {
std::string number1(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}
}  // namespace

// Runs once, even when nothing is found, because the flag is set first; a car that appears later
// is not followed. The track's registry is asked first, and the whole world is searched when that
// yields no car.
void RaceRecorder::findCars(World& world) {
    found_ = true;
    // The balance at this moment is the zero point for the player's coins; what was collected
    // earlier does not count.
    coinsAtStart_ = gameSettings().get(SettingsKeys::Coins);
    RoadOutline road = RoadOutline::of(world);
    centre_ = std::move(road.centre);
    halfWidth_ = std::move(road.halfWidth);
    if (const TrackData* track = RoadOutline::registryOf(world)) {
        for (size_t i = 0; i < track->vehicles.size(); ++i)
            if (SimpleVehicle* v = track->vehicleAt<SimpleVehicle>(i))
                cars_.push_back({v, v->transform().position(), 0, 0, 0, {}, {}, {}});
        for (const Ref<Component>& c : track->basicBonuses)
            if (BasicBonus* b = dynamic_cast<BasicBonus*>(c.get()))
                pickups_.push_back({b, b->transform().position(), static_cast<int>(b->bonusType), 0});
    }
    if (cars_.empty())
        for (SimpleVehicle* v : world.findComponents<SimpleVehicle>())
            cars_.push_back({v, v->transform().position(), 0, 0, 0, {}, {}, {}});
    for (Tracked& t : cars_) {
        for (MachineGun* gun : t.car->object().getComponentsInChildren<MachineGun>(true))
            t.guns.emplace_back(gun);
        for (RocketLauncher* l : t.car->object().getComponentsInChildren<RocketLauncher>(true))
            t.launchers.emplace_back(l);
        t.health.reset(t.car->getComponent<CarHealth>());
        t.freeze.reset(t.car->getComponent<FreezeEffect>());
        t.manualNitro.reset(t.car->getComponent<ManualNitro>());
        t.nitroController.reset(t.car->getComponent<NitroController>());
        // One result is added per tracked car, in the same order, since sample() and readPickups()
        // use the car's index for both lists.
        CarResult r;
        r.nickname = t.car->nickName;
        r.player = t.car->ControlledByPlayer;
        results_.push_back(r);
    }
}

// Works on the ground plane, ignoring height, and treats the centreline as a closed loop. The half
// width is blended along the segment: between points with 6 and 8 m, halfway gives 7 m, so a car 5
// m from the centreline gets -2 and one 9 m away gets 2.
float RaceRecorder::offRoadDistance(Vec3 p, size_t& hint) const {
    const size_t n = centre_.size();
    if (n < 2) return std::numeric_limits<float>::max();
    // A car moves less than a segment a frame: look a few segments either side of the last one,
    // and over the whole lap only when that finds the car far from the road.
    float best = std::numeric_limits<float>::max();
    auto measure = [&](size_t i) {
        const Vec2 a(centre_[i].x, centre_[i].z), b(centre_[(i + 1) % n].x, centre_[(i + 1) % n].z);
        const Vec2 q(p.x, p.z);
        const SegmentPoint<Vec2> near = nearestOnSegment(a, b, q);
        const float half = halfWidth_[i] + (halfWidth_[(i + 1) % n] - halfWidth_[i]) * near.t;
        const float d = glm::length(q - near.point) - half;
        if (d < best) {
            best = d;
            hint = i;
        }
    };
    const size_t start = hint % n;
    // Covers three segments before the hint to three after it. Adding n before subtracting 3
    // carries the window back over the start of the lap: with n = 100 and start = 1 it visits 98,
    // 99, 0, 1, 2, 3, 4. The cap at n keeps a short track from being measured twice.
    for (size_t k = 0; k < std::min<size_t>(n, 7); ++k) measure((start + n - 3 + k) % n);
    // A positive value means the window places the point outside the road, so the whole lap is
    // tried, which also finds a car that was moved far along the track. Inside the edge the
    // window's answer stands.
    if (best > 0)
        for (size_t i = 0; i < n; ++i) measure(i);
    return best;
}

// Sums over several guns, launchers or nitro components restart from zero on each call, because
// adding running totals every frame would count them again. A car without one of the components
// keeps the default figures.
void RaceRecorder::readCombat(const Tracked& t, CarResult& r) {
    const SimpleVehicle& car = *t.car.get();
    r.shotsFired = 0;
    for (const Ref<MachineGun>& gun : t.guns)
        if (gun) r.shotsFired += gun->shotsFired;
    if (const CarHealth* h = t.health.get()) {
        r.combat = true;
        r.hits = h->hitsMade;
        r.damageDealt = h->damageDealt;
        r.damageTaken = h->damageTaken;
        r.kills = h->kills;
        r.timesDestroyed = h->timesDestroyed;
    }
    r.respawnsKilled = car.respawnsKilled;
    r.respawnsWithPlayer = car.respawnsWithPlayer;
    r.respawnsStuck = car.respawnsStuck;
    r.respawnsOverturned = car.respawnsOverturned;
    r.ghostSeconds = car.ghostSeconds;
    r.missilesFired = r.missileHits = 0;
    for (const Ref<RocketLauncher>& l : t.launchers)
        if (l) {
            r.missilesFired += l->missilesFired;
            r.missileHits += l->missileHits;
        }
    if (const FreezeEffect* f = t.freeze.get()) {
        r.freezes = f->freezes;
        r.secondsFrozen = f->secondsFrozenNow();
    }
    r.nitroSeconds = 0;
    if (const ManualNitro* n = t.manualNitro.get()) r.nitroSeconds += n->nitroSeconds;
    if (const NitroController* n = t.nitroController.get()) r.nitroSeconds += n->nitroSeconds;
}

void RaceRecorder::readPickups() {
    for (WatchedPickup& p : pickups_) {
        const BasicBonus* b = p.bonus.get();
        if (!b) continue;
        // The pickup keeps the last few collectors; more in one frame than that go uncounted.
        const int from = std::max(p.seen, b->timesCollected - static_cast<int>(BasicBonus::kCollectorsKept));
        // Collectors sit in a ring, collection number n in slot n modulo the ring's size. With 3
        // seen and 5 collected, numbers 3 and 4 are read. A collector that matches no tracked car
        // is passed over, yet still counts as seen.
        for (int n = from; n < b->timesCollected; ++n) {
            const uint64_t car = b->collectors[static_cast<size_t>(n) % BasicBonus::kCollectorsKept];
            for (size_t i = 0; i < cars_.size(); ++i)
                if (cars_[i].car && cars_[i].car->object().instanceId() == car)
                    ++results_[i].pickups[static_cast<size_t>(p.kind)];
        }
        p.seen = b->timesCollected;
    }
}

void RaceRecorder::sample(World& world) {
    if (!found_) findCars(world);
    const double now = world.time().time;
    const float dt = world.time().deltaTime;
    for (size_t i = 0; i < cars_.size(); ++i) {
        Tracked& t = cars_[i];
        CarResult& r = results_[i];
        SimpleVehicle* car = t.car.get();
        if (!car) continue;
        const Vec3 pos = car->transform().position();
        // The first car released sets the start for all of them. At time 12.02 with a frame of
        // 0.02 the start is 12.00, so that frame already counts 0.02 s of racing.
        if (goTime_ < 0 && car->isStarted) goTime_ = now - dt;  // released during this frame
        // Decided before the finish is checked, so the finishing frame still adds its distance and
        // time; after that the car's race figures stay frozen.
        const bool racing = goTime_ >= 0 && car->isStarted && !r.finished;
        if (racing) {
            t.travelled += glm::length(pos - t.lastPosition);
            r.topSpeed = std::max(r.topSpeed, car->carSpeed);
            r.raceTime = now - goTime_;
            t.lastOffRoad = offRoadDistance(pos, t.segmentHint);
            if (t.lastOffRoad > 0) r.offRoad += dt;
            // Metres per second times 3.6 gives km/h: 500 m in 20 s is 90.
            r.averageSpeed = r.raceTime > 0 ? static_cast<float>(t.travelled / r.raceTime * 3.6) : 0;
            r.place = car->currentPlaceOnTheTrack;
            // Cars that finish in the same frame are ordered by their position in the list.
            if (car->isFinished) {
                r.finished = true;
                r.finishOrder = ++finishers_;
                r.finishTime = now - goTime_;
            }
        }
        // Updated before the start too, so the first racing frame measures only its own movement.
        t.lastPosition = pos;
        if (r.player) r.coins = gameSettings().get(SettingsKeys::Coins) - coinsAtStart_;
        readCombat(t, r);
        if (tracing_) {
            // A bot comes back in the frame it is destroyed: the wreck was where it was a frame ago.
            const Vec3 before = t.path.empty() ? pos : t.path.back();
            t.path.push_back(pos);
            const int respawns =
                r.respawnsKilled + r.respawnsWithPlayer + r.respawnsStuck + r.respawnsOverturned;
            // Compares the totals readCombat() has just written with those of the previous traced
            // frame, so it must come after that call.
            if (r.timesDestroyed > t.destroyedSeen) marks_.push_back({before, true});
            if (respawns > t.respawnsSeen) marks_.push_back({pos, false});
            t.destroyedSeen = r.timesDestroyed;
            t.respawnsSeen = respawns;
            // The sum does not tell which launcher hit, so each one with a hit adds its latest
            // position; a repeated mark is drawn over itself.
            if (r.missileHits > t.missileHitsSeen)
                for (const Ref<RocketLauncher>& l : t.launchers)
                    if (l && l->missileHits > 0) missileHitMarks_.push_back(l->lastHitPosition);
            t.missileHitsSeen = r.missileHits;
            char line[220];
            // Eight fields, each followed by a comma, so a car without health leaves the ninth
            // empty. The off-road figure is written as 0 while the car is not racing.
            std::snprintf(line, sizeof line, "%llu,%.4f,%s,%.3f,%.3f,%.3f,%.2f,%.2f,",
                          static_cast<unsigned long long>(world.time().frameCount), now, r.nickname.c_str(),
                          pos.x, pos.y, pos.z, car->carSpeed, racing ? t.lastOffRoad : 0.0f);
            trace_ += line;
            if (const CarHealth* h = t.health.get()) trace_ += number1(h->HP_CUR);
            trace_ += '\n';
        }
    }
    readPickups();
}

bool RaceRecorder::allFinished() const {
    // An empty list would satisfy all_of, so it is ruled out: before the first sample nobody has
    // finished.
    return !results_.empty() &&
           std::all_of(results_.begin(), results_.end(), [](const CarResult& r) { return r.finished; });
}

bool RaceRecorder::writeTrace(const std::filesystem::path& file) const {
    std::ofstream out(file);
    if (!out) return false;
    out << "frame,time,car,x,y,z,speed_kmh,off_road_m,health\n" << trace_;
    return static_cast<bool>(out);
}

bool RaceRecorder::writePlot(const std::filesystem::path& file) const {
    if (centre_.empty()) return false;
    Vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (size_t i = 0; i < centre_.size(); ++i) {
        lo = glm::min(lo, Vec2(centre_[i].x, centre_[i].z) - halfWidth_[i] - 20.0f);
        hi = glm::max(hi, Vec2(centre_[i].x, centre_[i].z) + halfWidth_[i] + 20.0f);
    }
    // The longer side 2400 pixels: about 1.3 px a metre on Level1.
    const int widthPx = static_cast<int>(2400.0f * (hi.x - lo.x) / std::max(hi.x - lo.x, hi.y - lo.y));
    // An area 600 m wide and 1200 m high gives an image 1200 pixels wide, 2 pixels a metre.
    TopView img(lo, hi, widthPx, {70, 120, 60, 255});
    const size_t n = centre_.size();
    // Later drawing covers earlier, so the road comes first. Each segment takes its thickness from
    // its first point, and the modulo closes the loop.
    for (size_t i = 0; i < n; ++i)
        img.line(centre_[i], centre_[(i + 1) % n], 2 * halfWidth_[i] * img.scale(), {90, 90, 95, 255});
    for (size_t i = 0; i < n; ++i)  // the road's points, 2.5 px dots, the first one white
        img.disc(centre_[i], 0, i == 0 ? Rgba{255, 255, 255, 255} : Rgba{200, 200, 60, 255}, 2.5f);
    static const Rgba colours[] = {{230, 40, 40, 230}, {40, 120, 240, 230}, {250, 200, 30, 230},
                                   {40, 200, 90, 230}, {200, 60, 220, 230}, {250, 140, 40, 230}};
    for (size_t c = 0; c < cars_.size(); ++c) {
        const auto& path = cars_[c].path;
        // Steps of two draw pieces 0-1, 2-3, 4-5 and leave the ones between undrawn. Starting at 1
        // skips a path with fewer than two points.
        for (size_t i = 1; i < path.size(); i += 2)
            img.line(path[i - 1], path[i], results_[c].player ? 3.0f : 1.6f, colours[c % 6]);
    }
    // Where cars were destroyed (red ringed in black) and where they came back (white).
    for (const Mark& m : marks_) {
        // The larger disc goes down first, so that the smaller one on top leaves a rim.
        if (m.kill) {
            img.disc(m.position, 0, {0, 0, 0, 255}, 9);
            img.disc(m.position, 0, {255, 60, 20, 255}, 6);
        } else {
            img.disc(m.position, 0, {20, 20, 20, 255}, 7);
            img.disc(m.position, 0, {255, 255, 255, 255}, 4.5f);
        }
    }
    // Where missiles struck cars: yellow rings.
    for (const Vec3& p : missileHitMarks_) {
        img.disc(p, 0, {250, 220, 40, 255}, 8);
        img.disc(p, 0, {30, 30, 30, 255}, 4);
    }
    // The pickups: a square in the kind's colour ringed in black.
    static const Rgba kinds[] = {{255, 130, 20, 255}, {140, 225, 255, 255}, {30, 220, 70, 255},
                                 {230, 25, 20, 255},  {50, 110, 255, 255},  {225, 170, 50, 255},
                                 {235, 245, 255, 255}};
    for (const WatchedPickup& p : pickups_) {
        img.box(p.position, Vec3(0, 0, 1), 4.5f, 4.5f, {0, 0, 0, 255});
        img.box(p.position, Vec3(0, 0, 1), 3, 3, kinds[static_cast<size_t>(p.kind) % 7]);
    }
    return img.savePng(file);
}

}  // namespace ironlap
