/*
 * Flattens the live scene into a list of draw items sorted for painting. collect() walks each root
 * depth first and lets visible widgets append their items, then the UiSystem adds its focus items.
 * The sort needs the sequence numbers that UiDrawList::add() hands out, so items must enter
 * through it.
 */
#include "platform/ui/UiDrawList.h"

#include <algorithm>

#include "platform/engine/World.h"
#include "platform/ui/UiSystem.h"

namespace ironlap {
namespace {

void collect(const SceneObject& o, UiDrawList& list) {
    if (!o.activeInHierarchy() || o.destroyPending()) return;
    o.forEachComponent<Widget>([&](const Widget& w) {
        if (w.isVisible()) w.appendDrawItems(list);
    });
    for (const SceneObject* c : o.children()) collect(*c, list);
}

}  // namespace

// The side pieces stop short of the top and bottom ones so that no corner is painted twice, which
// would show in a translucent colour. For a 100 by 50 rect and t = 2 they are 2 by 46.
void appendFrame(UiDrawList& list, const UiDrawItem& base, const ScreenRect& r, float t) {
    const ScreenRect sides[] = {
        {r.x, r.y, r.width, t},                             // top
        {r.x, r.y + r.height - t, r.width, t},              // bottom
        {r.x, r.y + t, t, r.height - 2 * t},                // left
        {r.x + r.width - t, r.y + t, t, r.height - 2 * t},  // right
    };
    for (const ScreenRect& side : sides) {
        UiDrawItem item = base;
        item.kind = UiDrawKind::Rect;
        item.rect = side;
        list.add(item);
    }
}

UiDrawList buildUiDrawList(const World& world) {
    UiDrawList list;
    buildUiDrawList(world, list);
    return list;
}

void buildUiDrawList(const World& world, UiDrawList& list) {
    list.items.clear();
    for (const SceneObject* root : world.roots()) collect(*root, list);
    if (const UiSystem* ui = UiSystem::of(world)) ui->appendFocus(list);
    // A stable order without std::stable_sort, which takes a buffer from the heap on every call.
    std::sort(list.items.begin(), list.items.end(), [](const UiDrawItem& a, const UiDrawItem& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.sequence < b.sequence;
    });
}

}  // namespace ironlap
