#pragma once
// The battle camera controller: keeps both fighters in view inside the stage's camera limits,
// frames one fighter for the long skill animations and the end of the match, and passes shakes
// on to the camera's CameraShake.
//
// It sits on the battle scene's object tagged "INGAME_CAM". That object's first child is the
// skill-highlight effect; the camera and the CameraShake are among its descendants (see
// BuildBattleCameraRig). Battle setup adds an OrthographicCameraControl or a
// PerspectiveCameraControl by the stage's camera type and calls SetCameraTarget once both
// fighters exist; until then the controller does nothing.
//
// This base class does no framing of its own (a passive camera: nothing follows anyone).
#include "battle/free_band.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace engine {
class Camera;
}

namespace auraduel {

class CameraShake;
class InputGUIHandle;
class MapInfo;

class CameraControl : public engine::Component {
  public:
    engine::Camera* mainCamera = nullptr;
    CameraShake* shake = nullptr;
    engine::Transform* _trans = nullptr;
    engine::Transform* playerP1 = nullptr;
    engine::Transform* npcP2 = nullptr;
    // The one fighter framed while not showing both; none otherwise.
    engine::Transform* cacheTarget = nullptr;
    MapInfo* mapInfo = nullptr;
    // The skill-highlight effect: the first child of the controller's node.
    engine::GameObject* skillActiveFx = nullptr;
    bool isInitDone = false;
    // True: frame both fighters; false: frame `cacheTarget`.
    bool showAllTarget = true;

    // The part of the picture the fighters are framed in, as fractions of its width (0 the
    // left edge, 1 the right): all of it, or the free middle between the on-screen stick and
    // buttons while they are shown, so that no fighter stands under a thumb. With the whole
    // picture the framing is the plain one; with a band, the width tests and the player's
    // margin use the band's width and the fighters' centre is put in the band's middle, while
    // the stage limits still hold the whole picture.
    // Where the band comes from (the battle sets it); none: the whole picture.
    const InputGUIHandle* controls = nullptr;
    FreeBand CurrentBand() const;

    // How far below the picture's middle the one framed fighter stands, as a share of the half
    // height: 0 for a skill's close-up; kEndGameDrop at the end of the match, so that the
    // winner (and the fallen) stand under the announcer's banner rather than behind it.
    static constexpr float kEndGameDrop = 0.62f;
    float oneFighterDrop = 0.0f;

    // Virtual operations in slot order. The base versions do nothing (SetCameraTarget sets the
    // targets and isInitDone); the controllers below do the work.
    virtual void SetCameraTarget(engine::Transform* p1, engine::Transform* p2);
    virtual void UpdateOffset();
    virtual void ShakeNormal();
    virtual void ShakeShort();
    virtual void ShowAll();
    virtual void ShowTarget(engine::Transform* newTarget, float rotation);
    virtual void ShowEndGameP1();
    virtual void ShowEndGameP2();

  protected:
    // How fast the node follows its target, world units per second: framing both fighters, and
    // framing one (skills, the end of the match).
    static constexpr float kDistanceSpd = 10;
    static constexpr float kFastDistanceSpd = 80;

    // The camera's view, half sizes in world units on the fighters' plane.
    struct HalfView {
        float H = 0;
        float W = 0;
        // The whole picture's half width (the perspective view keeps W a little inside it).
        float pictureW = 0;
    };
    // How the player's horizontal margin is tested and kept: the two controllers differ.
    struct MarginRule {
        bool inclusive = false;  // |x1 - mx| >= W - SIZE_PADDING rather than >
        float inset = 1;         // the player stays SIZE_PADDING - inset inside the edge
    };

    // Step 1 of SetCameraTarget shared by both controllers: finds the camera, the shake, the
    // stage data and the highlight, and places the node at the stage's start point. False
    // (with one log line) when the stage data is missing, which leaves the controller passive.
    bool FindRig(engine::Vector3 highlightScale);
    // The both-fighters target point for the view `v` (steps 2 to 6). `wantsZoomOut` tells
    // whether the fighters are too far apart for the close framing (step 1).
    engine::Vector3 BothFightersTarget(HalfView v, float minCamWidth, float minCamHeight,
                                       MarginRule rule, float sizePadding, float topPadding,
                                       float bottomPadding, bool& wantsZoomOut) const;
    // One fighter's point (in the free band's middle) kept inside the limits.
    engine::Vector3 OneFighterTarget(HalfView v) const;
    // Moves the node towards `target` by at most `maxStep` world units.
    void StepTowards(engine::Vector3 target, float maxStep);
    // Shows or hides the highlight, turned to `rotation` degrees.
    void SetHighlight(bool show, float rotation);
    // Keeps a centre on one axis so the view [c - half, c + half] stays inside [lo, hi]; the
    // high limit wins when the view is larger than the range.
    static float KeepInside(float centre, float half, float lo, float hi);
};

// Gives a bare "INGAME_CAM" object what the controllers look for: the highlight effect as its
// first child (hidden) and a child with the Camera and the CameraShake. The shake's node sits
// under a scaled node so that its jitter, authored in small units, moves the camera a few world
// units while its tilt stays a fraction of a degree. Returns the camera. Meant for an object
// without children: the highlight has to be the first.
engine::Camera* BuildBattleCameraRig(engine::GameObject& camRoot);
// The scale of the shake's node: world units per unit of shake strength.
inline constexpr float kShakeScale = 24.0f;

}  // namespace auraduel

// The two controllers, so that code choosing between them needs one include.
#include "battle/orthographic_camera_control.h"
#include "battle/perspective_camera_control.h"
