#pragma once
// The order of a frame, by kind of component. Within one frame the runtime runs Update (and,
// later, LateUpdate) phase by phase, 0 first; inside a phase, in creation order. A component's
// phase is looked up once, when it is added to its object, from the table below.
//
// The engine itself assigns nothing: with an empty table every component sits in the default
// phase and the frame is plain creation order. A game fills the table once, at start-up, before
// any runtime builds objects (see the game's composition root):
//
//   auto& phases = engine::UpdatePhases::Instance();
//   phases.Assign<PlayerControl>(kFighters);   // a class and everything derived from it
//   phases.Assign<CameraControl>(kCamera);
//   phases.SetDefaultPhase(kServices);         // every type the table does not name
//
// Entries are matched in the order they were assigned and the first match wins, so a derived
// class that needs a phase of its own is assigned before its base.
#include <cstddef>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {

class Component;

class UpdatePhases {
  public:
    static constexpr int kCount = 16;

    // The table the runtimes use (one per process, like the component registry).
    static UpdatePhases& Instance();

    // Components of type T, and of the classes derived from it, run in `phase` (0..kCount-1;
    // out-of-range values are clamped). Assigning T again moves its entry's phase.
    template <class T>
    void Assign(int phase, std::string_view name = {}) {
        Put(&Matches<T>, &typeid(T), phase, name);
    }
    void SetDefaultPhase(int phase);
    int defaultPhase() const { return default_; }

    // The phase of `component` by its dynamic type.
    int PhaseOf(const Component& component) const;
    // Every entry, in match order (tools and the frame-order documentation print it).
    struct Entry {
        bool (*matches)(const Component&);
        const std::type_info* type;
        int phase;
        std::string name;
    };
    const std::vector<Entry>& entries() const { return entries_; }
    // Forgets every entry and puts the default back to 0 (tests).
    void Clear();

  private:
    template <class T>
    static bool Matches(const Component& c) {
        return dynamic_cast<const T*>(&c) != nullptr;
    }
    void Put(bool (*matches)(const Component&), const std::type_info* type, int phase,
             std::string_view name);

    std::vector<Entry> entries_;
    int default_ = 0;
};

}  // namespace engine
