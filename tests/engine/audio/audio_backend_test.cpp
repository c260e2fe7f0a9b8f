// The SDL_mixer backend on the dummy driver, falling back to headless, templates, and the
// allocation-free steady state.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "audio_test_util.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/resources/component_registry.h"
#include "support/alloc_counter.h"

namespace engine {
namespace {

using namespace audiotest;

// Sets an environment variable for the scope of the object.
class ScopedEnv {
  public:
    // Only the pointer to the name is kept, so the name must outlive the object, as a string
    // literal does. The old value is copied because the setenv below may invalidate what getenv
    // returned.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        // Kept apart from old_ because a variable that was set but empty must come back as empty,
        // while one that was not set must be removed again.
        had_ = std::getenv(name) != nullptr;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (had_) {
            setenv(name_, old_.c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(AudioBackend, OpensOnTheDummyDriverAndPlaysLikeHeadless) {
    // Declared before the device, so it is destroyed after it and the driver choice holds for the
    // device's whole life.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    Runtime rt;
    rt.SetFixedStep(1.0 / 45.0);
    LogCapture log;
    AudioDevice device;
    ASSERT_FALSE(device.isHeadless()) << log.text();
    EXPECT_EQ(AudioDevice::Current(), &device);

    {
        // The warning from the second device must land in this inner capture, because the outer
        // log is expected to be empty at the end.
        LogCapture second;
        AudioDevice other;  // SDL_mixer drives one output: the second one is silent
        EXPECT_TRUE(other.isHeadless());
        EXPECT_TRUE(second.Contains("another audio device is open")) << second.text();
    }
    // Destroying the silent second device must not take the current device away from the first
    // one.
    EXPECT_EQ(AudioDevice::Current(), &device);

    auto* s = GameObject::Create("s")->AddComponent<AudioSource>();
    s->clip = Fixture("tone");
    s->Play();
    EXPECT_FALSE(s->isVirtual());
    // 22 frames are 22/45 = 0.489 s, just inside the 0.5 s clip. Two more make 0.533 s, past its
    // end.
    rt.RunFrames(22);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 22.0 / 45.0, 1e-4);
    rt.RunFrames(2);
    EXPECT_FALSE(s->isPlaying()) << "a 0.5 s clip is over after 23 frames, sound card or not";
    EXPECT_EQ(log.text(), "");

    // SDL's audio thread really pulls from our mixer (bounded wait for that thread to run).
    const uint64_t before = device.renderedFrames();
    // Waits at most 300 * 10 ms = 3 s and leaves as soon as the counter moves, so a working driver
    // costs little time.
    for (int i = 0; i < 300 && device.renderedFrames() == before; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GT(device.renderedFrames(), before);
}

TEST(AudioBackend, UnusableDriverFallsBackToHeadlessWithOneLine) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    LogCapture log;
    AudioDevice device;
    EXPECT_TRUE(device.isHeadless());
    EXPECT_TRUE(log.Contains("[Audio] No sound output")) << log.text();
    // Counting newlines shows that the failure gives exactly one line, not one for each attempt.
    EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), 1) << log.text();

    LogCapture quiet;
    AudioDevice asked({.headless = true});
    EXPECT_TRUE(asked.isHeadless());
    EXPECT_EQ(quiet.text(), "") << "headless on request is not a failure";
}

TEST(AudioSourceTemplate, ReadsItsFieldsAndPlaysOnAwake) {
    // The component type and the resource root must both be in place before Instantiate, which
    // looks up "AudioSource" by name and resolves "hum_loop" against the root.
    RegisterAudioComponents();
    UseFixtures();
    Runtime rt;
    AudioDevice device({.headless = true});
    LogCapture log;
    GameObject* root = Resources::Instance().Instantiate(nlohmann::json::parse(R"({
        "name": "Speaker",
        "components": [{"type": "AudioSource", "clip": {"$asset": "hum_loop"}, "loop": true,
                        "volume": 0.4, "pitch": 1.5, "panStereo": -0.5, "category": "Music",
                        "priority": 10, "playOnAwake": true}]
    })"));
    ASSERT_NE(root, nullptr);
    auto* s = root->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->clip, nullptr);
    // Compares addresses, not contents: the template must share the cached clip instead of
    // rendering its own.
    EXPECT_EQ(s->clip.get(), Resources::Instance().Load<AudioClip>("hum_loop").get());
    EXPECT_TRUE(s->loop);
    EXPECT_FLOAT_EQ(s->volume, 0.4f);
    EXPECT_FLOAT_EQ(s->pitch, 1.5f);
    EXPECT_FLOAT_EQ(s->panStereo, -0.5f);
    EXPECT_EQ(s->category, AudioCategory::Music);
    EXPECT_EQ(s->priority, 10);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(log.text(), "");

    LogCapture bad;
    GameObject* other = Resources::Instance().Instantiate(
        nlohmann::json::parse(R"({"components": [{"type": "AudioSource", "category": "Voice"}]})"));
    ASSERT_NE(other, nullptr);
    // An unknown category does not reject the template. The component is still created, keeps Sfx,
    // and the log names the bad field.
    EXPECT_EQ(other->GetComponent<AudioSource>()->category, AudioCategory::Sfx);
    EXPECT_TRUE(bad.Contains("'category' must be \"Sfx\" or \"Music\"")) << bad.text();
}

TEST(AudioAllocations, PlayingStoppingFadingAndStealingAllocateNothing) {
    Runtime rt;
    // Six sources compete for three voices, so playing them forces stealing.
    AudioDevice device({.headless = true, .voices = 3});
    std::vector<AudioSource*> sources;
    auto clip = Fixture("punch");
    auto loop = Fixture("hum_loop");
    for (int i = 0; i < 6; ++i) {
        auto* s = GameObject::Create("s")->AddComponent<AudioSource>();
        // Even sources loop the hum and odd ones play the punch once, so both long-held voices and
        // voices that run out take part. The priorities 100 to 105 all differ.
        s->clip = i % 2 ? clip : loop;
        s->loop = i % 2 == 0;
        s->priority = 100 + i;
        sources.push_back(s);
    }
    // Room for 512 stereo frames, allocated before counting starts.
    std::vector<float> block(2 * 512);
    // Warm up: every source once through its paths.
    for (AudioSource* s : sources) {
        s->Play();
        s->Advance(0.02f);
        s->Stop();
    }

    // Counting starts only after the warm-up, so memory obtained on first use is not held against
    // the steady state.
    testsupport::AllocationCounter counter;
    for (int frame = 0; frame < 300; ++frame) {
        // Six sources against seven actions: the two cycles only line up again after 42 frames, so
        // each source meets each action, about seven times over in 300 frames.
        AudioSource* s = sources[static_cast<size_t>(frame) % sources.size()];
        switch (frame % 7) {
            case 0:
                s->Play();
                break;
            case 1:
                s->Pause();
                break;
            case 2:
                s->UnPause();
                break;
            case 3:
                // 0.1 s is 4.5 frames, and this source's next turn is six frames away, so the fade
                // reaches its end and takes the Stop path.
                s->FadeVolume(0.0f, 0.1f, FadeEnd::Stop);
                break;
            case 4:
                // A finished fade leaves the volume at 0, so it is set back before Play. Otherwise
                // the source would run unheard.
                s->CancelFade();
                s->volume = 1.0f;
                s->Play();
                break;
            case 5:
                s->SetTime(0.05f);
                break;
            default:
                s->Stop();
                break;
        }
        // The runtime is never stepped here. Advancing by hand keeps the count to the audio code,
        // and advancing all sources lets waiting ones pick up freed voices.
        for (AudioSource* each : sources) each->Advance(1.0f / 45.0f);
        device.Render(block.data(), 512);
    }
    // Stopped before the checks, since the test framework may allocate on its own.
    counter.Stop();
    EXPECT_EQ(counter.count(), 0);
    // Without this, a run in which nothing played would also count zero allocations and pass.
    EXPECT_GT(device.activeVoiceCount(), 0) << "sounds really played";
}

}  // namespace
}  // namespace engine
