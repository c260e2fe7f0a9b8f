/*
 * Works out where the camera should stand to show one or both fighters, and moves the rig there in
 * bounded steps. FindRig has to succeed first, because the target functions read mapInfo and
 * StepTowards moves _trans without testing either. The target functions only return a position;
 * StepTowards is what applies one. Each target starts from the fighters, is shifted so that they
 * sit in the band left free by the controls, is held inside the stage limits and takes its depth
 * from the stage's start point.
 */
#include "battle/camera_control.h"

#include <cmath>

#include "battle/camera_shake.h"
#include "battle/input_gui_handle.h"
#include "battle/map_info.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"

namespace auraduel {

// The transforms are not owned, and BothFightersTarget reads both without a null test, so both
// must be alive while it is in use.
void CameraControl::SetCameraTarget(engine::Transform* p1, engine::Transform* p2) {
    playerP1 = p1;
    npcP2 = p2;
    showAllTarget = true;
    isInitDone = true;
}

void CameraControl::UpdateOffset() {}

void CameraControl::ShakeNormal() {}

void CameraControl::ShakeShort() {}

void CameraControl::ShowAll() {}

void CameraControl::ShowTarget(engine::Transform*, float) {}

void CameraControl::ShowEndGameP1() {}

void CameraControl::ShowEndGameP2() {}

// Fails only when the stage data is missing; without a camera it warns and still succeeds, since
// the rig's own node can be moved regardless.
bool CameraControl::FindRig(engine::Vector3 highlightScale) {
    _trans = &transform();
    mainCamera = GetComponentInChildren<engine::Camera>(true);
    shake = GetComponentInChildren<CameraShake>(true);
    // The highlight is found by position, not by name, so it must remain the first child that
    // BuildBattleCameraRig creates.
    skillActiveFx = _trans->childCount() > 0 ? &_trans->GetChild(0)->gameObject() : nullptr;
    if (skillActiveFx) skillActiveFx->transform().SetLocalScale(highlightScale);

    engine::GameObject* map = runtime().FindWithTag("MAP");
    mapInfo = map ? map->GetComponent<MapInfo>() : nullptr;
    if (!mapInfo) {
        engine::Log::Error(
            "[CameraControl] No stage data: no object tagged \"MAP\" with a MapInfo; the camera "
            "stays where it is");
        return false;
    }
    if (!mainCamera) {
        engine::Log::Warning("[CameraControl] No camera under \"" + gameObject().name() +
                             "\": the framing runs without one");
    }
    _trans->SetPosition(mapInfo->cameraStartPoint);
    return true;
}

// With limits 0 and 100 and a half size of 10, a centre of 4 becomes 10. The upper limit is tested
// last and wins when the view is larger than the stage: with limits 0 and 15 the same half size
// ends at 5.
float CameraControl::KeepInside(float centre, float half, float lo, float hi) {
    if (centre - half < lo) centre = lo + half;
    if (centre + half > hi) centre = hi - half;
    return centre;
}

FreeBand CameraControl::CurrentBand() const {
    if (!controls) return {};
    return controls->FreeMiddle();
}

engine::Vector3 CameraControl::BothFightersTarget(HalfView v, float minCamWidth, float minCamHeight,
                                                  MarginRule rule, float sizePadding,
                                                  float topPadding, float bottomPadding,
                                                  bool& wantsZoomOut) const {
    const engine::Vector3 a = playerP1->position();
    const engine::Vector3 b = npcP2->position();
    const float x1 = a.x, y1 = a.y, x2 = b.x, y2 = b.y;
    // The band's half width, and how far its middle lies right of the picture's middle.
    const FreeBand band = CurrentBand();
    const float share = band.right - band.left;
    const float bandW = v.W * share;
    // Band edges are fractions of the picture's width. For left 0.2 and right 1 the middle lies at
    // 0.6, which is a tenth of the full width, or 0.2 of the half width, right of centre.
    const float bandOffset = v.pictureW * (band.left + band.right - 1.0f);

    // Measured against the minimum view passed in, not the current one. With a share of 0.8,
    // minCamWidth 1000 and sizePadding 100, fighters more than 600 apart ask for a wider view.
    wantsZoomOut = minCamHeight < std::fabs(y1 - y2) + topPadding + bottomPadding ||
                   minCamWidth * share < 2 * sizePadding + std::fabs(x1 - x2);

    float mx = (x1 + x2) * 0.5f;
    float my = (y1 + y2) * 0.5f;

    // The player may leave the midpoint's view on its own side; keep it inside the margin.
    const float dx = std::fabs(x1 - mx);
    const float edge = bandW - sizePadding;
    if (rule.inclusive ? dx >= edge : dx > edge) {
        const float keep = sizePadding - rule.inset;
        // The player is kept in view at the opponent's expense. With bandW 400, padding 100 and no
        // inset, a player at 0 and an opponent at 800 have their midpoint at 400, past the edge of
        // 300, so the centre moves to 300.
        mx = x1 > x2 ? x1 - bandW + keep : x1 + bandW - keep;
    }
    // Turns the band's centre into the picture's centre; this must precede the clamping, which
    // works with the whole picture.
    mx -= bandOffset;
    if (y1 > y2) {
        // Leaves the player one unit beyond the margin: with v.H 300, topPadding 50 and heights
        // 1000 and 0, the centre goes from 500 to 749, which is 251 below the player.
        if (std::fabs(y1 - my) > v.H - topPadding) my = y1 - v.H + (topPadding - 1);
    } else {
        if (std::fabs(y1 - my) > v.H - bottomPadding) my = y1 + v.H - (bottomPadding - 1);
    }

    // Clamped last, so the stage limits override the player's margin.
    mx = KeepInside(mx, v.W, mapInfo->cameraLimitLeft, mapInfo->cameraLimitRight);
    my = KeepInside(my, v.H, mapInfo->cameraLimitBottom, mapInfo->cameraLimitTop);
    return {mx, my, mapInfo->cameraStartPoint.z};
}

// Needs cacheTarget to be set. A positive oneFighterDrop raises the centre by that fraction of the
// half height, which places the fighter lower in the picture.
engine::Vector3 CameraControl::OneFighterTarget(HalfView v) const {
    const engine::Vector3 p = cacheTarget->position();
    const FreeBand band = CurrentBand();
    const float x = p.x - v.pictureW * (band.left + band.right - 1.0f);
    return {KeepInside(x, v.W, mapInfo->cameraLimitLeft, mapInfo->cameraLimitRight),
            KeepInside(p.y + v.H * oneFighterDrop, v.H, mapInfo->cameraLimitBottom,
                       mapInfo->cameraLimitTop),
            mapInfo->cameraStartPoint.z};
}

void CameraControl::StepTowards(engine::Vector3 target, float maxStep) {
    const engine::Vector3 from = _trans->position();
    const engine::Vector3 d = target - from;
    const float dist = d.magnitude();
    // Lands exactly on a target within reach, so it never overshoots; a target 50 away with
    // maxStep 20 is approached by 0.4 of the way. The zero test protects the division even if
    // maxStep is negative.
    _trans->SetPosition(dist <= maxStep || dist == 0.0f ? target : from + d * (maxStep / dist));
}

void CameraControl::SetHighlight(bool show, float rotation) {
    if (!skillActiveFx) return;
    // Turned before it is switched on, so it does not appear at its previous angle.
    if (show) skillActiveFx->transform().SetLocalRotation(rotation);
    skillActiveFx->SetActive(show);
}

// The framing moves the root while the shake component sits on the camera two levels below, so
// StepTowards leaves the camera's local position alone.
engine::Camera* BuildBattleCameraRig(engine::GameObject& camRoot) {
    engine::GameObject* fx = engine::GameObject::Create("SkillActiveFx", &camRoot.transform());
    fx->SetActive(false);
    // World units here are under two pixels at the close zoom: a shake of 0.7 of them would not
    // show. Scaled, a short shake starts at about 8 units (some 15 pixels) and a full one at
    // twice that, both dying away within their fraction of a second.
    engine::GameObject* scale = engine::GameObject::Create("ShakeScale", &camRoot.transform());
    scale->transform().SetLocalScale({kShakeScale, kShakeScale, 1});
    engine::GameObject* cam = engine::GameObject::Create("MainCamera", &scale->transform());
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->SetNearClipPlane(1.0f);
    camera->SetFarClipPlane(20000.0f);
    camera->SetBackgroundColor(engine::Color::black());
    cam->AddComponent<CameraShake>();
    return camera;
}

}  // namespace auraduel
