/*
 * Writes the label on this object into a field of the player's car, found by class and field name
 * through the type information. The link is tried at creation and again at start, so a car that
 * was not there the first time gets a second chance; once it has succeeded, later calls return at
 * once.
 */
#include "ui/HudLabels.h"

#include "platform/engine/ComponentType.h"
#include "platform/engine/Diagnostics.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/ui/Label.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {
namespace {

SimpleVehicle* playersCar(World& world) {
    for (SimpleVehicle* v : world.findComponents<SimpleVehicle>())
        if (v->ControlledByPlayer) return v;
    return nullptr;
}

// Takes the object itself first, then its children depth-first.
void visit(SceneObject& o, const std::function<void(Component&)>& fn) {
    for (const auto& c : o.components()) fn(*c);
    for (SceneObject* child : o.children()) visit(*child, fn);
}

}  // namespace

void HudLabelLink::link() {
    if (linked_) return;
    Label* label = getComponent<Label>();
    if (!label) {
        if (!reported_) logError("HudLabelLink on '" + object().path() + "': no Label on the object");
        reported_ = true;
        return;
    }
    SimpleVehicle* car = playersCar(world());
    if (!car) return;
    // The walk does not stop at a match: each component of the named class on the car gets the
    // label if its field is empty.
    visit(car->object(), [&](Component& c) {
        if (c.typeInfo().name != componentType) return;
        const FieldInfo* f = c.typeInfo().field(field);
        if (!f || f->kind != FieldKind::ComponentRef || !f->findOn || !f->writeRef) {
            if (!reported_)
                logError("HudLabelLink on '" + object().path() + "': " + componentType + "." + field +
                         " is not a label field");
            reported_ = true;
            return;
        }
        void* at = f->address(c);
        if (f->readRef(at, 0) == nullptr) {
            // When the label's object has nothing of the field's class, the field stays empty and
            // this component does not count as linked.
            Component* asField = f->findOn(label->object());  // the label, as the field's class
            if (!asField) return;
            f->writeRef(at, 0, asField);
        }
        linked_ = true;
    });
}

}  // namespace ironlap
