#pragma once
// The root component of a screen group template ("UI/MainViewGroup", "UI/IngameViewGroup"):
// one template per screen, each made once by InitViews, all hidden until switched to.
//
// Template component "ViewGroup", field "viewObjectList": an array of view template paths.
#include <memory>
#include <vector>

#include "common/game_enums.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class ComponentReader;
class Template;
}  // namespace engine

namespace auraduel {

class View;

class ViewGroup : public engine::Component {
  public:
    std::vector<std::shared_ptr<const engine::Template>> viewObjectList;
    std::vector<engine::Ref<View>> viewList;

    // One live view per template, in order, under this object; every view starts hidden. A
    // template without a View on its root is logged and left out.
    void InitViews();
    // The first view with that index, shown; none when the group has none.
    View* SpawmView(ViewIndex viewID);
    // Hides every view with that index.
    void DespawnView(ViewIndex viewID);
    View* GetView(ViewIndex viewID) const;

    void Deserialize(engine::ComponentReader& reader);
};

}  // namespace auraduel
