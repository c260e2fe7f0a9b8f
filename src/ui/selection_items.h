#pragma once
// The entries of the fighter and stage lists (the versus, arcade and boss screens make them
// from their entry templates).
//
// Template component "CharacterItem", fields: "BTN_CHOOSE" (Button node), "IMG_AVATAR" (Image
// node), "OBJ_LOCK", "P1_CHOOOSED", "P2_CHOOOSED", "OBJ_SOON" (nodes), "LBL_NAME" (Text node).
// "StageItem": "BTN_CHOOSE", "IMG_AVATAR", "CHOOOSED", "OBJ_SOON", "LBL_NAME".
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Button;
class ComponentReader;
class GameObject;
class Text;
class UIImage;
}  // namespace engine

namespace auraduel {

// What a fighter entry and a stage entry share: the button, the picture, the name and the
// not-ready marker (content not complete: it cannot be played; the picture is dimmed with it).
class SelectionEntry : public engine::Component {
  public:
    engine::Ref<engine::Button> BTN_CHOOSE;
    engine::Ref<engine::UIImage> IMG_AVATAR;
    engine::Ref<engine::GameObject> OBJ_SOON;
    engine::Ref<engine::Text> LBL_NAME;

    // The picture, by sprite library path ("avatars/ryvan_10000000").
    void InitItem(const std::string& image);
    void SetName(const std::string& name);
    void ShowSoon(bool soon);

  protected:
    void DeserializeEntry(engine::ComponentReader& reader);
};

class CharacterItem : public SelectionEntry {
  public:
    engine::Ref<engine::GameObject> OBJ_LOCK;
    engine::Ref<engine::GameObject> P1_CHOOOSED;
    engine::Ref<engine::GameObject> P2_CHOOOSED;

    // The lock marker is shown exactly when `locked`.
    void ShowData(bool locked);
    void SetChoosed(bool isChoosed, bool isP1);
    void ResetChoosed();

    void Deserialize(engine::ComponentReader& reader);
};

class StageItem : public SelectionEntry {
  public:
    engine::Ref<engine::GameObject> CHOOOSED;

    void SetChoosed(bool isChoosed);

    void Deserialize(engine::ComponentReader& reader);
};

}  // namespace auraduel
