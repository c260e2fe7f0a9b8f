#pragma once
// What screen groups and dialog groups do alike: one live item per template, made once under
// the group, and lookups by index.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/resources/resources.h"

namespace auraduel {

// Builds one item of type T per template, in order, under `parent`; `prepare` runs on each (its
// Init and hiding). A template that did not load stays an empty slot; one without a T on its
// root is logged (naming `what`) and left out.
template <class T, class Prepare>
void BuildGroupItems(const std::vector<std::shared_ptr<const engine::Template>>& templates,
                     engine::Transform& parent, std::vector<engine::Ref<T>>& out, const char* what,
                     Prepare prepare) {
    out.assign(templates.size(), nullptr);
    for (size_t i = 0; i < templates.size(); ++i) {
        if (!templates[i]) continue;  // the loader has said why
        engine::GameObject* go = engine::Resources::Instance().Instantiate(*templates[i], &parent);
        if (!go) continue;
        go->transform().SetLocalPosition({0, 0, 0});
        go->transform().SetLocalScale({1, 1, 1});
        T* item = go->GetComponent<T>();
        if (!item) {
            engine::Log::Error(std::string("[UI] The ") + what + " template '" + go->name() +
                               "' has no " + what + " on its root; it is left out");
            engine::Destroy(go);
            continue;
        }
        out[i] = item;
        prepare(*item);
    }
}

// The first item whose `field` equals `id`, or none.
template <class T, class Id>
T* FirstWithId(const std::vector<engine::Ref<T>>& items, Id T::*field, Id id) {
    for (const engine::Ref<T>& item : items) {
        if (item && (*item).*field == id) return item.get();
    }
    return nullptr;
}

// Releases the sprite atlases in `names`, which a screen or dialog listed as its own, except the
// ones the art catalog built (shared by every screen and the battle) and the ones
// `sharedElsewhere` says another item uses too.
void ReleaseOwnAtlases(const std::vector<std::string>& names,
                       const std::function<bool(const std::string&)>& sharedElsewhere);

}  // namespace auraduel
