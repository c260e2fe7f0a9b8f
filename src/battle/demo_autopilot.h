#pragma once
// Plays the player's side of a battle like a person would, for demos and soak runs: it closes
// in, attacks in bursts of button presses (so combos chain), blocks some of the opponent's
// attacks, charges KI now and then when out of reach (powering up at full KI), fires ki shots,
// its special and its ultimate from range when it has the KI (each kind once a match first, the
// shot and the special soon at any range, the first beam after a while ready at any range),
// dashes in when the opponent lies open after a hard hit, seeks a beam struggle until the match
// has had one (it keeps away with its ultimate in hand while the opponent gathers its own, fires
// when the opponent could answer, answers the opponent's beam), and in a struggle stops the
// power bar near a drawn point of its rise (a good tap, not a perfect one). Plans last a drawn
// number of frames; every draw goes through engine::Random::Global(), so a seeded run repeats
// exactly.
//
//   input.AddSource<DemoAutopilot>();   // reads the fighters from InGameManager
//
// It holds nothing until the opening has handed over to the fighters, and nothing while the
// player's fighter cannot act (hit, dead, winning). Sample allocates nothing.
#include <cstdint>

#include "engine/input/input_source.h"
#include "fighter/state_id.h"

namespace auraduel {

class BaseCharacter;

class DemoAutopilot : public engine::InputSource {
  public:
    enum class Plan : int {
        Wait,
        Approach,
        Attack,
        Block,
        Charge,
        Dash,
        Shoot,
        Special,
        Ultimate,
        KeepAway
    };
    static constexpr int kPlanKinds = 10;

    // Distances (world units) that shape the play.
    static constexpr float kMeleeX = 110.0f;  // closer than this in x (and kMeleeY in y): attack
    static constexpr float kMeleeY = 70.0f;
    static constexpr float kThreat = 220.0f;  // an opponent attacking within this is blocked
    static constexpr float kAlignX = 70.0f;   // the stick stays centred inside these
    static constexpr float kAlignY = 25.0f;
    // With its ultimate in hand it keeps this far off while the opponent gathers its own, so
    // that one beam may answer the other; after this many frames ready it fires anyway.
    static constexpr float kKeepAwayX = 420.0f;
    static constexpr int kLongReadyFrames = 45 * 12;
    // Its first beam of a match it fires after this many frames ready, wherever the opponent is.
    static constexpr int kFirstBeamFrames = 45 * 3;

    void Bind(const engine::InputLayout& layout) override;
    void Sample(engine::InputFrame& frame) override;

    Plan plan() const { return plan_; }
    // Plans chosen so far, by kind (for tests and the demo's log).
    int PlanCount(Plan p) const { return planCount_[static_cast<int>(p)]; }

  private:
    void Decide(const BaseCharacter& me, const BaseCharacter& op);
    void Begin(Plan p, int frames);

    engine::AxisId horizontal_, vertical_;
    // The struggle: stop the bar once its rise passes a drawn point.
    void TapTheBar(engine::InputFrame& frame);

    engine::ButtonId atk_, block_, charge_, teleport_, ki_, special_, powerBar_;
    Plan plan_ = Plan::Wait;
    int framesLeft_ = 0;
    int planFrame_ = 0;
    StateID lastOpponentState_ = StateID::NULL_STATE;
    int planCount_[kPlanKinds] = {};
    float tapAt_ = -1.0f;  // the fill the next tap waits for; < 0: none drawn yet
    float lastFill_ = 0.0f;
    int readyFrames_ = 0;  // frames in a row with the KI of its ultimate
};

}  // namespace auraduel
