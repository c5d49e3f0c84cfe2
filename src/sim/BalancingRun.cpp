/*
 * Reduces a race to a RaceOutcome, carries it between processes as a line of text and adds many of
 * them up into a BalancingSummary. RaceOutcome::of() builds the record, line() writes it and
 * parse() reads it back, so these two have to agree on keys and field count.
 * BalancingSummary::of() then fills the totals that text() and json() only format. Separate from
 * that path, putPlayerOnGridSlot() arranges the cars before a race.
 */
#include "sim/BalancingRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "sim/RaceTimeline.h"
#include "sim/RoadOutline.h"
#include "track/TrackData.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {

namespace {

// Compared with CarResult::averageSpeed. The text report spells out the same 20 in its last lines,
// so a new value has to be changed there too.
constexpr float kSlowAverage = 20;  // km/h: a car slower than this over its race was stuck somewhere

// JSON has no NaN or infinity, so such a value becomes null. line() uses this too, and there the
// word "null" makes parse() reject the whole line, since std::stod cannot read it.
std::string fixed(double v, int decimals) {
    if (!std::isfinite(v)) return "null";
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Escapes quotes and backslashes and drops control characters, line breaks included.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8
        // letters would be dropped as control characters.
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out + "\"";
}

std::string spreadJson(const Spread& s) {
    return "{\"count\": " + std::to_string(s.count) + ", \"median\": " + fixed(s.median, 3) +
           ", \"p10\": " + fixed(s.p10, 3) + ", \"p90\": " + fixed(s.p90, 3) + "}";
}

// Array entry 0 of "places" is first place, one lower than in GroupFigures::places, whose slot 0
// is written apart as "not_finished".
std::string groupJson(const GroupFigures& g) {
    std::string s = "{\"races\": " + std::to_string(g.races) + ", \"wins\": " + std::to_string(g.wins) +
                    ", \"win_rate\": " + fixed(g.winRate(), 3) + ", \"places\": [";
    for (int p = 1; p <= kGridSlots; ++p)
        s += (p > 1 ? ", " : "") + std::to_string(g.places[static_cast<size_t>(p)]);
    return s + "], \"not_finished\": " + std::to_string(g.places[0]) + "}";
}

// The field widths here match the heading in BalancingSummary::text(): a label of 10, the races,
// the win rate, then 4 characters a place. Change them together.
std::string groupText(const std::string& label, const GroupFigures& g) {
    char line[160];
    std::snprintf(line, sizeof line, "  %-10s %5d  %5.1f%%  ", label.c_str(), g.races, 100 * g.winRate());
    std::string s = line;
    for (int p = 1; p <= kGridSlots; ++p) {
        std::snprintf(line, sizeof line, "%4d", g.places[static_cast<size_t>(p)]);
        s += line;
    }
    std::snprintf(line, sizeof line, "  %4d\n", g.places[0]);
    return s + line;
}

// A race whose process died is counted as well. Unless its outcome carries a place, it lands in
// places[0] and so lowers the group's win rate.
void count(GroupFigures& g, const RaceOutcome& o) {
    ++g.races;
    if (o.playerPlace == 1) ++g.wins;
    // The clamp keeps the index inside the array: a place of 8 is counted with the sixth, a
    // negative one with those that did not finish.
    g.places[static_cast<size_t>(std::clamp(o.playerPlace, 0, kGridSlots))] += 1;
}

}  // namespace

// Leaves `crashed` at false, because a process that gets this far has not died; a caller that
// loses the process has to set it.
RaceOutcome RaceOutcome::of(uint64_t seed, Skill skill, int gridSlot, const std::vector<CarResult>& cars,
                            const RaceTimeline& timeline) {
    RaceOutcome o;
    o.seed = seed;
    o.skill = skill;
    o.gridSlot = gridSlot;
    // Starts true and is cleared by the first car not home. An empty result list counts as a race
    // that did not end.
    o.ended = !cars.empty();
    std::vector<double> finishes;
    for (const CarResult& c : cars) {
        if (!c.finished) o.ended = false;
        if (c.player && c.finished) o.playerPlace = c.finishOrder;
        if (c.finished) finishes.push_back(c.finishTime);
        if (c.finished && c.place != c.finishOrder) ++o.placeDisagreements;
        // A car that did not finish is slow whatever its average, so it is counted once and not
        // twice.
        if (!c.finished || c.averageSpeed < kSlowAverage) ++o.slowCars;
        o.respawnsKilled += c.respawnsKilled;
        o.respawnsWithPlayer += c.respawnsWithPlayer;
        o.respawnsStuck += c.respawnsStuck;
        o.respawnsOverturned += c.respawnsOverturned;
    }
    std::sort(finishes.begin(), finishes.end());
    // Finish times of 61.2, 62.0 and 65.5 s give a margin of 0.8 and a spread of 4.3. With fewer
    // than two finishers both stay at −1. The spread is also set when other cars never came home,
    // which is why the summary takes it from ended races only.
    if (finishes.size() >= 2) {
        o.winnerMargin = finishes[1] - finishes[0];
        o.fieldSpread = finishes.back() - finishes.front();
    }
    o.overtakes = timeline.overtakes();
    o.bandAbove = timeline.bandAboveSeconds();
    o.bandBelow = timeline.bandBelowSeconds();
    return o;
}

// Values are separated by spaces and must not contain any, since parse() splits on them. The flags
// are written as 0 or 1, the form parse() compares with. Times are rounded to 3 or 4 decimals, so
// a parsed outcome can differ slightly from the one sent.
std::string RaceOutcome::line() const {
    std::ostringstream s;
    s << "race seed=" << seed << " skill=" << skillName(skill) << " slot=" << gridSlot << " ended=" << ended
      << " crashed=" << crashed << " place=" << playerPlace << " margin=" << fixed(winnerMargin, 4)
      << " spread=" << fixed(fieldSpread, 4) << " overtakes=" << overtakes << " killed=" << respawnsKilled
      << " with_player=" << respawnsWithPlayer << " stuck=" << respawnsStuck
      << " overturned=" << respawnsOverturned << " above=" << fixed(bandAbove, 3)
      << " below=" << fixed(bandBelow, 3) << " disagree=" << placeDisagreements << " slow=" << slowCars;
    return s.str();
}

// The first word has to be "race", which tells an outcome from other output. After that the keys
// may come in any order; an unknown key or a word without "=" rejects the line.
std::optional<RaceOutcome> RaceOutcome::parse(const std::string& text) {
    std::istringstream in(text);
    std::string word;
    if (!(in >> word) || word != "race") return std::nullopt;
    RaceOutcome o;
    int fields = 0;
    while (in >> word) {
        const size_t eq = word.find('=');
        if (eq == std::string::npos) return std::nullopt;
        const std::string key = word.substr(0, eq), value = word.substr(eq + 1);
        try {
            if (key == "seed")
                o.seed = std::stoull(value);
            else if (key == "skill") {
                // Skills travel by name, so skillNamed() has to know each name that skillName()
                // writes.
                const auto s = skillNamed(value);
                if (!s) return std::nullopt;
                o.skill = *s;
            } else if (key == "slot")
                o.gridSlot = std::stoi(value);
            else if (key == "ended")
                o.ended = value == "1";
            else if (key == "crashed")
                o.crashed = value == "1";
            else if (key == "place")
                o.playerPlace = std::stoi(value);
            else if (key == "margin")
                o.winnerMargin = std::stod(value);
            else if (key == "spread")
                o.fieldSpread = std::stod(value);
            else if (key == "overtakes")
                o.overtakes = std::stoi(value);
            else if (key == "killed")
                o.respawnsKilled = std::stoi(value);
            else if (key == "with_player")
                o.respawnsWithPlayer = std::stoi(value);
            else if (key == "stuck")
                o.respawnsStuck = std::stoi(value);
            else if (key == "overturned")
                o.respawnsOverturned = std::stoi(value);
            else if (key == "above")
                o.bandAbove = std::stof(value);
            else if (key == "below")
                o.bandBelow = std::stof(value);
            else if (key == "disagree")
                o.placeDisagreements = std::stoi(value);
            else if (key == "slow")
                o.slowCars = std::stoi(value);
            else
                return std::nullopt;
        } catch (const std::exception&) {
            // std::stoi and its relatives throw on text that is no number and on one out of range;
            // both mean the line is not usable.
            return std::nullopt;
        }
        ++fields;
    }
    // Catches a line cut short, for instance by a process that died while writing. 17 is the
    // number of key=value words in line(): a new field needs its output there, a branch above and
    // a higher count here.
    if (fields != 17) return std::nullopt;
    return o;
}

// Works by exchanging two cars, so the set of occupied places on the grid stays the same. On a
// false result nothing has been moved.
bool putPlayerOnGridSlot(World& world, int slot) {
    const TrackData* track = RoadOutline::registryOf(world);
    if (!track || slot < 1) return false;
    std::vector<SimpleVehicle*> cars;  // in grid order: the track builder places them so
    for (size_t i = 0; i < track->vehicles.size(); ++i)
        if (SimpleVehicle* v = track->vehicleAt<SimpleVehicle>(i)) cars.push_back(v);
    // Checked against the vehicles actually found, so on a track with four cars slot 5 is refused
    // although kGridSlots is 6.
    if (static_cast<size_t>(slot) > cars.size()) return false;
    SimpleVehicle* player = nullptr;
    for (SimpleVehicle* v : cars)
        if (v->ControlledByPlayer) player = v;
    SimpleVehicle* there = cars[static_cast<size_t>(slot - 1)];
    if (!player) return false;
    if (player == there) return true;
    Transform& a = player->transform();
    Transform& b = there->transform();
    // Both poses are copied before either car is moved; otherwise the second car would be given
    // the position it already has.
    const Vec3 pa = a.position(), pb = b.position();
    const Quat ra = a.rotation(), rb = b.rotation();
    a.setPositionAndRotation(pb, rb);
    b.setPositionAndRotation(pa, ra);
    // The waypoint to drive for belongs to the place on the grid, not to the car, so it changes
    // hands with the pose.
    std::swap(player->currentWaypoint, there->currentWaypoint);
    return true;
}

// Takes the values by copy because it sorts them. No values give zeros with a count of 0, so
// readers have to look at the count to tell that from a true zero.
Spread Spread::of(std::vector<double> values) {
    Spread s;
    s.count = static_cast<int>(values.size());
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    // Interpolates between the two values around rank q·(n − 1). For 1, 2, 3, 4, 10 the 10th
    // percentile has rank 0.4 and gives 1.4; the 90th has rank 3.6 and gives 4 + 6·0.6 = 7.6. A
    // single value is its own median and percentiles.
    auto at = [&](double q) {
        const double i = q * static_cast<double>(values.size() - 1);
        const size_t lo = static_cast<size_t>(std::floor(i)), hi = static_cast<size_t>(std::ceil(i));
        return values[lo] + (values[hi] - values[lo]) * (i - static_cast<double>(lo));
    };
    s.median = at(0.5);
    s.p10 = at(0.1);
    s.p90 = at(0.9);
    return s;
}

// Leaves `jobs` and `wallSeconds` at 0, as the outcomes do not hold them; the caller fills them
// in.
BalancingSummary BalancingSummary::of(const std::string& scene, const std::vector<RaceOutcome>& outcomes) {
    BalancingSummary s;
    s.scene = scene;
    s.races = static_cast<int>(outcomes.size());
    std::vector<double> margins, spreads, overtakes;
    int ended = 0, within = 0;
    double above = 0, below = 0;
    for (const RaceOutcome& o : outcomes) {
        // Used as an index without a check: Skill's values have to stay 0 to 2, or the arrays of
        // three must grow.
        const size_t skill = static_cast<size_t>(o.skill);
        const size_t slot = static_cast<size_t>(std::clamp(o.gridSlot, 1, kGridSlots) - 1);
        count(s.bySkill[skill], o);
        count(s.bySlot[slot], o);
        count(s.bySkillAndSlot[skill][slot], o);
        if (!o.ended || o.crashed) s.notEnded.push_back(o);
        // A crashed race is in the race counts, the groups and the `notEnded` list by now, but its
        // other figures are defaults and would pull the averages down.
        if (o.crashed) continue;
        // −1 marks a race with fewer than two finishers and is no margin.
        if (o.winnerMargin >= 0) margins.push_back(o.winnerMargin);
        if (o.ended) {
            ++ended;
            spreads.push_back(o.fieldSpread);
            if (o.fieldSpread <= 5) ++within;
        }
        overtakes.push_back(o.overtakes);
        s.respawnsKilled += o.respawnsKilled;
        s.respawnsWithPlayer += o.respawnsWithPlayer;
        s.respawnsStuck += o.respawnsStuck;
        s.respawnsOverturned += o.respawnsOverturned;
        above += o.bandAbove;
        below += o.bandBelow;
        s.placeDisagreements += o.placeDisagreements;
        s.slowCars += o.slowCars;
    }
    // `overtakes` got one entry for each race that did not crash, so its size is the divisor for
    // the means. Of 10 races with 1 crashed, the sums are divided by 9, while `races` stays 10.
    const double raced = static_cast<double>(overtakes.size());
    s.winnerMargin = Spread::of(margins);
    s.fieldSpread = Spread::of(spreads);
    // Divided by the ended races alone: 6 close fields in 8 ended races give 0.75, however many
    // others were run.
    s.fieldWithin5s = ended > 0 ? static_cast<double>(within) / ended : 0;
    s.overtakes = Spread::of(overtakes);
    if (raced > 0) {
        double total = 0;
        for (double v : overtakes) total += v;
        s.overtakesPerRace = total / raced;
        s.bandAbovePerRace = above / raced;
        s.bandBelowPerRace = below / raced;
    }
    return s;
}

std::string BalancingSummary::text() const {
    // snprintf cuts at 255 characters here, so a longer format below needs a larger buffer. The
    // scene's name has no such limit, because it goes straight into the string.
    char line[256];
    std::string s = "balancing: " + scene + ", " + std::to_string(races) + " races";
    // Left out while `jobs` is 0, that is, when the caller gave no timing.
    if (jobs > 0) {
        std::snprintf(line, sizeof line, ", %d at a time, %.1f s", jobs, wallSeconds);
        s += line;
    }
    s += "\n\nthe player's place  races    wins     1st 2nd 3rd 4th 5th 6th  not home\n";
    for (Skill k : {Skill::Novice, Skill::Average, Skill::Expert}) {
        const GroupFigures& g = bySkill[static_cast<size_t>(k)];
        // A skill or slot that was not raced gets no row, unlike json(), which keeps the empty
        // slots.
        if (g.races > 0) s += groupText(std::string(skillName(k)), g);
    }
    for (int slot = 1; slot <= kGridSlots; ++slot) {
        const GroupFigures& g = bySlot[static_cast<size_t>(slot - 1)];
        if (g.races > 0) s += groupText("slot " + std::to_string(slot), g);
    }
    std::snprintf(
        line, sizeof line,
        "\nwinner's margin s: median %.2f (10%%-90%%: %.2f-%.2f)\n"
        "field, first to last s: median %.2f (10%%-90%%: %.2f-%.2f); within 5 s in %.0f%% of races\n"
        "overtakes a race: mean %.1f, median %.1f (10%%-90%%: %.0f-%.0f)\n",
        winnerMargin.median, winnerMargin.p10, winnerMargin.p90, fieldSpread.median, fieldSpread.p10,
        fieldSpread.p90, 100 * fieldWithin5s, overtakesPerRace, overtakes.median, overtakes.p10,
        overtakes.p90);
    s += line;
    std::snprintf(line, sizeof line,
                  "respawns: killed %d, with the player's %d, stuck %d, overturned %d\n"
                  "rubber band, bot seconds a race: above 1 %.1f, below 1 %.1f\n"
                  "place field against finish order: %d disagree; cars not home or under 20 km/h: %d\n",
                  respawnsKilled, respawnsWithPlayer, respawnsStuck, respawnsOverturned, bandAbovePerRace,
                  bandBelowPerRace, placeDisagreements, slowCars);
    s += line;
    s += "races that did not end: " + std::to_string(notEnded.size()) + "\n";
    for (const RaceOutcome& o : notEnded)
        s += "  seed " + std::to_string(o.seed) + ", " + std::string(skillName(o.skill)) + ", slot " +
             std::to_string(o.gridSlot) + (o.crashed ? ": the race's process died\n" : "\n");
    return s;
}

// Numbers go through fixed() and the scene's name through quoted(), which keeps the output valid
// JSON for odd values and names.
std::string BalancingSummary::json() const {
    std::string s = "{\"scene\": " + quoted(scene) + ", \"races\": " + std::to_string(races) +
                    ", \"jobs\": " + std::to_string(jobs) + ", \"wall_seconds\": " + fixed(wallSeconds, 2) +
                    ", \"by_skill\": {";
    // The comma depends on what has been written, not on the loop's position, since the first
    // skills may be skipped.
    bool first = true;
    for (Skill k : {Skill::Novice, Skill::Average, Skill::Expert}) {
        const size_t i = static_cast<size_t>(k);
        if (bySkill[i].races == 0) continue;
        s += std::string(first ? "" : ", ") + "\"" + std::string(skillName(k)) +
             "\": " + groupJson(bySkill[i]);
        first = false;
    }
    // Slots without races are kept, so entry i is always slot i + 1.
    s += "}, \"by_grid_slot\": [";
    for (int slot = 1; slot <= kGridSlots; ++slot)
        s += std::string(slot > 1 ? ", " : "") + groupJson(bySlot[static_cast<size_t>(slot - 1)]);
    s += "], \"by_skill_and_slot\": {";
    first = true;
    for (Skill k : {Skill::Novice, Skill::Average, Skill::Expert}) {
        const size_t i = static_cast<size_t>(k);
        if (bySkill[i].races == 0) continue;
        // Again an array of all six slots under each skill that was raced, zeros included.
        s += std::string(first ? "" : ", ") + "\"" + std::string(skillName(k)) + "\": [";
        for (int slot = 1; slot <= kGridSlots; ++slot)
            s += std::string(slot > 1 ? ", " : "") +
                 groupJson(bySkillAndSlot[i][static_cast<size_t>(slot - 1)]);
        s += "]";
        first = false;
    }
    s += "}, \"winner_margin_s\": " + spreadJson(winnerMargin) +
         ", \"field_spread_s\": " + spreadJson(fieldSpread) +
         ", \"field_within_5s\": " + fixed(fieldWithin5s, 3) +
         ", \"overtakes_per_race\": " + fixed(overtakesPerRace, 2) +
         ", \"overtakes\": " + spreadJson(overtakes) +
         ", \"respawns\": {\"killed\": " + std::to_string(respawnsKilled) +
         ", \"with_player\": " + std::to_string(respawnsWithPlayer) +
         ", \"stuck\": " + std::to_string(respawnsStuck) +
         ", \"overturned\": " + std::to_string(respawnsOverturned) +
         "}, \"rubber_band_s_per_race\": {\"above_1\": " + fixed(bandAbovePerRace, 2) +
         ", \"below_1\": " + fixed(bandBelowPerRace, 2) +
         "}, \"place_disagreements\": " + std::to_string(placeDisagreements) +
         ", \"slow_cars\": " + std::to_string(slowCars) + ", \"not_ended\": [";
    // Seed, skill and slot are listed so that the race can be set up again.
    for (size_t i = 0; i < notEnded.size(); ++i) {
        const RaceOutcome& o = notEnded[i];
        s += std::string(i ? ", " : "") + "{\"seed\": " + std::to_string(o.seed) + ", \"skill\": \"" +
             std::string(skillName(o.skill)) + "\", \"grid_slot\": " + std::to_string(o.gridSlot) +
             ", \"crashed\": " + (o.crashed ? "true" : "false") + "}";
    }
    return s + "]}\n";
}

}  // namespace ironlap
