#pragma once
#include "engine/Math.h"
#include "engine/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;

// Something attached to a scene object. Components that may be copied with their object
// (templates, pools) derive from Cloneable<T>.
class Component : public Object {
public:
    virtual ~Component() = default;
    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // True when enabled and the object is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Called once right after the component is attached.
    virtual void Awake() {}
    // Called when the component or its object is destroyed, before it is freed.
    virtual void OnDestroy() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // A copy for GameObject::Copy; components that cannot be copied return nullptr.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

protected:
    // Engine bookkeeping when the component joins or leaves its object (registries).
    virtual void onAttached() {}
    virtual void onDetached() {}

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool removed_ = false;
};

template <class Derived, class Base = Component> class Cloneable : public Base {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(index); }
    // With worldPositionStays the object keeps its place in the world; else its local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    int GetSiblingIndex() const;

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalPosition(Vec3 position);
    void SetLocalRotation(Quat rotation);
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
    void SetLocalScale(Vec3 scale);

    Vec3 position() const { return LocalToWorld().Translation(); }
    Quat rotation() const;
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    Vec3 lossyScale() const;
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }

    void Translate(Vec3 delta) { SetLocalPosition(localPosition_ + delta); }
    void Rotate(Vec3 eulerDegrees) { SetLocalRotation(localRotation_ * Quat::Euler(eulerDegrees)); }

    const Mat4& LocalToWorld() const;
    Mat4 WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().MultiplyPointAffine(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocal().MultiplyPointAffine(world); }
    Vec3 up() const { return rotation().Rotate({0, 1, 0}); }
    Vec3 right() const { return rotation().Rotate({1, 0, 0}); }
    Vec3 forward() const { return rotation().Rotate({0, 0, 1}); }

    // Finds a direct child by name.
    Transform* Find(std::string_view name) const;

private:
    friend class GameObject;
    friend class World;
    void markDirty();
    void markDirtyForce();
    void detachFromParent();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    mutable Mat4 world_;
    mutable bool dirty_ = true;
};

class GameObject : public Object {
public:
    // Objects are made by Create or Copy and live until Destroy takes effect at the end of a frame.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // A copy of the original with its components and children, placed under parent.
    static GameObject* Copy(const GameObject& original, Transform* parent = nullptr);
    static GameObject* Copy(const GameObject& original, Vec3 position, Quat rotation,
                            Transform* parent = nullptr);
    // Marks the object (and its children) for destruction at the end of the frame.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    // First active object with this name, or nullptr.
    static GameObject* Find(std::string_view name);

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    const std::string& name() const { return name_; }
    // Assigns in place, so renaming a pooled object to a key of similar length allocates nothing.
    void SetName(std::string_view name) { name_.assign(name.data(), name.size()); }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    void SetLayerRecursively(int layer);
    bool IsDestroying() const { return destroying_; }

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        attach(std::move(component));
        return raw;
    }
    template <class T> T* GetComponent() const {
        for (const auto& component : components_)
            if (auto* match = dynamic_cast<T*>(component.get()); match && !isRemoved(component.get()))
                return match;
        return nullptr;
    }
    template <class T> T* GetComponentInChildren() const {
        if (T* own = GetComponent<T>()) return own;
        for (Transform* child : transform_.children())
            if (T* found = child->gameObject().GetComponentInChildren<T>()) return found;
        return nullptr;
    }
    template <class T> void GetComponentsInChildren(std::vector<T*>& out) const {
        for (const auto& component : components_)
            if (auto* match = dynamic_cast<T*>(component.get())) out.push_back(match);
        for (Transform* child : transform_.children())
            child->gameObject().GetComponentsInChildren(out);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    explicit GameObject(std::string name);
    void attach(std::unique_ptr<Component> component);
    bool isRemoved(const Component* component) const;
    void propagateActiveChange(bool wasActive);

    std::string name_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_ = true;
    bool destroying_ = false;
    int layer_ = 0;
};

inline Transform& Component::transform() const {
    return owner_->transform();
}

} // namespace engine
