#include "platform/ui/UiDrawList.h"

#include <algorithm>

#include "platform/engine/World.h"
#include "platform/ui/UiSystem.h"

namespace ironlap {
namespace {

void collect(const SceneObject& o, UiDrawList& list) {
    if (!o.activeInHierarchy() || o.destroyPending()) return;
    for (const Widget* w : o.getComponents<Widget>())
        if (w->isVisible()) w->appendDrawItems(list);
    for (const SceneObject* c : o.children()) collect(*c, list);
}

}  // namespace

UiDrawList buildUiDrawList(const World& world) {
    UiDrawList list;
    for (const SceneObject* root : world.roots()) collect(*root, list);
    if (const UiSystem* ui = UiSystem::of(world)) ui->appendFocus(list);
    std::stable_sort(list.items.begin(), list.items.end(),
                     [](const UiDrawItem& a, const UiDrawItem& b) { return a.depth < b.depth; });
    return list;
}

}  // namespace ironlap
