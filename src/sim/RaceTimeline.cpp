/*
 * Turns the state of the cars after each frame into overtake counts, rubber band seconds, marks
 * and stored places, and draws them as a picture. The first sample() looks up the cars and fixes
 * the index that tracked_, cars_ and the marks share. Nothing is recorded until a car has started,
 * and times count from that moment. mark() and markCounters() stamp events with the time the last
 * sample() left behind, so sample() has to come first in a frame. writePng() only reads what was
 * collected.
 */
#include "sim/RaceTimeline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "combat/CarHealth.h"
#include "platform/image/Raster.h"
#include "platform/render/MeshRenderer.h"
#include "sim/RaceRecorder.h"
#include "sim/RoadOutline.h"
#include "track/TrackData.h"
#include "vehicle/CarLook.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {

namespace {
constexpr float kHelpShown = 1.05f;  // a multiplier above this counts as the rubber band helping
}

// Takes the registry's vehicles and searches the whole world only when that gives none. Registry
// slots without a vehicle are dropped, so a car's index here is its position among the vehicles
// found, not its registry slot. found_ is set before the search, so it runs once even when it
// finds nothing.
void RaceTimeline::findCars(World& world) {
    found_ = true;
    std::vector<SimpleVehicle*> found;
    if (const TrackData* track = RoadOutline::registryOf(world))
        for (size_t i = 0; i < track->vehicles.size(); ++i)
            if (SimpleVehicle* v = track->vehicleAt<SimpleVehicle>(i)) found.push_back(v);
    if (found.empty()) found = world.findComponents<SimpleVehicle>();
    for (SimpleVehicle* v : found) {
        tracked_.push_back({v, 0, 0, false});
        Car c;
        c.name = v->nickName;
        c.player = v->ControlledByPlayer;
        if (const SceneObject* models = v->object().findByPath("Body/Models"))
            if (MeshRenderer* body = CarLook::paintedBody(*models)) c.colour = CarLook::paintColour(*body);
        cars_.push_back(std::move(c));
    }
    // One cell per ordered pair, but sample() uses only those with a < b: four cars make 16 cells,
    // 6 of them in use.
    pairs_.assign(tracked_.size() * tracked_.size(), {});
}

// Drops events from before the start and indices out of range, so writePng() can index cars_ by a
// mark's car without a check.
void RaceTimeline::mark(int car, MarkKind kind) {
    if (goTime_ >= 0 && car >= 0 && static_cast<size_t>(car) < cars_.size())
        marks_.push_back({now_, car, kind});
}

void RaceTimeline::markCounters(const std::vector<CarResult>& results) {
    for (size_t i = 0; i < tracked_.size() && i < results.size(); ++i) {
        Tracked& t = tracked_[i];
        const CarResult& r = results[i];
        int pickups = 0;
        for (int count : r.pickups) pickups += count;
        // One mark per step of the count: 2 seen before and 4 now gives two marks with the same
        // time.
        for (int k = t.pickupsSeen; k < pickups; ++k) mark(static_cast<int>(i), MarkKind::Pickup);
        for (int k = t.missileHitsSeen; k < r.missileHits; ++k)
            mark(static_cast<int>(i), MarkKind::MissileHit);
        // Stored even when mark() dropped the events, so pickups from before the start do not turn
        // up later.
        t.pickupsSeen = pickups;
        t.missileHitsSeen = r.missileHits;
    }
}

void RaceTimeline::sample(World& world) {
    if (!found_) findCars(world);
    const double now = world.time().time;
    const float dt = world.time().deltaTime;
    const size_t n = tracked_.size();
    // Go is the beginning of the frame in which a car is first seen started: at 3.02 s with a step
    // of 0.02 s that is 3.00 s, and the first sample gets t = 0.02.
    if (goTime_ < 0) {
        for (const Tracked& t : tracked_)
            if (t.car && t.car->isStarted) goTime_ = now - dt;
        if (goTime_ < 0) return;
    }
    const double t = now - goTime_;
    now_ = t;
    std::vector<int> place(n, 0);
    std::vector<bool> racing(n, false);
    for (size_t i = 0; i < n; ++i) {
        const SimpleVehicle* car = tracked_[i].car.get();
        if (!car) continue;
        // A finished car keeps its finishing place. A car that no longer exists stays at place 0,
        // which the lines in the picture leave out.
        place[i] =
            car->isFinished && car->placeAtFinish > 0 ? car->placeAtFinish : car->currentPlaceOnTheTrack;
        racing[i] = car->isStarted && !car->isFinished;
    }

    // Overtakes: a pair's order turned and held.
    for (size_t a = 0; a < n; ++a) {
        for (size_t b = a + 1; b < n; ++b) {
            if (!racing[a] || !racing[b]) continue;
            Pair& p = pair(a, b);
            const bool ahead = place[a] < place[b];
            // The first sample takes the order as it finds it. Later, a return to the confirmed
            // order before the hold is over clears the timer, so a brief swap counts for nothing.
            if (!seeded_ || ahead == p.ahead) {
                p.ahead = ahead;
                p.flippedAt = -1;
            } else if (p.flippedAt < 0) {
                p.flippedAt = t;
            } else if (t - p.flippedAt >= overtakeHold) {
                // With the defaults, a swap at 12.0 s that still holds at 13.0 s counts. One at
                // 9.5 s is accepted at 10.5 s but not counted, because overtakeFrom is compared
                // with the moment of the swap.
                p.ahead = ahead;
                if (p.flippedAt >= overtakeFrom) ++overtakes_;
                p.flippedAt = -1;
            }
        }
    }
    seeded_ = true;

    // The rubber band, destructions and respawns.
    for (size_t i = 0; i < n; ++i) {
        Tracked& tr = tracked_[i];
        const SimpleVehicle* car = tr.car.get();
        if (!car) continue;
        const float m = car->fakeDistanceSpeedCoeff;
        if (racing[i] && !cars_[i].player) {
            // The small margin keeps rounding around 1 out of both totals. A multiplier of 1.03
            // adds to bandAbove but stays under kHelpShown, so it gives neither a mark nor a pale
            // band.
            if (m > 1.0001f) cars_[i].bandAbove += dt;
            if (m < 0.9999f) cars_[i].bandBelow += dt;
        }
        const bool helped = racing[i] && m > kHelpShown;
        // Only the change from not helped to helped is marked, so a long stretch of help gives one
        // mark.
        if (helped && !tr.helped) marks_.push_back({t, static_cast<int>(i), MarkKind::BandHelp});
        tr.helped = helped;
        int destroyed = 0;
        if (const CarHealth* h = car->getComponent<CarHealth>()) destroyed = h->timesDestroyed;
        const int respawns =
            car->respawnsKilled + car->respawnsWithPlayer + car->respawnsStuck + car->respawnsOverturned;
        // Compared with the previous frame's count, so a rise gives a single mark however large it
        // is.
        if (destroyed > tr.destroyedSeen) marks_.push_back({t, static_cast<int>(i), MarkKind::Destroyed});
        if (respawns > tr.respawnsSeen) marks_.push_back({t, static_cast<int>(i), MarkKind::Respawned});
        tr.destroyedSeen = destroyed;
        tr.respawnsSeen = respawns;
    }
    // The tolerance lets a frame that misses the interval only by rounding still store.
    // lastStored_ starts far in the past, so the first sample after go is kept. The times, places
    // and helped flags grow together here, which lets writePng() use one index for all three.
    if (t - lastStored_ >= sampleEvery - 1e-9) {
        lastStored_ = t;
        times_.push_back(t);
        for (size_t i = 0; i < n; ++i) {
            cars_[i].places.push_back(place[i]);
            cars_[i].helped.push_back(tracked_[i].helped);
        }
    }
}

float RaceTimeline::bandAboveSeconds() const {
    float s = 0;
    for (const Car& c : cars_) s += c.bandAbove;
    return s;
}

float RaceTimeline::bandBelowSeconds() const {
    float s = 0;
    for (const Car& c : cars_) s += c.bandBelow;
    return s;
}

bool RaceTimeline::writePng(const std::filesystem::path& file) const {
    constexpr int kWidth = 1400, kHeight = 560, kLeft = 60, kLegend = 270, kTop = 30, kBottom = 60;
    Raster img(kWidth, kHeight, {250, 250, 248, 255});
    // At least two places, because y() divides by places - 1.
    const int places = std::max<int>(2, static_cast<int>(cars_.size()));
    // At least one second, so x() does not divide by zero when there are no samples.
    const double last = times_.empty() ? 1.0 : std::max(1.0, times_.back());
    const float plotW = kWidth - kLeft - kLegend, plotH = kHeight - kTop - kBottom;
    auto x = [&](double t) { return static_cast<float>(kLeft + plotW * t / last); };
    // Place 1 lies at the top: with five places, place 3 comes to 30 + 470 * 2 / 4 = 265.
    auto y = [&](float place) { return kTop + plotH * (place - 1) / static_cast<float>(places - 1); };
    const Rgba grid{215, 215, 215, 255}, ink{40, 40, 40, 255};
    for (int p = 1; p <= places; ++p) {
        img.line(kLeft, y(static_cast<float>(p)), kLeft + plotW, y(static_cast<float>(p)), 1, grid);
        img.text(Vec2(kLeft - 24, y(static_cast<float>(p)) - 7), std::to_string(p), 2, ink);
    }
    for (int s = 0; s <= static_cast<int>(last); s += 10) {
        img.line(x(s), kTop, x(s), kTop + plotH, 1, grid);
        img.text(Vec2(x(s) - 8, kTop + plotH + 10), std::to_string(s), 2, ink);
    }
    img.text(Vec2(kLeft + plotW / 2 - 140, kHeight - 24), "SECONDS AFTER GO, PLACE ON THE LEFT", 2, ink);

    // The rubber band's help first, as a pale band under the car's line.
    for (const Car& c : cars_) {
        Rgba pale = rgbaOf(c.colour);
        pale.a = 70;
        for (size_t k = 1; k < c.places.size(); ++k)
            if (c.helped[k] && c.places[k] > 0)
                img.line(x(times_[k - 1]), y(static_cast<float>(c.places[k - 1])), x(times_[k]),
                         y(static_cast<float>(c.places[k])), 14, pale);
    }
    for (const Car& c : cars_) {
        const Rgba colour = rgbaOf(c.colour);
        for (size_t k = 1; k < c.places.size(); ++k)
            if (c.places[k - 1] > 0 && c.places[k] > 0)
                img.line(x(times_[k - 1]), y(static_cast<float>(c.places[k - 1])), x(times_[k]),
                         y(static_cast<float>(c.places[k])), c.player ? 5.0f : 3.0f, colour);
    }
    auto placeAt = [&](const Car& c, double t) {
        // Picks the first stored sample at or after t: with samples at 0.02 and 0.27, a mark at
        // 0.10 takes the place at 0.27. A mark made after the last stored sample would run past
        // the end, so the index is held at the last one, and place 0 is raised to 1.
        size_t k = static_cast<size_t>(std::lower_bound(times_.begin(), times_.end(), t) - times_.begin());
        k = std::min(k, c.places.size() - 1);
        return static_cast<float>(std::max(1, c.places[k]));
    };
    auto drawMark = [&](float px, float py, MarkKind kind) {
        switch (kind) {
            case MarkKind::Destroyed:
                img.disc(px, py, 7, {0, 0, 0, 255});
                img.disc(px, py, 5, {235, 50, 20, 255});
                break;
            case MarkKind::Respawned:
                img.disc(px, py, 6, {20, 20, 20, 255});
                img.disc(px, py, 4, {255, 255, 255, 255});
                break;
            case MarkKind::Pickup:
                img.disc(px, py, 5, {30, 170, 60, 255});
                break;
            case MarkKind::MissileHit:
                img.disc(px, py, 6, {250, 140, 0, 255});
                img.disc(px, py, 2.5f, {0, 0, 0, 255});
                break;
            case MarkKind::BandHelp:
                img.triangle(Vec2(px, py - 9), Vec2(px - 5, py - 1), Vec2(px + 5, py - 1),
                             {60, 60, 200, 255});
                break;
        }
    };
    for (const Mark& m : marks_) {
        const Car& c = cars_[static_cast<size_t>(m.car)];
        // placeAt() subtracts 1 from the number of places, which would wrap round on an empty
        // list.
        if (!c.places.empty()) drawMark(x(m.time), y(placeAt(c, m.time)), m.kind);
    }

    // The legend: the cars in their colours, then what the marks mean.
    float ly = kTop;
    const float lx = kWidth - kLegend + 20;
    for (const Car& c : cars_) {
        img.line(lx, ly + 7, lx + 30, ly + 7, c.player ? 5.0f : 3.0f, rgbaOf(c.colour));
        img.text(Vec2(lx + 40, ly), c.name + (c.player ? " (YOU)" : ""), 2, ink);
        ly += 24;
    }
    ly += 12;
    const std::pair<MarkKind, const char*> keys[] = {{MarkKind::Destroyed, "DESTROYED"},
                                                     {MarkKind::Respawned, "RESPAWNED"},
                                                     {MarkKind::Pickup, "PICKUP"},
                                                     {MarkKind::MissileHit, "MISSILE HIT"},
                                                     {MarkKind::BandHelp, "RUBBER BAND"}};
    for (const auto& [kind, label] : keys) {
        // Uses the same drawing as the plot, so a changed mark changes in the legend too.
        drawMark(lx + 15, ly + 7, kind);
        img.text(Vec2(lx + 40, ly), label, 2, ink);
        ly += 24;
    }
    return img.savePng(file);
}

}  // namespace ironlap
