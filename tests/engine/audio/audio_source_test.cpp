// Sources on the headless device: the state machine on the frame clock, mute categories and
// volumes as heard in the mix, fades, voice stealing, and the same behaviour with no device.
#include <gtest/gtest.h>

#include <array>

#include "audio_test_util.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {
namespace {

using namespace audiotest;

constexpr double kFrame = 1.0 / 45.0;

struct Rig {
    Runtime rt;
    Rig() { rt.SetFixedStep(kFrame); }
    AudioSource* Source(std::shared_ptr<const AudioClip> clip, bool loop = false) {
        auto* s = GameObject::Create("sound")->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->loop = loop;
        return s;
    }
};

// Left-channel level of the last of two mixed blocks (the first absorbs volume ramps).
float Level(AudioDevice& device) {
    std::array<float, 512> block{};
    device.Render(block.data(), 256);
    device.Render(block.data(), 256);
    return block[510];
}

// One playing session, frame by frame: what a game waiting on the sound would see.
std::vector<std::pair<bool, float>> Script(Rig& rig) {
    std::vector<std::pair<bool, float>> seen;
    AudioSource* s = rig.Source(Constant(1.0f));
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            rig.rt.Step();
            seen.emplace_back(s->isPlaying(), s->time());
        }
    };
    s->Play();
    frames(10);
    s->Pause();
    frames(10);
    s->UnPause();
    frames(40);  // runs out during these
    s->loop = true;
    s->pitch = 2.0f;
    s->Play();
    frames(30);
    s->Stop();
    frames(2);
    return seen;
}

TEST(AudioSource, PlayPauseResumeStopOnTheFrameClock) {
    Rig rig;
    AudioDevice device({.headless = true, .voices = 4});
    AudioSource* s = rig.Source(Constant(1.0f));
    EXPECT_FLOAT_EQ(s->clipLength(), 1.0f);
    EXPECT_FALSE(s->isPlaying());

    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FALSE(s->isVirtual());
    rig.rt.RunFrames(9);  // the frame of Play counts too
    EXPECT_NEAR(s->time(), 9 * kFrame, 1e-5);

    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    rig.rt.RunFrames(20);
    EXPECT_NEAR(s->time(), 9 * kFrame, 1e-5) << "paused time stands still";
    s->Pause();  // twice is once
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    s->UnPause();
    rig.rt.RunFrames(30);
    EXPECT_NEAR(s->time(), 39 * kFrame, 1e-5);

    // A one-shot ends on the frame its time reaches its length: 45 frames of a 1 s clip.
    rig.rt.RunFrames(5);
    EXPECT_TRUE(s->isPlaying());
    rig.rt.RunFrames(2);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    EXPECT_EQ(device.activeVoiceCount(), 0) << "the voice went back";

    // Play restarts from the beginning, whether playing or paused.
    s->Play();
    rig.rt.RunFrames(20);
    s->Play();
    EXPECT_EQ(s->time(), 0.0f);
    rig.rt.RunFrames(3);
    s->Pause();
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(s->isPaused());
    s->UnPause();
    EXPECT_FALSE(s->isPlaying()) << "resume of a stopped source does nothing";

    // A loop wraps; pitch scales the clock.
    s->loop = true;
    s->pitch = 2.0f;
    s->Play();
    rig.rt.RunFrames(36);  // 1.6 clip seconds
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.6, 1e-4);
    s->loop = false;
    rig.rt.RunFrames(9);  // 0.4 s more reaches the end
    EXPECT_FALSE(s->isPlaying());

    // Without a clip, Play does nothing; a clip swapped during playback stops it.
    s->clip = nullptr;
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    s->clip = Constant(1.0f);
    s->Play();
    s->clip = Constant(2.0f);
    rig.rt.Step();
    EXPECT_FALSE(s->isPlaying());
}

TEST(AudioSource, DisablingStopsAndPlayOnAwakeStartsOnEnable) {
    Rig rig;
    AudioDevice device({.headless = true, .voices = 4});
    AudioSource* s = rig.Source(Constant(1.0f), true);
    s->Play();
    s->gameObject().SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(device.activeVoiceCount(), 0);
    s->playOnAwake = true;
    s->gameObject().SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    rig.rt.Destroy(&s->gameObject());
    rig.rt.Step();
    EXPECT_EQ(device.activeVoiceCount(), 0) << "a destroyed source gives its voice back";
}

TEST(AudioSource, SameBehaviourWithoutADeviceAndWithVoicesToSpare) {
    std::vector<std::pair<bool, float>> headless, none;
    {
        Rig rig;
        AudioDevice device({.headless = true, .voices = 8});
        headless = Script(rig);
    }
    {
        ASSERT_EQ(AudioDevice::Current(), nullptr);
        Rig rig;
        none = Script(rig);
    }
    ASSERT_EQ(headless.size(), none.size());
    EXPECT_EQ(headless, none);
    // The script saw the one-shot end and the loop run.
    EXPECT_FALSE(headless[59].first);
    EXPECT_TRUE(headless[89].first);
}

TEST(AudioDevice, CategoriesMuteAndScaleWhatIsHeardButNotTheClock) {
    Rig rig;
    AudioDevice device({.headless = true, .voices = 4});
    AudioSource* sfx = rig.Source(Constant(5.0f, 0.25f), true);
    AudioSource* music = rig.Source(Constant(5.0f, 0.5f), true);
    music->category = AudioCategory::Music;
    sfx->Play();
    music->Play();
    EXPECT_NEAR(Level(device), 0.75f, 1e-4f);

    device.SetCategoryMuted(AudioCategory::Sfx, true);
    EXPECT_NEAR(Level(device), 0.5f, 1e-4f);
    rig.rt.RunFrames(10);
    EXPECT_TRUE(sfx->isPlaying()) << "a muted sound plays on in silence";
    EXPECT_NEAR(sfx->time(), 10 * kFrame, 1e-5);

    device.SetCategoryMuted(AudioCategory::Music, true);
    EXPECT_NEAR(Level(device), 0.0f, 1e-6f);
    device.SetCategoryMuted(AudioCategory::Sfx, false);
    EXPECT_NEAR(Level(device), 0.25f, 1e-4f);
    device.SetCategoryMuted(AudioCategory::Music, false);
    device.SetCategoryVolume(AudioCategory::Music, 0.5f);
    EXPECT_NEAR(Level(device), 0.5f, 1e-4f);
    device.SetMasterVolume(0.5f);
    EXPECT_NEAR(Level(device), 0.25f, 1e-4f);
    device.SetMasterVolume(1.0f);

    // Volume and pan of a source reach the mix at the next advance.
    sfx->volume = 0.0f;
    sfx->panStereo = 0.0f;
    music->panStereo = 1.0f;  // right only
    rig.rt.Step();
    EXPECT_NEAR(Level(device), 0.0f, 1e-6f);
    sfx->Stop();
    EXPECT_FALSE(device.IsCategoryMuted(AudioCategory::Sfx));
}

TEST(AudioSource, FadesRunOverFramesAndMayStopAtTheEnd) {
    Rig rig;
    AudioDevice device({.headless = true, .voices = 4});
    AudioSource* s = rig.Source(Constant(5.0f, 0.5f), true);
    s->Play();
    s->FadeVolume(0.0f, 0.4f, FadeEnd::Stop);  // 18 frames at 45 per second
    rig.rt.RunFrames(9);
    EXPECT_NEAR(s->volume, 0.5f, 1e-4f);
    EXPECT_TRUE(s->isFading());
    EXPECT_NEAR(Level(device), 0.25f, 1e-4f) << "heard at half volume";
    rig.rt.RunFrames(8);
    EXPECT_TRUE(s->isPlaying());
    rig.rt.Step();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(s->isFading());
    EXPECT_EQ(s->volume, 0.0f) << "a faded source keeps volume 0 until set again";

    // Restarting during a fade-out: cancel it, restore the volume, play at full level.
    s->volume = 1.0f;
    s->Play();
    s->FadeVolume(0.0f, 0.4f, FadeEnd::Stop);
    rig.rt.RunFrames(5);
    s->CancelFade();
    s->volume = 1.0f;
    s->Play();
    rig.rt.RunFrames(30);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->volume, 1.0f);

    // Up, holding at the target; and a zero-length fade lands at once.
    s->volume = 0.2f;
    s->FadeVolume(0.8f, 0.2f);
    rig.rt.RunFrames(20);
    EXPECT_EQ(s->volume, 0.8f);
    EXPECT_TRUE(s->isPlaying());
    s->FadeVolume(0.1f, 0.0f);
    EXPECT_EQ(s->volume, 0.1f);
    s->Pause();
    s->FadeVolume(0.5f, 0.1f);
    rig.rt.RunFrames(5);
    EXPECT_EQ(s->volume, 0.5f) << "fades run during a pause";
}

TEST(AudioDevice, VoicesAreStolenByPriorityThenAgeAndTakenBackWhenFree) {
    Rig rig;
    AudioDevice device({.headless = true, .voices = 2});
    // Levels 1/16, 1/8, 1/4, 1/2 tell from the mix who is heard.
    AudioSource* a = rig.Source(Constant(5.0f, 0.0625f), true);
    AudioSource* b = rig.Source(Constant(5.0f, 0.125f), true);
    AudioSource* c = rig.Source(Constant(5.0f, 0.25f), true);
    AudioSource* d = rig.Source(Constant(5.0f, 0.5f), true);
    a->Play();
    rig.rt.Step();
    b->Play();
    rig.rt.Step();
    EXPECT_NEAR(Level(device), 0.1875f, 1e-5f);

    c->Play();  // same priority: the oldest (a) gives way
    EXPECT_TRUE(a->isVirtual());
    EXPECT_TRUE(a->isPlaying()) << "a stolen source plays on silently";
    EXPECT_NEAR(Level(device), 0.375f, 1e-5f);

    d->priority = 200;  // less important than everything playing
    d->Play();
    EXPECT_TRUE(d->isVirtual());
    EXPECT_NEAR(Level(device), 0.375f, 1e-5f);

    a->priority = 0;
    a->Play();  // most important: takes the oldest of the least important (b)
    EXPECT_FALSE(a->isVirtual());
    EXPECT_TRUE(b->isVirtual());
    EXPECT_NEAR(Level(device), 0.3125f, 1e-5f);

    // A voice set free goes to a waiting source at the next advance, at its current time.
    rig.rt.RunFrames(3);
    c->Stop();
    rig.rt.Step();
    EXPECT_FALSE(b->isVirtual()) << "b comes first in frame order";
    EXPECT_TRUE(d->isVirtual());
    EXPECT_NEAR(Level(device), 0.1875f, 1e-5f);
    EXPECT_EQ(device.activeVoiceCount(), 2);
}

TEST(AudioDevice, PitchResamplesTheMix) {
    AudioDevice device({.headless = true, .voices = 1});
    device.SetLimiter(false);  // the ramp climbs to full scale; the resampling is measured
    std::vector<float> ramp(1000);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 1000.0f;
    AudioClip clip(ramp, 1);
    VoiceHandle v = device.Acquire(128);
    VoiceParams p;
    p.pitch = 2.0f;
    device.Start(v, &clip, 0.0, p);
    std::vector<float> out(2 * 600);
    device.Render(out.data(), 600);
    EXPECT_NEAR(out[2 * 100], 0.2f, 1e-5f) << "twice as fast through the clip";
    EXPECT_NEAR(out[2 * 499], 0.998f, 1e-5f);
    EXPECT_EQ(out[2 * 520], 0.0f) << "the one-shot ran out at half its length";
    p.pitch = 0.5f;
    device.Start(v, &clip, 0.0, p);
    device.Render(out.data(), 600);
    EXPECT_NEAR(out[2 * 201], 0.1005f, 1e-5f) << "half speed interpolates between samples";
}

TEST(AudioDevice, TheLimiterHoldsLoudSumsUnderTheCeilingAndLeavesQuietOnesAlone) {
    AudioDevice device({.headless = true, .voices = 4});
    const auto loud = audiotest::Constant(0.5f, 0.6f);
    const auto quiet = audiotest::Constant(0.5f, 0.2f);
    std::vector<float> out(2 * 2048);
    // Quiet: untouched.
    device.Start(device.Acquire(128), quiet.get(), 0.0, VoiceParams{});
    device.Render(out.data(), 2048);
    EXPECT_FLOAT_EQ(out[2 * 1000], 0.2f);
    EXPECT_EQ(device.limitedFrames(), 0u);
    // Three loud voices add up to 1.8: held at the ceiling from the first sample, both channels.
    AudioDevice loudDevice({.headless = true, .voices = 4});
    for (int i = 0; i < 3; ++i)
        loudDevice.Start(loudDevice.Acquire(128), loud.get(), 0.0, VoiceParams{});
    loudDevice.Render(out.data(), 2048);
    EXPECT_LE(audiotest::Peak(out), AudioDevice::kLimiterCeiling + 1e-5f);
    EXPECT_NEAR(out[2 * 1000], AudioDevice::kLimiterCeiling, 1e-4f);
    EXPECT_FLOAT_EQ(out[2 * 1000], out[2 * 1000 + 1]);
    EXPECT_GT(loudDevice.limitedFrames(), 2000u);
    EXPECT_NEAR(loudDevice.deepestLimiterGain(), AudioDevice::kLimiterCeiling / 1.8f, 1e-3f);
    // When the sum falls it recovers gradually, not at once.
    AudioDevice after({.headless = true, .voices = 4});
    for (int i = 0; i < 3; ++i) after.Start(after.Acquire(128), loud.get(), 0.0, VoiceParams{});
    std::vector<float> long_(2 * 44100);
    after.Render(long_.data(), 44100);  // the clips run out at 0.5 s
    after.Start(after.Acquire(128), quiet.get(), 0.0, VoiceParams{});
    after.Render(out.data(), 2048);
    EXPECT_LT(out[0], 0.2f) << "still turned down just after the burst";
    EXPECT_GT(out[2 * 2047], out[0]) << "coming back up";
    // Off: the raw sum.
    AudioDevice raw({.headless = true, .voices = 4});
    raw.SetLimiter(false);
    for (int i = 0; i < 3; ++i) raw.Start(raw.Acquire(128), loud.get(), 0.0, VoiceParams{});
    raw.Render(out.data(), 2048);
    EXPECT_NEAR(out[2 * 1000], 1.8f, 1e-4f);
}

}  // namespace
}  // namespace engine
