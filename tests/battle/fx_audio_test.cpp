// The fighter's audio handle and sounds on the audio module, through SDL's dummy driver (the
// test program runs with SDL_AUDIODRIVER=dummy), and effects that carry their own sound.
#include <gtest/gtest.h>

#include "battle/auto_play_audio.h"
#include "battle/fx_support.h"
#include "battle/in_game_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/resources/template.h"
#include "services/data_manager.h"
#include "support/alloc_counter.h"

namespace auraduel::fxtest {
namespace {

// Builds one sound record, by default unlooped at volume 0.7 and normal pitch. AudioWorld hands
// five of them to the fighter's audio handle, which gives each its own source at the same list
// position, so the tests name a record by its SoundIndex and then look at the source by its
// position. Time passes when a test steps the world; starting, stopping and pausing are checked
// straight after the call.
SoundData Record(SoundIndex index, const char* clip, float volume = 0.7f, float pitch = 1.0f,
                 bool loop = false) {
    return SoundData{index, clip, volume, pitch, loop};
}

// Members are built in this order and destroyed in reverse, so the device exists before the
// fighter and outlives it and its sources. Moving the device below the fighter would turn that
// round.
struct AudioWorld : FxWorld {
    engine::AudioDevice device;  // SDL_mixer on the dummy driver, or headless if that fails
    BareFighter f;
    // Positions matter here: Source(0) is the jump, 1 and 2 share HIT_1, 3 is the loop and 4 the
    // charge start. A record put in the middle would shift the numbers the tests use.
    std::vector<SoundData> list = {
        Record(SoundIndex::JUMP, "Audio/Sfx/guard_up"),
        Record(SoundIndex::HIT_1, "Audio/Sfx/hit_light", 0.9f, 1.2f),
        Record(SoundIndex::HIT_1, "Audio/Sfx/hit_heavy"),  // a second HIT_1: never played
        Record(SoundIndex::KI_CHARGE_LOOP, "Audio/Sfx/ki_charge_loop", 0.5f, 1.0f, true),
        Record(SoundIndex::KI_CHARGE_START, "Audio/Sfx/ki_charge_start"),
    };
    explicit AudioWorld(bool soundOn = true) {
        // The setting must be in place before InitAudio, which makes no sources when sound is off;
        // turning it on afterwards does not bring them back.
        DataManager::I()->SetIsSoundOn(soundOn);
        f.audio->InitAudio(list);
    }
    // The data manager is shared between tests, so the setting goes back to on for the next one.
    ~AudioWorld() { DataManager::I()->SetIsSoundOn(true); }
    // A position past the end throws from at() instead of reading outside the vector.
    engine::AudioSource& Source(size_t i) { return *f.audio->sounds.at(i).source; }
};

TEST(FxAudio, EveryRecordGetsItsOwnSourceUnderTheFightersSoundManager) {
    AudioWorld a;
    engine::GameObject* manager = a.f.audio->soundManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->name(), "Fighter_sound_manager");
    // The sound manager is a root node, not a child of the fighter's body.
    EXPECT_EQ(manager->transform().parent(), nullptr);
    ASSERT_EQ(manager->transform().childCount(), 5);
    ASSERT_EQ(a.f.audio->sounds.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        engine::Transform* child = manager->transform().GetChild(i);
        EXPECT_EQ(child->gameObject().name(), "sound_" + std::to_string(i));
        EXPECT_EQ(child->gameObject().GetComponent<engine::AudioSource>(), &a.Source(i));
        EXPECT_EQ(a.Source(i).clip, engine::Resources::Instance().Load<engine::AudioClip>(
                                        a.list[static_cast<size_t>(i)].clip));
        // Without this, two failed loads would compare equal above and pass.
        EXPECT_NE(a.Source(i).clip, nullptr);
        EXPECT_EQ(a.Source(i).loop, i == 3);
    }
}

TEST(FxAudio, PlayFindsTheFirstRecordOfTheIndexAtItsVolumeAndPitch) {
    AudioWorld a;
    // Positions 1 and 2 both carry HIT_1; the lookup stops at the first, so hit_light sounds and
    // hit_heavy stays quiet.
    a.f.audio->PlaySound(SoundIndex::HIT_1);
    EXPECT_TRUE(a.Source(1).isPlaying());
    EXPECT_FALSE(a.Source(2).isPlaying());
    EXPECT_FLOAT_EQ(a.Source(1).volume, 0.9f);
    EXPECT_FLOAT_EQ(a.Source(1).pitch, 1.2f);
    // An index the fighter has no sound for plays nothing.
    a.f.audio->PlaySound(SoundIndex::TELEPORT);
    int playing = 0;
    for (size_t i = 0; i < 5; ++i) playing += a.Source(i).isPlaying() ? 1 : 0;
    // No frame has run since HIT_1 began, so it is still the one source playing.
    EXPECT_EQ(playing, 1);
    // A one-shot ends by itself; the loop goes on.
    a.f.audio->PlaySound(SoundIndex::KI_CHARGE_LOOP);
    a.StepSeconds(a.Source(1).clipLength() + 0.1);
    EXPECT_FALSE(a.Source(1).isPlaying());
    // Two full lengths of the clip go by, so a source that did not loop would have ended.
    a.StepSeconds(a.Source(3).clipLength() * 2);
    EXPECT_TRUE(a.Source(3).isPlaying());
    a.f.audio->StopSound(SoundIndex::KI_CHARGE_LOOP);
    EXPECT_FALSE(a.Source(3).isPlaying());
}

TEST(FxAudio, PauseAndResumeTakeEverySoundWhateverTheIndex) {
    AudioWorld a;
    a.f.audio->PlaySound(SoundIndex::KI_CHARGE_LOOP);
    a.f.audio->PlaySound(SoundIndex::JUMP);
    a.Step();
    // The loop's index is passed, yet the jump at position 0 must pause as well.
    a.f.audio->PauseSound(SoundIndex::KI_CHARGE_LOOP);
    EXPECT_TRUE(a.Source(0).isPaused());
    EXPECT_TRUE(a.Source(3).isPaused());
    const float jumpAt = a.Source(0).time();
    a.Step(10);
    // Ten frames, about 0.22 s, would have moved the play position had the source kept running.
    EXPECT_FLOAT_EQ(a.Source(0).time(), jumpAt);
    a.f.audio->ResumeSound(SoundIndex::KI_CHARGE_LOOP);
    EXPECT_TRUE(a.Source(0).isPlaying());
    EXPECT_TRUE(a.Source(3).isPlaying());
    // A sound that was not playing stays quiet.
    EXPECT_FALSE(a.Source(1).isPlaying());
    EXPECT_FALSE(a.Source(1).isPaused());
}

TEST(FxAudio, ASmoothStopFadesOutButARestartPlaysAtFullVolume) {
    AudioWorld a;
    a.f.audio->PlaySound(SoundIndex::KI_CHARGE_LOOP);
    a.Step(3);
    a.f.audio->StopSoundSmooth(SoundIndex::KI_CHARGE_LOOP);
    a.Step(9);  // 0.2 s
    EXPECT_TRUE(a.Source(3).isPlaying());
    // At 0.2 s the fade is part way: below the record's volume of 0.5 but not yet silent.
    EXPECT_LT(a.Source(3).volume, 0.5f);
    EXPECT_GT(a.Source(3).volume, 0.0f);
    // Playing again in mid-fade has to cancel the fade and restore the record's volume. A fade
    // left running would show a second later as a lower volume or a stopped loop.
    a.f.audio->PlaySound(SoundIndex::KI_CHARGE_LOOP);
    a.StepSeconds(1.0);
    EXPECT_TRUE(a.Source(3).isPlaying());
    EXPECT_FLOAT_EQ(a.Source(3).volume, 0.5f);
    a.f.audio->StopSoundSmooth(SoundIndex::KI_CHARGE_LOOP);
    // The extra 0.05 s is a little over two frames, so rounding to whole steps cannot end the wait
    // early.
    a.StepSeconds(Sound::kSmoothStopSeconds + 0.05);
    EXPECT_FALSE(a.Source(3).isPlaying());
}

TEST(FxAudio, TheChargeAuraStartsTheChargeSoundsAndItsHideFadesTheLoop) {
    AudioWorld a;
    a.f.spam->Init();  // picks up the handle the fighter carries
    a.f.spam->ShowAura(true, false, engine::Color::white());
    EXPECT_TRUE(a.Source(4).isPlaying());
    EXPECT_TRUE(a.Source(3).isPlaying());
    a.f.spam->ShowAura(false, true, engine::Color::white());
    // Hiding the aura begins a fade, so the loop is not cut off at once.
    EXPECT_TRUE(a.Source(3).isFading());
    a.f.spam->SpawnJumpFX();
    EXPECT_TRUE(a.Source(0).isPlaying());
}

TEST(FxAudio, ANewFormsRecordsReplaceTheClipsIndexForIndex) {
    AudioWorld a;
    std::vector<SoundData> next = a.list;
    next[1] = Record(SoundIndex::HIT_1, "Audio/Sfx/hit_crush", 1.0f);
    next[3].isLoop = false;
    // The sources stay and take their new clip and loop flag by list position, not by SoundIndex,
    // which is why HIT_1 at position 1 changes.
    a.f.audio->LoadAudio(next);
    EXPECT_EQ(a.Source(1).clip,
              engine::Resources::Instance().Load<engine::AudioClip>("Audio/Sfx/hit_crush"));
    EXPECT_FALSE(a.Source(3).loop);
    a.f.audio->PlaySound(SoundIndex::HIT_1);
    // The volume comes from the new record, 1.0, not the 0.9 of the first one.
    EXPECT_FLOAT_EQ(a.Source(1).volume, 1.0f);
}

TEST(FxAudio, SoundOffAtTheStartKeepsTheHandleSilentForTheWholeBattle) {
    AudioWorld a(false);
    EXPECT_TRUE(a.f.audio->isMute);
    EXPECT_TRUE(a.f.audio->sounds.empty());
    EXPECT_EQ(a.f.audio->soundManager(), nullptr);
    // Only this battle's fighter sounds: the device's effect category (menu sounds share it)
    // is not muted.
    EXPECT_FALSE(a.device.IsCategoryMuted(engine::AudioCategory::Sfx));
    // The handle decided at InitAudio, so switching sound back on must not wake it. The calls
    // below also have to cope with an empty list of sources.
    DataManager::I()->SetIsSoundOn(true);
    a.f.audio->PlaySound(SoundIndex::JUMP);
    a.f.audio->PauseSound(SoundIndex::JUMP);
    a.f.audio->LoadAudio(a.list);
    EXPECT_TRUE(a.f.audio->sounds.empty());
    EXPECT_EQ(a.f.audio->soundManager(), nullptr) << "no sources made later either";
}

TEST(FxAudio, PlayingAndStoppingAllocatesNothingOnceWarm) {
    AudioWorld a;
    auto round = [&] {
        a.f.audio->PlaySound(SoundIndex::HIT_1);
        a.f.audio->PlaySound(SoundIndex::KI_CHARGE_LOOP);
        a.Step(3);
        // Pause and resume act on the whole list, so None serves as the index here.
        a.f.audio->PauseSound(SoundIndex::None);
        a.Step();
        a.f.audio->ResumeSound(SoundIndex::None);
        a.f.audio->StopSoundSmooth(SoundIndex::KI_CHARGE_LOOP);
        a.Step(20);
    };
    // The first round may allocate while things are set up; counting starts after it.
    round();
    testsupport::AllocationCounter counter;
    for (int i = 0; i < 30; ++i) round();
    // Counting ends before the check, so nothing the test framework allocates is included.
    counter.Stop();
    EXPECT_EQ(counter.count(), 0);
}

// An effect with its own sound: it plays on spawn unless the battle is muted, and goes back to
// the pool after the longer of its lifetime and its clip either way.
TEST(FxAudio, AnEffectWithItsSoundReturnsAfterTheClipMutedOrNot) {
    for (bool mute : {false, true}) {
        SCOPED_TRACE(mute);
        FxWorld w;
        engine::AudioDevice device;
        // Set before the spawn, because that is when the effect decides whether to play.
        InGameManager::I()->isMute = mute;
        nlohmann::json tree = nlohmann::json::parse(R"({
            "name": "boom",
            "components": [
                {"type": "AudioSource", "clip": "Audio/Sfx/special_explosion"},
                {"type": "AutoPlayAudio", "lifeTime": 0.1}
            ]})");
        auto tmpl = std::make_shared<engine::Template>(tree, "Effects/test_boom");
        engine::Transform* fx = w.pool->SpawnTemplate(tmpl);
        ASSERT_NE(fx, nullptr);
        auto* source = fx->gameObject().GetComponent<engine::AudioSource>();
        ASSERT_NE(source->clip, nullptr);
        const float length = source->clipLength();
        // The clip must be longer than 0.2 s for the first wait to prove anything: length - 0.1 is
        // then past the 0.1 s lifetime, so an instance still out is being held by its clip.
        ASSERT_GT(length, 0.2f);
        EXPECT_EQ(source->isPlaying(), !mute);
        w.StepSeconds(length - 0.1);
        EXPECT_TRUE(w.pool->IsSpawned(fx));
        // This brings the total to the clip's length plus 0.05 s, just past the point of return.
        w.StepSeconds(0.15);
        EXPECT_FALSE(w.pool->IsSpawned(fx));
        InGameManager::I()->isMute = false;
    }
}

}  // namespace
}  // namespace auraduel::fxtest
