#pragma once
// Two small helpers of the garage's buttons.
//
// CustomizedOnPress is a hold button: "OnPointerDown" logs "PRessed" and sends `onPressedEvent` to
// `target`; "OnPointerUp" logs "Upped..." and sends `onUnPressedEvent`. Either may be empty.
//
// StoreObjectKeeper sits beside a Button: at start, a button without a target gets the scene
// object "CommonObjects/Store" (the garage kept across scenes), when there is one.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Ref.h"

namespace ironlap {

class CustomizedOnPress : public Component {
public:
    Ref<SceneObject> target;       ///< receives the two operations
    std::string onPressedEvent;    ///< by-name operation sent when pressed
    std::string onUnPressedEvent;  ///< by-name operation sent when let go

    void OnPointerDown();
    void OnPointerUp();

    static void describe(ComponentType<CustomizedOnPress>& t);
};

class StoreObjectKeeper : public Component {
public:
    static constexpr const char* kStorePath = "CommonObjects/Store";

    static void describe(ComponentType<StoreObjectKeeper>& t) { t.name("StoreObjectKeeper"); }

protected:
    void start() override;
};

}  // namespace ironlap
