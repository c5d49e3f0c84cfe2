#pragma once
// What the race flow asks of the result window. The result screen implements this.

#include "platform/engine/Component.h"

namespace ironlap {

/// The result window's contents.
class RaceResults : public Component {
public:
    /// Fills the standings and the win or lose elements.
    virtual void UpdateControlls() = 0;

    static void describe(ComponentType<RaceResults>& t) { t.name("RaceResults"); }
};

}  // namespace ironlap
