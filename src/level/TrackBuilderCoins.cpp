// The coins of a track, as TrackBuilder lays them: one copy of the coin template per coin of the
// file's rows, under a "Coins" object of the track, named after its row and place ("Coin03_07").
#include <cstdio>

#include "level/TrackBuilder.h"
#include "platform/engine/Diagnostics.h"
#include "progression/CoinsStrategy.h"
#include "trackshape/TrackShape.h"

namespace ironlap {

void TrackBuilder::buildCoins(const TrackShape& shape) {
    if (shape.coins().empty()) return;
    // A missing or broken template leaves the coins out (logged); the race goes on without them.
    const SceneObject* coin = world().loadTemplate(coinTemplate);
    if (!coin) return;
    if (!coin->getComponent<CoinsStrategy>()) {
        logError(coinTemplate + ": " + coin->name() + ": no CoinsStrategy; the coins of '" +
                 shape.file().source + "' are left out");
        return;
    }
    SceneObject& container = world().createObject("Coins", &object());
    for (const TrackCoin& c : shape.coins()) {
        SceneObject& copy = world().instantiate(*coin, c.position, c.rotation, &container);
        char name[32];
        std::snprintf(name, sizeof name, "Coin%02d_%02d", c.row, c.index);
        copy.setName(name);
    }
}

}  // namespace ironlap
