/*
 * Implements the scene tree: objects own their components, and each object's transform links it to
 * a parent and children. The local position, rotation and scale are what is stored, while the
 * world matrix is a cache that a change marks dirty down the subtree and the next read rebuilds.
 * Activity follows the same tree, so enabling, activating and reparenting compare the effective
 * state before and after and tell the components when it flips. Destruction is only requested here
 * and handed to World.
 */
#include "engine/Scene.h"

#include "engine/Behaviour.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/World.h"

#include <algorithm>

namespace engine {

// ---- Component

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    bool wasActive = IsActiveAndEnabled();
    enabled_ = enabled;
    bool isActive = IsActiveAndEnabled();
    if (wasActive && !isActive) {
        // Runs before OnDisable, so a routine that OnDisable itself starts is not among those
        // stopped.
        StopAllRoutines(this);
        OnDisable();
    } else if (!wasActive && isActive) {
        OnEnable();
    }
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy();
}

// ---- Transform

void Transform::markDirty() {
    // A dirty transform has a dirty subtree already, because LocalToWorld cleans a parent before
    // its child. That makes repeated changes cheap.
    if (dirty_) return;
    dirty_ = true;
    for (Transform* child : children_)
        child->markDirty();
}

const Mat4& Transform::LocalToWorld() const {
    if (dirty_) {
        Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
        // The recursion refreshes the ancestors first, so a clean matrix never rests on a stale
        // parent.
        world_ = parent_ ? parent_->LocalToWorld() * local : local;
        dirty_ = false;
    }
    return world_;
}

void Transform::SetLocalPosition(Vec3 position) {
    localPosition_ = position;
    markDirtyForce();
}

void Transform::SetLocalRotation(Quat rotation) {
    localRotation_ = rotation;
    markDirtyForce();
}

void Transform::SetLocalScale(Vec3 scale) {
    localScale_ = scale;
    markDirtyForce();
}

void Transform::markDirtyForce() {
    // Clearing the flag keeps markDirty from returning early, so the children are visited even
    // when this transform was already dirty.
    dirty_ = false;
    markDirty();
}

Quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

Vec3 Transform::lossyScale() const {
    // Multiplies axis by axis and leaves rotation out: a parent scale of 2 and a local scale of 3
    // give 6.
    return parent_ ? Vec3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPosition(Vec3 position) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(Quat rotation) {
    // rotation() multiplies the parent's rotation by the local one, so the parent's inverse goes
    // in front to get the requested world rotation back.
    SetLocalRotation(parent_ ? parent_->rotation().Inverse() * rotation : rotation);
}

void Transform::detachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Starts at the new parent itself, so parenting to oneself is refused too. A cycle would make
    // the upward walks, such as activeInHierarchy, endless.
    for (Transform* up = parent; up; up = up->parent_)
        if (up == this) return; // never under its own child
    // The activity and world values depend on the old parent and must be read before detaching.
    bool wasActive = owner_->activeInHierarchy();
    Vec3 worldPosition = position();
    Quat worldRotation = rotation();
    Vec3 worldScale = lossyScale();
    detachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        // A zero parent scale cannot be divided out, so that axis takes the world scale as its
        // local one. Otherwise a world scale of 6 under a parent scale of 2 becomes 3.
        auto safe = [](float s) { return s == 0 ? 1.0f : s; };
        SetLocalScale({worldScale.x / safe(parentScale.x), worldScale.y / safe(parentScale.y),
                       worldScale.z / safe(parentScale.z)});
    } else {
        markDirtyForce();
    }
    // The new parent may differ in activity from the old one, so the components may have to be
    // told.
    owner_->propagateActiveChange(wasActive);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // Clamped after this transform is taken out, so the index counts only the other siblings and
    // their number means last place. SetAsLastSibling passes one more than that and relies on the
    // clamp.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* child : children_)
        if (child->owner_->name() == name) return child;
    return nullptr;
}

// ---- GameObject

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    auto* object = new GameObject(std::move(name));
    World::Add(object);
    if (parent) object->transform_.SetParent(parent, false);
    return object;
}

GameObject* GameObject::Copy(const GameObject& original, Transform* parent) {
    GameObject* copy = Create(original.name_);
    // The flags, local values and parent are set before any component is attached, because attach
    // calls Awake and, if the copy is active in its new place, OnEnable.
    copy->active_ = original.active_;
    copy->layer_ = original.layer_;
    copy->transform_.localPosition_ = original.transform_.localPosition_;
    copy->transform_.localRotation_ = original.transform_.localRotation_;
    copy->transform_.localScale_ = original.transform_.localScale_;
    copy->transform_.markDirtyForce();
    if (parent) copy->transform_.SetParent(parent, false);
    for (const auto& component : original.components_) {
        if (component->removed_) continue;
        auto clone = component->Clone();
        if (!clone) {
            Log("object copy: a component of \"" + original.name_ + "\" cannot be copied; left out");
            continue;
        }
        // Must precede attach, which reads the flag to decide on OnEnable.
        clone->enabled_ = component->enabled_;
        copy->attach(std::move(clone));
    }
    for (const Transform* child : original.transform_.children_)
        Copy(*child->owner_, &copy->transform_);
    return copy;
}

GameObject* GameObject::Copy(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    GameObject* copy = Copy(original, parent);
    // Set after the copy is complete, so Awake and OnEnable have already run with the original's
    // local values.
    copy->transform_.SetPosition(position);
    copy->transform_.SetRotation(rotation);
    return copy;
}

void GameObject::Destroy(GameObject* object) {
    // The flag makes a second request for the same object do nothing.
    if (!object || object->destroying_) return;
    object->destroying_ = true;
    World::MarkDestroyed(object);
}

void GameObject::Destroy(Component* component) {
    if (!component || component->removed_) return;
    World::MarkDestroyed(component);
}

GameObject* GameObject::Find(std::string_view name) {
    for (GameObject* object : World::Objects())
        if (object && !object->destroying_ && object->name_ == name && object->activeInHierarchy())
            return object;
    return nullptr;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* object = this; object;
         object = object->transform_.parent_ ? object->transform_.parent_->owner_ : nullptr)
        if (!object->active_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (active_ == active) return;
    bool wasActive = activeInHierarchy();
    active_ = active;
    propagateActiveChange(wasActive);
}

void GameObject::propagateActiveChange(bool wasActive) {
    bool isActive = activeInHierarchy();
    // When the effective state did not flip, nothing below this object flipped through it either,
    // so the walk ends.
    if (wasActive == isActive) return;
    for (const auto& component : components_) {
        if (component->removed_ || !component->enabled_) continue;
        if (isActive) {
            component->OnEnable();
        } else {
            StopAllRoutines(component.get());
            component->OnDisable();
        }
    }
    // A child that is switched off itself was inactive before and stays so, along with everything
    // under it.
    for (Transform* child : transform_.children_)
        if (child->owner_->active_) child->owner_->propagateActiveChange(wasActive);
}

void GameObject::SetLayerRecursively(int layer) {
    layer_ = layer;
    for (Transform* child : transform_.children_)
        child->owner_->SetLayerRecursively(layer);
}

void GameObject::attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The owner is set and the component listed before Awake, so Awake can use gameObject() and
    // find itself with GetComponent.
    raw->owner_ = this;
    components_.push_back(std::move(component));
    raw->onAttached();
    raw->Awake();
    if (raw->IsActiveAndEnabled()) raw->OnEnable();
}

bool GameObject::isRemoved(const Component* component) const {
    return component->removed_;
}

} // namespace engine
