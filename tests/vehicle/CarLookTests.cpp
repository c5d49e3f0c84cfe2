// The car models and their paint: the car template holds the four models the garage sells, each
// built round the same wheels; CarLook shows a bot's model in its paint before anything starts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "DrivingFixture.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/TextureLibrary.h"
#include "support/RaceTest.h"
#include "vehicle/CarLook.h"
#include "vehicle/VehicleComponents.h"

namespace ironlap::testing {
namespace {

const char* const kModels[] = {"Car1", "Car2", "Car3", "Car4"};

class CarLookTest : public RaceTest {
protected:
    CarLookTest() {
        registerRenderComponents();
        registerVehicleComponents();
    }

    /// Loads a scene whose one root "Models" holds the four model templates (only Car1 active, as
    /// in the car template) and carries `look` (a component entry, or "" for none).
    bool loadModels(const std::string& look) {
        std::ofstream(file_) << R"({"objects": [{"name": "Models", "children": [
            {"template": "templates/cars/Car1.json"},
            {"template": "templates/cars/Car2.json", "active": false},
            {"template": "templates/cars/Car3.json", "active": false},
            {"template": "templates/cars/Car4.json", "active": false}],
            "components": [)" << look
                             << "]}]}";
        return world.loadSceneFile(file_, "Models");
    }
    ~CarLookTest() override { std::filesystem::remove(file_); }

    std::filesystem::path file_ =
        std::filesystem::temp_directory_path() / ("ironlap-car-look-" + std::to_string(getpid()) + ".json");
};

using CarTemplateTest = DrivingTest;  // the car template needs every component of a race car

TEST_F(CarTemplateTest, HoldsTheFourModelsByTheirGarageNamesWithOnlyTheFirstShown) {
    SceneObject* car = world.loadTemplate("templates/Car.json");
    ASSERT_NE(car, nullptr);
    const SceneObject* models = car->findByPath("Body/Models");
    ASSERT_NE(models, nullptr);
    ASSERT_EQ(models->children().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(models->children()[i]->name(), kModels[i]);  // the ownership keys
        EXPECT_EQ(models->children()[i]->activeSelf(), i == 0);
    }
    MeshRenderer* body = CarLook::paintedBody(*models);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->object().name(), "Paint");
    EXPECT_EQ(body->texture, "textures/paint/red.png");
}

// Every model's meshes load and keep clear of the four wheels (x +-0.8, y -0.7, z +-1.3, radius
// 0.35, 0.25 wide) with room for the suspension, and stay within the car's colliders.
TEST_F(CarLookTest, EveryModelIsPaintableAndFitsTheWheelsTheCarDrivesOn) {
    constexpr float kClearance = 0.06f;  // the wheel rises this far into its arch on a bump
    for (const char* name : kModels) {
        SCOPED_TRACE(name);
        SceneObject* model = world.loadTemplate(std::string("templates/cars/") + name + ".json");
        ASSERT_NE(model, nullptr);
        ASSERT_GE(model->children().size(), 3u);
        MeshRenderer* paint = model->children().front()->getComponent<MeshRenderer>();
        ASSERT_NE(paint, nullptr);
        EXPECT_FALSE(paint->texture.empty());
        for (const SceneObject* part : model->children()) {
            MeshRenderer* r = part->getComponent<MeshRenderer>();
            ASSERT_NE(r, nullptr) << part->name();
            ASSERT_NE(r->currentMesh(), nullptr) << part->name();
            const MeshBounds& b = r->currentMesh()->bounds();
            EXPECT_GT(b.min.y, -1.0f) << part->name() << " reaches the road";
            EXPECT_LT(glm::max(-b.min.x, b.max.x), 1.0f) << part->name();
            EXPECT_LT(glm::max(-b.min.z, b.max.z), 2.4f) << part->name();
            int inside = 0;
            for (const Vec3& p : r->currentMesh()->data().positions)
                for (float wx : {-0.8f, 0.8f})
                    for (float wz : {-1.3f, 1.3f}) {
                        const float dy = p.y + 0.7f, dz = p.z - wz;
                        inside += std::abs(p.x - wx) < 0.125f &&
                                  dy * dy + dz * dz < std::pow(0.35f + kClearance, 2.0f);
                    }
            EXPECT_EQ(inside, 0) << part->name() << " cuts into a wheel";
        }
    }
}

TEST_F(CarLookTest, TheGaragePaintsAreThereWithASheen) {
    for (const char* paint : {"red", "blue", "yellow", "green", "black", "white"}) {
        SCOPED_TRACE(paint);
        TexturePtr t = TextureLibrary::instance().find(std::string("textures/paint/") + paint + ".png",
                                                       world.assetRoot());
        ASSERT_NE(t, nullptr);
        const Image& image = t->image();
        ASSERT_FALSE(image.empty());
        // Darker low on the body than at the shoulder: the gradient reads as paint, not plastic.
        EXPECT_LT(image.pixel(0, image.height - 1).r + image.pixel(0, image.height - 1).g,
                  image.pixel(0, image.height * 3 / 8).r + image.pixel(0, image.height * 3 / 8).g);
    }
}

TEST_F(CarLookTest, ABotShowsItsModelInItsPaintBeforeAnythingStarts) {
    ASSERT_TRUE(loadModels(R"({"type": "CarLook", "fields": {"model": "Car3",
        "paint": "textures/paint/blue.png", "colour": [0.5, 1, 1, 1]}})"));
    const SceneObject* models = world.find("Models");
    ASSERT_NE(models, nullptr);
    for (const SceneObject* m : models->children())
        EXPECT_EQ(m->activeSelf(), m->name() == "Car3") << m->name();

    MeshRenderer* body = CarLook::paintedBody(*models);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(&body->object(), models->child("Car3")->children().front());
    const Material& drawn = *body->material();
    ASSERT_NE(drawn.texture(), nullptr);
    EXPECT_EQ(drawn.texture(), TextureLibrary::instance().find("textures/paint/blue.png", world.assetRoot()));
    EXPECT_EQ(drawn.colour(), Vec4(0.5f, 1, 1, 1));
    // The colour the race's plot draws the car in: blue, its red halved.
    const Vec4 seen = CarLook::paintColour(*body);
    EXPECT_GT(seen.b, 0.6f);
    EXPECT_LT(seen.r, 0.1f);
    // Another model's body keeps its own paint.
    EXPECT_EQ(models->child("Car1")->children().front()->getComponent<MeshRenderer>()->texture,
              "textures/paint/red.png");
}

TEST_F(CarLookTest, ALookWithoutPaintKeepsTheModelsOwnAndAnUnknownModelIsRefused) {
    ASSERT_TRUE(loadModels(R"({"type": "CarLook", "fields": {"model": "Car2"}})"));
    MeshRenderer* body = CarLook::paintedBody(*world.find("Models"));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->object().parent()->name(), "Car2");
    EXPECT_EQ(body->material()->texture(),
              TextureLibrary::instance().find("textures/paint/red.png", world.assetRoot()));

    diagnostics->clear();
    EXPECT_FALSE(loadModels(R"({"type": "CarLook", "fields": {"model": "Car9"}})"));
    EXPECT_TRUE(
        diagnostics->has(Severity::Error, "Models: CarLook.model: 'Car9' is not a child of 'Models'"));
}

}  // namespace
}  // namespace ironlap::testing
