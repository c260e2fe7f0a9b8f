#pragma once
// The fighter: what the player's PlayerControl and the computer's NpcControl share. It owns the
// 30-slot state machine (basic_state.h), the power numbers, the HUD updates that HP and KI cause,
// facing, and hit handling.
//
// The per-frame fighter step is in the two concrete classes (_Update). Everything that the two
// behave alike in lives here once; the concrete classes override the virtual operations where
// they differ (MakeFSM, LoadLevelPower, OnDead, AlertBOT, ...).
#include <array>
#include <memory>
#include <string>
#include <type_traits>

#include "common/xor_value.h"
#include "engine/anim/animation_receivers.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "fighter/base_object.h"
#include "fighter/fighter_enums.h"
#include "fighter/hit_data.h"
#include "fighter/push_data.h"
#include "fighter/state_id.h"
#include "fighter/state_param.h"
#include "fx/sound_data.h"

namespace engine {
class Animator;
class ComponentReader;
}  // namespace engine

namespace auraduel {

class AudioHandle;
struct BattleFeel;
class BasicState;
class BattleHost;
struct ConfigWarriorPowerRecord;
struct CharacterInfo;
class CharacterOutline;
class FighterEffectSpam;
class FighterMoveController2D;
class FighterHud;
class GhostEffect;
class HitFlash;

// The HP a hit of `damageType` takes from a victim whose damage factor is `damageBase`: the
// product truncated towards zero; 0 when it is not above 0, at most the largest int. The tables
// bound damage far lower, but whatever a record says the arithmetic stays defined.
int DamageOf(HitDamageType damageType, float damageBase);
// `hp` - `damage`, held at the lowest int instead of wrapping.
int HpAfterDamage(int hp, int damage);

class BaseCharacter : public BaseObject, public engine::AnimationEventReceiver {
  public:
    BaseCharacter();
    ~BaseCharacter() override;

    // --- Fields, in declaration order -------------------------------------------------------
    TEAM team = TEAM::BLUE;
    // The other fighter; linked both ways by battle setup after both are initialised.
    engine::Ref<BaseCharacter> opponent;
    // Layers of the opponent's hurt boxes (template value; skills read it).
    int opMask = 0;
    engine::Animator* animator = nullptr;
    AudioHandle* audioHandle = nullptr;
    FighterEffectSpam* effectSpam = nullptr;
    GhostEffect* ghostEffect = nullptr;
    CharacterOutline* outlineEffect = nullptr;
    FighterMoveController2D* moveHandler = nullptr;
    std::shared_ptr<const CharacterInfo> levelPowerInfo;
    bool canPowerUp = false;
    bool canTransform = false;
    engine::Transform* tmpTrans = nullptr;
    engine::Transform* bodyTrans = nullptr;
    engine::Transform* cacheTrans = nullptr;
    bool isFacingRight = true;
    bool canBeDashAtk = false;
    bool canCounterAtk = false;
    bool _isDead = false;
    BasicState* currentState = nullptr;
    std::array<std::unique_ptr<BasicState>, kStateTableSize> allState;
    StateID queueState = StateID::NULL_STATE;
    // Always none: nothing stores a parameter for a queued state.
    const StateParam* queueParam = nullptr;
    bool _trainingMode = false;
    // The fighter's HUD panel (the battle's, found at InitFighter); none without a HUD.
    FighterHud* hub = nullptr;
    XorInt maxHP;
    XorInt _hp;
    XorFloat maxKI;
    XorFloat _ki;
    engine::Vector2 _moveSpeed{};
    XorInt def;
    XorFloat damage_base;
    HitDataIndexName currentHitDataIndex = HitDataIndexName::NONE;
    // The flash of a landed blow (a component of the fighter's object); none: no flash.
    HitFlash* hitFlash = nullptr;

    // --- Properties --------------------------------------------------------------------------
    XorInt HP() const { return _hp; }
    // Stores the value; at 0 or below calls OnDead() and nothing else, otherwise updates the hub.
    void SetHP(XorInt value);
    XorFloat KI() const { return _ki; }
    // Stores the value, clamped from above to maxKI (never from below), and shows it on the hub.
    void SetKI(XorFloat value);
    bool IsMaxKi() const { return static_cast<float>(_ki) >= static_cast<float>(maxKI); }
    engine::Vector2 MoveSpeed() const { return _moveSpeed; }
    bool IsDead() const { return _isDead; }
    StateID currentStateID() const;

    // --- Virtual operations after BaseObject's, in slot order -----------------------------------
    void OnPauseGame(bool isPause) override;
    virtual void InitFighter(std::shared_ptr<const CharacterInfo> info);
    virtual void OnStartFight();
    virtual void PlayAnimation(int animHash);
    virtual void PlaySound(SoundIndex sound);
    // `hitData` none is ignored (a setup fault, logged once).
    virtual void OnGetHit(const HitData* hitData, engine::Vector3 hitPosition,
                          engine::Vector3 atkDirection);
    virtual void HitOpponent(engine::Vector3 position);
    virtual void OnDead();
    virtual void OnWin();
    virtual void AlertBOT(StateID stateID);

    // --- Non-virtual operations --------------------------------------------------------------
    // Starts (true) or ends (false) this fighter's freeze of its battle: everything else pausable
    // stops meanwhile, this fighter keeps running (battle_pause.h). The pause screen stops it too.
    void PauseGame(bool isPause);
    // The battle's answers (camera, HUD, end of match, tuning); none outside a battle.
    BattleHost* battleHost() const;
    // The battle's push record of that kind; one that does not move outside a battle.
    PushData GetMoveData(PushType type) const;
    // How blows feel in this battle (battle_feel.h); the defaults outside a battle.
    const BattleFeel& Feel() const;

    // --- The pause of a landed blow ------------------------------------------------------------
    // Both fighters of a landed melee blow stop for a moment (longer for a heavier blow): their
    // states, moves and animation wait while the camera shakes and the spark flies, and the
    // struck one shudders. A running stop is not shortened. The pause screen and a fighter's
    // freeze stop the clock of a hit stop too (the fighter's frame is not run).
    void StartHitStop(float seconds, bool shudder);
    bool InHitStop() const { return hitStopLeft_ > 0.0f; }
    // Runs one frame of a hit stop: true when this frame belongs to it, and the fighter's own
    // step must be skipped. Called first in the fighter's frame.
    bool StepHitStop();
    // Blows that have landed on this fighter (taken: neither blocked nor countered).
    int blowsTaken() const { return blowsTaken_; }
    // Animation events of the attack clips: "SetHitDataIndex" and "SetHitDataAndRefresh" with the
    // record's name as the string argument (or its number as the int argument).
    void OnAnimationEvent(std::string_view function,
                          const engine::AnimationEventArgs& args) override;
    void SetHitDataIndex(HitDataIndexName index);
    void SetHitDataAndRefresh(HitDataIndexName index);
    // The first record of levelPowerInfo.hitDataList with that index; none if absent.
    const HitData* GetHitData(HitDataIndexName index) const;

    // Facing: an opponent at equal x counts as on the left.
    void UpdateFacingEnemy();
    void ForceFacingEnemy();
    void StopFacingEnemy();
    // Grounded: straight ahead in the facing direction; airborne: towards the opponent.
    engine::Vector3 GetAtkDirection() const;
    // Unit vector from this fighter to the opponent (root positions).
    engine::Vector3 GetOpDirection() const;
    // Opponent's y minus own y.
    float GetOpHight() const;
    // World position of an offset given in the (mirrored, tilted) body frame.
    engine::Vector3 CalculatorSpawnPosition(engine::Vector3 offset);

    // Hits and damage.
    void RecoveryKI();
    void OnGetDame(HitDamageType damageType);
    // The three reactions by hit type: one body (TakeHit) and what sets them apart.
    void OnGetNormalHit(const HitSatetParam& hitParam, engine::Vector3 position);
    void OnGetHardHit(const HitSatetParam& hitParam, engine::Vector3 position);
    void OnGetBrokenHit(const HitSatetParam& hitParam, engine::Vector3 position);

    // State machine. A state change takes effect at once and is reported to the opponent.
    virtual void MakeFSM() = 0;
    BasicState* GetState(StateID id) const;
    bool CanEnterState(StateID id) const;
    void ChangeState(StateID changeState, const StateParam* param = nullptr);
    void ChangeQueueState();
    void ClearQueueState();

    // Power numbers and tuning records.
    virtual void LoadLevelPower() = 0;
    void LoadStateData();
    // Replaces the animator's controller with "Animator/{name}" (a missing one sets none) and
    // dresses the fighter's PuppetSkin (if it has one) in the puppet form of levelPowerInfo:
    // the look changes with the moves, on every form change.
    void ChangeAnimationController(const std::string& controllerName);
    // Dresses the PuppetSkin in levelPowerInfo's form (its asset name), taking the puppet that
    // has that form; nothing when the fighter wears it already or has no skin.
    void WearCurrentForm();
    // Wear the second colour set of every form from now on (the battle asks it of the computer
    // fighter when both sides wear the same fighter's puppet). Re-dresses at once.
    void WearMirrorColours(bool mirror);
    bool wearsMirrorColours() const { return mirrorColours_; }

    // The frame time of the running frame, seconds.
    float DeltaTime() const;
    engine::Vector3 Position() const;

    // Template fields: "opMask", "isFacingRight".
    void Deserialize(engine::ComponentReader& reader);

  protected:
    // Building the table: FillStateTable (which both MakeFSM call) runs ResetStateTable, puts
    // every state with PutState (one line per slot), then FinishFSM (loads the power numbers,
    // enters NULL_STATE).
    template <class State, class Owner>
    void PutState(Owner* owner, StateID id);
    void ResetStateTable();
    void FinishFSM();
    // The whole table, each slot the owner's twin of its state. Defined in fighter/state_table.h.
    template <class Owner>
    void FillStateTable(Owner* owner);
    // ExcuseState then CheckNextState of the current state (the middle of the fighter's frame).
    void RunStateFrame();

    // How a hit type is taken: whether a block or a counter stops it, the reeling state it
    // leads to, and whether a counter shows the counter record's effect where the hit landed.
    struct HitReaction {
        bool guardable = true;
        StateID reelState = StateID::HIT_NORMAL_STATE;
        bool counterEffect = false;
    };
    void TakeHit(const HitSatetParam& hitParam, engine::Vector3 position, HitReaction reaction);

    // The hit reaction of both fighters (their OnGetHit) and the landed-attack report (their
    // HitOpponent).
    void ReactToHit(const HitData* hitData, engine::Vector3 hitPosition,
                    engine::Vector3 atkDirection);
    void ReportHit(engine::Vector3 position);

    // MakeFighter steps shared by both fighters (name prefix "Player_" / "NPC_").
    void MakeFighterCommon(const char* namePrefix);
    // Facing with the tilt towards the opponent, or upright.
    void FaceEnemy(bool tiltTowardsOpponent);
    // LoadLevelPower pieces: def, damage and speed; maxKI and half of it as KI.
    void ApplyPowerRecord(const ConfigWarriorPowerRecord& rec);
    void ApplyKiRecord(const ConfigWarriorPowerRecord& rec);
    void LogMissingPowerRecord(int level);

  private:
    // A blow landed on this fighter: the flash, and the count the attacker's hit stop reads.
    void BlowTaken();
    // The hit stop both fighters get when `victim` took a melee blow of `hitData`.
    void StopForBlow(BaseCharacter& victim, const HitData& hitData);
    void ApplyAnimatorSpeed();

    bool loggedMissingHitData_ = false;
    bool mirrorColours_ = false;
    int blowsTaken_ = 0;
    float hitStopLeft_ = 0.0f;
    float hitStopLength_ = 0.0f;
    bool shudder_ = false;
    float shudderSign_ = 1.0f;
    engine::Vector3 shudderRest_{};
    // The parameter of the hit being taken, reused so that a hit copies its record into
    // storage that is already there instead of allocating (the record holds texts).
    HitSatetParam hitParam_{HitData{}, engine::Vector3{}};
};

template <class State, class Owner>
void BaseCharacter::PutState(Owner* owner, StateID id) {
    std::unique_ptr<BasicState> state;
    if constexpr (std::is_constructible_v<State, Owner*, StateID>) {
        state = std::make_unique<State>(owner, id);
    } else {
        state = std::make_unique<State>(owner);
    }
    allState[static_cast<size_t>(id)] = std::move(state);
}

}  // namespace auraduel
