/*
 * Finds what lies under a UI point by walking the active scene tree. isPointerOverUi() stops at
 * the first hit, since any one is enough, while controlAt() must see every widget to find the
 * topmost. tapUi() acts on what controlAt() returns, so a panel, which is no control, neither
 * takes a tap nor blocks it.
 */
#include "platform/ui/UiPointer.h"

#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextInput.h"

namespace ironlap {
namespace {

bool hasArea(const Widget& w) {
    return w.width > 0 && w.height > 0;
}

// Walks the live tree in order; `visit` returns false to stop.
template <class Fn>
bool walk(const SceneObject& o, Fn&& visit) {
    // True here skips this branch only and lets the walk go on to its siblings; false would end
    // the whole search.
    if (!o.activeInHierarchy() || o.destroyPending()) return true;
    bool going = true;
    o.forEachComponent<Widget>([&](Widget& w) {
        if (going) going = visit(w);
    });
    if (!going) return false;
    for (const SceneObject* c : o.children())
        if (!walk(*c, visit)) return false;
    return true;
}

bool isControl(const Widget& w) {
    // A slider that is not interactive is no control, so a tap passes through it to one beneath.
    if (const auto* slider = dynamic_cast<const Slider*>(&w)) return slider->interactive;
    return dynamic_cast<const Button*>(&w) || dynamic_cast<const TextInput*>(&w);
}

}  // namespace

bool isPointerOverUi(const World& world, Vec2 point) {
    bool over = false;
    for (const SceneObject* root : world.roots()) {
        walk(*root, [&](Widget& w) {
            const bool counts = isControl(w) || (dynamic_cast<const Panel*>(&w) && hasArea(w));
            if (counts && w.isVisible() && w.screenRect().contains(point)) over = true;
            return !over;
        });
        if (over) break;
    }
    return over;
}

Widget* controlAt(const World& world, Vec2 point) {
    Widget* best = nullptr;
    for (const SceneObject* root : world.roots()) {
        walk(*root, [&](Widget& w) {
            if (isControl(w) && w.isVisible() && w.screenRect().contains(point) &&
                (!best || w.depth >= best->depth))
                best = &w;
            return true;
        });
    }
    return best;
}

bool tapUi(World& world, Vec2 point) {
    Widget* w = controlAt(world, point);
    if (auto* b = dynamic_cast<Button*>(w)) {
        b->click();
        return true;
    }
    if (auto* s = dynamic_cast<Slider*>(w)) {
        s->dragTo(point);
        return true;
    }
    if (auto* field = dynamic_cast<TextInput*>(w)) {
        field->Select();
        return true;
    }
    return false;
}

}  // namespace ironlap
