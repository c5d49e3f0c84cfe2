/*
 * Checks what TrackFile makes of a track's JSON: broken text must fail with a one-line message
 * that leads to the fault, and good text must come back with its values read and the gaps filled
 * by defaults. Small helpers build track texts around a square loop or a generated list of points,
 * so that a case needs to spell out little beyond the piece it is about. Most tests parse text
 * from memory; the last few load files from disk. Defaults are largely compared with
 * default-constructed settings instead of copied numbers.
 */
#include <gtest/gtest.h>

#include "trackshape/TrackTestTracks.h"

namespace ironlap {
namespace {

// Four corners 100 m apart, the fewest points a track may have. They carry no width of their own,
// so a text using them has to give the track's width.
const char* kSquare = R"([{"x": 0, "z": 0}, {"x": 0, "z": 100}, {"x": 100, "z": 100}, {"x": 100, "z": 0}])";

// Puts extra into the top-level object as raw JSON, after the points. It may hold several fields
// separated by commas, as the defaults test does, and it is not checked here, so a case can pass
// in whatever fault it wants.
std::string squareTrack(const std::string& extra) {
    // The comma is added only when something follows it; a trailing one would make the text
    // invalid JSON and hide the result under test.
    return std::string(R"({"name": "Square", "width": 12, "points": )") + kSquare +
           (extra.empty() ? "" : ", ") + extra + "}";
}

// Takes the whole list, brackets included, for cases where the points themselves are what is
// wrong.
std::string squareTrackWith(const std::string& points) {
    return std::string(R"({"name": "Long", "width": 12, "points": )") + points + "}";
}

/// `count` points `spacing` metres apart on a line out and back (a thin loop).
std::string manyPoints(int count, double spacing) {
    std::string list = "[";
    for (int i = 0; i < count; ++i) {
        // The second half counts back down, so the loop ends beside its start. With 6 points the
        // steps are 0, 1, 2 at z = 0 and then 2, 1, 0 at z = 20. Neighbours along a side are one
        // spacing apart and the two sides are 20 m apart, which keeps the points from being
        // refused as coincident when the spacing is 10.
        const int along = i < count / 2 ? i : count - 1 - i;
        list += (i ? ", " : "") + std::string(R"({"x": )") + std::to_string(along * spacing) + R"(, "z": )" +
                (i < count / 2 ? "0" : "20") + "}";
    }
    return list + "]";
}

// Joins the copies with commas but adds no brackets; the caller supplies them. It is used to go
// one past a limit: 5001 spots where 5000 are allowed, and 201 scenery rules where 200 are.
std::string repeated(const std::string& item, int count) {
    std::string list;
    for (int i = 0; i < count; ++i) list += (i ? ", " : "") + item;
    return list;
}

// One faulty text and the message it must give. The text is a std::string because many cases are
// put together by the helpers above, while the other two are plain literals.
struct BrokenCase {
    const char* what;
    std::string text;
    const char* error;  // the whole error text starts with this
};

// The second argument of parse is only a label here: the text comes from memory, and the label
// must stand at the front of the message. After it comes the path to the fault, with dots between
// objects and list positions counted from 0, so points[3].width is the width of the fourth point.
TEST(TrackFile, BrokenFilesNameTheFileTheObjectAndTheField) {
    // Lines and columns of syntax errors count from 1. In the text ending in tru the parser stops
    // at the closing brace, column 13; in the three-line text it stops at the second of the two
    // commas, column 23. The long lap zigzags four times across 40 km, which gives the 160 km in
    // its message. The list of 5001 points also makes a lap slightly over 50 km, so its expected
    // message holds only while the number of points is checked before the length.
    const std::vector<BrokenCase> cases = {
        {"negative width",
         R"({"name": "A", "points": [{"x": 0, "z": 0, "width": 12}, {"x": 0, "z": 100, "width": 12},
             {"x": 100, "z": 100, "width": 12}, {"x": 100, "z": 0, "width": -2}]})",
         "tracks/T.track.json: points[3].width: expected a number from 4 to 40 m, got -2"},
        {"width missing with no track width",
         R"({"name": "A", "points": [{"x": 0, "z": 0}, {"x": 0, "z": 100}, {"x": 100, "z": 100},
             {"x": 100, "z": 0}]})",
         "tracks/T.track.json: points[0].width: missing"},
        {"no name", std::string(R"({"width": 12, "points": )") + kSquare + "}",
         "tracks/T.track.json: name: missing"},
        {"name not text", std::string(R"({"name": 3, "width": 12, "points": )") + kSquare + "}",
         "tracks/T.track.json: name: expected a non-empty text, got 3"},
        {"points not a list", R"({"name": "A", "width": 12, "points": {"x": 1}})",
         "tracks/T.track.json: points: expected a list of 4 to 5000 control points, got an object"},
        {"too few points", R"({"name": "A", "width": 12, "points": [{"x": 0, "z": 0}, {"x": 0, "z": 50},
             {"x": 50, "z": 0}]})",
         "tracks/T.track.json: points: expected a list of 4 to 5000 control points, got 3 points"},
        {"coordinate as text",
         R"({"name": "A", "width": 12, "points": [{"x": 0, "z": 0}, {"x": "abc", "z": 100},
             {"x": 100, "z": 100}, {"x": 100, "z": 0}]})",
         "tracks/T.track.json: points[1].x: expected a number, got \"abc\""},
        {"point not an object", R"({"name": "A", "width": 12, "points": [{"x": 0, "z": 0}, 5,
             {"x": 100, "z": 100}, {"x": 100, "z": 0}]})",
         "tracks/T.track.json: points[1]: expected an object, got 5"},
        {"coincident points", R"({"name": "A", "width": 12, "points": [{"x": 0, "z": 0}, {"x": 0, "z": 100},
             {"x": 0.5, "z": 100}, {"x": 100, "z": 0}]})",
         "tracks/T.track.json: points[2]: lies 0.5 m from points[1]"},
        {"misspelt point field",
         R"({"name": "A", "width": 12, "points": [{"x": 0, "z": 0}, {"x": 0, "z": 100},
             {"x": 100, "z": 100, "wdth": 9}, {"x": 100, "z": 0}]})",
         "tracks/T.track.json: points[2].wdth: unknown field"},
        {"misspelt top field", squareTrack(R"("waypointSpaceing": 20)"),
         "tracks/T.track.json: waypointSpaceing: unknown field"},
        {"bank too steep", R"({"name": "A", "width": 12, "points": [{"x": 0, "z": 0, "bank": 45},
             {"x": 0, "z": 100}, {"x": 100, "z": 100}, {"x": 100, "z": 0}]})",
         "tracks/T.track.json: points[0].bank: expected a number from -20 to 20 degrees, got 45"},
        {"no grip", squareTrack(R"("speedLimits": {"lateralGrip": 0})"),
         "tracks/T.track.json: speedLimits.lateralGrip: expected a number from 0.2 to 3 g, got 0"},
        {"soft above hard grip", squareTrack(R"("speedLimits": {"lateralGrip": 0.9, "softGrip": 1.1})"),
         "tracks/T.track.json: speedLimits.softGrip: must not exceed lateralGrip"},
        {"settings not an object", squareTrack(R"("verge": 4)"),
         "tracks/T.track.json: verge: expected an object, got 4"},
        {"bad colour", squareTrack(R"("colours": {"road": "red"})"),
         "tracks/T.track.json: colours.road: expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)], "
         "got \"red\""},
        {"colour channel out of range", squareTrack(R"("colours": {"kerbA": [1, 0.5, 2]})"),
         "tracks/T.track.json: colours.kerbA[2]: expected a number from 0 to 1, got 2"},
        {"theme colour", squareTrack(R"("theme": {"sky": {"top": "blue"}})"),
         "tracks/T.track.json: theme.sky.top: expected a colour"},
        {"theme misspelt field", squareTrack(R"("theme": {"fog": {"strat": 10}})"),
         "tracks/T.track.json: theme.fog.strat: unknown field"},
        {"fog ends before it starts", squareTrack(R"("theme": {"fog": {"start": 100, "end": 50}})"),
         "tracks/T.track.json: theme.fog.end: must be beyond start (100 m)"},
        {"texture out of the assets", squareTrack(R"("theme": {"textures": {"road": "../secret/a.png"}})"),
         "tracks/T.track.json: theme.textures.road: '../secret/a.png' must be a path inside the asset "
         "folder"},
        {"texture absolute", squareTrack(R"("theme": {"textures": {"ground": "/etc/a.png"}})"),
         "tracks/T.track.json: theme.textures.ground: '/etc/a.png' must be a path inside the asset folder"},
        {"texture not a picture", squareTrack(R"("theme": {"textures": {"kerbs": "textures/kerb.json"}})"),
         "tracks/T.track.json: theme.textures.kerbs: 'textures/kerb.json' is not a .png, .jpg, .tga or .bmp"},
        {"texture not a text", squareTrack(R"("theme": {"textures": {"verge": 3}})"),
         "tracks/T.track.json: theme.textures.verge: expected the name of a picture file, got 3"},
        {"texture unknown surface", squareTrack(R"("theme": {"textures": {"roof": "a.png"}})"),
         "tracks/T.track.json: theme.textures.roof: unknown field"},
        {"cloud cover", squareTrack(R"("theme": {"sky": {"clouds": {"cover": 1.5}}})"),
         "tracks/T.track.json: theme.sky.clouds.cover: expected a number from 0 to 1"},
        {"sun below the horizon", squareTrack(R"("theme": {"sun": {"elevation": -5}})"),
         "tracks/T.track.json: theme.sun.elevation: expected a number from 1 to 90 degrees"},
        {"skyline beyond the far clip", squareTrack(R"("theme": {"skyline": {"distance": 3000}})"),
         "tracks/T.track.json: theme.skyline.distance: expected a number from 100 to 1000 m"},
        {"skyline mesas", squareTrack(R"("theme": {"skyline": {"mesas": "yes"}})"),
         "tracks/T.track.json: theme.skyline.mesas: expected true or false"},
        {"theme unknown kind", squareTrack(R"("theme": {"scenery": {"castle": {}}})"),
         "tracks/T.track.json: theme.scenery.castle: unknown field"},
        {"theme unknown shape",
         squareTrack(R"("theme": {"scenery": {"tree": {"parts": [{"shape": "cube", "size": [1, 1, 1]}]}}})"),
         "tracks/T.track.json: theme.scenery.tree.parts[0].shape: expected box, cylinder, sphere or cone, "
         "got "
         "\"cube\""},
        {"theme part size",
         squareTrack(R"("theme": {"scenery": {"stand": {"parts": [{"shape": "box", "size": [10, 0, 4]}]}}})"),
         "tracks/T.track.json: theme.scenery.stand.parts[0].size[1]: expected a number from 0.01 to 200 m, "
         "got 0"},
        {"theme radius missing",
         squareTrack(R"("theme": {"scenery": {"bush": {"parts": [{"shape": "sphere"}]}}})"),
         "tracks/T.track.json: theme.scenery.bush.parts[0].radius: missing"},
        {"theme field of another shape",
         squareTrack(
             R"("theme": {"scenery": {"rock": {"parts": [{"shape": "sphere", "radius": 1, "height": 2}]}}})"),
         "tracks/T.track.json: theme.scenery.rock.parts[0].height: unknown field"},
        {"theme no parts", squareTrack(R"("theme": {"scenery": {"pine": {"parts": []}}})"),
         "tracks/T.track.json: theme.scenery.pine.parts: expected a list of 1 to 16 parts, got a list"},
        {"theme footprint", squareTrack(R"("theme": {"scenery": {"tree": {"footprint": -1}}})"),
         "tracks/T.track.json: theme.scenery.tree.footprint: expected a number from 0.1 to 50 m, got -1"},
        {"fog switch", squareTrack(R"("theme": {"fog": {"on": "yes"}})"),
         "tracks/T.track.json: theme.fog.on: expected true or false, got \"yes\""},
        {"unknown colour", squareTrack(R"("colours": {"sky": "#ffffff"})"),
         "tracks/T.track.json: colours.sky: unknown field"},
        {"finish point out of range", squareTrack(R"("finish": {"point": 9})"),
         "tracks/T.track.json: finish.point: expected a whole number from 0 to 3, got 9"},
        {"finish given twice", squareTrack(R"("finish": {"point": 1, "distance": 20})"),
         "tracks/T.track.json: finish: give either \"point\" or \"distance\", not both"},
        {"camera keys not whole", squareTrack(R"("camera": {"keys": 2.5})"),
         "tracks/T.track.json: camera.keys: expected a whole number from 2 to 500, got 2.5"},
        {"unknown scenery kind", squareTrack(R"("scenery": [{"kind": "castle", "density": 1}])"),
         "tracks/T.track.json: scenery[0].kind: expected one of tree, pine, bush, rock, stand, got "
         "\"castle\""},
        {"scenery span reversed",
         squareTrack(
             R"("scenery": [{"kind": "tree", "density": 1}, {"kind": "rock", "density": 1, "offset": [5, 2]}])"),
         "tracks/T.track.json: scenery[1].offset: the second number (max) is below the first (min)"},
        {"scenery density and spots",
         squareTrack(R"("scenery": [{"kind": "stand", "density": 1, "at": [10]}])"),
         "tracks/T.track.json: scenery[0]: give either \"density\" or \"at\", not both"},
        {"scenery side", squareTrack(R"("scenery": [{"kind": "bush", "density": 1, "side": "middle"}])"),
         "tracks/T.track.json: scenery[0].side: expected left, right or both, got \"middle\""},
        {"scenery spot not a number", squareTrack(R"("scenery": [{"kind": "stand", "at": [10, "x"]}])"),
         "tracks/T.track.json: scenery[0].at[1]: expected a number, got \"x\""},
        {"wrong format", squareTrack(R"("format": 2)"),
         "tracks/T.track.json: format: expected a whole number from 1 to 1, got 2"},
        {"not an object", "[1, 2]", "tracks/T.track.json: expected a JSON object at the top, got a list"},
        {"misspelt literal", R"({"name": tru})",
         "tracks/T.track.json: line 1, column 13: not valid JSON (syntax error while parsing value - invalid "
         "literal"},
        {"broken JSON", "{\n  \"name\": \"A\",\n  \"points\": [ {\"x\": 1,, } ]\n}",
         "tracks/T.track.json: line 3, column 23: not valid JSON"},
        {"number too big for a double", squareTrack(R"("waypointSpacing": 1e999)"),
         "tracks/T.track.json: a number is out of range (number overflow parsing '1e999')"},
        {"key given twice", squareTrack(R"("verge": {"width": 3, "width": 30})"),
         "tracks/T.track.json: verge: the key \"width\" is given twice"},
        {"nested too deep", squareTrack(R"("comment": )" + std::string(300, '[') + std::string(300, ']')),
         "tracks/T.track.json: comment[0][0]"},
        {"seed beyond 64 bits",
         squareTrack(R"("scenery": [{"kind": "tree", "density": 1, "seed": 18446744073709551615}])"),
         "tracks/T.track.json: scenery[0].seed: expected a whole number from 0 to 2147483647"},
        {"too many points", squareTrackWith(manyPoints(5001, 10)),
         "tracks/T.track.json: points: expected a list of 4 to 5000 control points, got 5001 points"},
        {"lap too long",
         squareTrackWith(R"([{"x": -20000, "z": 0}, {"x": 20000, "z": 10}, {"x": -20000, "z": 20},
             {"x": 20000, "z": 30}])"),
         "tracks/T.track.json: points: the lap is 160 km long; at most 50 km"},
        {"too many placed objects",
         squareTrack(R"("scenery": [{"kind": "stand", "at": [)" + repeated("1", 5001) + "]}]"),
         "tracks/T.track.json: scenery[0].at: expected a list of 1 to 5000 distances along the track, got "
         "5001"},
        {"too many scenery rules",
         squareTrack(R"("scenery": [)" + repeated(R"({"kind": "tree", "density": 1})", 201) + "]"),
         "tracks/T.track.json: scenery: expected a list of at most 200 scenery rules, got 201 rules"},
    };
    for (const BrokenCase& c : cases) {
        auto result = TrackFile::parse(c.text, "tracks/T.track.json");
        // Stops the whole test at the first text that is wrongly accepted, since the checks below
        // read an error that only a failed result has.
        ASSERT_FALSE(result.ok()) << c.what;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test. Expected texts may therefore stop early, for instance before wording that
        // comes from the JSON library.
        EXPECT_EQ(result.error().rfind(c.error, 0), 0u) << c.what << "\n  got: " << result.error();
        // Some inputs contain line breaks themselves, and none of those may find their way into
        // the message.
        EXPECT_EQ(result.error().find('\n'), std::string::npos) << c.what << ": one line";
    }
}

// Gives one colour and a comment besides the name, width and points, then looks at fields of
// several groups to see that the given values arrive and the others take their defaults.
TEST(TrackFile, DefaultsFillEverythingLeftOut) {
    // A top-level comment field is accepted, although other unknown names are refused as
    // misspellings.
    auto file = TrackFile::parse(
        squareTrack(R"("colours": {"road": "#ff8000"}, "comment": "notes are allowed")"), "square");
    ASSERT_TRUE(file.ok()) << file.error();
    const TrackFile& t = file.value();
    EXPECT_EQ(t.name, "Square");
    // The source is the label handed to parse, lower case here, and must not be mixed up with the
    // name read from the text.
    EXPECT_EQ(t.source, "square");
    ASSERT_EQ(t.points.size(), 4u);
    EXPECT_FLOAT_EQ(t.points[2].x, 100);
    EXPECT_FLOAT_EQ(t.points[2].width, 12);  // the track's width stands for every point
    EXPECT_FLOAT_EQ(t.points[2].y, 0);
    EXPECT_EQ(t.finish.point, 0);
    // Compared with a fresh settings object, so a changed default needs no edit here; the grip on
    // the next line is pinned to 1 instead.
    EXPECT_FLOAT_EQ(t.verge.width, TrackVergeSettings{}.width);
    EXPECT_FLOAT_EQ(t.speedLimits.lateralGrip, 1.0f);
    EXPECT_NEAR(t.colours.road.r, 1.0f, 1e-6);
    // Hex 80 is 128, and a channel is divided by 255, so green comes out near 0.502 and not
    // exactly one half.
    EXPECT_NEAR(t.colours.road.g, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(t.colours.road.b, 0.0f, 1e-6);
    // Six hex digits give no alpha, which then counts as fully opaque.
    EXPECT_NEAR(t.colours.road.a, 1.0f, 1e-6);
    // Giving the road's colour must leave the other colours of the same group alone.
    EXPECT_EQ(t.colours.verge, TrackColours{}.verge);
}

// The first rule scatters by density and the second places objects at listed spots. A rule may use
// only one of the two ways, so both are needed to cover the fields.
TEST(TrackFile, SceneryRulesReadTheirSpansAndSpots) {
    auto file = TrackFile::parse(
        squareTrack(
            R"("scenery": [{"kind": "pine", "seed": 9, "density": 2.5, "side": "left", "offset": [3, 30],
                      "scale": 1.5}, {"kind": "stand", "at": [10, 55], "offset": 4, "length": 30}])"),
        "square");
    ASSERT_TRUE(file.ok()) << file.error();
    const auto& rules = file->scenery;
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].kind, TrackSceneryKind::Pine);
    EXPECT_EQ(rules[0].seed, 9u);
    EXPECT_EQ(rules[0].side, TrackSide::Left);
    // A pair of numbers is read as minimum and maximum, in that order.
    EXPECT_FLOAT_EQ(rules[0].offsetMin, 3);
    EXPECT_FLOAT_EQ(rules[0].offsetMax, 30);
    // A single number stands for both ends of a span, so a scale of 1.5 gives a range from 1.5 to
    // 1.5.
    EXPECT_FLOAT_EQ(rules[0].scaleMin, 1.5f);
    EXPECT_FLOAT_EQ(rules[0].scaleMax, 1.5f);
    EXPECT_EQ(rules[1].kind, TrackSceneryKind::Stand);
    // The second rule names no side, and a missing side means both.
    EXPECT_EQ(rules[1].side, TrackSide::Both);
    // Exact comparison works because 10 and 55 have exact float values; spots keep the order of
    // the file.
    EXPECT_EQ(rules[1].at, (std::vector<float>{10, 55}));
    EXPECT_FLOAT_EQ(rules[1].length, 30);
}

// The theme is merged field by field over the default look, at each level of nesting this text
// uses. Nearly every group here is given only in part, so that a reader replacing a whole group
// would lose values checked below.
TEST(TrackFile, ThemeReplacesTheLooksItGivesAndKeepsTheRest) {
    auto file = TrackFile::parse(squareTrack(R"("theme": {"ground": "#102030", "sky": {"top": [0.1, 0.2, 0.3],
                     "clouds": {"cover": 0.9}}, "sun": {"elevation": 10},
                     "textures": {"ground": "textures/world/snow.png", "kerbs": ""},
                     "skyline": {"peaks": [1, 1, 1]},
                     "fog": {"on": false, "start": 10, "end": 20},
                     "scenery": {"rock": {"footprint": 2, "parts": [
                       {"shape": "cone", "colour": [1, 0, 0, 0.5], "radius": 1.5, "height": 3, "segments": 5,
                        "centre": [0, 1, 0]},
                       {"shape": "box", "size": [1, 2, 3]}]},
                       "tree": {"footprint": 2.5}}})"),
                                 "square");
    ASSERT_TRUE(file.ok()) << file.error();
    const TrackTheme& theme = file->theme;
    // A default-constructed theme is the look that fields left out must fall back on.
    const TrackTheme meadow;
    EXPECT_NEAR(theme.ground.g, 0x20 / 255.0f, 1e-6);
    // Three channels are enough for a colour; alpha is filled in as 1.
    EXPECT_EQ(theme.skyTop, glm::vec4(0.1f, 0.2f, 0.3f, 1));
    // The file has a sky object but no horizon in it, so the horizon must survive its neighbours
    // being replaced.
    EXPECT_EQ(theme.skyHorizon, meadow.skyHorizon);
    // Switching the fog off does not discard its distances: the end is still read and kept.
    EXPECT_FALSE(theme.fog);
    EXPECT_FLOAT_EQ(theme.fogEnd, 20);
    // Named textures replace the meadow's, "" leaves a surface plain, the others stay.
    EXPECT_EQ(theme.textures.ground, "textures/world/snow.png");
    EXPECT_EQ(theme.textures.kerbs, "");
    EXPECT_EQ(theme.textures.road, meadow.textures.road);
    EXPECT_FLOAT_EQ(theme.cloudCover, 0.9f);
    // The flag tells a sun set by the file from the default one, so it has to start out false and
    // turn true once the file gives a sun.
    EXPECT_FALSE(meadow.sunGiven);
    EXPECT_TRUE(theme.sunGiven);
    EXPECT_FLOAT_EQ(theme.sunElevation, 10);
    EXPECT_EQ(theme.skyline.peakColour, glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(theme.skyline.colour, meadow.skyline.colour);
    // Looks are stored in an array indexed by the kind's enum value, so the order of the enum and
    // of the array must stay in step.
    const TrackSceneryLook& rock = theme.scenery[static_cast<size_t>(TrackSceneryKind::Rock)];
    EXPECT_FLOAT_EQ(rock.footprint, 2);
    // A parts list replaces the default model instead of adding to it, so exactly the two parts
    // given must be there.
    ASSERT_EQ(rock.parts.size(), 2u);
    EXPECT_EQ(rock.parts[0].shape, TrackPartShape::Cone);
    // The fourth number is the alpha; a half has an exact float value, so it can be compared
    // directly.
    EXPECT_EQ(rock.parts[0].colour, glm::vec4(1, 0, 0, 0.5f));
    EXPECT_EQ(rock.parts[0].segments, 5);
    EXPECT_EQ(rock.parts[0].centre, glm::vec3(0, 1, 0));
    EXPECT_EQ(rock.parts[1].shape, TrackPartShape::Box);
    EXPECT_EQ(rock.parts[1].size, glm::vec3(1, 2, 3));
    // A look that gives only its footprint keeps its model; kinds not named keep theirs.
    const TrackSceneryLook& tree = theme.scenery[static_cast<size_t>(TrackSceneryKind::Tree)];
    EXPECT_FLOAT_EQ(tree.footprint, 2.5f);
    // Slot 0 is the tree's, so this compares the tree with its own default. Only the number of
    // parts is checked, here and for the kind in slot 4, which the text does not mention.
    EXPECT_EQ(tree.parts.size(), meadow.scenery[0].parts.size());
    EXPECT_EQ(theme.scenery[4].parts.size(), meadow.scenery[4].parts.size());
}

// Level1 writes its look out in full; it is the meadow the game falls back on.
TEST(TrackFile, Level1sThemeIsTheMeadow) {
    // The first argument is the path that is opened and the second the name used in messages.
    auto file = TrackFile::load(test::assetPath("tracks/Level1.track.json"), "tracks/Level1.track.json");
    ASSERT_TRUE(file.ok()) << file.error();
    const TrackTheme meadow;
    const TrackTheme& theme = file->theme;
    // The comparison is exact, with no tolerance, so a change to a default look must be made in
    // Level1's file too, and the other way round, or this test fails.
    EXPECT_EQ(theme.ground, meadow.ground);
    EXPECT_EQ(theme.skyTop, meadow.skyTop);
    EXPECT_EQ(theme.skyBelow, meadow.skyBelow);
    EXPECT_EQ(theme.fogColour, meadow.fogColour);
    for (size_t k = 0; k < theme.scenery.size(); ++k) {
        // Adds the kind's name to any failure inside this pass, as the values alone would not tell
        // which model differs.
        SCOPED_TRACE(sceneryKindName(static_cast<TrackSceneryKind>(k)));
        EXPECT_EQ(theme.scenery[k].footprint, meadow.scenery[k].footprint);
        // Has to stop the test on a mismatch: the loop below uses the same index for both lists
        // and would read past the end of the shorter one.
        ASSERT_EQ(theme.scenery[k].parts.size(), meadow.scenery[k].parts.size());
        // Parts are compared position by position, so the same parts in another order count as a
        // difference.
        for (size_t i = 0; i < theme.scenery[k].parts.size(); ++i) {
            const TrackSceneryPart& a = theme.scenery[k].parts[i];
            const TrackSceneryPart& b = meadow.scenery[k].parts[i];
            EXPECT_EQ(a.shape, b.shape);
            EXPECT_EQ(a.colour, b.colour);
            EXPECT_EQ(a.size, b.size);
            EXPECT_EQ(a.centre, b.centre);
            EXPECT_EQ(a.radius, b.radius);
            EXPECT_EQ(a.segments, b.segments);
            EXPECT_EQ(a.height, b.height);
            EXPECT_EQ(a.rings, b.rings);
        }
    }
}

// The message must carry the shown name and not the path that was tried, which is why the two
// arguments differ in their folder.
TEST(TrackFile, LoadNamesAMissingFile) {
    auto file = TrackFile::load("/nonexistent/Nowhere.track.json", "tracks/Nowhere.track.json");
    ASSERT_FALSE(file.ok());
    EXPECT_EQ(file.error(), "tracks/Nowhere.track.json: cannot open the file");
}

// Covers reading only; no road is built from the files here. A file that fails does not end the
// loop, so both are reported in one run.
TEST(TrackFile, ShippedTracksParse) {
    for (const char* name : {"tracks/Level1.track.json", "tracks/TestOval.track.json"}) {
        auto file = TrackFile::load(test::assetPath(name), name);
        EXPECT_TRUE(file.ok()) << file.error();
    }
}

}  // namespace
}  // namespace ironlap
