#pragma once
// The sound card (or a silent device headless) and the music channel. The player's sound and
// music settings mute their categories once the save has been read (ApplySettings).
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

    void ApplySettings(bool soundOn, bool musicOn);
    // Loops music on the music channel (muted while the player's music setting is off).
    void PlayMusic(const std::string& clipPath);

  private:
    engine::Runtime& runtime_;
    std::unique_ptr<engine::AudioDevice> audio_;
    engine::GameObject* music_ = nullptr;
};

}  // namespace auraduel::app
