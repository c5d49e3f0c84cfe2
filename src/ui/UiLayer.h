#pragma once
// The bridge from the UI kit to the screen: every frame the World's UI draw list, laid out on the
// 1280 x 720 reference screen, is scaled onto the real screen and drawn on the render system's UI
// canvas with the game's font; and the input's pointer-over-UI test asks the same layout.

#include <set>
#include <string>

#include "platform/engine/World.h"
#include "platform/render/Font.h"
#include "platform/render/UiCanvas.h"
#include "platform/ui/UiDrawList.h"

namespace ironlap {

class UiLayer : public WorldSystem {
public:
    explicit UiLayer(World& world);

    /// Puts the layer on a World: its drawer on the RenderSystem (at `order` among the UI
    /// drawers) and its test on the InputSystem, when there is one. Add the render and input
    /// systems first. Null, with a warning, when the World renders nothing; a second call
    /// returns the layer already there.
    static UiLayer* install(World& world, int order = 0);
    /// The layer of a World, or null.
    static UiLayer* of(World& world) { return world.system<UiLayer>(); }

    /// Draws `list` (px of the reference screen) onto `canvas`, scaled onto the canvas's screen.
    void draw(const UiDrawList& list, UiCanvas& canvas);
    /// True when a real screen point (px, origin bottom-left) is over the game's UI.
    bool isPointerOver(Vec2 screenPoint) const;

private:
    /// A text item: shrunk to fit its rectangle when asked, with its rim.
    void drawText(const UiDrawItem& item, const Rect& rect, float size, Vec4 colour, UiCanvas& canvas);

    World& world_;
    UiDrawList list_;  // this frame's items; kept, so that building it allocates nothing
    TextLayout text_;  // the text being drawn, likewise
    FontPtr font_;
    bool fontMissing_ = false;
    std::set<std::string, std::less<>> missingSprites_;  // reported once by the texture library
};

}  // namespace ironlap
