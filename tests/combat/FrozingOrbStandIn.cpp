// The freezing orb's operations as a stand-in that does nothing, for a build without the orb
// itself: the freeze pickup's tests need only its fields.
#include "combat/FrozingOrb.h"

namespace ironlap {

void FrozingOrb::describe(ComponentType<FrozingOrb>& t) {
    t.name("FrozingOrb");
}
void FrozingOrb::KillObject() {}
void FrozingOrb::frameUpdate() {}
void FrozingOrb::triggerEntered(Component&) {}

}  // namespace ironlap
