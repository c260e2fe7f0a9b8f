#pragma once
// Base of every global service and battle manager: a component with a static accessor `I()`.
//
// I() returns the cached instance while its object lives; otherwise it finds an active instance in
// the loaded scenes, or, when there is none, creates an object named "[@" + class name + "]" with
// a new T on it. A destroyed instance counts as absent, so after a scene is unloaded the next call
// finds the new scene's instance.
//
// Existing() is I() without the creation: battle code reads the services through it, so a
// battle never makes a service as a side effect (the program's boot, or a test, makes them).
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/runtime.h"

namespace auraduel {

// The unqualified class name of T ("GameManager" for auraduel::GameManager).
template <class T>
std::string ClassNameOf() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : typeid(T).name();
    if (const auto angle = name.find('<'); angle != std::string::npos) name.resize(angle);
    if (const auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

template <class T>
class SingletonMono : public engine::Component {
  public:
    static T* I() {
        if (T* s = singleton.get()) return s;
        engine::Runtime& rt = engine::Runtime::Current();
        if (T* found = rt.FindObjectOfType<T>()) {
            singleton = found;
            return found;
        }
        engine::GameObject* go = engine::GameObject::Create("[@" + ClassNameOf<T>() + "]");
        T* created = go->AddComponent<T>();
        singleton = created;
        return created;
    }

    // The cached or an active instance; none when there is neither. Creates nothing.
    static T* Existing() {
        if (T* s = singleton.get()) return s;
        if (!engine::Runtime::HasCurrent()) return nullptr;
        if (T* found = engine::Runtime::Current().FindObjectOfType<T>()) {
            singleton = found;
            return found;
        }
        return nullptr;
    }

    // Whether the cached instance is a live object. Creates nothing.
    static bool IsInstanceValid() { return static_cast<bool>(singleton); }

  protected:
    static inline engine::Ref<T> singleton;
};

}  // namespace auraduel
