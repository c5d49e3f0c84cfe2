/*
 * Supplies the built-in looks of the scenery kinds and reads a track's theme object into a
 * TrackTheme that already holds values. Colours, vectors, flags and texture names whose key is
 * absent keep what was there, so a theme need only give what it changes. Each nested object gets
 * its own ObjectReader, started from its parent's path, so that messages can name the full place
 * of a mistake. The readers share one Checker, which carries a failure up through functions that
 * return nothing.
 */
#include "trackshape/TrackTheme.h"

#include "trackshape/TrackFile.h"
#include "trackshape/TrackJsonReader.h"

namespace ironlap {

// Looks are found by position: readTrackTheme indexes an array of this type by the value of the
// TrackSceneryKind, so the entries must stay in the enum's order. Each entry is a footprint
// followed by its parts.
std::array<TrackSceneryLook, kTrackSceneryKinds> TrackTheme::defaultScenery() {
    using Shape = TrackPartShape;
    // A round shape; a sphere has no height (1, unused) and the others no rings (6, unused).
    auto round = [](Shape shape, glm::vec4 colour, float radius, float height, int segments, int rings = 6) {
        TrackSceneryPart p{shape, colour};
        p.radius = radius;
        p.height = height;
        p.segments = segments;
        p.rings = rings;
        return p;
    };
    auto box = [](glm::vec4 colour, glm::vec3 size, glm::vec3 centre) {
        return TrackSceneryPart{Shape::Box, colour, size, centre};
    };
    // The last entry is the 10 m long stand that an instance's x scale stretches. Its three boxes
    // fill heights 0 to 1, 1 to 2 and 2 to 3 m. Their depths of 4, 3 and 2 m are centred at z 0,
    // 0.5 and 1, so the backs all end at z = 2 while the fronts step back from -2 to -1 to 0.
    return {{
        {1.6f,
         {round(Shape::Cylinder, {0.42f, 0.28f, 0.16f, 1}, 0.25f, 2.4f, 6),
          round(Shape::Sphere, {0.20f, 0.50f, 0.18f, 1}, 1.8f, 1, 7, 5)}},
        {1.3f,
         {round(Shape::Cylinder, {0.40f, 0.27f, 0.15f, 1}, 0.2f, 1.6f, 6),
          round(Shape::Cone, {0.12f, 0.36f, 0.16f, 1}, 1.6f, 5.0f, 7)}},
        {1.0f, {round(Shape::Sphere, {0.26f, 0.52f, 0.20f, 1}, 0.9f, 1, 6, 4)}},
        {0.9f, {round(Shape::Sphere, {0.52f, 0.50f, 0.47f, 1}, 0.8f, 1, 5, 3)}},
        {3.0f,
         {box({0.55f, 0.56f, 0.62f, 1}, {10, 1, 4}, {0, 0.5f, 0}),
          box({0.75f, 0.20f, 0.18f, 1}, {10, 1, 3}, {0, 1.5f, 0.5f}),
          box({0.20f, 0.35f, 0.75f, 1}, {10, 1, 2}, {0, 2.5f, 1}),
          box({0.90f, 0.90f, 0.92f, 1}, {10, 0.2f, 4.4f}, {0, 5.0f, 0.4f})}},
    }};
}

namespace trackjson {
namespace {

// An absent key counts as success; false means a value was present but wrong. The numbers go into
// out one by one, so after a failure the earlier components may already have changed.
bool readVec3(ObjectReader& r, std::string_view key, glm::vec3& out, Range range, Checker& c) {
    const Json* j = r.find(key);
    if (!j) return true;
    if (!j->is_array() || j->size() != 3)
        return c.fail(r.path(key), "expected [x, y, z], got " + describe(*j));
    for (size_t i = 0; i < 3; ++i)
        if (!checkNumber((*j)[i], indexed(r.path(key), i), range, out[static_cast<int>(i)], c)) return false;
    return true;
}

bool readBool(ObjectReader& r, std::string_view key, bool& out, Checker& c) {
    const Json* j = r.find(key);
    if (!j) return true;
    // Only a JSON boolean passes; 0, 1 and the text "true" are refused.
    if (!j->is_boolean()) return c.fail(r.path(key), "expected true or false, got " + describe(*j));
    out = j->get<bool>();
    return true;
}

void readColourField(ObjectReader& r, std::string_view key, glm::vec4& out, Checker& c) {
    if (const Json* j = r.find(key)) readColour(*j, r.path(key), out, c);
}

// The shape is settled first because it decides which other keys are asked for: size for a box,
// radius and segments for the rest, height for a cylinder or cone, and rings for a sphere.
bool readPart(const Json& node, const std::string& path, TrackSceneryPart& p, Checker& c) {
    if (!node.is_object()) return c.fail(path, "expected an object, got " + describe(node));
    ObjectReader r(node, path, c);
    const Json* shape = r.find("shape");
    const std::pair<const char*, TrackPartShape> shapes[] = {{"box", TrackPartShape::Box},
                                                             {"cylinder", TrackPartShape::Cylinder},
                                                             {"sphere", TrackPartShape::Sphere},
                                                             {"cone", TrackPartShape::Cone}};
    bool known = false;
    // The null and string tests must come before get, which throws on a value of another type.
    for (const auto& [name, value] : shapes)
        if (shape && shape->is_string() && shape->get<std::string>() == name) {
            p.shape = value;
            known = true;
        }
    // A missing key and an unknown name both end here, so shape may be null and is tested before
    // it is described.
    if (!known)
        return c.fail(r.path("shape"), "expected box, cylinder, sphere or cone, got " +
                                           (shape ? describe(*shape) : "nothing"));
    readColourField(r, "colour", p.colour, c);
    readVec3(r, "centre", p.centre, Range{-100, 100, "m"}, c);
    if (p.shape == TrackPartShape::Box) {
        readVec3(r, "size", p.size, Range{0.01, 200, "m"}, c);
    } else {
        r.number("radius", p.radius, Range{0.01, 50, "m"}, true);
        if (p.shape != TrackPartShape::Sphere) r.number("height", p.height, Range{0.01, 100, "m"}, true);
        r.integer("segments", p.segments, 3, 64);
        if (p.shape == TrackPartShape::Sphere) r.integer("rings", p.rings, 2, 32);
    }
    return r.finish();
}

// Returns nothing, so the caller learns of a failure from c.failed().
void readLook(const Json& node, const std::string& path, TrackSceneryLook& look, Checker& c) {
    if (!node.is_object()) {
        c.fail(path, "expected an object, got " + describe(node));
        return;
    }
    ObjectReader r(node, path, c);
    r.number("footprint", look.footprint, Range{0.1, 50, "m"});
    if (const Json* parts = r.find("parts")) {
        if (!parts->is_array() || parts->empty() || parts->size() > 16) {
            c.fail(r.path("parts"), "expected a list of 1 to 16 parts, got " + describe(*parts));
            return;
        }
        // A given list replaces the old parts completely. One part given for a kind that had two
        // leaves one, and fields it omits take TrackSceneryPart's own defaults, not those of the
        // former look. Sizing the list before the loop also keeps look.parts[i] valid for each
        // read.
        look.parts.assign(parts->size(), TrackSceneryPart{});
        for (size_t i = 0; i < parts->size() && !c.failed(); ++i)
            readPart((*parts)[i], indexed(r.path("parts"), i), look.parts[i], c);
    }
    r.finish();
}

// A texture file under the asset folder: a relative path with no way out of it, "" for none.
void readTextureName(ObjectReader& r, std::string_view key, std::string& out, Checker& c) {
    const Json* j = r.find(key);
    if (!j) return;
    const std::string path = r.path(key);
    if (!j->is_string()) {
        c.fail(path, "expected the name of a picture file, got " + describe(*j));
        return;
    }
    const std::string name = j->get<std::string>();
    // The length test comes first because the unsigned subtraction would wrap on a name shorter
    // than the ending, and compare would then throw. The match is case-sensitive, so "road.PNG" is
    // refused.
    const auto endsWith = [&name](std::string_view tail) {
        return name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
    };
    // The walk below splits at '/' only, so a backslash anywhere is refused here; otherwise
    // "a\..\b" would count as a single segment.
    bool inside = !name.empty() && name.front() != '/' && name.find('\\') == std::string::npos;
    // Checks one segment per turn: "road/a.png" gives "road", then "a.png", then start is 11, past
    // the size of 10, and the loop ends. Using <= lets a trailing slash show up as an empty last
    // segment, which is refused like the one in "a//b". Only a segment that is exactly ".." fails,
    // so "a..b.png" passes.
    for (size_t start = 0; inside && start <= name.size();) {
        const size_t end = std::min(name.find('/', start), name.size());
        if (name.compare(start, end - start, "..") == 0 || end == start) inside = false;
        start = end + 1;
    }
    // The empty name is handled first because inside is false for it too; it removes a texture set
    // earlier.
    if (name.empty())
        out.clear();
    else if (!inside)
        c.fail(path, "'" + name + "' must be a path inside the asset folder");
    else if (!endsWith(".png") && !endsWith(".jpg") && !endsWith(".tga") && !endsWith(".bmp"))
        c.fail(path, "'" + name + "' is not a .png, .jpg, .tga or .bmp picture");
    else
        out = name;
}

void readSkyline(ObjectReader& r, TrackSkyline& s, Checker& c) {
    r.number("height", s.height, Range{0, 400, "m"});
    r.number("distance", s.distance, Range{100, 1000, "m"});
    readColourField(r, "colour", s.colour, c);
    // Must stay between the two colour reads: a skyline that gives only "colour" gets the same
    // colour on its peaks, and "peaks" overrides it when present. An earlier peakColour therefore
    // does not survive a skyline object.
    s.peakColour = s.colour;
    readColourField(r, "peaks", s.peakColour, c);
    r.integer("seed", s.seed, 0, 1000000);
    r.number("jagged", s.jagged, Range{0, 1, ""});
    readBool(r, "mesas", s.mesas, c);
    r.finish();
}

}  // namespace

void readTrackTheme(const Json& node, TrackTheme& theme, Checker& c) {
    ObjectReader r(node, "theme", c);
    readColourField(r, "ground", theme.ground, c);
    if (const Json* j = r.object("sky")) {
        ObjectReader sky(*j, r.path("sky"), c);
        readColourField(sky, "top", theme.skyTop, c);
        readColourField(sky, "horizon", theme.skyHorizon, c);
        readColourField(sky, "below", theme.skyBelow, c);
        if (const Json* clouds = sky.object("clouds")) {
            ObjectReader cr(*clouds, sky.path("clouds"), c);
            readColourField(cr, "colour", theme.cloudColour, c);
            cr.number("cover", theme.cloudCover, Range{0, 1, ""});
            cr.finish();
        }
        sky.finish();
    }
    if (const Json* j = r.object("sun")) {
        ObjectReader sun(*j, r.path("sun"), c);
        // Set by the presence of the object alone, so an empty "sun" object counts as given and
        // keeps the other sun values.
        theme.sunGiven = true;
        readColourField(sun, "colour", theme.sunColour, c);
        sun.number("elevation", theme.sunElevation, Range{1, 90, "degrees"});
        sun.number("azimuth", theme.sunAzimuth, Range{-360, 360, "degrees"});
        sun.number("ambient", theme.ambient, Range{0, 1, ""});
        sun.finish();
    }
    if (const Json* j = r.object("textures")) {
        ObjectReader tex(*j, r.path("textures"), c);
        TrackThemeTextures& t = theme.textures;
        // Pairs each key with the address of its field, so a further texture needs only one more
        // entry here.
        for (auto [key, field] : {std::pair<const char*, std::string*>{"road", &t.road},
                                  {"verge", &t.verge},
                                  {"ground", &t.ground},
                                  {"kerbs", &t.kerbs},
                                  {"barriers", &t.barriers}})
            readTextureName(tex, key, *field, c);
        tex.finish();
    }
    r.number("groundTile", theme.groundTile, Range{1, 200, "m"});
    if (const Json* j = r.object("skyline")) {
        ObjectReader sr(*j, r.path("skyline"), c);
        readSkyline(sr, theme.skyline, c);
    }
    if (const Json* j = r.object("fog")) {
        ObjectReader fog(*j, r.path("fog"), c);
        readBool(fog, "on", theme.fog, c);
        readColourField(fog, "colour", theme.fogColour, c);
        fog.number("start", theme.fogStart, Range{0, 20000, "m"});
        fog.number("end", theme.fogEnd, Range{0, 20000, "m"});
        // Compared only after both numbers are read, and on the resulting values: a theme that
        // gives just "end" is held against the start already in the theme. Equal values fail, so
        // 300 and 300 is refused, even with the fog switched off.
        if (fog.finish() && theme.fogEnd <= theme.fogStart)
            c.fail(fog.path("end"), "must be beyond start (" + formatNumber(theme.fogStart) + " m)");
    }
    if (const Json* j = r.object("scenery")) {
        ObjectReader kinds(*j, r.path("scenery"), c);
        // Walks the kinds rather than the JSON keys, so an entry is looked up by its kind's name
        // and the kind's value picks the slot. The loop stops at the first failure.
        for (int k = 0; k < kTrackSceneryKinds && !c.failed(); ++k) {
            const std::string_view name = sceneryKindName(static_cast<TrackSceneryKind>(k));
            if (const Json* look = kinds.find(name))
                readLook(*look, kinds.path(name), theme.scenery[static_cast<size_t>(k)], c);
        }
        kinds.finish();
    }
    r.finish();
}

}  // namespace trackjson
}  // namespace ironlap
