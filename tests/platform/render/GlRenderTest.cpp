// The OpenGL backend draws a small race scene into an offscreen picture at a fixed game time;
// the test looks at it as a player would: sky at the top, road at the bottom, the red car
// where the camera says it is, its shadow on the road, and the label's text. Runs on an
// OpenGL 3.3 core and an OpenGL ES 3.0 context; without a display it is skipped.

#include <gtest/gtest.h>

#include <stb_image.h>

#include <filesystem>

#include "platform/engine/Diagnostics.h"
#include "platform/engine/World.h"
#include "platform/os/ScreenCapture.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MotionBlur.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SceneLighting.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/render/gl/Window.h"

namespace ironlap {
namespace {

constexpr int kWidth = 640, kHeight = 360;
const Vec4 kRoadColour{0.45f, 0.45f, 0.47f, 1};
const Vec4 kCarColour{0.85f, 0.08f, 0.06f, 1};

float brightness(Vec4 c) {
    return (c.r + c.g + c.b) / 3;
}

class GlRenderTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        WindowSettings ws;
        ws.hidden = true;
        ws.width = kWidth;
        ws.height = kHeight;
        ws.openGlEs = GetParam();
        {
            DiagnosticCapture quiet;  // no display is a reason to skip, not a failure
            window = Window::open(ws);
        }
        if (!window)
            GTEST_SKIP() << "no display or no " << (GetParam() ? "OpenGL ES 3.0" : "OpenGL 3.3")
                         << " context";
        GlBackendSettings bs;
        bs.offscreenSize = {kWidth, kHeight};
        auto backend = GlRenderBackend::create(*window, bs);
        ASSERT_TRUE(backend) << "the shaders must build on " << window->describeContext();
        gl = backend.get();
        render = &world.addSystem(std::make_unique<RenderSystem>(std::move(backend)));
    }

    // Sky, grass, a long grey road, a red car 12 m ahead and 1.5 m right, a label at the top left.
    void buildScene() {
        SceneObject& sun = world.createObject("Sun");
        sun.addComponent<SceneLighting>();
        sun.transform().setEulerAngles({50, -60, 0});  // high, from behind the camera's right

        SceneObject& cam = world.createObject("Camera");
        camera = &cam.addComponent<Camera>();
        cam.transform().setPosition({0, 2.2f, -6});
        cam.transform().setEulerAngles({8, 0, 0});

        SceneObject& road = world.createObject("Road");
        MeshRenderer& roadRenderer = road.addComponent<MeshRenderer>();
        roadRenderer.setMesh(MeshBuilder().addPlane({10, 600}, 5).build("road"));
        roadRenderer.colour = kRoadColour;
        roadRenderer.castShadows = false;

        SceneObject& grass = world.createObject("Grass");
        grass.transform().setPosition({0, -0.05f, 0});
        MeshRenderer& grassRenderer = grass.addComponent<MeshRenderer>();
        grassRenderer.setMesh(MeshBuilder().addPlane({1000, 1000}).build("grass"));
        grassRenderer.colour = {0.3f, 0.55f, 0.25f, 1};
        grassRenderer.castShadows = false;

        car = &world.createObject("Car");
        car->transform().setPosition({1.5f, 0.7f, 12});
        MeshRenderer& body = car->addComponent<MeshRenderer>();
        body.setMesh(MeshBuilder::box({1.8f, 1.0f, 4}));
        body.colour = kCarColour;

        font = Font::defaultFont();
        render->addUiDrawer(0, [this](UiCanvas& ui) {
            ui.drawRect(labelRect, {0, 0, 0, 0.6f});
            if (font) ui.drawTextInRect(*font, "LAP 1 / 3", labelRect, 28, Vec4(1));
        });
    }

    Image captureAt(double gameTime) {
        Image picture;
        render->requestCapture([&](const Image& p) { picture = p; }, gameTime);
        for (int i = 0; i < 120 && picture.empty(); ++i) world.runFrame(1.0f / 60.0f);
        return picture;
    }

    // y counted from the bottom, as screen points are.
    static Vec4 at(const Image& img, float x, float y) {
        return img.pixel(static_cast<int>(x), img.height - 1 - static_cast<int>(y));
    }

    std::unique_ptr<Window> window;
    World world;
    GlRenderBackend* gl = nullptr;
    RenderSystem* render = nullptr;
    Camera* camera = nullptr;
    SceneObject* car = nullptr;
    FontPtr font;
    Rect labelRect{16, kHeight - 66, 210, 50};
};

TEST_P(GlRenderTest, ASceneLooksAsAPlayerWouldExpect) {
    buildScene();
    const Image frame = captureAt(0.5);
    ASSERT_EQ(frame.width, kWidth);
    ASSERT_EQ(frame.height, kHeight);

    // The sky at the top: bright and blue.
    const Vec4 sky = at(frame, kWidth * 0.75f, kHeight - 4);
    EXPECT_GT(sky.b, sky.r + 0.1f) << "sky " << sky.r << " " << sky.g << " " << sky.b;
    EXPECT_GT(brightness(sky), 0.5f);

    // The road at the bottom middle: grey, lit by the sun.
    const Vec4 road = at(frame, kWidth * 0.5f, 6);
    EXPECT_NEAR(road.r, road.g, 0.06f);
    EXPECT_NEAR(road.g, road.b, 0.08f);
    EXPECT_GT(brightness(road), 0.3f);
    EXPECT_LT(brightness(road), 0.75f);

    // Grass beside the road: green.
    const Vec3 field = camera->worldToScreenPoint({-25, 0, 40});
    const Vec4 grass = at(frame, field.x, field.y);
    EXPECT_GT(grass.g, grass.r + 0.1f);

    // The car where the camera projects it (right of the middle), red.
    const Vec3 carOnScreen = camera->worldToScreenPoint(car->transform().position());
    EXPECT_GT(carOnScreen.x, kWidth * 0.5f + 20);
    int red = 0;
    float sumX = 0, sumY = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Vec4 c = frame.pixel(x, y);
            if (c.r > 0.35f && c.g < 0.2f && c.b < 0.2f) {
                ++red;
                sumX += static_cast<float>(x);
                sumY += static_cast<float>(kHeight - 1 - y);
            }
        }
    ASSERT_GT(red, 400) << "the car shows";
    EXPECT_NEAR(sumX / static_cast<float>(red), carOnScreen.x, 12)
        << "the car is where it belongs (not mirrored)";
    EXPECT_NEAR(sumY / static_cast<float>(red), carOnScreen.y, 20);

    // Its shadow: the road just beside the car, on the side away from the sun, is darker than
    // open road at the same distance.
    const Vec3 toSun = -render->environment().sunDirection;
    const Vec3 ground = car->transform().position() - Vec3(0, 0.7f, 0);
    const Vec3 shadowSpot = ground - Vec3(toSun.x, 0, toSun.z) / std::max(toSun.y, 0.2f) * 0.7f;
    const Vec3 inShadow = camera->worldToScreenPoint(shadowSpot + Vec3(0, 0, -1.2f));
    const Vec3 openRoad = camera->worldToScreenPoint(Vec3(-3, 0, shadowSpot.z - 1.2f));
    EXPECT_LT(brightness(at(frame, inShadow.x, inShadow.y)),
              brightness(at(frame, openRoad.x, openRoad.y)) - 0.05f)
        << "the car casts a shadow on the road";

    // The label: a dark panel with light text pixels in it.
    int light = 0, dark = 0;
    for (float y = labelRect.y; y < labelRect.y + labelRect.height; ++y)
        for (float x = labelRect.x; x < labelRect.x + labelRect.width; ++x) {
            const float b = brightness(at(frame, x, y));
            if (b > 0.8f) ++light;
            if (b < 0.45f) ++dark;
        }
    EXPECT_GT(light, 150) << "text is drawn";
    EXPECT_GT(dark, 3000) << "on its panel";
    EXPECT_LT(light, dark);

    // A race scene of this size costs a handful of draw calls.
    EXPECT_EQ(gl->stats().sceneBatches, 3);
    EXPECT_LE(gl->stats().drawCalls, 12);
}

// The motion blur smears the picture away from the middle (the car stays sharp) and leaves the
// UI alone; at strength 0 the picture is exactly the unblurred one and the pass is not drawn.
TEST_P(GlRenderTest, MotionBlurSmearsTheOutsideOnlyAndCostsNothingAtZero) {
    buildScene();
    for (float x : {-4.0f, 4.0f}) {  // posts beside the road near the camera: edges across the smear
        SceneObject& post = world.createObject("Post");
        post.transform().setPosition({x, 1, 2});
        MeshRenderer& r = post.addComponent<MeshRenderer>();
        r.setMesh(MeshBuilder::box({0.4f, 2, 0.4f}));
        r.colour = {0.1f, 0.1f, 0.8f, 1};
    }
    MotionBlur& blur = camera->object().addComponent<MotionBlur>();
    auto next = [&] {
        Image picture;
        render->requestCapture([&](const Image& p) { picture = p; });
        world.runFrame(1.0f / 60.0f);
        return picture;
    };
    const Image sharp = next();
    EXPECT_EQ(render->stats().blurPasses, 0);
    blur.motionScale = 1;
    const Image smeared = next();
    EXPECT_EQ(render->stats().blurPasses, 1);
    blur.motionScale = 0;
    const Image again = next();
    EXPECT_EQ(render->stats().blurPasses, 0);
    EXPECT_EQ(again.rgba, sharp.rgba);
    ASSERT_EQ(smeared.rgba.size(), sharp.rgba.size());

    auto difference = [&](int x0, int y0, int x1, int y1) {  // mean over the box, 0..1
        float sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Vec4 d = glm::abs(at(smeared, static_cast<float>(x), static_cast<float>(y)) -
                                        at(sharp, static_cast<float>(x), static_cast<float>(y)));
                sum += d.r + d.g + d.b;
            }
        return sum / static_cast<float>(3 * (x1 - x0) * (y1 - y0));
    };
    EXPECT_LT(difference(kWidth / 2 - 30, kHeight / 2 - 30, kWidth / 2 + 30, kHeight / 2 + 30), 0.002f)
        << "the middle stays sharp";
    for (float x : {-4.0f, 4.0f}) {
        const Vec3 post = camera->worldToScreenPoint({x, 1, 2});
        const int px = static_cast<int>(post.x), py = static_cast<int>(post.y);
        EXPECT_GT(difference(px - 30, py - 30, px + 30, py + 30), 0.02f)
            << "the post at x " << x << " is smeared";
    }
    EXPECT_LT(difference(static_cast<int>(labelRect.x) + 4, static_cast<int>(labelRect.y) + 4,
                         static_cast<int>(labelRect.x + labelRect.width) - 4,
                         static_cast<int>(labelRect.y + labelRect.height) - 4),
              0.01f)
        << "the UI is drawn over the blur, sharp";
}

TEST_P(GlRenderTest, ScreenCaptureWritesThePictureAsPng) {
    buildScene();
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       (GetParam() ? "ironlap_gl_es_capture.png" : "ironlap_gl_capture.png");
    std::filesystem::remove(file);
    bool written = false;
    ASSERT_TRUE(ScreenCapture::captureAtGameTime(
        world, 0.25, file, [&](const std::filesystem::path&, bool ok) { written = ok; }));
    for (int i = 0; i < 30 && !written; ++i) world.runFrame(1.0f / 60.0f);
    ASSERT_TRUE(written);
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    // The top row of the file is the sky (rows run top down in the file).
    EXPECT_GT(pixels[2], pixels[0]);
    stbi_image_free(pixels);
    std::filesystem::remove(file);
}

INSTANTIATE_TEST_SUITE_P(Contexts, GlRenderTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "OpenGlEs30" : "OpenGl33Core";
                         });

}  // namespace
}  // namespace ironlap
