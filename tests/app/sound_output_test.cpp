// The program's mix: the sound settings as the device's categories, music under the effects,
// and a volume slider in loudness steps.
#include <gtest/gtest.h>

#include "app/sound_output.h"
#include "engine/audio/audio_device.h"
#include "engine/core/runtime.h"

namespace {

using auraduel::app::SoundOutput;
using engine::AudioCategory;

TEST(SoundOutput, SettingsMuteAndLevelTheCategoriesWithMusicUnderTheEffects) {
    engine::Runtime runtime;
    SoundOutput sound(runtime, false);
    engine::AudioDevice& d = sound.device();
    EXPECT_TRUE(d.limiterOn());

    // The two flags switch effects and music on, in that order. With the volumes left out, both
    // categories play at their full levels.
    sound.ApplySettings(true, true);
    EXPECT_FALSE(d.IsCategoryMuted(AudioCategory::Sfx));
    EXPECT_FALSE(d.IsCategoryMuted(AudioCategory::Music));
    EXPECT_FLOAT_EQ(d.CategoryVolume(AudioCategory::Sfx), SoundOutput::kEffectsLevel);
    EXPECT_FLOAT_EQ(d.CategoryVolume(AudioCategory::Music), SoundOutput::kMusicLevel);
    EXPECT_LE(SoundOutput::kMusicLevel, SoundOutput::kEffectsLevel * 0.5f) << "6 dB of headroom";

    // The volumes follow as percentages, effects first. The gain is the square of the slider's
    // share: 50 gives 0.5 x 0.5 = 0.25, which then scales the music level.
    sound.ApplySettings(false, true, 100, 50);
    EXPECT_TRUE(d.IsCategoryMuted(AudioCategory::Sfx));
    EXPECT_FLOAT_EQ(d.CategoryVolume(AudioCategory::Music), SoundOutput::kMusicLevel * 0.25f)
        << "half way is a quarter of the gain";
    sound.ApplySettings(true, false, 0, 100);
    EXPECT_TRUE(d.IsCategoryMuted(AudioCategory::Music));
    EXPECT_FLOAT_EQ(d.CategoryVolume(AudioCategory::Sfx), 0.0f);
    // Values outside 0 to 100 are held at the ends. Squaring alone would turn 140 into a gain of
    // 1.96 and -3 into a small positive one.
    EXPECT_FLOAT_EQ(SoundOutput::VolumeGain(140), 1.0f);
    EXPECT_FLOAT_EQ(SoundOutput::VolumeGain(-3), 0.0f);
}

}  // namespace
