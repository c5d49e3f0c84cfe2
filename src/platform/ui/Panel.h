#pragma once
// A panel groups the elements below it: its alpha multiplies theirs, so a window fades as one.

#include "platform/ui/Widget.h"

namespace ironlap {

/// A group of UI elements with one alpha. It draws nothing itself; with a size other than 0 it
/// covers that area of the screen for the pointer-over-UI test (a window's backdrop).
class Panel : public Widget {
public:
    Panel() {
        width = 0;
        height = 0;
    }

    static void describe(ComponentType<Panel>& t) {
        t.name("Panel");
        describeWidget(t);
    }
};

}  // namespace ironlap
