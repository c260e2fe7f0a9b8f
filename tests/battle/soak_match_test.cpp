// Soak: many seeded whole matches, headless, with the battle's standing promises checked on every
// frame: HP and KI within their maxima, both fighters inside the stage's box, the state machine
// in a filled slot, no ki move lasting beyond its time unless a beam struggle holds it, every
// struggle settled soon after the tap, the effect pool bounded, no routine or component piling
// up, no error line, and a clean end. The demo matches fire every kind of ki move and fight
// struggles. The player's side is the demo
// autopilot or a pad mashed at random; the same seed plays the same battle frame for frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "battle/input_gui_handle.h"
#include "battle/map_info.h"
#include "battle_test_util.h"
#include "common/game_config.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scheduler.h"
#include "engine/input/input_source.h"
#include "engine/pool/pool_manager.h"
#include "fighter/character_info.h"
#include "fighter/match_stats.h"
#include "skills/base_skill.h"
#include "skills/energy_beam.h"
#include "skills/ki_blast.h"
#include "skills/ki_move_states.h"
#include "skills/power_bar.h"

using namespace auraduel;
using auraduel::testing::BattleTest;
using auraduel::testing::FrameDigest;
using auraduel::testing::kOpeningFrames;

namespace {

// Three minutes of play after the opening; the demo's matches take well under one.
constexpr int64_t kFrameBound = kOpeningFrames + 45 * 180;
// Far above what two fighters spawn at once (a few dozen), far below a leak over a match.
constexpr int kEffectCap = 200;
// What may be running at the end beyond the start of the fight. Measured: one routine at the
// hand-over, none at the end; about 420 components at the hand-over and 20 to 160 more at the end
// (effects and ki-move objects the fight needed more of at once than were made in advance, the
// closing sequence). Twice the largest growth is allowed; a leak of one object per hit or per
// frame goes far past it.
constexpr size_t kRoutineMargin = 6;
constexpr size_t kComponentMargin = 320;
// A fighter's root may sit on the box's edge; float steps may put it a hair past.
constexpr float kEdgeTolerance = 1.0f;

// Every fighter of the table, in table order (each has its tuning asset).
constexpr std::array<int, 25> kFighters = {
    10000000, 20000000, 30000000, 11000000, 21000000, 31000000, 12000000, 22000000, 32000000,
    13000000, 23000000, 14000000, 24000000, 15000000, 25000000, 35000000, 16000000, 17000000,
    27000000, 18000000, 28000000, 19000000, 94000000, 97000000, 99000000};
constexpr int kStageCount = 6;

// A player that mashes: every button is pressed now and then and held a drawn number of frames,
// the stick is pushed in a drawn direction for a drawn time. It draws from a source of its own,
// so the game's own draws stay where they were. On the touch controls the transform button can
// only be pressed while the HUD shows it; a keyboard or pad has the key all the time.
enum class Device { Touch, Keyboard };

class RandomPad : public engine::InputSource {
  public:
    RandomPad(uint64_t seed, Device device) : random_(seed), device_(device) {}

    void Bind(const engine::InputLayout& layout) override {
        static constexpr std::array<const char*, 8> kButtons = {
            "ATK", "BLOCK", "CHARGE", "KI", "SPECIAL", "TELEPORT", "TRANSFORM_POWER", "POWER_BAR"};
        for (size_t i = 0; i < kButtons.size(); ++i) buttons_[i] = layout.FindButton(kButtons[i]);
        horizontal_ = layout.FindAxis("Horizontal");
        vertical_ = layout.FindAxis("Vertical");
    }

    void Sample(engine::InputFrame& frame) override {
        for (size_t i = 0; i < buttons_.size(); ++i) {
            if (holdLeft_[i] == 0 && random_.Range(0, 100) < 6) {
                // Mostly taps and short holds, now and then a long one (charging, blocking).
                holdLeft_[i] =
                    random_.Range(0, 100) < 80 ? random_.Range(1, 6) : random_.Range(10, 60);
            }
            const bool hidden =
                device_ == Device::Touch && i == kTransform &&
                !(InputGUIHandle::Existing() && InputGUIHandle::Existing()->transformEnabled);
            if (holdLeft_[i] > 0) {
                if (!hidden) frame.Hold(buttons_[i]);
                --holdLeft_[i];
            }
        }
        if (stickLeft_ == 0) {
            stickX_ = static_cast<float>(random_.Range(-1, 2));
            stickY_ = static_cast<float>(random_.Range(-1, 2));
            stickLeft_ = random_.Range(2, 40);
        }
        --stickLeft_;
        frame.SetAxis(horizontal_, stickX_);
        frame.SetAxis(vertical_, stickY_);
        ++sampled_;
    }

    int sampled() const { return sampled_; }

  private:
    static constexpr size_t kTransform = 6;
    engine::Random random_;
    Device device_;
    std::array<engine::ButtonId, 8> buttons_{};
    std::array<int, 8> holdLeft_{};
    engine::AxisId horizontal_, vertical_;
    float stickX_ = 0, stickY_ = 0;
    int stickLeft_ = 0;
    int sampled_ = 0;
};

struct SoakCase {
    uint64_t seed;
    int aiLevel;
    int player;
    int npc;
    int map;
    bool randomPad;
    Device device = Device::Touch;

    std::string Name() const {
        std::ostringstream s;
        s << (!randomPad                ? "demo"
              : device == Device::Touch ? "random touch"
                                        : "random keyboard")
          << " seed " << seed << " ai " << aiLevel << " player " << player << " npc " << npc
          << " map " << map;
        return s.str();
    }
};

// Seeds per kind of match: `fallback` in ctest; AURADUEL_SOAK_SEEDS=N plays N seeds x 5 AI levels
// of each kind, for the long reliability runs by hand (tools/reliability_runs.sh).
int SoakSeeds(int fallback) {
    const char* text = std::getenv("AURADUEL_SOAK_SEEDS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : fallback;
}

// The matrix: fighters and stages rotate with the seed and level so that every fighter plays
// both sides and every stage is fought on.
std::vector<SoakCase> Cases(int seeds, bool randomPad, uint64_t firstSeed,
                            Device device = Device::Touch) {
    std::vector<SoakCase> out;
    const int n = static_cast<int>(kFighters.size());
    for (int i = 0; i < seeds; ++i) {
        const uint64_t seed = firstSeed + static_cast<uint64_t>(i);
        for (int ai = 0; ai <= 4; ++ai) {
            const int k = i * 5 + ai;
            out.push_back({seed, ai, kFighters[static_cast<size_t>(k % n)],
                           kFighters[static_cast<size_t>((k / n + k * 2 + 1) % n)],
                           1 + (i + ai) % kStageCount, randomPad, device});
        }
    }
    return out;
}

// Counts error lines while it lives (LogCapture keeps the text but not the level).
class ErrorCounter {
  public:
    ErrorCounter() {
        previous_ = engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error) {
                if (errors_ == 0) first_ = std::string(line);
                ++errors_;
            }
        });
    }
    ~ErrorCounter() { engine::Log::SetSink(std::move(previous_)); }
    ErrorCounter(const ErrorCounter&) = delete;
    ErrorCounter& operator=(const ErrorCounter&) = delete;
    int errors() const { return errors_; }
    const std::string& first() const { return first_; }

  private:
    engine::Log::Sink previous_;
    int errors_ = 0;
    std::string first_;
};

bool IsKiMoveSlot(StateID s) {
    return s == StateID::NORMAL_KI_SKILL_STATE || s == StateID::ULTIMATE_KI_SKILL_STATE ||
           s == StateID::SPECIAL_KI_SKILL_STATE;
}

// How long a ki move may last: its end time, plus a second for the computer's normal shot (its
// AI may linger in the finished state, a roll per frame) and two frames of rounding.
int KiMoveFrameLimit(const BaseCharacter& f, StateID s) {
    const CharacterInfo& info = *f.levelPowerInfo;
    switch (s) {
        case StateID::NORMAL_KI_SKILL_STATE:
            return static_cast<int>(info.normalMoveData.endTime * 45.0f) + 45 + 2;
        case StateID::SPECIAL_KI_SKILL_STATE:
            return static_cast<int>(info.specialSkillData.endTime * 45.0f) + 2;
        default:
            return static_cast<int>(info.ultimateMoveData.endTime * 45.0f) + 2;
    }
}

// The fighter's beam, while it is in a struggle.
const BeamFamily* StrugglingBeam(const BaseCharacter& f) {
    const BasicState* s = f.GetState(StateID::ULTIMATE_KI_SKILL_STATE);
    if (f.currentStateID() != StateID::ULTIMATE_KI_SKILL_STATE) return nullptr;
    const BaseSkill* beam = nullptr;
    if (auto* p = dynamic_cast<const PlayerUltimateSkillState*>(s)) beam = p->m_UltimateSkill.get();
    if (auto* n = dynamic_cast<const NPCUltimateMoveState*>(s)) beam = n->m_UltimateSkill.get();
    auto* b = dynamic_cast<const BeamFamily*>(beam);
    return b && b->isStartedPowerFight ? b : nullptr;
}

// A struggle, from the tap on: the result within its second on the bar, and both ultimates over
// within the bound their states keep after it.
constexpr int kStruggleAfterTapFrames =
    45 + static_cast<int>(45 * PlayerUltimateSkillState::kSettledStruggleSeconds) + 45;

struct SoakResult {
    BattleSummary summary;
    MatchStats stats;
    std::vector<uint64_t> digests;
    int padFrames = 0;
};

class SoakTest : public BattleTest {
  protected:
    std::array<StateID, 2> lastState_{};
    // Called after every checked frame, when set.
    std::function<void()> onFrame_;

    void Restart() {
        runner.reset();
        runtime = std::make_unique<engine::Runtime>();
        runtime->SetFixedStep(auraduel::testing::kStep);
    }

    // What is wrong with this frame, or empty. `kiSlotRun` counts the unpaused frames each
    // fighter has stayed in its ki-move slot; `sinceTap` the frames since the power bar was tapped
    // in the struggle under way (-1: none).
    std::string CheckFrame(std::array<int, 2>& kiSlotRun, int& sinceTap) {
        const InGameManager& m = manager();
        const MapInfo* map = m.currentMap;
        const std::array<const BaseCharacter*, 2> fighters = {m.playerP1, m.npcP2};
        static constexpr std::array<const char*, 2> kSide = {"player", "computer"};
        for (size_t i = 0; i < fighters.size(); ++i) {
            const BaseCharacter* f = fighters[i];
            if (!f) continue;  // not built yet
            std::ostringstream why;
            const int hp = f->HP(), maxHp = f->maxHP;
            const float ki = f->KI(), maxKi = f->maxKI;
            if (hp > maxHp) why << "HP " << hp << " above its maximum " << maxHp;
            if (!(ki <= maxKi)) why << "KI " << ki << " above its maximum " << maxKi;
            if (!(ki >= 0.0f)) why << "KI " << ki << " below zero";
            const StateID s = f->currentStateID();
            const int slot = static_cast<int>(s);
            if (slot < 0 || slot >= kStateTableSize || f->GetState(s) == nullptr) {
                why << "state " << slot << " is not a filled slot of the table";
            }
            // Frames the state ran (a freeze of the other fighter stops its clock too).
            const bool sameMove = IsKiMoveSlot(s) && lastState_[i] == s;
            const int ran = f->_isPause ? 0 : 1;
            kiSlotRun[i] = IsKiMoveSlot(s) ? (sameMove ? kiSlotRun[i] + ran : ran) : 0;
            lastState_[i] = s;
            if (kiSlotRun[i] > KiMoveFrameLimit(*f, s) && !StrugglingBeam(*f)) {
                why << "ki move " << EnumToString(s) << " past its time (" << kiSlotRun[i]
                    << " frames)";
            }
            if (map) {
                const engine::Vector3 p = f->Position();
                if (!(p.x >= map->limitMoveleft - kEdgeTolerance &&
                      p.x <= map->limitMoveRight + kEdgeTolerance &&
                      p.y >= map->limitMoveBottom - kEdgeTolerance &&
                      p.y <= map->limitMoveTop + kEdgeTolerance)) {
                    why << "at (" << p.x << ", " << p.y << ") outside the stage's box ["
                        << map->limitMoveleft << ", " << map->limitMoveRight << "] x ["
                        << map->limitMoveBottom << ", " << map->limitMoveTop << "]";
                }
            }
            if (!why.str().empty()) return std::string(kSide[i]) + ": " + why.str();
        }
        // A struggle: settled within its bound once the bar is tapped.
        const bool struggling =
            (m.playerP1 && StrugglingBeam(*m.playerP1)) || (m.npcP2 && StrugglingBeam(*m.npcP2));
        const PowerBar* bar = manager().StrugglePowerBar();
        if (!struggling) {
            sinceTap = -1;
        } else if (sinceTap >= 0 || (bar && bar->IsDone())) {
            if (++sinceTap > kStruggleAfterTapFrames) {
                return "a struggle still on " + std::to_string(sinceTap) + " frames after the tap";
            }
        }
        if (const engine::SpawnPool* pool =
                engine::PoolManager::Find(GameConfig::EFFECT_POOL_NAME)) {
            const int out = pool->spawnedCount();
            const int parked = pool->transform().childCount();
            if (out >= kEffectCap || parked >= kEffectCap) {
                return "the effect pool holds " + std::to_string(out) + " spawned and " +
                       std::to_string(parked) + " instances under its root";
            }
        }
        return {};
    }

    // Plays one case to its end, checking every frame. Stops at the first broken promise.
    SoakResult Play(const SoakCase& c) {
        SCOPED_TRACE(c.Name());
        Restart();
        ErrorCounter errors;
        BattleRunner::Settings s;
        s.playerId = c.player;
        s.npcId = c.npc;
        s.mapId = c.map;
        s.aiLevel = c.aiLevel;
        s.seed = c.seed;
        s.frameLimit = kFrameBound;
        s.pilot = c.randomPad ? BattleRunner::Pilot::None : BattleRunner::Pilot::Demo;
        runner = std::make_unique<BattleRunner>(*runtime, std::move(s));
        // The pad's seed differs from the game's, so the two streams do not mirror each other.
        RandomPad* pad = c.randomPad
                             ? &runner->input().AddSource<RandomPad>(c.seed * 7919 + 17, c.device)
                             : nullptr;
        SoakResult result;
        const std::string began = runner->Begin();
        EXPECT_EQ(began, "");
        if (!began.empty()) return result;

        std::array<int, 2> kiSlotRun{};
        lastState_ = {};
        int sinceTap = -1;
        bool started = false;
        size_t routinesAtStart = 0, componentsAtStart = 0;
        while (runner->Step()) {
            result.digests.push_back(FrameDigest(manager()));
            if (std::string why = CheckFrame(kiSlotRun, sinceTap); !why.empty()) {
                ADD_FAILURE() << "frame " << runner->frames() << ": " << why;
                return result;
            }
            if (onFrame_) onFrame_();
            if (!started && manager().isFightStarted) {
                started = true;
                routinesAtStart = runtime->scheduler().runningCount();
                componentsAtStart = runtime->componentCount();
            }
        }
        result.summary = runner->Summary();
        result.stats = manager().context().stats;
        const BattleSummary& r = result.summary;
        EXPECT_EQ(runner->setupError(), "");
        EXPECT_TRUE(started) << r.ToString();
        EXPECT_EQ(errors.errors(), 0) << "first error line: " << errors.first();
        EXPECT_LE(runtime->scheduler().runningCount(), routinesAtStart + kRoutineMargin);
        EXPECT_LE(runtime->componentCount(), componentsAtStart + kComponentMargin);

        const BaseCharacter* p = manager().playerP1;
        const BaseCharacter* n = manager().npcP2;
        EXPECT_TRUE(p && n);
        if (!p || !n) return result;
        if (r.winner == BattleSummary::Winner::None) {
            // Only the frame bound stops a match nobody won, and then both still stand.
            EXPECT_EQ(r.frames, kFrameBound) << r.ToString();
            EXPECT_FALSE(p->IsDead());
            EXPECT_FALSE(n->IsDead());
        } else {
            EXPECT_NE(p->IsDead(), n->IsDead()) << r.ToString();
            EXPECT_EQ(n->IsDead(), r.winner == BattleSummary::Winner::Player) << r.ToString();
            EXPECT_LT(r.frames, kFrameBound);
        }
        if (pad) result.padFrames = pad->sampled();
        return result;
    }
};

TEST_F(SoakTest, DemoMatchesAgainstEveryAiLevelKeepTheBattlesPromises) {
    int knockOuts = 0, total = 0;
    MatchStats all;
    for (const SoakCase& c : Cases(SoakSeeds(12), false, 101)) {
        const SoakResult r = Play(c);
        if (HasFatalFailure()) return;
        ++total;
        // The demo closes in and fights: a match it plays does not run out the clock.
        EXPECT_NE(r.summary.winner, BattleSummary::Winner::None) << c.Name();
        knockOuts += r.summary.winner != BattleSummary::Winner::None;
        for (auto [sum, side] : {std::pair{&all.player, &r.stats.player},
                                 std::pair{&all.computer, &r.stats.computer}}) {
            sum->normal += side->normal;
            sum->special += side->special;
            sum->ultimate += side->ultimate;
            sum->struggles_won += side->struggles_won;
        }
        all.struggles += r.stats.struggles;
    }
    EXPECT_EQ(knockOuts, total);
    // Both sides played every kind of ki move, and struggles were fought and settled.
    for (const SideStats* side : {&all.player, &all.computer}) {
        EXPECT_GT(side->normal, 0);
        EXPECT_GT(side->special, 0);
        EXPECT_GT(side->ultimate, 0);
    }
    EXPECT_GT(all.struggles, 0);
    EXPECT_EQ(all.player.struggles_won + all.computer.struggles_won, all.struggles);
    std::cout << "[ soak ] " << total << " demo matches, " << knockOuts << " knock-outs\n";
}

TEST_F(SoakTest, MatchesMashedAtRandomOnTheTouchControlsKeepTheBattlesPromises) {
    int played = 0;
    for (const SoakCase& c : Cases(SoakSeeds(4), true, 201, Device::Touch)) {
        const SoakResult r = Play(c);
        if (HasFatalFailure()) return;
        // The pad did play: it was sampled through the fight.
        EXPECT_GT(r.padFrames, kOpeningFrames) << c.Name();
        ++played;
    }
    std::cout << "[ soak ] " << played << " matches mashed at random\n";
}

TEST_F(SoakTest, AKeyboardTransformPressInTheLastFormIsNoFault) {
    // A mashing keyboard player (the key is never hidden) meets the fault in every long match.
    const SoakCase c{202, 2, 30000000, 20000000, 4, true, Device::Keyboard};
    Play(c);
}

TEST_F(SoakTest, EveryFormFiresItsShotItsSpecialAndItsBeamInDemoMatches) {
    // The demo plays each form of the table and fires each kind of ki move early; what counts
    // is a skill object of the form's own in flight, seen before any transformation. A match
    // the opponent ends quickly may not leave room for all three: up to four seeds per form.
    constexpr int kSeedsPerForm = 4;
    const std::set<std::string> all = {"normal", "special", "ultimate"};
    for (size_t i = 0; i < kFighters.size(); ++i) {
        std::set<std::string> kinds;
        std::string tried;
        for (int k = 0; k < kSeedsPerForm && kinds != all; ++k) {
            const SoakCase c{401 + i * kSeedsPerForm + static_cast<uint64_t>(k),
                             1,
                             kFighters[i],
                             kFighters[(i + 7 + static_cast<size_t>(k)) % kFighters.size()],
                             1 + static_cast<int>(i + static_cast<size_t>(k)) % kStageCount,
                             false};
            tried += "\n  " + c.Name();
            std::shared_ptr<const CharacterInfo> form;
            std::vector<BaseSkill*> live;
            onFrame_ = [&] {
                const BaseCharacter* p = manager().playerP1;
                if (!p) return;
                if (!form) form = p->levelPowerInfo;
                if (p->levelPowerInfo != form) return;
                live.clear();
                runtime->FindObjectsOfType(live);
                for (const BaseSkill* s : live) {
                    if (!s->isLive() || s->m_Owner.get() != p) continue;
                    kinds.insert(dynamic_cast<const BeamFamily*>(s) ? "ultimate"
                                 : dynamic_cast<const KiBlast*>(s)  ? "normal"
                                                                    : "special");
                }
            };
            Play(c);
            onFrame_ = nullptr;
            if (HasFatalFailure()) return;
        }
        EXPECT_EQ(kinds, all) << "fighter " << kFighters[i] << tried;
    }
}

TEST_F(SoakTest, TheSameSeedPlaysTheSameSoakMatchFrameByFrame) {
    const std::array<SoakCase, 2> cases = {{
        {301, 4, 20000000, 23000000, 3, false},
        {302, 1, 13000000, 30000000, 6, true},
    }};
    for (const SoakCase& c : cases) {
        SCOPED_TRACE(c.Name());
        const SoakResult first = Play(c);
        const SoakResult second = Play(c);
        ASSERT_GT(first.digests.size(), static_cast<size_t>(kOpeningFrames));
        ASSERT_EQ(first.digests.size(), second.digests.size());
        for (size_t i = 0; i < first.digests.size(); ++i) {
            ASSERT_EQ(first.digests[i], second.digests[i]) << "frames differ from frame " << i;
        }
        EXPECT_EQ(first.summary.ToString(), second.summary.ToString());
    }
}

}  // namespace
