#include "ui/MeterArrow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Diagnostics.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/UiDrawList.h"

namespace ironlap {
namespace {

constexpr float kZeroAngle = 140;  // local z angle of the needle at 0, degrees
constexpr float kTickStep = 20;    // value between two tick marks
constexpr int kTicksPerMajor = 2;  // every second tick is a long one
constexpr int kDiscPixels = 128;

// A white disc whose edge fades over about one texel, so the dial stays round when scaled.
TexturePtr makeDisc() {
    Image image(kDiscPixels, kDiscPixels);
    const float r = kDiscPixels * 0.5f;
    for (int y = 0; y < kDiscPixels; ++y)
        for (int x = 0; x < kDiscPixels; ++x) {
            const float d =
                glm::length(Vec2(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r));
            image.setPixel(x, y, Vec4(1, 1, 1, std::clamp(r - d, 0.0f, 1.0f)));
        }
    return std::make_shared<Texture>(std::move(image), "hudDisc", TextureFilter::Linear, false);
}

}  // namespace

MeterArrow::MeterArrow() {
    width = 200;
    height = 200;
    color = Vec4(0.07f, 0.08f, 0.1f, 0.85f);
}

const char* MeterArrow::discSprite() {
    return "hudDisc";
}

void MeterArrow::created() {
    static bool made = false;
    if (!made) {
        TextureLibrary::instance().add(discSprite(), makeDisc());
        made = true;
    }
}

void MeterArrow::start() {
    // The car speaks only when its speed changes, and a car standing on the grid never does:
    // the needle waits at zero.
    SetSpeed(0);
    if (object().name() != "ArrowOffset")
        logWarning("MeterArrow on '" + object().path() +
                   "': the player's car looks for its speedometer on the object named \"ArrowOffset\", "
                   "so this needle will not move");
}

void MeterArrow::SetSpeed(float speed) {
    const float s = std::clamp(speed, 0.0f, std::max(maxIndicationValue, 0.0f));
    transform().setLocalEulerAngles(Vec3(0, 0, kZeroAngle - s));
    if (Label* label = speedLabel.get()) {
        // The figures are not held to the dial's end; written only when they change.
        const long figure = std::lround(std::max(speed, 0.0f) * speedLabelFactor);
        if (figure != shownSpeed_) {
            shownSpeed_ = figure;
            label->setText(std::to_string(figure));
        }
    }
}

float MeterArrow::needleAngle() const {
    const float z = transform().localEulerAngles().z;
    return z > 180 ? z - 360 : z;
}

void MeterArrow::appendDrawItems(UiDrawList& list) const {
    const ScreenRect area = screenRect();
    const float r = std::min(area.width, area.height) * 0.5f;
    if (r <= 0) return;
    const Vec2 centre(area.x + area.width * 0.5f, area.y + area.height * 0.5f);

    auto disc = [&](float radius, Vec4 colour) {
        UiDrawItem item = drawItem(UiDrawKind::Sprite);
        item.sprite = discSprite();
        item.rect = {centre.x - radius, centre.y - radius, radius * 2, radius * 2};
        item.color = colour;
        list.add(std::move(item));
    };
    // A bar from `inner` to `outer` px out from the centre, turned to `screenAngle` degrees.
    auto spoke = [&](float inner, float outer, float thickness, float screenAngle, Vec4 colour) {
        UiDrawItem item = drawItem(UiDrawKind::Rect);
        item.rect = {centre.x + inner, centre.y - thickness * 0.5f, outer - inner, thickness};
        item.color = colour;
        item.rotation = screenAngle;
        item.pivot = centre;
        list.add(std::move(item));
    };

    disc(r, rimColor);
    disc(r * 0.92f, color);
    const float end = std::max(maxIndicationValue, 0.0f);
    const int ticks = static_cast<int>(std::floor(end / kTickStep + 1e-3f));
    for (int i = 0; i <= ticks; ++i) {
        const bool major = i % kTicksPerMajor == 0;
        const float value = static_cast<float>(i) * kTickStep;
        spoke(r * (major ? 0.66f : 0.74f), r * 0.86f, std::max(r * (major ? 0.05f : 0.03f), 1.5f),
              needleRestAngle + kZeroAngle - value, tickColor);
    }
    spoke(-r * 0.16f, r * 0.8f, std::max(r * 0.05f, 2.0f), needleRestAngle + needleAngle(), needleColor);
    disc(r * 0.1f, needleColor);
}

}  // namespace ironlap
