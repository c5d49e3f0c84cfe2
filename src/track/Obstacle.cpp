#include "track/Obstacle.h"

#include "platform/engine/SceneObject.h"

namespace ironlap {

void Obstacle::describe(ComponentType<Obstacle>& t) {
    t.name("Obstacle")
        .field("GFC", &Obstacle::GFC)
        .field("Player", &Obstacle::Player)
        .field("Expo", &Obstacle::Expo)
        .message("Disable", &Obstacle::Disable);
}

void Obstacle::contactBegan(const Contact& contact) {
    if (!contact.other || !Player || contact.other != Player.get()) return;
    if (Expo) Expo->setActive(true);
    // The race flow controller handles the crash by name, with the crashed car as argument.
    if (GFC) GFC->send("YouCrashed", Player.get(), Reach::Self, Receiver::Required);
    invokeLater("Disable", 0.4f);
}

void Obstacle::Disable() {
    if (Expo) Expo->setActive(false);
}

}  // namespace ironlap
