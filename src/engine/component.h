// Components, the by-name method registry and typed calls.
// A component is created with its object (created), started once before its
// first frame (started), may run a per-frame handler, and ends with its object
// (OnDestroy, only once it has been created).
// Methods that templates bind by name are listed once per class in a
// MethodTable of checked member pointers; what C++ itself schedules (tweens,
// delayed calls) is a typed Call made from the same member pointers.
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

// The one function a member pointer becomes: it unpacks the argument the
// parameter wants and calls the method. Its address is what a MethodEntry or
// a Call keeps.
template <auto M>
void callMember(Component& c, Scene& s, const Arg& a) {
    using Info = Member<decltype(M)>;
    using C = typename Info::Class;
    if constexpr (Info::kind == ArgKind::None) {
        (void)s;
        (void)a;
        (static_cast<C&>(c).*M)();
    } else {
        using P = typename Info::Param;
        if constexpr (std::is_same_v<P, float>) {
            (static_cast<C&>(c).*M)(argFloat(a));
        } else if constexpr (std::is_same_v<P, int>) {
            (static_cast<C&>(c).*M)(argInt(a));
        } else if constexpr (std::is_same_v<P, std::string>) {
            const auto* text = std::get_if<std::string>(&a);
            (static_cast<C&>(c).*M)(text ? *text : std::string());
        } else if constexpr (std::is_same_v<P, ObjectId>) {
            (static_cast<C&>(c).*M)(argObject(a));
        } else {
            static_assert(std::is_pointer_v<P>, "bound parameter must be a value or a component pointer");
            using Target = std::remove_pointer_t<P>;
            auto* target = static_cast<Target*>(componentOnObject(s, argObject(a), Target::kTypeName));
            (static_cast<C&>(c).*M)(target);
        }
    }
}
}  // namespace detail

template <auto M>
MethodEntry bind(std::string_view name) {
    using Info = detail::Member<decltype(M)>;
    MethodEntry e;
    e.name = name;
    e.kind = Info::kind;
    if constexpr (Info::kind == ArgKind::Object) {
        using P = typename Info::Param;
        if constexpr (std::is_pointer_v<P>) e.componentType = std::remove_pointer_t<P>::kTypeName;
    }
    e.call = &detail::callMember<M>;
    return e;
}

// -- typed calls ----------------------------------------------------------------
// What C++ schedules for later (a tween's completion or update, a delayed
// call) names its method by member pointer, not by a string:
//   call<&PuzzleController::ReScale>(*this, mark)   valueCall<&GalleryMenu::changePosMenu>(*this)
// A misspelt method or an argument that does not fit fails to compile. The
// call holds a weak handle to its component: once that is gone it does nothing.

// The component `id` names, or null once it is gone.
Component* componentAt(Scene& scene, ComponentId id);

struct Call {
    ComponentId target;
    void (*fn)(Component&, Scene&, const Arg&) = nullptr;
    Arg arg;

    bool empty() const { return fn == nullptr; }
    // Runs it; false when it is empty or its component is gone.
    bool operator()(Scene& scene) const {
        Component* c = fn ? componentAt(scene, target) : nullptr;
        if (!c) return false;
        fn(*c, scene, arg);
        return true;
    }
};

// A call handed a number each time it runs: a value tween's update.
struct ValueCall {
    ComponentId target;
    void (*fn)(Component&, Scene&, const Arg&) = nullptr;

    bool empty() const { return fn == nullptr; }
    bool operator()(Scene& scene, float value) const {
        Component* c = fn ? componentAt(scene, target) : nullptr;
        if (!c) return false;
        fn(*c, scene, Arg(value));
        return true;
    }
    // The same method on the same component.
    bool operator==(const ValueCall&) const = default;
};

namespace detail {
// Whether arguments `A` fit the method: none for none, else one that converts
// to the parameter (an ObjectId for a component parameter).
template <auto M, class... A>
constexpr bool callFits() {
    using Info = Member<decltype(M)>;
    if constexpr (Info::kind == ArgKind::None) {
        return sizeof...(A) == 0;
    } else if constexpr (sizeof...(A) != 1) {
        return false;
    } else if constexpr (std::is_pointer_v<typename Info::Param>) {
        return (std::is_same_v<std::remove_cvref_t<A>, ObjectId> && ...);
    } else {
        return (std::is_convertible_v<A, typename Info::Param> && ...);
    }
}
}  // namespace detail

template <auto M, class... A>
    requires(detail::callFits<M, A...>())
Call call(const typename detail::Member<decltype(M)>::Class& component, A&&... arg) {
    using Info = detail::Member<decltype(M)>;
    Call c{component.id(), &detail::callMember<M>, {}};
    if constexpr (sizeof...(A) == 1) {
        using P = typename Info::Param;
        // A component parameter travels as its object, looked up when the call runs.
        if constexpr (std::is_pointer_v<P>) ((c.arg = Arg(ObjectId(arg))), ...);
        else ((c.arg = Arg(P(std::forward<A>(arg)))), ...);
    }
    return c;
}

template <auto M>
    requires(detail::Member<decltype(M)>::kind == ArgKind::Float)
ValueCall valueCall(const typename detail::Member<decltype(M)>::Class& component) {
    return {component.id(), &detail::callMember<M>};
}

}  // namespace qw
