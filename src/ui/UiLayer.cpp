/*
 * Draws the World's UI list on the render system's canvas and answers whether the pointer is over
 * the UI. install() connects the screen size, the per-frame drawer and the hit test to one layer.
 * draw() turns each item from reference pixels, y down, into real pixels, y up, then draws an
 * image or hands over to drawText(). A missing font or sprite is remembered, so it is looked up
 * once and not every frame.
 */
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
    // Returning before anything is connected keeps a second call from adding a second drawer; its
    // `order` is then ignored.
    if (UiLayer* existing = of(world)) return existing;
    RenderSystem* render = RenderSystem::of(world);
    if (!render) {
        logWarning("UI layer: the World has no render system, so the UI is not drawn");
        return nullptr;
    }
    // The UI kit lays out on the rendered screen, whatever its size and shape.
    UiSystem::install(world).setScreenSizeSource([render] { return render->screenSize(); });
    // The callbacks below hold a plain reference to this layer, so it must live as long as they
    // can be called.
    UiLayer& layer = world.addSystem(std::make_unique<UiLayer>(world));
    render->addUiDrawer(order, [&layer](UiCanvas& canvas) {
        buildUiDrawList(layer.world_, layer.list_);  // the same list every frame: no allocation
        layer.draw(layer.list_, canvas);
    });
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
        // The two alphas multiply: 0.5 and 0.5 draw at 0.25. A text whose own colour comes to 0 is
        // skipped together with its rim.
        const Vec4 colour(Vec3(item.color), item.color.a * item.alpha);
        if (colour.a <= 0) continue;
        // The item's top-left corner and size in UI px become the bottom-left corner and size
        // on the real screen.
        const Vec2 bottomLeft = screen.toScreen({item.rect.x, item.rect.y + item.rect.height});
        const Rect rect{bottomLeft.x, bottomLeft.y, item.rect.width * screen.scale,
                        item.rect.height * screen.scale};
        switch (item.kind) {
            case UiDrawKind::Text: {
                // The font is loaded at the first text item. A failure sets the flag, so that it
                // is not tried again for each text.
                if (!font_ && !fontMissing_) {
                    font_ = Font::defaultFont();  // reports its own error when missing
                    fontMissing_ = !font_;
                }
                if (font_ && !item.text.empty())
                    drawText(item, rect, item.fontSize * screen.scale, colour, canvas);
                break;
            }
            case UiDrawKind::Rect:
            case UiDrawKind::Sprite: {
                TexturePtr texture;
                if (item.kind == UiDrawKind::Sprite) {
                    // A missing sprite is left out altogether. Going on with a null texture would
                    // draw it as a plain rectangle, as Rect items are.
                    if (missingSprites_.contains(item.sprite)) continue;
                    texture = TextureLibrary::instance().find(item.sprite, world_.assetRoot());
                    if (!texture) {
                        missingSprites_.emplace(item.sprite);
                        continue;
                    }
                }
                // The pivot is in reference pixels like the rectangle, so it needs the same
                // conversion before the canvas can turn the image about it.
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

void UiLayer::drawText(const UiDrawItem& item, const Rect& rect, float size, Vec4 colour, UiCanvas& canvas) {
    // Needs font_ loaded, which draw() checks before calling. text_ is reused by each text item,
    // so its layout holds only until the next one.
    font_->layout(text_, item.text, size, TextAlign::Centre);
    if (item.shrinkToFit && text_.width > 0 && text_.height() > 0) {
        // A little room at the sides: glyphs reach slightly beyond their advance.
        const float fit = std::min(rect.width * 0.96f / text_.width, rect.height / text_.height());
        // Text shrinks but never grows. A 240 px wide text in a 200 px wide rectangle gives 192 /
        // 240 = 0.8, so size 40 becomes 32, if the height fits.
        if (fit < 1) {
            size = std::max(size * fit, 1.0f);
            font_->layout(text_, item.text, size, TextAlign::Centre);
        }
    }
    // Taken after any shrinking, because the anchor depends on the final layout.
    const Vec2 anchor = UiCanvas::anchorInRect(text_, rect);
    const Vec4 rim(Vec3(item.outlineColor), item.outlineColor.a * item.alpha);
    // `size` is in real pixels and item.fontSize in reference pixels, so their ratio holds both
    // the screen scale and the shrinking. A rim of 2 at font size 20, drawn at 32, is 3.2 px wide.
    const float width = item.outlineWidth * size / std::max(item.fontSize, 1.0f);  // shrinks with the text
    if (rim.a > 0 && width > 0) {
        // The text drawn eight times round its place in the rim's colour, then over it.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx || dy) canvas.drawLayout(text_, anchor + Vec2(float(dx), float(dy)) * width, rim);
    }
    canvas.drawLayout(text_, anchor, colour);
}

}  // namespace ironlap
