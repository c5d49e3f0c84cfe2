/*
 * Checks how a message sent by name finds its receivers and how its argument is matched to the
 * operation's parameter. The fixture builds a small car tree with a Probe on each object, and the
 * Ping entries in the log show who was reached and in which order. Named has operations with
 * different parameter types and keeps the last call in got. An argument that does not fit must
 * leave got unchanged and report an error.
 */
#include "EngineFixture.h"

namespace ironlap::testing {
namespace {

struct Clip : MessageRecord {
    int amount = 0;
};
// Shares the base of Clip but not its type, so it shows that delivery checks the actual record
// type and not just the base.
struct OtherRecord : MessageRecord {};

class Named : public Component {
public:
    // Overwritten by each accepted call, so an unchanged value proves that a send was refused.
    std::string got;
    static void describe(ComponentType<Named>& t) {
        t.name("Named")
            .message("Hurt", &Named::Hurt)
            .message("Rename", &Named::Rename)
            .message("Pick", &Named::Pick)
            .message("Load", &Named::Load);
    }
    void Load(const Clip& c) { got = "Load " + std::to_string(c.amount); }
    void Hurt(float amount) { got = "Hurt " + std::to_string(static_cast<int>(amount)); }
    void Rename(const std::string& s) { got = "Rename " + s; }
    void Pick(SceneObject* o) { got = std::string("Pick ") + (o ? o->name() : "none"); }
};

class MessageTest : public EngineTest {
protected:
    // Car -> Colliders -> Box, Car -> Body
    SceneObject& car = world.createObject("Car");
    // The order of these members matters: each one needs its parent initialized above it, and
    // Colliders comes before Body in the broadcast order.
    SceneObject& colliders = world.createObject("Colliders", &car);
    SceneObject& box = world.createObject("Box", &colliders);
    SceneObject& body = world.createObject("Body", &car);
    void SetUp() override {
        for (SceneObject* o : {&car, &colliders, &box, &body}) probe(*o);
    }
};

TEST_F(MessageTest, ReachSelfUpwardsAndBroadcast) {
    struct Case {
        Reach reach;
        std::vector<std::string> expected;
    };
    // Colliders sits in the middle of the tree, with a parent above and a child below, so each
    // reach gives a different list.
    const Case cases[] = {
        {Reach::Self, {"Colliders.Ping"}},
        {Reach::Upwards, {"Colliders.Ping", "Car.Ping"}},
        {Reach::Broadcast, {"Colliders.Ping", "Box.Ping"}},
    };
    for (const Case& c : cases) {
        log.clear();
        colliders.send("Ping", {}, c.reach);
        EXPECT_EQ(log, c.expected);
    }
    log.clear();
    car.broadcast("Ping");
    // Broadcast goes depth first: Box, inside Colliders, comes before Body, its parent's sibling.
    EXPECT_EQ(log, (std::vector<std::string>{"Car.Ping", "Colliders.Ping", "Box.Ping", "Body.Ping"}));
}

TEST_F(MessageTest, InactiveObjectsAreSkippedAndNoReceiverIsNoErrorUnlessRequired) {
    body.setActive(false);
    log.clear();
    car.broadcast("Ping");
    EXPECT_EQ(countOf("Body.Ping"), 0);
    DiagnosticCapture capture;
    EXPECT_EQ(car.send("NobodyHasThis"), 0);
    EXPECT_TRUE(capture.entries().empty());
    // The same message now counts as an error, because the sender said that someone must receive
    // it.
    car.send("NobodyHasThis", {}, Reach::Self, Receiver::Required);
    EXPECT_TRUE(capture.has(Severity::Error, "'NobodyHasThis' sent to 'Car' has no receiver"));
}

TEST_F(MessageTest, ArgumentsReachTheOperationAndMismatchesAreReported) {
    Named& n = box.addComponent<Named>();
    box.send("Hurt", 12.0f);
    EXPECT_EQ(n.got, "Hurt 12");
    box.send("Hurt", 7);  // an int widens to float
    EXPECT_EQ(n.got, "Hurt 7");
    box.send("Rename", std::string("CAR"));
    EXPECT_EQ(n.got, "Rename CAR");
    box.send("Pick", &car);
    EXPECT_EQ(n.got, "Pick Car");
    // Named has no SetValue, but the Probe on the same object has one: each component is asked for
    // the operations it describes.
    box.send("SetValue", 3);
    EXPECT_EQ(box.getComponent<Probe>()->value, 3);
    DiagnosticCapture capture;
    box.send("Hurt", std::string("lots"));
    EXPECT_TRUE(capture.has(Severity::Error, "Hurt expects float, got string"));
    EXPECT_EQ(n.got, "Pick Car");

    // A record reaches an operation taking its type; another record type, none or a null one is a
    // mismatch, not a crash.
    Clip clip;
    clip.amount = 3;
    // The cast makes the argument a pointer to the base type, which is how records travel. The
    // operation still receives its Clip.
    box.send("Load", static_cast<const MessageRecord*>(&clip));
    EXPECT_EQ(n.got, "Load 3");
    OtherRecord other;
    box.send("Load", static_cast<const MessageRecord*>(&other));
    box.send("Load", static_cast<const MessageRecord*>(nullptr));
    box.send("Load", 3);
    EXPECT_TRUE(capture.has(Severity::Error, "Load expects record, got int"));
    // None of the three refused sends has called Load.
    EXPECT_EQ(n.got, "Load 3");
}

TEST_F(MessageTest, AnOperationWithoutArgumentIgnoresTheArgument) {
    log.clear();
    // Ping takes nothing, so the 5 is dropped and the call still happens exactly once.
    box.send("Ping", 5);
    EXPECT_EQ(log, (std::vector<std::string>{"Box.Ping"}));
}

}  // namespace
}  // namespace ironlap::testing
