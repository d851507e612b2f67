#pragma once
#include <memory>

namespace engine {

// Shared between an object and every weak handle to it; cleared when the object is destroyed.
struct LifeCell {
    bool alive = true;
};

// Base of scene objects and components: anything a weak handle may point at.
class Object {
public:
    Object() : life_(std::make_shared<LifeCell>()) {}
    Object(const Object&) : life_(std::make_shared<LifeCell>()) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { life_->alive = false; }

    bool IsAlive() const { return life_->alive; }
    const std::shared_ptr<LifeCell>& Life() const { return life_; }

private:
    std::shared_ptr<LifeCell> life_;
};

// A handle that reads as empty once its object has been destroyed (at the end of the frame).
template <class T> class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T* object) : object_(object), life_(object ? object->Life() : nullptr) {}
    template <class U> Weak(const Weak<U>& other) : Weak(static_cast<T*>(other.Get())) {}

    T* Get() const { return life_ && life_->alive ? object_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Weak& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { object_ = nullptr, life_.reset(); }

private:
    T* object_ = nullptr;
    std::shared_ptr<LifeCell> life_;
};

} // namespace engine
