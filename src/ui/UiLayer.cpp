#include "ui/UiLayer.h"

#include "platform/engine/Diagnostics.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiSystem.h"
#include "ui/GameUiComponents.h"
#include "ui/ReferenceScreen.h"

namespace ironlap {

UiLayer::UiLayer(World& world) : world_(world) {}

UiLayer* UiLayer::install(World& world, int order) {
    if (UiLayer* existing = of(world)) return existing;
    RenderSystem* render = RenderSystem::of(world);
    if (!render) {
        logWarning("UI layer: the World has no render system, so the UI is not drawn");
        return nullptr;
    }
    // The UI kit lays out on the rendered screen, whatever its size and shape.
    UiSystem::install(world).setScreenSizeSource([render] { return render->screenSize(); });
    UiLayer& layer = world.addSystem(std::make_unique<UiLayer>(world));
    render->addUiDrawer(order,
                        [&layer](UiCanvas& canvas) { layer.draw(buildUiDrawList(layer.world_), canvas); });
    if (InputSystem* input = InputSystem::of(world))
        input->setUiHitTest([&layer](Vec2 p) { return layer.isPointerOver(p); });
    return &layer;
}

bool UiLayer::isPointerOver(Vec2 screenPoint) const {
    return isPointerOverGameUi(world_, ReferenceScreen::of(world_).toUi(screenPoint));
}

void UiLayer::draw(const UiDrawList& list, UiCanvas& canvas) {
    const ReferenceScreen screen = ReferenceScreen::forScreen(canvas.screenSize());
    for (const UiDrawItem& item : list.items) {
        const Vec4 colour(Vec3(item.color), item.color.a * item.alpha);
        if (colour.a <= 0) continue;
        // The item's top-left corner and size in UI px become the bottom-left corner and size
        // on the real screen.
        const Vec2 bottomLeft = screen.toScreen({item.rect.x, item.rect.y + item.rect.height});
        const Rect rect{bottomLeft.x, bottomLeft.y, item.rect.width * screen.scale,
                        item.rect.height * screen.scale};
        switch (item.kind) {
            case UiDrawKind::Text: {
                if (!font_ && !fontMissing_) {
                    font_ = Font::defaultFont();  // reports its own error when missing
                    fontMissing_ = !font_;
                }
                if (font_ && !item.text.empty())
                    canvas.drawTextInRect(*font_, item.text, rect, item.fontSize * screen.scale, colour);
                break;
            }
            case UiDrawKind::Rect:
            case UiDrawKind::Sprite: {
                TexturePtr texture;
                if (item.kind == UiDrawKind::Sprite) {
                    if (missingSprites_.contains(item.sprite)) continue;
                    texture = TextureLibrary::instance().find(item.sprite, world_.assetRoot());
                    if (!texture) {
                        missingSprites_.insert(item.sprite);
                        continue;
                    }
                }
                if (item.rotation != 0)
                    canvas.drawRotatedImage(rect, screen.toScreen(item.pivot), item.rotation, texture,
                                            colour);
                else
                    canvas.drawImage(rect, texture, colour);
                break;
            }
        }
    }
}

}  // namespace ironlap
