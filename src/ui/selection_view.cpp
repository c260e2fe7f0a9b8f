/*
 * Common ground for screens that pick a fighter and a stage. The two lists are built once from the
 * config tables, with entry i standing for record i; later setups only refresh locks, readiness,
 * markers and click listeners. A click on an entry passes through those listeners to the choose or
 * locked handlers with the entry's index. The fighter and stage panels share two positions, and
 * sliding swaps which of them is in use.
 */
#include "ui/selection_view.h"

#include "battle/battle_scene.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/resources/component_registry.h"
#include "engine/resources/resources.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "services/config_data_manager.h"
#include "services/data_manager.h"
#include "ui/screen_util.h"
#include "ui/selection_items.h"

namespace auraduel {

// Gives null when the table is not loaded or the index is out of range, so callers can pass an
// unchecked index and test the result. The pointer leads into the table's own records and is good
// only as long as they stay in place.
const ConfigWarriorRecord* SelectionView::Warrior(int i) const {
    const auto& table = ConfigDataManager::configWarrior;
    if (!table || i < 0 || i >= static_cast<int>(table->records.size())) return nullptr;
    return &table->records[static_cast<size_t>(i)];
}

const ConfigBattleMapRecord* SelectionView::Stage(int i) const {
    const auto& table = ConfigDataManager::configBattleMap;
    if (!table || i < 0 || i >= static_cast<int>(table->records.size())) return nullptr;
    return &table->records[static_cast<size_t>(i)];
}

// The lists must exist before the two checks, which size their readiness flags from them. The
// panels are placed without animation, so the screen opens on the fighters even if it was left on
// the stages.
void SelectionView::Setup(const ViewParams*) {
    if (fighterList.empty() && mapList.empty()) BuildLists();
    CheckUnlockData();
    CheckMapData();
    SlidePanels(false, false);
    if (LBL_DESCRIPTION) LBL_DESCRIPTION->SetText("Choose your fighter");
}

// Fills both lists in record order. The rest of the class uses one index for the entry and its
// record, so this order must be kept. Either half is skipped when its table, template or content
// node is absent.
void SelectionView::BuildLists() {
    engine::Resources& res = engine::Resources::Instance();
    const auto& warriors = ConfigDataManager::configWarrior;
    if (warriors && characterItem && warriorListContent) {
        for (const ConfigWarriorRecord& record : warriors->records) {
            engine::GameObject* go =
                res.Instantiate(*characterItem, &warriorListContent->transform());
            CharacterItem* item = go ? go->GetComponent<CharacterItem>() : nullptr;
            if (!item) {
                engine::Log::Error("[" + gameObject().name() +
                                   "] The fighter entry template has no CharacterItem");
                if (go) engine::Destroy(go);
                // Stopping, rather than skipping the record, keeps the entries made so far lined
                // up with their records; the same template would fail for the next record as well.
                break;
            }
            go->transform().SetLocalScale({1, 1, 1});
            // Named by the record, so that scripts and logs can tell the entries apart.
            go->SetName("Fighter_" + std::to_string(record.id));
            item->InitItem(warriorAvatarPack + "/" + record.GetAvatar());
            item->SetName(record.name);
            fighterList.emplace_back(item);
        }
    }
    const auto& maps = ConfigDataManager::configBattleMap;
    if (maps && mapItem && mapListContent) {
        for (const ConfigBattleMapRecord& record : maps->records) {
            engine::GameObject* go = res.Instantiate(*mapItem, &mapListContent->transform());
            StageItem* item = go ? go->GetComponent<StageItem>() : nullptr;
            if (!item) {
                engine::Log::Error("[" + gameObject().name() +
                                   "] The stage entry template has no StageItem");
                if (go) engine::Destroy(go);
                break;
            }
            go->transform().SetLocalScale({1, 1, 1});
            go->SetName("Stage_" + std::to_string(record.id));
            item->InitItem(mapImagePack + "/" + record.image);
            item->SetName(record.name);
            mapList.emplace_back(item);
        }
    }
}

bool SelectionView::IsFighterUnlocked(int i) const {
    const ConfigWarriorRecord* r = Warrior(i);
    return r && DataManager::I()->IsUnlockCharacter(r->id);
}

// Before CheckUnlockData has run the flags are empty, so the answer is false for any index.
bool SelectionView::IsFighterReady(int i) const {
    return i >= 0 && i < static_cast<int>(fighterReady_.size()) && fighterReady_[i];
}

bool SelectionView::IsStageReady(int i) const {
    return i >= 0 && i < static_cast<int>(stageReady_.size()) && stageReady_[i];
}

// Refreshes all fighter entries and can be run again at any time. Whether an entry is locked is
// settled here, when its listener is chosen, so a fighter unlocked later needs another run before
// its click chooses it.
void SelectionView::CheckUnlockData() {
    // All flags start as false, so an entry passed over below for want of an item or record counts
    // as not ready.
    fighterReady_.assign(fighterList.size(), false);
    for (int i = 0; i < fighterCount(); ++i) {
        CharacterItem* item = fighterList[i].get();
        const ConfigWarriorRecord* r = Warrior(i);
        if (!item || !r) continue;
        // An empty result from the setup check means nothing is missing for this fighter.
        fighterReady_[i] = CheckFighterSetup(r->id).empty();
        item->ResetChoosed();
        item->ShowSoon(!fighterReady_[i]);
        const bool unlocked = IsFighterUnlocked(i);
        item->ShowData(!unlocked);
        if (engine::Button* b = item->BTN_CHOOSE.get()) {
            // The entries outlive one visit to the screen. Without clearing, each new setup would
            // add a listener and one click would act several times.
            b->RemoveAllListeners();
            if (unlocked) {
                b->AddListener([this, i] {
                    PlayMenuSound(MenuSoundIndex::CHOOSE);
                    // Readiness is looked up at the click: a fighter that is not ready brings up
                    // the message and the choice is dropped.
                    if (!TellNotReady(i)) OnChooseFighter(i);
                });
            } else {
                b->AddListener([this, i] {
                    PlayMenuSound(MenuSoundIndex::CHOOSE);
                    OnLockedFighter(i);
                });
            }
        }
    }
}

// Returns true when it has shown the message, which tells the caller to stop. A ready fighter
// gives false and no message.
bool SelectionView::TellNotReady(int i) {
    if (IsFighterReady(i)) return false;
    const ConfigWarriorRecord* r = Warrior(i);
    ShowMessage((r ? r->name : std::string("This fighter")) +
                " is still training and cannot fight yet!!");
    return true;
}

// The counterpart for stages. They have no lock, and the listener passes the index on whether or
// not the stage is ready.
void SelectionView::CheckMapData() {
    stageReady_.assign(mapList.size(), false);
    for (int i = 0; i < stageCount(); ++i) {
        StageItem* item = mapList[i].get();
        const ConfigBattleMapRecord* r = Stage(i);
        if (!item || !r) continue;
        stageReady_[i] = CheckStageSetup(r->id).empty();
        item->SetChoosed(false);
        item->ShowSoon(!stageReady_[i]);
        if (engine::Button* b = item->BTN_CHOOSE.get()) {
            b->RemoveAllListeners();
            b->AddListener([this, i] {
                PlayMenuSound(MenuSoundIndex::CHOOSE);
                OnChooseStage(i);
            });
        }
    }
}

void SelectionView::OnChooseStage(int i) {
    // A click on the current stage is ignored, except for stage 0, which is marked again. With
    // currentMap at 3 a click on 3 does nothing; with it at 0 a click on 0 goes on to MarkStage.
    if (i == currentMap && currentMap != 0) return;
    MarkStage(i);
}

// An index outside the list changes nothing. The old marker is cleared before the new one is set,
// so marking the current stage again leaves it marked.
void SelectionView::MarkStage(int i) {
    if (i < 0 || i >= stageCount()) return;
    if (currentMap >= 0 && currentMap < stageCount()) {
        if (StageItem* old = mapList[currentMap].get()) old->SetChoosed(false);
    }
    if (StageItem* item = mapList[i].get()) item->SetChoosed(true);
    currentMap = i;
    ShowStageName();
}

void SelectionView::ShowStageName() {
    if (!LBL_STAGE_NAME) return;
    const ConfigBattleMapRecord* r = Stage(currentMap);
    LBL_STAGE_NAME->SetText(r ? r->name : std::string());
}

void SelectionView::SetDoneLabel(const std::string& text) {
    if (LBL_DONE) LBL_DONE->SetText(text);
}

void SelectionView::Slide(engine::RectTransform* panel, engine::Vector2 to, bool animate) {
    if (!panel) return;
    const bool tweening = engine::TweenSystem::HasCurrent();
    // A slide still running would keep moving the panel towards its old target, so it is ended
    // first, for a jump as well as for a new slide.
    if (tweening) engine::TweenSystem::Current().Kill(panel);
    // Without a tween system the panel jumps to its place, so the end position is the same either
    // way.
    if (!animate || !tweening) {
        panel->SetAnchoredPosition(to);
        return;
    }
    engine::TweenSystem& tweens = engine::TweenSystem::Current();
    // The tween may outlast the panel, so both callbacks hold a Ref and test it at each step.
    engine::Ref<engine::RectTransform> ref(panel);
    tweens
        .To(
            panel, [ref] { return ref ? ref->anchoredPosition().y : 0.0f; },
            [ref, x = to.x](float y) {
                if (ref) ref->SetAnchoredPosition({x, y});
            },
            to.y, kSlideSeconds)
        .SetEase(engine::Ease::InOutCubic);
}

void SelectionView::SlidePanels(bool toStages, bool animate) {
    Slide(warriorListRoot.get(), toStages ? panelAway : panelInUse, animate);
    Slide(mapListRoot.get(), toStages ? panelInUse : panelAway, animate);
}

// Switches off the grids of both lists, so they no longer arrange the entries and code may move
// one without the grid putting it back. Nothing in this class switches them on again.
void SelectionView::FreezeLayout() {
    for (engine::GameObject* content : {warriorListContent.get(), mapListContent.get()}) {
        if (!content) continue;
        if (auto* grid = content->GetComponent<engine::GridLayout>()) grid->SetEnabled(false);
    }
}

void SelectionView::DeserializeSelection(engine::ComponentReader& r) {
    DeserializeView(r);
    r.ReadRef("warriorListRoot", warriorListRoot);
    r.ReadRef("warriorListContent", warriorListContent);
    r.ReadAsset("characterItem", characterItem);
    r.ReadRef("mapListRoot", mapListRoot);
    r.ReadRef("mapListContent", mapListContent);
    r.ReadAsset("mapItem", mapItem);
    r.ReadRef("LBL_DESCRIPTION", LBL_DESCRIPTION);
    r.ReadRef("LBL_STAGE_NAME", LBL_STAGE_NAME);
    r.ReadRef("LBL_DONE", LBL_DONE);
    r.Read("warriorAvatarPack", warriorAvatarPack);
    r.Read("mapImagePack", mapImagePack);
}

}  // namespace auraduel
