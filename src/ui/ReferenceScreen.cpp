#include "ui/ReferenceScreen.h"

#include <algorithm>

#include "platform/render/RenderSystem.h"

namespace ironlap {

ReferenceScreen ReferenceScreen::forScreen(Vec2 size) {
    ReferenceScreen m;
    if (size.x <= 0 || size.y <= 0) return m;
    m.screenSize = size;
    // By height on a wide screen (16:9 and wider: every phone held sideways), by width on a
    // narrower one, so that the buttons at the edges never fall off the screen.
    m.scale = std::min(size.y / kHeight, size.x / kWidth);
    m.offset = (size - Vec2(kWidth, kHeight) * m.scale) * 0.5f;
    return m;
}

ReferenceScreen ReferenceScreen::of(World& world) {
    const RenderSystem* render = RenderSystem::of(world);
    return forScreen(render ? render->screenSize() : Vec2(kWidth, kHeight));
}

Vec2 ReferenceScreen::toScreen(Vec2 reference) const {
    return {offset.x + reference.x * scale, screenSize.y - offset.y - reference.y * scale};
}

Vec2 ReferenceScreen::toReference(Vec2 screen) const {
    return {(screen.x - offset.x) / scale, (screenSize.y - offset.y - screen.y) / scale};
}

}  // namespace ironlap
