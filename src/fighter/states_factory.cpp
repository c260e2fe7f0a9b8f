/*
 * Keeps one pair of makers per state id, in a table shared by the whole process, and builds a
 * state by calling the maker that matches the parent's type. An id outside the table is ignored on
 * registration and gives null on creation, just like an empty slot.
 */
#include "fighter/states_factory.h"

#include <array>

#include "fighter/npc_control.h"
#include "fighter/player_control.h"

namespace auraduel {

namespace {

struct Makers {
    PlayerStateMaker player = nullptr;
    NpcStateMaker npc = nullptr;
};

// A local static is built on first use, so registration works even during another file's static
// initialisation.
std::array<Makers, kStateTableSize>& Table() {
    static std::array<Makers, kStateTableSize> table{};
    return table;
}

bool InTable(StateID id) {
    const int i = static_cast<int>(id);
    return i >= 0 && i < kStateTableSize;
}

}  // namespace

void RegisterStateMakers(StateID id, PlayerStateMaker player, NpcStateMaker npc) {
    if (!InTable(id)) return;
    // Replaces the pair as a whole: passing null for one side drops that side's earlier maker.
    Table()[static_cast<size_t>(id)] = Makers{player, npc};
}

void ClearStateMakers() {
    Table().fill(Makers{});
}

bool HasStateMaker(StateID id) {
    if (!InTable(id)) return false;
    const Makers& m = Table()[static_cast<size_t>(id)];
    return m.player != nullptr || m.npc != nullptr;
}

std::unique_ptr<BasicState> MakeRegisteredState(PlayerControl* parent, StateID id) {
    if (InTable(id)) {
        if (PlayerStateMaker make = Table()[static_cast<size_t>(id)].player)
            return make(parent, id);
    }
    return nullptr;
}

std::unique_ptr<BasicState> MakeRegisteredState(NpcControl* parent, StateID id) {
    if (InTable(id)) {
        if (NpcStateMaker make = Table()[static_cast<size_t>(id)].npc) return make(parent, id);
    }
    return nullptr;
}

}  // namespace auraduel
