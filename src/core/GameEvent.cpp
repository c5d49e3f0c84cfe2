#include "core/GameEvent.h"

namespace ironlap {

void GameEvent::raise() const {
    if (registrations_.empty()) return;
    // A handler unsubscribed during the raise is still called from this copy, so its subscriber
    // must outlive the raise.
    const std::vector<Registration> snapshot = registrations_;
    for (const Registration& r : snapshot) r.call();
}

}  // namespace ironlap
