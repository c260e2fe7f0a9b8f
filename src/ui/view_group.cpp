/*
 * Builds a group's screens up front and finds them by index, so that a switch only toggles a view
 * that already exists.
 */
#include "ui/view_group.h"

#include "engine/resources/component_registry.h"
#include "ui/group_util.h"
#include "ui/view.h"

namespace auraduel {

void ViewGroup::InitViews() {
    BuildGroupItems(viewObjectList, transform(), viewList, "screen", [](View& view) {
        // Init has to come first: SetActiveView works through the canvas handle that Init fills,
        // and would do nothing without it.
        view.Init();
        view.SetActiveView(false);
    });
}

View* ViewGroup::SpawmView(ViewIndex viewID) {
    View* view = FirstWithId(viewList, &View::viewID, viewID);
    if (view) view->SetActiveView(true);
    return view;
}

void ViewGroup::DespawnView(ViewIndex viewID) {
    for (const engine::Ref<View>& v : viewList) {
        if (v && v->viewID == viewID) v->SetActiveView(false);
    }
}

View* ViewGroup::GetView(ViewIndex viewID) const {
    return FirstWithId(viewList, &View::viewID, viewID);
}

void ViewGroup::Deserialize(engine::ComponentReader& r) {
    r.ReadAsset("viewObjectList", viewObjectList);
}

}  // namespace auraduel
