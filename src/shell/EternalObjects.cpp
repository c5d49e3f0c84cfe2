#include "shell/EternalObjects.h"

#include "platform/engine/World.h"

namespace ironlap {
namespace {

/// True when `self` is the one kept (made so now when none is); false for a later copy.
template <class C>
bool keepFirst(Ref<C>& instance, C& self) {
    if (instance && instance.get() != &self) return false;
    instance.reset(&self);
    self.world().keepAcrossScenes(self.object());
    return true;
}

}  // namespace

void EternalCommonObjects::created() {
    if (!keepFirst(instance, *this)) world().destroyNow(object());
}

void EternalCommonUIObjects::created() {
    keepFirst(instance, *this);
}

void EternalCommonUIObjects::start() {
    if (instance.get() != this) world().destroy(object());  // at the end of this frame
}

void EternalMusicSource::created() {
    keepFirst(instance, *this);
}

void EternalMusicSource::start() {
    if (instance.get() != this) world().destroy(object());
}

void EternalObject::created() {
    const std::string& name = object().name();
    if (const auto it = kept_.find(name); it != kept_.end() && it->second && it->second.get() != &object()) {
        world().destroyNow(object());
        return;
    }
    kept_[name].reset(&object());
    world().keepAcrossScenes(object());
}

void SpecialSingleton::created() {
    if (!m_Instance) world().keepAcrossScenes(object());
}

SpecialSingleton* SpecialSingleton::Instance(const World& world) {
    if (!m_Instance) m_Instance.reset(world.findComponent<SpecialSingleton>());
    return m_Instance.get();
}

}  // namespace ironlap
