/*
 * Draws the state of one entry in the fighter and stage lists. The entries hold no state of their
 * own beyond their nodes: the owning screen decides what is locked, ready or chosen and tells
 * them. Both kinds share the picture, name and not-ready marker, and add their own chosen markers.
 */
#include "ui/selection_items.h"

#include "engine/core/color.h"
#include "engine/resources/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace auraduel {

namespace {
// Empty references are passed over, so a template may leave out any marker.
void SetActive(const engine::Ref<engine::GameObject>& node, bool on) {
    if (node) node->SetActive(on);
}
// A picture that cannot be played is shown in grey.
void Dim(const engine::Ref<engine::UIImage>& image, bool dim) {
    if (image) image->SetColor(dim ? engine::Color{0.45f, 0.45f, 0.5f, 1} : engine::Color::white());
}
}  // namespace

void SelectionEntry::InitItem(const std::string& image) {
    if (IMG_AVATAR) IMG_AVATAR->SetSprite(image);
}

void SelectionEntry::SetName(const std::string& name) {
    if (LBL_NAME) LBL_NAME->SetText(name);
}

// Handles both directions: false hides the marker and puts the picture back to white, so it can be
// called again on an entry already in use.
void SelectionEntry::ShowSoon(bool soon) {
    SetActive(OBJ_SOON, soon);
    Dim(IMG_AVATAR, soon);
}

void SelectionEntry::DeserializeEntry(engine::ComponentReader& r) {
    r.ReadRef("BTN_CHOOSE", BTN_CHOOSE);
    r.ReadRef("IMG_AVATAR", IMG_AVATAR);
    r.ReadRef("OBJ_SOON", OBJ_SOON);
    r.ReadRef("LBL_NAME", LBL_NAME);
}

// The lock leaves the picture's colour alone, so a fighter can be locked, not ready, or both, and
// the two show separately.
void CharacterItem::ShowData(bool locked) {
    SetActive(OBJ_LOCK, locked);
}

// An entry shows one player's marker at most, since the other's is switched off in either branch.
// If P1 is marked and SetChoosed(true, false) follows, P1 goes off and P2 comes on. Passing false
// clears both, whichever player is named.
void CharacterItem::SetChoosed(bool isChoosed, bool isP1) {
    if (isP1) {
        SetActive(P1_CHOOOSED, isChoosed);
        SetActive(P2_CHOOOSED, false);
    } else {
        SetActive(P2_CHOOOSED, isChoosed);
        SetActive(P1_CHOOOSED, false);
    }
}

void CharacterItem::ResetChoosed() {
    SetActive(P1_CHOOOSED, false);
    SetActive(P2_CHOOOSED, false);
}

void CharacterItem::Deserialize(engine::ComponentReader& r) {
    DeserializeEntry(r);
    r.ReadRef("OBJ_LOCK", OBJ_LOCK);
    r.ReadRef("P1_CHOOOSED", P1_CHOOOSED);
    r.ReadRef("P2_CHOOOSED", P2_CHOOOSED);
}

void StageItem::SetChoosed(bool isChoosed) {
    SetActive(CHOOOSED, isChoosed);
}

void StageItem::Deserialize(engine::ComponentReader& r) {
    DeserializeEntry(r);
    r.ReadRef("CHOOOSED", CHOOOSED);
}

}  // namespace auraduel
