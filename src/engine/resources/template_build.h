#pragma once
// State shared by the template builder and the component readers it hands out (internal).
#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace engine::detail {

// A node reference read from a field, resolved once the whole tree exists.
struct PendingRef {
    std::string nodePath;  // relative to the template root; "" or "." is the root
    std::string label;     // the field, for the log
    std::string context;   // template, node and component, for the log
    std::function<bool(GameObject*)> assign;
};

struct BuildState {
    std::vector<PendingRef> pending;
};

}  // namespace engine::detail
