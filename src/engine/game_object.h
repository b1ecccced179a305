// A scene object: its rect transform, its children and its components. Objects
// live in their scene's slot map (scene.h) and are reached by weak handles;
// this header is what code that moves or reads objects needs without the
// whole scene (the tweens).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace qw {

class Scene;

// Unity-style rect transform: the pivot is placed at anchoredPosition from the
// anchor reference point inside the parent's rectangle.
struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    float z = 0;                 // local z, carried into world z
    float rotation = 0;          // degrees about the axis facing the viewer
    Vec3 localScale{1, 1, 1};
};

class GameObject {
public:
    std::string name;
    RectTransform rect;

    ObjectId id() const { return id_; }
    ObjectId parent() const { return parent_; }
    const std::vector<ObjectId>& children() const { return children_; }
    GameObject* child(size_t i) const;
    size_t childCount() const { return children_.size(); }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool active);
    // False: neither this object nor anything under it takes a touch, though
    // it is still drawn (a panel on its way out, which looks gone before it is).
    bool takesTouches = true;

    // Size of the own rectangle and the rectangle in local space.
    Vec2 size() const;
    Rect localRect() const;
    Vec2 localPosition() const;      // pivot position in the parent's space
    Affine localMatrix() const;
    Affine worldMatrix() const;
    Vec3 worldPosition() const;
    void setWorldPosition(Vec3 p);
    Vec3 localScale() const { return rect.localScale; }
    void setLocalScale(Vec3 s) { rect.localScale = s; }

    template <class T>
    T* get() const {
        for (auto& c : components_) {
            // A final class is found by its exact type, far quicker than a
            // cast that walks the hierarchy: the widgets are asked for on
            // every object, every frame.
            if constexpr (std::is_final_v<T>) {
                const Component& component = *c;
                if (typeid(component) == typeid(T)) return static_cast<T*>(c.get());
            } else if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    Component* getByType(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T, class... A>
    T& add(A&&... args) {
        return static_cast<T&>(addComponent(std::make_unique<T>(std::forward<A>(args)...)));
    }
    Component& addComponent(std::unique_ptr<Component> c);

    // Path from the scene root, for messages ("Canvas/TopBar/Hint").
    std::string path() const;
    Scene& scene() const { return *scene_; }

private:
    friend class Scene;
    Scene* scene_ = nullptr;
    ObjectId id_;
    ObjectId parent_;
    std::vector<ObjectId> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_ = true;
    bool destroyed_ = false;
};

// The object `id` names in `scene`, or null once it is gone; and the scene's
// clock in seconds. For code that holds a scene but not its header.
GameObject* objectAt(Scene& scene, ObjectId id);
double sceneTime(const Scene& scene);

}  // namespace qw
