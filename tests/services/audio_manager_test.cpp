// The menu sounds and music: the sound and music settings asked on every request, the music
// switch, which music stops, and the fade of the transit.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "engine/io/prefs.h"
#include "services/audio_manager.h"
#include "services/data_manager.h"

namespace auraduel::testing {
namespace {

// The sample count is the length times the sample rate, so Clip(0.2f) holds a fifth of a second of
// a constant 0.1 level.
std::shared_ptr<const engine::AudioClip> Clip(float seconds) {
    return std::make_shared<engine::AudioClip>(
        std::vector<float>(static_cast<size_t>(seconds * engine::AudioClip::kSampleRate), 0.1f), 1);
}

class AudioManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Closed before and after each test, so that sound and music settings changed by one test
        // do not carry over into the next.
        engine::Prefs::Instance().Close();
        // With 45 frames to the second, the fade test can turn frame counts into time: 6 frames
        // are about 0.13 s.
        rt.SetFixedStep(1.0 / 45.0);
        engine::GameObject* go = engine::GameObject::Create("AudioManager");
        go->SetActive(false);  // the records first, as a template sets them, then Awake
        audio = go->AddComponent<AudioManager>();
        for (MenuSoundIndex i : {MenuSoundIndex::BACK, MenuSoundIndex::CLICK}) {
            MenuSound s;
            s.soundIndex = i;
            s.clip = Clip(0.2f);
            audio->sounds.push_back(s);
        }
        for (MusicIndex i : {MusicIndex::MENU, MusicIndex::BATTLE}) {
            Music m;
            m.musicIndex = i;
            m.clip = Clip(2.0f);
            m.volume = 0.8f;
            audio->musics.push_back(m);
        }
        go->SetActive(true);
    }
    void TearDown() override { engine::Prefs::Instance().Close(); }

    // Both overloads dereference without a check, so they may be called only for the indices added
    // in SetUp, and only after the object has been activated.
    engine::AudioSource& Source(MusicIndex i) { return *audio->FindMusic(i)->source; }
    engine::AudioSource& Source(MenuSoundIndex i) { return *audio->FindSound(i)->source; }

    engine::Runtime rt;
    AudioManager* audio = nullptr;
};

TEST_F(AudioManagerTest, EachRecordHasItsOwnSourceAndMusicLoops) {
    EXPECT_NE(audio->transform().Find("sound_1"), nullptr);
    EXPECT_NE(audio->transform().Find("music_1"), nullptr);
    EXPECT_TRUE(Source(MusicIndex::MENU).loop);
    EXPECT_FALSE(Source(MenuSoundIndex::CLICK).loop);
}

TEST_F(AudioManagerTest, WithSoundOffNoButtonSoundPlays) {
    DataManager::I()->SetIsSoundOn(false);
    audio->PlaySound(MenuSoundIndex::CLICK);
    EXPECT_FALSE(Source(MenuSoundIndex::CLICK).isPlaying());
    // The same manager plays the sound right after the switch, which shows that the setting is
    // read on each request and not kept from Awake.
    DataManager::I()->SetIsSoundOn(true);
    audio->PlaySound(MenuSoundIndex::CLICK);
    EXPECT_TRUE(Source(MenuSoundIndex::CLICK).isPlaying());
    EXPECT_FALSE(Source(MenuSoundIndex::BACK).isPlaying());
}

TEST_F(AudioManagerTest, WithMusicOffNothingStartsAndSwitchingItOnPlaysTheMenuMusic) {
    DataManager::I()->SetIsMusicOn(false);
    audio->PlayMusic(MusicIndex::BATTLE);
    EXPECT_FALSE(Source(MusicIndex::BATTLE).isPlaying());
    // A refused request leaves no trace: BATTLE was asked for, yet switching music on below starts
    // MENU.
    EXPECT_EQ(audio->currentMusic, MusicIndex::None);
    // The transit's fade with no music ever started is nothing at all.
    audio->StopFadeMusic();
    DataManager::I()->SetIsMusicOn(true);
    EXPECT_TRUE(Source(MusicIndex::MENU).isPlaying());
    EXPECT_EQ(audio->currentMusic, MusicIndex::MENU);
    DataManager::I()->SetIsMusicOn(false);
    EXPECT_FALSE(Source(MusicIndex::MENU).isPlaying());
}

TEST_F(AudioManagerTest, StopMusicStopsOnlyTheCurrentMusic) {
    audio->PlayMusic(MusicIndex::MENU);
    audio->PlayMusic(MusicIndex::BATTLE);  // the menu music is not stopped by it
    EXPECT_TRUE(Source(MusicIndex::MENU).isPlaying());
    // The current music is now BATTLE, the last one started, so MENU plays on although both were
    // running.
    audio->StopMusic();
    EXPECT_FALSE(Source(MusicIndex::BATTLE).isPlaying());
    EXPECT_TRUE(Source(MusicIndex::MENU).isPlaying());
}

TEST_F(AudioManagerTest, TheFadeStopsTheMusicAndPlayingAgainCancelsAFadeStillRunning) {
    audio->PlayMusic(MusicIndex::MENU);
    audio->StopFadeMusic();
    rt.RunFrames(6);  // part of the 0.3 s fade
    audio->PlayMusic(MusicIndex::MENU);
    // 30 frames are about 0.67 s, longer than the whole fade. A fade that was still alive would
    // have stopped the music by now.
    rt.RunFrames(30);
    EXPECT_TRUE(Source(MusicIndex::MENU).isPlaying());
    // The interrupted fade had already lowered the volume, so playing again must also restore the
    // record's 0.8.
    EXPECT_FLOAT_EQ(Source(MusicIndex::MENU).volume, 0.8f);
    audio->StopFadeMusic();
    // 15 frames are about 0.33 s, just past the 0.3 s fade.
    rt.RunFrames(15);
    EXPECT_FALSE(Source(MusicIndex::MENU).isPlaying());
}

}  // namespace
}  // namespace auraduel::testing
