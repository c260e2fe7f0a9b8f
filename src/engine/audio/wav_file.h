#pragma once
// Writes a clip as a 16-bit PCM WAV file, so that authors can listen to a sound description
// (tools/render_sound) and tests can keep what they heard.
#include <filesystem>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

// False, with the reason in `error`, when the file cannot be written.
bool WriteWav(const AudioClip& clip, const std::filesystem::path& file, std::string& error);

}  // namespace engine
