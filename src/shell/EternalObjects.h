#pragma once
// Objects that hold the game together across scene loads: the common objects, the common UI and
// the music source are made in the first scene that has them and kept from then on; the copy that
// a scene loaded again brings is destroyed, so there is never a second one.

#include <map>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace ironlap {

/// The common objects. A later copy is destroyed at once, before its other components run on.
class EternalCommonObjects : public Component {
public:
    static inline Ref<EternalCommonObjects> instance;
    static void describe(ComponentType<EternalCommonObjects>& t) { t.name("EternalCommonObjects"); }

protected:
    void created() override;
};

/// The common UI. A later copy is destroyed at the end of its first frame.
class EternalCommonUIObjects : public Component {
public:
    static inline Ref<EternalCommonUIObjects> instance;
    static void describe(ComponentType<EternalCommonUIObjects>& t) { t.name("EternalCommonUIObjects"); }

protected:
    void created() override;
    void start() override;
};

/// The music source. A later copy is destroyed at the end of its first frame.
class EternalMusicSource : public Component {
public:
    static inline Ref<EternalMusicSource> instance;
    static void describe(ComponentType<EternalMusicSource>& t) { t.name("EternalMusicSource"); }

protected:
    void created() override;
    void start() override;
};

/// Kept across scene loads unless an object of the same name is kept already: the first object of
/// a name is the one that stays (later ones are destroyed at once).
class EternalObject : public Component {
public:
    static void describe(ComponentType<EternalObject>& t) { t.name("EternalObject"); }

protected:
    void created() override;

private:
    static inline std::map<std::string, Ref<SceneObject>, std::less<>> kept_;
};

/// A singleton reached through Instance(): the first one made survives scene loads.
class SpecialSingleton : public Component {
public:
    /// The registered one; on first use, the World's.
    static SpecialSingleton* Instance(const World& world);
    static void describe(ComponentType<SpecialSingleton>& t) { t.name("SpecialSingleton"); }

protected:
    void created() override;

private:
    static inline Ref<SpecialSingleton> m_Instance;
};

}  // namespace ironlap
