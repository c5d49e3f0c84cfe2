/*
 * Runs scene and template JSON through the loader of a World and checks the objects, component
 * fields and references that come out, or the error that does. Settings declares fields of many
 * kinds so that one object can show each conversion. writeScene puts inline JSON into a temporary
 * file because loadSceneFile takes a path, while scenes asked for by name, such as Good, come from
 * the asset folder. A failed load must leave the running scene as it was, so the table of broken
 * files loads Good first and looks for its objects after each case.
 */
#include <unistd.h>

#include <fstream>

#include "EngineFixture.h"
#include "platform/engine/ComponentRegistry.h"

namespace ironlap::testing {
namespace {

// The field starts as Nitro and the Good scene is expected to give Freeze, so the check on kind
// can't pass unless the loader wrote it.
enum class Kind { Nitro = 0, Freeze = 1 };

// The defaults differ from what Good is expected to hold, for example torque 8000 against 9000 and
// nick "Player" against "ACE", so a field the loader skipped shows up as a failed check.
class Settings : public Component {
public:
    float torque = 8000;
    bool player = false;
    std::string nick = "Player";
    std::vector<float> ratios;
    Curve curve;
    Vec3 offset{0};
    Kind kind = Kind::Nitro;
    Ref<SceneObject> container;
    // Written in JSON as {"ref": path}, where the path names an object; the load fails if that
    // object has no Probe.
    Ref<Probe> probeRef;
    std::vector<Ref<SceneObject>> points;
    TemplateRef effect;
    // The names given here are the keys under "fields" in the JSON and appear in error texts such
    // as Settings.torque, so renaming one breaks both the scenes and the expected messages. range
    // belongs to the field named just before it, torque, which is why -5 is refused there.
    static void describe(ComponentType<Settings>& t) {
        t.name("Settings")
            .field("torque", &Settings::torque)
            .range(0, 1e6)
            .field("player", &Settings::player)
            .field("nick", &Settings::nick)
            .field("ratios", &Settings::ratios)
            .field("curve", &Settings::curve)
            .field("offset", &Settings::offset)
            .field("kind", &Settings::kind)
            .field("container", &Settings::container)
            .field("probeRef", &Settings::probeRef)
            .field("points", &Settings::points)
            .field("effect", &Settings::effect);
    }
};

/// A scene of one chain of objects, each the only child of the one before.
std::string deepScene(int depth) {
    std::string text = R"({"objects": [)";
    // Each level opens an object and an array, so depth 16000 nests 32000 brackets inside the
    // outer two, far past the 256 levels that the error names.
    for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
    for (int i = 0; i < depth; ++i) text += "]}";
    // Closes the outer array and object. Depth 1 gives {"objects": [{"name": "N", "children":
    // []}]}.
    return text + "]}";
}

class SceneLoaderTest : public EngineTest {
protected:
    // Both types must be registered before a scene names them, since an unknown type name fails
    // the load, as 'Nope' does below.
    void SetUp() override {
        componentRegistry().add<Probe>();
        componentRegistry().add<Settings>();
    }
    // The process id keeps test processes that run at the same time from writing to the same file.
    // Within one process the name alone tells files apart, so a second call with the same name
    // overwrites the first file.
    std::string writeScene(const std::string& name, const std::string& text) {
        const std::string path = ::testing::TempDir() + name + "-" + std::to_string(getpid()) + ".json";
        // The stream is a temporary that is destroyed at the end of this statement, which flushes
        // and closes the file before the loader opens it.
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(SceneLoaderTest, LoadsObjectsFieldsReferencesAndTemplates) {
    ASSERT_TRUE(world.loadSceneNow("Good"));
    SceneObject* car = world.find("Cars/Car1");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->tag(), "Vehicle");
    EXPECT_EQ(car->layer(), 17);
    EXPECT_FLOAT_EQ(car->transform().position().x, 3);
    Settings* s = car->getComponent<Settings>();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->torque, 9000);
    EXPECT_TRUE(s->player);
    EXPECT_EQ(s->nick, "ACE");
    // 1, 1.5 and 2 have exact float forms, so the vectors can be compared with ==.
    EXPECT_EQ(s->ratios, (std::vector<float>{1, 1.5f, 2}));
    EXPECT_FLOAT_EQ(s->curve.evaluate(0.5f), 0.5f);
    EXPECT_EQ(s->kind, Kind::Freeze);
    // A reference resolves to the very object in the scene, so pointers are compared, not names.
    EXPECT_EQ(s->container.get(), world.find("Cars"));
    EXPECT_EQ(s->probeRef.get(), world.find("Cars/Car1/Body")->getComponent<Probe>());
    EXPECT_EQ(s->points.size(), 2u);
    ASSERT_TRUE(s->effect);
    EXPECT_EQ(s->effect.prototype->name(), "Spark");
    // The template copy in the scene, with an override of its Probe value.
    SceneObject* copy = world.find("Cars/FromTemplate");
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->child("Glow"), nullptr);
    EXPECT_EQ(copy->getComponent<Probe>()->value, 7);
    // Spawning from a template reference gives a live copy.
    SceneObject& spawned = world.instantiate(*s->effect.prototype, Vec3(1, 2, 3), Quat(1, 0, 0, 0));
    EXPECT_TRUE(spawned.live());
    // 5 comes from the prototype, with no override applied on the way.
    EXPECT_EQ(spawned.getComponent<Probe>()->value, 5);
}

TEST_F(SceneLoaderTest, BrokenFilesFailWithOneErrorNamingFileObjectAndField) {
    struct Case {
        // Serves three times: as the trace label, in the temporary file's name and as the scene
        // name given to the loader.
        const char* name;
        std::string text;
        // Part of the error text, not all of it: the same message must also contain the file's
        // path.
        const char* expected;
    };
    // The numbers sit just past a limit. 1e999 overflows even a double, while 1e39 fits a double
    // but not a float, whose largest value is about 3.4e38. 4294967297 is 2^32 + 1 and would
    // become layer 1 if cut to 32 bits, so the range has to be checked before narrowing. In
    // Malformed, column 28 is the second comma, counted from 1.
    const Case cases[] = {
        {"Malformed", R"({"objects": [ {"name": "A",, } ]})", "line 1, column 28: not valid JSON"},
        {"NumberTooBig", R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})",
         "a number is out of range (number overflow parsing '1e999')"},
        {"KeyGivenTwice", R"({"objects": [{"name": "A", "name": "B"}]})",
         "objects[0]: the key \"name\" is given twice"},
        {"NestedTooDeep", deepScene(16000), "nested more than 256 levels deep"},
        {"RootNamedTwice", R"({"objects": [{"name": "A"}, {"name": "A"}]})",
         "objects[1]: name: a root object named 'A' comes earlier (objects[0])"},
        {"ZeroScale", R"({"objects": [{"name": "A", "scale": [0, 0, 0]}]})", "A: scale: no axis may be 0"},
        {"PositionBeyondFloat", R"({"objects": [{"name": "A", "position": [0, 1e39, 0]}]})",
         "A: position[1]: the number 1e+39 is beyond the range of a float"},
        {"FloatFieldBeyondFloat",
         R"({"objects": [{"name": "A", "components": [{"type": "Settings", "fields": {"torque": 1e39}}]}]})",
         "A: Settings.torque: the number 1e+39 is beyond the range of a float"},
        {"FieldBelowItsRange",
         R"({"objects": [{"name": "A", "components": [{"type": "Settings", "fields": {"torque": -5}}]}]})",
         "A: Settings.torque: expected a number from 0 to 1e+06, got -5"},
        {"LayerThatWouldWrap", R"({"objects": [{"name": "A", "layer": 4294967297}]})",
         "A: layer: expected a whole number from 0 to 31, got 4294967297"},
        {"IntThatWouldWrap",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"value": 4294967296}}]}]})",
         "A: Probe.value: expected a whole number from -2147483648 to 2147483647, got 4294967296"},
        {"CurveTangentNotANumber",
         R"({"objects": [{"name": "A", "components": [{"type": "Settings", "fields": {"curve": [{"time": 0, "value": 0, "in": "x"}]}}]}]})",
         "A: Settings.curve[0]: expected [time, value]"},
        {"TemplateCycle", R"({"objects": [{"name": "A", "template": "templates/CycleA.json"}]})",
         "includes itself: templates/CycleA.json -> templates/CycleB.json -> templates/CycleA.json"},
        {"TemplateIncludingItself",
         R"({"objects": [{"name": "A", "template": "templates/IncludesItself.json"}]})",
         "includes itself: templates/IncludesItself.json -> templates/IncludesItself.json"},
        {"NumberTooBigInATemplate",
         R"({"objects": [{"name": "A", "template": "templates/HugeNumber.json"}]})",
         "(Can't load template 'templates/HugeNumber.json': templates/HugeNumber.json: a number is out of "
         "range"},
        {"UnknownComponent", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "A: components[0]: unknown component type 'Nope'"},
        {"UnknownField",
         R"({"objects": [{"name": "A", "components": [{"type": "Settings", "fields": {"torq": 1}}]}]})",
         "A: Settings.torq: unknown field of Settings"},
        {"WrongType",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Settings", "fields": {"torque": "fast"}}]}]}]})",
         "A/B: Settings.torque: expected a number, got a string"},
        {"Dangling",
         R"({"objects": [{"name": "A", "components": [{"type": "Settings", "fields": {"container": {"ref": "Ghost"}}}]}]})",
         "A: Settings.container: dangling reference 'Ghost'"},
        {"WrongComponent",
         R"({"objects": [{"name": "A", "components": [{"type": "Settings", "fields": {"probeRef": {"ref": "A"}}}]}]})",
         "A: Settings.probeRef: 'A' has no Probe component"},
        {"MissingTemplate", R"({"objects": [{"name": "A", "template": "templates/Nothing.json"}]})",
         "A: template: missing or broken template 'templates/Nothing.json'"},
        {"BadLayer", R"({"objects": [{"name": "A", "layer": 40}]})",
         "A: layer: expected a whole number from 0 to 31, got 40"},
    };
    ASSERT_TRUE(world.loadSceneNow("Good"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = writeScene(c.name, c.text);
        // Made anew for each case, so the count below covers this load alone.
        DiagnosticCapture capture;
        EXPECT_FALSE(world.loadSceneFile(file, c.name));
        // A fatal check, because the lines below read entries()[0]. With a count of one, the
        // expected text and the file path must both be in the same message.
        ASSERT_EQ(capture.count(Severity::Error), 1)
            << (capture.entries().empty() ? "" : capture.entries()[0].text);
        EXPECT_TRUE(capture.has(Severity::Error, c.expected)) << capture.entries()[0].text;
        EXPECT_TRUE(capture.has(Severity::Error, file));
        // The running scene stays, and nothing of the broken one was left behind.
        EXPECT_EQ(world.sceneName(), "Good");
        EXPECT_NE(world.find("Cars/Car1"), nullptr);
        EXPECT_EQ(world.find("A"), nullptr);
    }
}

// loadScene only notes the request, and the swap comes at the end of the frame, so Cars is missing
// until one frame has run. The background load takes three frames here: unfinished after the
// first, done after two more.
TEST_F(SceneLoaderTest, LoadByNameAtTheEndOfTheFrameAndInTheBackground) {
    world.loadScene("Good");
    EXPECT_EQ(world.find("Cars"), nullptr);
    frames(1);
    EXPECT_NE(world.find("Cars"), nullptr);
    // This is a reference to the World's own status, so the checks after the next frame read its
    // new values without asking again.
    const SceneLoadStatus& status = world.loadSceneInBackground("Empty");
    frames(1);
    EXPECT_FALSE(status.done);
    EXPECT_GT(status.progress, 0.0f);
    EXPECT_NE(world.find("Cars"), nullptr);  // the old scene runs until the new one is ready
    frames(2);
    EXPECT_TRUE(world.backgroundLoad().done);
    EXPECT_FLOAT_EQ(world.backgroundLoad().progress, 1.0f);
    EXPECT_EQ(world.sceneName(), "Empty");
    EXPECT_EQ(world.find("Cars"), nullptr);
}

TEST_F(SceneLoaderTest, UnknownSceneNameIsAnErrorAndTemplatePathsStayInside) {
    DiagnosticCapture capture;
    EXPECT_FALSE(world.loadSceneNow("NoSuchScene"));
    EXPECT_TRUE(capture.has(Severity::Error, "scenes/NoSuchScene.json: can't open the file"));
    EXPECT_EQ(world.loadTemplate("../../etc/passwd"), nullptr);
    EXPECT_TRUE(capture.has(Severity::Error, "must stay inside the asset folder"));
    // A scene name comes from a file too (a loading scene's firstScene): it can't climb out.
    for (const char* name : {"../../..", "../templates/Spark", "/etc/hostname", ""}) {
        // Without this, the error of the name before would satisfy the check for this one.
        capture.clear();
        EXPECT_FALSE(world.loadSceneNow(name)) << name;
        EXPECT_TRUE(capture.has(Severity::Error, "must name a file in the asset folder's scenes/")) << name;
    }
    // NoSuchScene and the four names in the loop make five; the refused template path doesn't
    // count as a broken scene load.
    EXPECT_EQ(world.brokenSceneLoads(), 5);
}

// A template names objects of the scene that places it with "/": filled in on each placed copy
// (also through a template placed inside another), after the template's own fields and before
// the overrides written with the copy.
TEST_F(SceneLoaderTest, TemplatesReferToThePlacingScene) {
    {  // placed in a scene without the object, the copy's reference dangles: the load fails
        DiagnosticCapture capture;
        // Track is present because the template's Inner refers to it, so what the load misses is
        // Cars.
        EXPECT_FALSE(world.loadSceneFile(
            writeScene(
                "NoCars",
                R"({"objects": [{"name": "Track"}, {"name": "A", "template": "templates/Seat.json"}]})"),
            "NoCars"));
        EXPECT_TRUE(capture.has(Severity::Error, "A: Settings.container: dangling reference '/Cars'"));
    }
    // A takes the template as it is, B overrides its container, and R places seats through a
    // second template. Cars, Car1 and Track are the outside objects that the template refers to.
    const std::string scene = R"({"objects": [
        {"name": "Cars", "children": [{"name": "Car1"}]}, {"name": "Track"},
        {"name": "A", "template": "templates/Seat.json"},
        {"name": "B", "template": "templates/Seat.json",
         "components": [{"type": "Settings", "fields": {"container": {"ref": "Track"}}}]},
        {"name": "R", "template": "templates/Row.json"}]})";
    ASSERT_TRUE(world.loadSceneFile(writeScene("Placing", scene), "Placing"));
    SceneObject* cars = world.find("Cars");
    SceneObject* track = world.find("Track");
    const Settings* a = world.find("A")->getComponent<Settings>();
    EXPECT_EQ(a->container.get(), cars);
    ASSERT_EQ(a->points.size(), 2u);
    EXPECT_EQ(a->points[0].get(), world.find("Cars/Car1"));
    EXPECT_EQ(a->points[1].get(), cars);
    const Settings* inner = world.find("A/Inner")->getComponent<Settings>();
    EXPECT_EQ(inner->container.get(), track);
    EXPECT_EQ(inner->probeRef.get(), world.find("A/Inner")->getComponent<Probe>());  // the copy's own
    // The template's own container is /Cars, as A shows, so finding Track here proves that the
    // override was applied last.
    EXPECT_EQ(world.find("B")->getComponent<Settings>()->container.get(), track);
    // S1 lies inside the Row copy, yet "/" still means the placing scene and not the root of Row.
    EXPECT_EQ(world.find("R/S1")->getComponent<Settings>()->container.get(), cars);
    EXPECT_EQ(world.find("R/S1/Inner")->getComponent<Settings>()->container.get(), track);
    // This seat points at the row copy that holds it, not at Cars as S1 does.
    EXPECT_EQ(world.find("R/S2")->getComponent<Settings>()->container.get(), world.find("R"));
    // The prototype itself points nowhere outside.
    EXPECT_EQ(world.loadTemplate("templates/Seat.json")->getComponent<Settings>()->container.get(), nullptr);
}

}  // namespace
}  // namespace ironlap::testing
