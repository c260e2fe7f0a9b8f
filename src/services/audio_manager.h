#pragma once
// The menu sounds (back, click, choose, fight) and the background music (menu, battle). A
// persistent service of the boot scene; its records and clips are set on its object in the
// boot template (assets/Boot/GlobalData.json).
//
// The "SoundOn" and "MusicOn" settings are read on every request, so a switch takes effect at
// once and nothing has to be reset after a battle. A muted request plays nothing (and, for
// music, leaves `currentMusic` as it was).
//
// Template component "AudioManager", fields: "sounds" and "musics", arrays of records
// {"soundIndex" / "musicIndex": name or number, "clip": {"$asset": "Audio/Sfx/ui_click"},
//  "volume", "pitch"}.
#include <array>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "common/enum_names.h"
#include "common/singleton_mono.h"
#include "engine/core/object.h"

namespace engine {
class AudioClip;
class AudioSource;
class ComponentReader;
}  // namespace engine

namespace auraduel {

enum class MenuSoundIndex : int { None = -1, BACK = 0, CLICK = 4, CHOOSE = 5, FIGHT = 6 };
enum class MusicIndex : int { None = -1, MENU = 0, BATTLE = 4 };

template <>
struct EnumNames<MenuSoundIndex> {
    static constexpr std::string_view type = "MenuSoundIndex";
    static constexpr std::array<std::pair<std::string_view, MenuSoundIndex>, 5> values = {{
        {"None", MenuSoundIndex::None},
        {"BACK", MenuSoundIndex::BACK},
        {"CLICK", MenuSoundIndex::CLICK},
        {"CHOOSE", MenuSoundIndex::CHOOSE},
        {"FIGHT", MenuSoundIndex::FIGHT},
    }};
};

template <>
struct EnumNames<MusicIndex> {
    static constexpr std::string_view type = "MusicIndex";
    static constexpr std::array<std::pair<std::string_view, MusicIndex>, 3> values = {{
        {"None", MusicIndex::None},
        {"MENU", MusicIndex::MENU},
        {"BATTLE", MusicIndex::BATTLE},
    }};
};

// What a menu sound and a music record share: the clip, its level and the source it plays on.
struct ClipRecord {
    std::shared_ptr<const engine::AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    engine::Ref<engine::AudioSource> source;

  protected:
    // Keeps the source and gives it the clip, in that category.
    void Attach(engine::AudioSource* audioSource, bool music);
    // Volume and pitch from the record, then from the start.
    void Start();
    void ReadClip(engine::ComponentReader& reader);
};

struct MenuSound : ClipRecord {
    MenuSoundIndex soundIndex = MenuSoundIndex::None;

    MenuSound() { volume = 0.7f; }
    void SetSource(engine::AudioSource* audioSource) { Attach(audioSource, false); }
    void Play() { Start(); }
    void Deserialize(engine::ComponentReader& reader);
};

struct Music : ClipRecord {
    MusicIndex musicIndex = MusicIndex::None;

    // As MenuSound's, and the source loops.
    void SetSource(engine::AudioSource* audioSource) { Attach(audioSource, true); }
    // Cancels a fade still running on the source (it would otherwise stop the music it just
    // started), then plays from the start.
    void Play();
    void Deserialize(engine::ComponentReader& reader);
};

class AudioManager : public SingletonMono<AudioManager> {
  public:
    static constexpr float kFadeSeconds = 0.3f;

    std::vector<MenuSound> sounds;
    std::vector<Music> musics;
    MusicIndex currentMusic = MusicIndex::None;

    void PlaySound(MenuSoundIndex index);
    void PlayMusic(MusicIndex index);
    // The music recorded in currentMusic only.
    void StopMusic();
    // Fades currentMusic's source to silence over kFadeSeconds, then stops it. Nothing when no
    // music was ever started (music off since boot).
    void StopFadeMusic();

    // The first record of that index, or none.
    MenuSound* FindSound(MenuSoundIndex index);
    Music* FindMusic(MusicIndex index);

    void Deserialize(engine::ComponentReader& reader);

  protected:
    // Makes the sources ("sound_<i>", "music_<j>" under this object) and takes over
    // DataManager's music switch.
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace auraduel
