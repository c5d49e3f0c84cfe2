#pragma once
// How a part of the player's car finds its label on the race HUD. The HUD's counters are labels
// on named objects ("AmmoLabel", "RocketAmmoLabel"); each carries a HudLabelLink that names the
// car component and field it serves, and hands itself over while the scene loads, before that
// component starts (so the counter shows from the first frame). A field already authored is
// left alone; a car without such a component is no error (it has no such weapon).
//
// Code of the car may instead look the label up by its object's name: Label::named(world, name).

#include <string>

#include "platform/engine/Component.h"

namespace ironlap {

class HudLabelLink : public Component {
public:
    std::string componentType;        ///< the car component's class, e.g. "RocketLauncher"
    std::string field = "ammoLabel";  ///< its label field

    /// The component was found and given this label (or had one already).
    bool linked() const { return linked_; }

    static void describe(ComponentType<HudLabelLink>& t) {
        t.name("HudLabelLink")
            .field("componentType", &HudLabelLink::componentType)
            .field("field", &HudLabelLink::field);
    }

protected:
    void created() override { link(); }
    void start() override { link(); }

private:
    void link();
    bool linked_ = false;
    bool reported_ = false;
};

}  // namespace ironlap
