// Components and the by-name method registry.
// A component is created with its object (created), started once before its
// first frame (started), may run a per-frame handler, and ends with its object
// (OnDestroy, only once it has been created).
// Methods that tweens, delayed calls and template bindings name as strings are
// listed once per class in a MethodTable of checked member pointers.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/handle.h"

namespace qw {

class Scene;
class GameObject;
class Component;

// The argument of a call by name: nothing, a number, a text or an object.
using Arg = std::variant<std::monostate, float, int, std::string, ObjectId>;

enum class ArgKind { None, Float, Int, String, Object };

struct MethodEntry {
    std::string_view name;
    ArgKind kind = ArgKind::None;
    // For Object arguments that must carry a component: its type name, checked
    // at template load ("" when any object will do).
    std::string_view componentType;
    void (*call)(Component&, Scene&, const Arg&) = nullptr;
};

class MethodTable {
public:
    MethodTable() = default;
    MethodTable(std::initializer_list<MethodEntry> entries, const MethodTable* base = nullptr)
        : entries_(entries), base_(base) {}
    const MethodEntry* find(std::string_view name) const {
        for (const auto& e : entries_)
            if (e.name == name) return &e;
        return base_ ? base_->find(name) : nullptr;
    }

private:
    std::vector<MethodEntry> entries_;
    const MethodTable* base_ = nullptr;
};

class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Type name as templates spell it ("Image", "GameManager").
    virtual std::string_view typeName() const = 0;
    virtual const MethodTable* methods() const { return nullptr; }

    // Created: the moment the component comes into being (scene load or
    // instantiation). Started: before its first frame, once its siblings exist.
    virtual void Awake() {}
    virtual void Start() {}
    // Per-frame handler; only called when wantsUpdate() is true.
    virtual void Update() {}
    virtual bool wantsUpdate() const { return false; }
    // True while it changes what is drawn on its own, frame after frame
    // (particles in flight): the runtime keeps drawing.
    virtual bool animating() const { return false; }
    virtual void OnDestroy() {}

    Scene& scene() const { return *scene_; }
    ObjectId gameObjectId() const { return object_; }
    GameObject& gameObject() const;
    ComponentId id() const { return {object_, slot_}; }

    // A Behaviour's enabled flag (labels, colliders); disabled components
    // neither update nor draw.
    bool enabled = true;
    bool started() const { return started_; }

private:
    friend class Scene;
    friend class GameObject;
    Scene* scene_ = nullptr;
    ObjectId object_;
    uint32_t slot_ = 0;
    bool awoken_ = false;
    bool started_ = false;
};

// -- checked bindings -------------------------------------------------------
// bind<&T::Method>("Name") turns a member function into a MethodEntry. The
// argument kind follows the parameter type: none, float, int, string, an
// ObjectId, or a pointer to a component found on the passed object.

Component* componentOnObject(Scene& scene, ObjectId id, std::string_view typeName);

namespace detail {
template <class T>
struct Member;
template <class C, class R>
struct Member<R (C::*)()> {
    using Class = C;
    static constexpr ArgKind kind = ArgKind::None;
};
template <class C, class R, class A>
struct Member<R (C::*)(A)> {
    using Class = C;
    using Param = std::remove_cvref_t<A>;
    static constexpr ArgKind kind =
        std::is_same_v<Param, float>           ? ArgKind::Float
        : std::is_same_v<Param, int>           ? ArgKind::Int
        : std::is_same_v<Param, std::string>   ? ArgKind::String
        : ArgKind::Object;
};

inline float argFloat(const Arg& a) {
    if (auto f = std::get_if<float>(&a)) return *f;
    if (auto i = std::get_if<int>(&a)) return static_cast<float>(*i);
    return 0.f;
}
inline int argInt(const Arg& a) {
    if (auto i = std::get_if<int>(&a)) return *i;
    if (auto f = std::get_if<float>(&a)) return static_cast<int>(*f);
    return 0;
}
inline ObjectId argObject(const Arg& a) {
    if (auto o = std::get_if<ObjectId>(&a)) return *o;
    return {};
}
}  // namespace detail

template <auto M>
MethodEntry bind(std::string_view name) {
    using Info = detail::Member<decltype(M)>;
    using C = typename Info::Class;
    MethodEntry e;
    e.name = name;
    e.kind = Info::kind;
    if constexpr (Info::kind == ArgKind::None) {
        e.call = [](Component& c, Scene&, const Arg&) { (static_cast<C&>(c).*M)(); };
    } else {
        using P = typename Info::Param;
        if constexpr (std::is_same_v<P, float>) {
            e.call = [](Component& c, Scene&, const Arg& a) { (static_cast<C&>(c).*M)(detail::argFloat(a)); };
        } else if constexpr (std::is_same_v<P, int>) {
            e.call = [](Component& c, Scene&, const Arg& a) { (static_cast<C&>(c).*M)(detail::argInt(a)); };
        } else if constexpr (std::is_same_v<P, std::string>) {
            e.call = [](Component& c, Scene&, const Arg& a) {
                const auto* s = std::get_if<std::string>(&a);
                (static_cast<C&>(c).*M)(s ? *s : std::string());
            };
        } else if constexpr (std::is_same_v<P, ObjectId>) {
            e.call = [](Component& c, Scene&, const Arg& a) { (static_cast<C&>(c).*M)(detail::argObject(a)); };
        } else {
            static_assert(std::is_pointer_v<P>, "bound parameter must be a value or a component pointer");
            using Target = std::remove_pointer_t<P>;
            e.componentType = Target::kTypeName;
            e.call = [](Component& c, Scene& s, const Arg& a) {
                auto* target = static_cast<Target*>(componentOnObject(s, detail::argObject(a), Target::kTypeName));
                (static_cast<C&>(c).*M)(target);
            };
        }
    }
    return e;
}

}  // namespace qw
