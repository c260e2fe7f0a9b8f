#pragma once
// Base of scene objects and components, and the checked handle that refers to them.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Shared between an object and every handle to it; cleared when the object is destroyed.
struct LifeToken {
    bool alive = true;
};

class Object {
  public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    uint64_t GetInstanceID() const { return id_; }
    // False once the object has been destroyed (the memory is then already gone for owners, but
    // handles keep the token).
    bool IsAlive() const { return life_->alive; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

  protected:
    Object();
    explicit Object(std::string name);
    void MarkDestroyed() { life_->alive = false; }

  private:
    std::string name_;
    uint64_t id_;
    std::shared_ptr<LifeToken> life_;
};

// A handle to an Object that reads as none once the object is destroyed. Copy it freely; it never
// keeps the object alive.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}                                                           // NOLINT: none
    Ref(T* object) : ptr_(object), life_(object ? object->lifeToken() : nullptr) {}  // NOLINT
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}  // NOLINT

    T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

  private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};

}  // namespace engine
