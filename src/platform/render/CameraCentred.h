#pragma once
// Keeps its object centred under the main camera, at its own height: for things drawn as if
// infinitely far off, such as a skyline of hills, which must never come nearer or fall behind
// the far clip as the car drives about. It follows in its after-frame update, so it may trail the
// camera by the last frame's move (a metre against hills hundreds of metres away).

#include "platform/engine/SceneObject.h"

namespace ironlap {

class CameraCentred : public Component {
public:
    static void describe(ComponentType<CameraCentred>& t);

protected:
    void start() override { follow(); }
    void afterFrame() override { follow(); }

private:
    void follow();
};

}  // namespace ironlap
