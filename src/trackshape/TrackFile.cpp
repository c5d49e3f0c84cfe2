/*
 * Reads a track file into a TrackFile, or into one error message naming the source. Loading
 * fetches the text and hands it to parse, which checks the JSON, then the basic values, the
 * control points and last the optional settings, each stage only while nothing has failed. One
 * checker is passed through all the readers and collects the failure, so many of them ignore
 * return values and leave the verdict to parse. A track with a failure in it is never handed out.
 */
#include "trackshape/TrackFile.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine/StrictJson.h"
#include "trackshape/TrackJsonReader.h"
#include "trackshape/TrackTheme.h"

namespace ironlap {
namespace {

using namespace trackjson;

// Counts a file may give: far beyond any real track, low enough that a bad file can't make the
// game build millions of objects.
constexpr size_t kMostPoints = 5000;
constexpr size_t kMostSceneryRules = 200;
constexpr size_t kMostPlacedObjects = 5000;
constexpr double kLongestLap = 50000;  // metres
constexpr size_t kMostPickups = 200;

// A pair [min, max], or one number for both.
bool readSpan(ObjectReader& r, std::string_view key, float& lo, float& hi, Range range, Checker& c) {
    // A missing key is no error: lo and hi keep the defaults the caller put there.
    const Json* j = r.find(key);
    if (!j) return true;
    const std::string path = r.path(key);
    if (j->is_number()) {
        // A plain 5 gives the span 5 to 5.
        if (!checkNumber(*j, path, range, lo, c)) return false;
        hi = lo;
        return true;
    }
    if (!j->is_array() || j->size() != 2)
        return c.fail(path, "expected a number or a pair [min, max], got " + describe(*j));
    if (!checkNumber((*j)[0], indexed(path, 0), range, lo, c)) return false;
    if (!checkNumber((*j)[1], indexed(path, 1), range, hi, c)) return false;
    // Equal ends pass, so [3, 3] means the same as 3.
    if (hi < lo) return c.fail(path, "the second number (max) is below the first (min)");
    return true;
}

// Adds the control points in file order, then checks them as a closed loop: first the gaps between
// neighbours, then the length of the lap. Both loop checks need the full list, so they can't move
// into the reading loop.
bool readPoints(const Json& root, float defaultWidth, TrackFile& track, Checker& c) {
    auto it = root.find("points");
    if (it == root.end()) return c.fail("points", "missing (expected a list of at least 4 control points)");
    const Json& list = *it;
    if (!list.is_array() || list.size() < 4 || list.size() > kMostPoints)
        return c.fail("points",
                      "expected a list of 4 to " + std::to_string(kMostPoints) + " control points, got " +
                          (list.is_array() ? std::to_string(list.size()) + " points" : describe(list)));
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string path = indexed("points", i);
        if (!list[i].is_object()) return c.fail(path, "expected an object, got " + describe(list[i]));
        ObjectReader r(list[i], path, c);
        TrackControlPoint p;
        // The track's width is the starting value, and a point's own width replaces it.
        p.width = defaultWidth;
        const Range coord{-20000, 20000, "m"};
        r.number("x", p.x, coord, true);
        r.number("z", p.z, coord, true);
        // Optional, unlike x and z, so a flat track can leave heights out.
        r.number("y", p.y, Range{-1000, 1000, "m"});
        // A track width that was given is at least 4, so 0 here can only mean that there was none,
        // and then every point must bring its own.
        if (defaultWidth <= 0 && !r.find("width"))
            c.fail(r.path("width"), "missing (the road width in metres, here or as the track's \"width\")");
        else
            r.number("width", p.width, Range{4, 40, "m"});
        r.number("bank", p.bank, Range{-20, 20, "degrees"});
        if (!r.finish()) return false;
        // The place in this list is the point's index, which the finish setting and the error
        // messages use.
        track.points.push_back(p);
    }
    // Consecutive points (the last one included, back to the first) must not coincide.
    const size_t n = track.points.size();
    for (size_t i = 0; i < n; ++i) {
        const TrackControlPoint& a = track.points[i];
        const TrackControlPoint& b = track.points[(i + 1) % n];
        // Height is left out on purpose of the rule: two points one above the other count as
        // coinciding, however far apart they are in y.
        const float d = std::hypot(b.x - a.x, b.z - a.z);
        if (d < 2.0f)
            return c.fail(indexed("points", (i + 1) % n),
                          "lies " + formatNumber(std::round(d * 100) / 100) + " m from points[" +
                              std::to_string(i) + "]; neighbouring points must be at least 2 m apart");
    }
    // Everything built along the lap (waypoints, meshes, scenery) grows with its length.
    double lap = 0;
    // Adds up straight lines seen from above, the closing one included. The curve through the
    // points can't be shorter than this, but it can be longer.
    for (size_t i = 0; i < n; ++i)
        lap += std::hypot(track.points[(i + 1) % n].x - track.points[i].x,
                          track.points[(i + 1) % n].z - track.points[i].z);
    // The message rounds to a tenth of a kilometre: 62340 m is shown as 62.3.
    if (lap > kLongestLap)
        return c.fail("points", "the lap is " + formatNumber(std::round(lap / 100) / 10) +
                                    " km long; at most " + formatNumber(kLongestLap / 1000) + " km");
    return true;
}

// Builds one rule and adds it to the track only after all its fields have passed. The kind and the
// choice between density and distances are settled first, and a failure there returns at once.
bool readSceneryRule(const Json& node, const std::string& path, TrackFile& track, Checker& c) {
    if (!node.is_object()) return c.fail(path, "expected an object, got " + describe(node));
    ObjectReader r(node, path, c);
    TrackSceneryRule rule;
    std::string kind;
    if (!r.text("kind", kind, true)) return false;
    static constexpr TrackSceneryKind kinds[] = {TrackSceneryKind::Tree, TrackSceneryKind::Pine,
                                                 TrackSceneryKind::Bush, TrackSceneryKind::Rock,
                                                 TrackSceneryKind::Stand};
    bool found = false;
    // The spelling comes from sceneryKindName, so a new kind needs an entry in the list above, a
    // case in that function and a word in the message below.
    for (TrackSceneryKind k : kinds) {
        if (sceneryKindName(k) == kind) {
            rule.kind = k;
            found = true;
        }
    }
    if (!found)
        return c.fail(r.path("kind"), "expected one of tree, pine, bush, rock, stand, got \"" + kind + "\"");
    int seed = 1;
    r.integer("seed", seed, 0, 2147483647);
    // Loses nothing, as the accepted range has no negative values.
    rule.seed = static_cast<uint32_t>(seed);
    const Json* density = r.find("density");
    const Json* at = r.find("at");
    // What counts is whether the key is present, not its value: a density of 0 is a valid choice
    // and still excludes "at".
    if (density && at) return c.fail(path, "give either \"density\" or \"at\", not both");
    if (!density && !at) return c.fail(path, "missing \"density\" (objects per 100 m) or \"at\" (distances)");
    if (density && !checkNumber(*density, r.path("density"), Range{0, 50, "per 100 m"}, rule.density, c))
        return false;
    if (at) {
        if (!at->is_array() || at->empty() || at->size() > kMostPlacedObjects)
            return c.fail(r.path("at"),
                          "expected a list of 1 to " + std::to_string(kMostPlacedObjects) +
                              " distances along the track, got " +
                              (at->is_array() ? std::to_string(at->size()) + " distances" : describe(*at)));
        // The path carries the index, so an error points at the one bad distance in the list.
        for (size_t i = 0; i < at->size(); ++i) {
            float d = 0;
            if (!checkNumber((*at)[i], indexed(r.path("at"), i), Range{0, 100000, "m"}, d, c)) return false;
            rule.at.push_back(d);
        }
    }
    // Stays in force when the rule names no side.
    std::string side = "both";
    r.text("side", side, false);
    // The last branch complains only if nothing has failed before, so that an earlier error isn't
    // followed by a second one about the side.
    if (side == "left")
        rule.side = TrackSide::Left;
    else if (side == "right")
        rule.side = TrackSide::Right;
    else if (side == "both")
        rule.side = TrackSide::Both;
    else if (!c.failed())
        return c.fail(r.path("side"), "expected left, right or both, got \"" + side + "\"");
    // The results of these two calls are not looked at, since a failure stays in the checker.
    readSpan(r, "offset", rule.offsetMin, rule.offsetMax, Range{0, 300, "m"}, c);
    readSpan(r, "scale", rule.scaleMin, rule.scaleMax, Range{0.1, 10}, c);
    r.number("length", rule.length, Range{4, 200, "m"});
    if (!r.finish()) return false;
    track.scenery.push_back(rule);
    return true;
}

// Builds one pickup and adds it after its checks. The kind has to be known first, because it
// decides whether an amount is allowed and how large it may be.
bool readPickup(const Json& node, const std::string& path, TrackFile& track, Checker& c) {
    if (!node.is_object()) return c.fail(path, "expected an object, got " + describe(node));
    ObjectReader r(node, path, c);
    TrackPickupPlace place;
    std::string kind;
    if (!r.text("kind", kind, true)) return false;
    bool found = false;
    std::string names;
    // Turns each number from 0 up into a kind, so the enumeration must run without gaps up to
    // kTrackPickupKinds. The loop goes through all of them even after a match, which also
    // completes the list of names for the message.
    for (int k = 0; k < kTrackPickupKinds; ++k) {
        const auto candidate = static_cast<TrackPickupKind>(k);
        names += (k ? ", " : "") + std::string(pickupKindName(candidate));
        if (pickupKindName(candidate) == kind) {
            place.kind = candidate;
            found = true;
        }
    }
    if (!found) return c.fail(r.path("kind"), "expected one of " + names + ", got \"" + kind + "\"");
    r.number("at", place.at, Range{0, 100000, "m"}, true);
    r.number("offset", place.offset, Range{-20, 20, "m"});
    r.number("coolDown", place.coolDown, Range{0, 3600, "s"});
    if (pickupKindHasAmount(place.kind)) {
        // Nitro and Repair stop at 100; the other kinds that have an amount go up to 1000.
        const int most =
            place.kind == TrackPickupKind::Nitro || place.kind == TrackPickupKind::Repair ? 100 : 1000;
        r.integer("amount", place.amount, 0, most);
    } else if (r.find("amount")) {
        // An amount on a Shield or Freeze pickup is an error rather than being silently ignored.
        return c.fail(r.path("amount"), "a " + kind + " pickup hands out no amount");
    }
    if (!r.finish()) return false;
    track.pickups.push_back(place);
    return true;
}

// Reads the optional sections; one that is absent leaves the track's defaults alone. It must run
// after readPoints, because the finish point is checked against the number of points.
void readSettings(ObjectReader& root, TrackFile& t, Checker& c) {
    if (const Json* j = root.object("finish")) {
        ObjectReader r(*j, "finish", c);
        const bool hasPoint = r.find("point") != nullptr;
        const bool hasDistance = r.find("distance") != nullptr;
        if (hasPoint && hasDistance) c.fail("finish", "give either \"point\" or \"distance\", not both");
        if (hasPoint) {
            // With 12 points the valid numbers are 0 to 11.
            r.integer("point", t.finish.point, 0, static_cast<int>(t.points.size()) - 1);
        } else if (hasDistance) {
            // Marks the finish as given by distance, since -1 is no point's index.
            t.finish.point = -1;
            r.number("distance", t.finish.distance, Range{0, 100000, "m"});
        }
        r.finish();
    }
    if (const Json* j = root.object("verge")) {
        ObjectReader r(*j, "verge", c);
        r.number("width", t.verge.width, Range{0, 30, "m"});
        r.finish();
    }
    if (const Json* j = root.object("barrier")) {
        ObjectReader r(*j, "barrier", c);
        r.number("height", t.barrier.height, Range{0.3, 5, "m"});
        r.number("thickness", t.barrier.thickness, Range{0.1, 3, "m"});
        r.finish();
    }
    if (const Json* j = root.object("kerbs")) {
        ObjectReader r(*j, "kerbs", c);
        r.number("width", t.kerbs.width, Range{0.3, 3, "m"});
        r.number("blockLength", t.kerbs.blockLength, Range{0.5, 10, "m"});
        r.number("turnRadius", t.kerbs.turnRadius, Range{0, 2000, "m"});
        r.finish();
    }
    if (const Json* j = root.object("speedLimits")) {
        ObjectReader r(*j, "speedLimits", c);
        TrackSpeedSettings& s = t.speedLimits;
        r.number("lateralGrip", s.lateralGrip, Range{0.2, 3, "g"});
        r.number("softGrip", s.softGrip, Range{0.1, 3, "g"});
        r.number("braking", s.braking, Range{0.1, 3, "g"});
        r.number("noLimitAbove", s.noLimitAbove, Range{30, 500, "km/h"});
        r.number("inTurnRadius", s.inTurnRadius, Range{10, 5000, "m"});
        // Compared after both are read, so the rule also holds when the file gives only one of
        // them and the other keeps its default. Equal values pass.
        if (r.finish() && s.softGrip > s.lateralGrip)
            c.fail("speedLimits.softGrip",
                   "must not exceed lateralGrip (" + formatNumber(s.lateralGrip) + " g)");
    }
    if (const Json* j = root.object("grid")) {
        ObjectReader r(*j, "grid", c);
        r.number("distance", t.grid.distance, Range{3, 100, "m"});
        r.number("rowSpacing", t.grid.rowSpacing, Range{5, 30, "m"});
        r.number("columnOffset", t.grid.columnOffset, Range{1.5, 10, "m"});
        r.number("stagger", t.grid.stagger, Range{0, 10, "m"});
        r.finish();
    }
    if (const Json* j = root.object("camera")) {
        ObjectReader r(*j, "camera", c);
        TrackCameraSettings& cam = t.camera;
        r.number("duration", cam.duration, Range{0.5, 60, "s"});
        r.number("length", cam.length, Range{20, 20000, "m"});
        r.number("startHeight", cam.startHeight, Range{1, 300, "m"});
        r.number("endHeight", cam.endHeight, Range{1, 100, "m"});
        r.number("endDistance", cam.endDistance, Range{0, 100, "m"});
        r.number("lookAhead", cam.lookAhead, Range{1, 500, "m"});
        // At least 2, because the camera path divides by the number of keys less one.
        r.integer("keys", cam.keys, 2, 500);
        r.finish();
    }
    if (const Json* j = root.object("colours")) {
        ObjectReader r(*j, "colours", c);
        TrackColours& col = t.colours;
        // Pairs each key with the address of its colour, so that one loop can read them all in
        // place; a colour the file leaves out keeps its default.
        const std::pair<const char*, glm::vec4*> fields[] = {{"road", &col.road},
                                                             {"kerbA", &col.kerbA},
                                                             {"kerbB", &col.kerbB},
                                                             {"marking", &col.marking},
                                                             {"verge", &col.verge},
                                                             {"barrier", &col.barrier},
                                                             {"barrierTop", &col.barrierTop}};
        for (const auto& [key, target] : fields)
            if (const Json* v = r.find(key)) readColour(*v, r.path(key), *target, c);
        r.finish();
    }
    if (const Json* j = root.object("theme")) readTrackTheme(*j, t.theme, c);
    if (const Json* j = root.find("scenery")) {
        if (!j->is_array() || j->size() > kMostSceneryRules) {
            c.fail("scenery", "expected a list of at most " + std::to_string(kMostSceneryRules) +
                                  " scenery rules, got " +
                                  (j->is_array() ? std::to_string(j->size()) + " rules" : describe(*j)));
            // Leaves pickups and coins unread, which does no harm as the track is already
            // rejected.
            return;
        }
        // The reader's result is dropped, so the loop asks the checker before each rule and stops
        // after the first bad one.
        for (size_t i = 0; i < j->size() && !c.failed(); ++i)
            readSceneryRule((*j)[i], indexed("scenery", i), t, c);
    }
    if (const Json* j = root.find("pickups")) {
        if (!j->is_array() || j->size() > kMostPickups) {
            c.fail("pickups", "expected a list of at most " + std::to_string(kMostPickups) +
                                  " pickups, got " +
                                  (j->is_array() ? std::to_string(j->size()) + " pickups" : describe(*j)));
            return;
        }
        for (size_t i = 0; i < j->size() && !c.failed(); ++i)
            readPickup((*j)[i], indexed("pickups", i), t, c);
    }
    // Whether the coins fit on the lap and the road is tested later, in placeTrackCoins.
    if (const Json* j = root.find("coins")) readTrackCoins(*j, t, c);
}

}  // namespace

// These names are what a file must contain, letter for letter, because readSceneryRule compares
// against them.
std::string_view sceneryKindName(TrackSceneryKind kind) {
    switch (kind) {
        case TrackSceneryKind::Tree:
            return "tree";
        case TrackSceneryKind::Pine:
            return "pine";
        case TrackSceneryKind::Bush:
            return "bush";
        case TrackSceneryKind::Rock:
            return "rock";
        case TrackSceneryKind::Stand:
            return "stand";
    }
    // Reached by a value that none of the cases names.
    return "tree";
}

// The file's spelling of each kind, with capitals, unlike the scenery names; readPickup compares
// it exactly, so "nitro" is not accepted.
std::string_view pickupKindName(TrackPickupKind kind) {
    switch (kind) {
        case TrackPickupKind::Nitro:
            return "Nitro";
        case TrackPickupKind::Freeze:
            return "Freeze";
        case TrackPickupKind::Repair:
            return "Repair";
        case TrackPickupKind::Rocket:
            return "Rocket";
        case TrackPickupKind::Shield:
            return "Shield";
        case TrackPickupKind::Bullet:
            return "Bullet";
        case TrackPickupKind::SimpleMissile:
            return "SimpleMissile";
    }
    return "Nitro";
}

// A kind added later counts as having an amount unless it is excluded here.
bool pickupKindHasAmount(TrackPickupKind kind) {
    return kind != TrackPickupKind::Shield && kind != TrackPickupKind::Freeze;
}

TrackResult<TrackFile> TrackFile::parse(std::string_view text, std::string source) {
    Checker c(source);
    Json root;
    std::string why;
    if (!parseStrictJson(text, root, why)) {
        // The empty path marks an error that belongs to the whole text and not to one field.
        c.fail("", why);
        return TrackResult<TrackFile>::failure(c.error());
    }
    if (!root.is_object()) {
        c.fail("", "expected a JSON object at the top, got " + describe(root));
        return TrackResult<TrackFile>::failure(c.error());
    }

    TrackFile track;
    track.source = std::move(source);
    ObjectReader r(root, "", c);
    // A file without a format counts as format 1, the only one accepted.
    int format = 1;
    r.integer("format", format, 1, 1);
    r.text("name", track.name, true);
    r.number("waypointSpacing", track.waypointSpacing, Range{5, 200, "m"});
    // Stays 0 when the file gives no width, which readPoints takes as the sign to demand one from
    // each point.
    float defaultWidth = 0;
    r.number("width", defaultWidth, Range{4, 40, "m"});
    // The result is unused here; readPoints fetches the list from root itself.
    r.find("points");
    if (!c.failed()) readPoints(root, defaultWidth, track, c);
    if (!c.failed()) readSettings(r, track, c);
    r.finish();
    // The one place where failures from all the stages above turn into the returned error.
    if (c.failed()) return TrackResult<TrackFile>::failure(c.error());
    return TrackResult<TrackFile>::success(std::move(track));
}

TrackResult<TrackFile> TrackFile::load(const std::string& path, std::string source) {
    // Without a source name, error messages use the path.
    if (source.empty()) source = path;
    // Binary mode hands the bytes on unchanged, with no conversion of line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in) return TrackResult<TrackFile>::failure(source + ": cannot open the file");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return TrackResult<TrackFile>::failure(source + ": cannot read the file");
    return parse(text.str(), std::move(source));
}

}  // namespace ironlap
