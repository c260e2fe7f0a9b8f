#pragma once
// The sound card (or a silent device headless) and the music channel. The player's sound and
// music settings mute and level their categories once the save has been read (ApplySettings),
// and again whenever a setting changes.
//
// The mix: effects a little under full level, music 6 dB under them, so a blow always cuts through
// the score; the device's limiter catches what still adds up past its ceiling. A volume slider
// moves in loudness steps: its gain is the square of its fraction (half way is about -12 dB).
#include <memory>
#include <string>

namespace engine {
class AudioDevice;
class GameObject;
class Runtime;
}  // namespace engine

namespace auraduel::app {

class SoundOutput {
  public:
    // `sound`: open the sound card; false keeps the run silent.
    SoundOutput(engine::Runtime& runtime, bool sound);
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    static constexpr float kEffectsLevel = 0.8f;  // 2 dB of headroom before the limiter
    static constexpr float kMusicLevel = 0.4f;    // 6 dB under the effects

    // Volumes 0 to 100 (the settings' "SoundVolume" and "MusicVolume").
    void ApplySettings(bool soundOn, bool musicOn, int soundVolume = 100, int musicVolume = 100);
    // The gain a volume of 0..100 gives a category at full level.
    static float VolumeGain(int volume);
    engine::AudioDevice& device() { return *audio_; }
    // Loops music on the music channel (muted while the player's music setting is off).
    void PlayMusic(const std::string& clipPath);

  private:
    engine::Runtime& runtime_;
    std::unique_ptr<engine::AudioDevice> audio_;
    engine::GameObject* music_ = nullptr;
};

}  // namespace auraduel::app
