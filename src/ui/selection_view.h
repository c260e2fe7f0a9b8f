#pragma once
// What the fighter-and-stage screens share (ArcadeView, VersusView; the boss screen is built
// the same way): a list of every fighter record and a list of every stage record, made once on
// the first Setup from the entry templates and refreshed on every Setup (which fighters are
// unlocked, which are ready to fight), and the slide between the two panels.
//
// A fighter can be chosen when it is unlocked and its battle content is complete; a fighter
// that is not complete carries the not-ready marker and tells the player so. Stages likewise.
//
// Template fields, besides the view's: "warriorListRoot", "mapListRoot" (RectTransform nodes),
// "warriorListContent", "mapListContent" (nodes), "characterItem", "mapItem" (entry template
// paths), "LBL_DESCRIPTION", "LBL_STAGE_NAME", "LBL_DONE" (Text nodes), "warriorAvatarPack",
// "mapImagePack" (atlas names; default "avatars" and "maps").
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "ui/view.h"

namespace engine {
class ComponentReader;
class GameObject;
class RectTransform;
class Template;
class Text;
}  // namespace engine

namespace auraduel {

class CharacterItem;
class StageItem;
struct ConfigWarriorRecord;
struct ConfigBattleMapRecord;

class SelectionView : public View {
  public:
    // The anchored places of the two list panels: the one in use, the one out of the way.
    static constexpr engine::Vector2 kPanelInUse{0, 300};
    static constexpr engine::Vector2 kPanelAway{0, 1000};
    static constexpr float kSlideSeconds = 0.5f;
    // Where this screen's panels go (the boss screen keeps its boss panel clear of them).
    engine::Vector2 panelInUse = kPanelInUse;
    engine::Vector2 panelAway = kPanelAway;

    engine::Ref<engine::RectTransform> warriorListRoot;
    engine::Ref<engine::GameObject> warriorListContent;
    std::shared_ptr<const engine::Template> characterItem;
    std::vector<engine::Ref<CharacterItem>> fighterList;
    engine::Ref<engine::RectTransform> mapListRoot;
    engine::Ref<engine::GameObject> mapListContent;
    std::shared_ptr<const engine::Template> mapItem;
    std::vector<engine::Ref<StageItem>> mapList;
    engine::Ref<engine::Text> LBL_DESCRIPTION;
    engine::Ref<engine::Text> LBL_STAGE_NAME;
    engine::Ref<engine::Text> LBL_DONE;
    std::string warriorAvatarPack = "avatars";
    std::string mapImagePack = "maps";
    int currentMap = 0;

    // Both lists, refreshed; the fighter panel in use; "Choose your fighter".
    void Setup(const ViewParams* viewParams) override;

    virtual void OnChooseFighter(int i) = 0;
    void OnChooseStage(int i);

    // Whether fighter record i (stage record i) can be played, and if not, the sentence that
    // says why (locked entries have their own rules).
    bool IsFighterReady(int i) const;
    bool IsStageReady(int i) const;
    bool IsFighterUnlocked(int i) const;

    int fighterCount() const { return static_cast<int>(fighterList.size()); }
    int stageCount() const { return static_cast<int>(mapList.size()); }

    void DeserializeSelection(engine::ComponentReader& reader);

  protected:
    // A locked fighter's entry was tapped (after its CHOOSE sound).
    virtual void OnLockedFighter(int i) = 0;

    const ConfigWarriorRecord* Warrior(int i) const;
    const ConfigBattleMapRecord* Stage(int i) const;
    // Moves the panels: the stage list in use, or the fighter list; a 0.5 s slide, or at once.
    void SlidePanels(bool toStages, bool animate);
    // The lists keep the places their first layout gave them.
    void FreezeLayout();
    void ShowStageName();
    // Marks stage i as chosen whatever was chosen before (OnChooseStage skips the one already
    // chosen; after Setup cleared the markers the choice is marked again through this).
    void MarkStage(int i);
    void SetDoneLabel(const std::string& text);
    // The not-ready message for fighter i; false when it is ready.
    bool TellNotReady(int i);

  private:
    void BuildLists();
    void CheckUnlockData();
    void CheckMapData();
    void Slide(engine::RectTransform* panel, engine::Vector2 to, bool animate);

    std::vector<bool> fighterReady_;
    std::vector<bool> stageReady_;
};

}  // namespace auraduel
