/*
 * Holds the process-wide table that gives each component its frame phase. Put clamps phases as
 * they enter, so 20 is stored as 15, and PhaseOf returns the first matching entry's phase or the
 * default.
 */
#include "engine/core/update_phases.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/component.h"

namespace engine {

namespace {
int Clamp(int phase) {
    return std::clamp(phase, 0, UpdatePhases::kCount - 1);
}
}  // namespace

UpdatePhases& UpdatePhases::Instance() {
    static UpdatePhases table;
    return table;
}

void UpdatePhases::Put(bool (*matches)(const Component&), const std::type_info* type, int phase,
                       std::string_view name) {
    for (Entry& e : entries_) {
        // Compares type_info values, since their addresses may differ for one type; the entry
        // keeps its match position and name.
        if (*e.type == *type) {
            e.phase = Clamp(phase);
            return;
        }
    }
    entries_.push_back(Entry{matches, type, Clamp(phase), std::string(name)});
}

void UpdatePhases::SetDefaultPhase(int phase) {
    default_ = Clamp(phase);
}

int UpdatePhases::PhaseOf(const Component& component) const {
    for (const Entry& e : entries_) {
        if (e.matches(component)) return e.phase;
    }
    return default_;
}

void UpdatePhases::Clear() {
    entries_.clear();
    default_ = 0;
}

}  // namespace engine
