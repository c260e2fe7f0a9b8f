#pragma once
// Owner of the player's progress for the whole run. The record lives in `saveData`; every change
// marks it dirty and the next per-frame Update writes it, encrypted, under "SAVE_GAME_DATA". The
// small settings live as plain integers beside it: "SoundOn", "MusicOn", "GAME_DIFF", and the
// volumes of effects and music, "SoundVolume" and "MusicVolume" (0 to 100).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/game_enums.h"
#include "common/singleton_mono.h"
#include "engine/core/local_date.h"
#include "engine/core/routine.h"
#include "services/game_save_data.h"

namespace auraduel {

class DataManager : public SingletonMono<DataManager> {
  public:
    static constexpr const char* kSaveKey = "SAVE_GAME_DATA";
    static constexpr const char* kSoundOnKey = "SoundOn";
    static constexpr const char* kMusicOnKey = "MusicOn";
    static constexpr const char* kGameDiffKey = "GAME_DIFF";
    static constexpr const char* kSoundVolumeKey = "SoundVolume";
    static constexpr const char* kMusicVolumeKey = "MusicVolume";
    static constexpr int kMaxVolume = 100;
    // Stored texts of this length or less are no record: a new player.
    static constexpr size_t kMinRecordLength = 10;

    // Called when the music setting changes: true to start the menu music, false to stop all
    // music. The menu audio service installs it when it starts; until then the setting is only
    // stored.
    static inline std::function<void(bool musicOn)> musicSwitch;
    // Called after any sound setting changed (on/off switches and volumes): the program's
    // sound output installs it to follow the settings at once.
    static inline std::function<void()> soundSettingsChanged;

    bool _dirty = false;
    GameSaveData saveData;

    bool IsSoundOn() const;
    void SetIsSoundOn(bool on);
    bool IsMusicOn() const;
    void SetIsMusicOn(bool on);
    // 0 (silent) to 100 (full), 100 for a new player; a stored value out of range reads as the
    // nearest end, and setting one stores it so.
    int SoundVolume() const;
    void SetSoundVolume(int volume);
    int MusicVolume() const;
    void SetMusicVolume(int volume);

    int money() const { return saveData.money; }
    void SetMoney(int value);

    void SetDirty() { _dirty = true; }

    // Boot step: loads the record, then waits one frame.
    engine::Routine DoInitalize();

    // Reads the stored record, or starts a new one. A stored record that cannot be read is kept
    // in a side file of the data folder ("SAVE_GAME_DATA.damaged-<n>.txt", one per distinct
    // damaged text) before a new record takes its place; a record with members of the wrong type
    // keeps its other members, and the side file keeps the whole original. The stored entry is
    // not overwritten until that copy exists.
    void LoadSaveGameData();
    // Stores the record and flushes the stored preferences.
    void SaveGameData();
    // Stores the record now if it changed (what cannot wait for the next frame: a battle's
    // outcome, money paid).
    void SaveNow();

    void AddMarl(int amount);
    void UnlockNewCharacter(int price, int warrior_id);
    bool IsUnlockCharacter(int warrior_id) const;
    void UpdateBossDamged(int currentBossHp);
    void LoadNewBoss();
    void UpdateChallenges();
    void UpdatePlayLog(bool isWin);
    void UpdateViewVideoCount();
    bool CanViewVideo() const;
    void UpdateDailyLogin(int day);

    // The daily reward can be collected on `today`: its day of the month differs from the last
    // collection's (so the 5th of one month blocks the 5th of the next when nothing was collected
    // in between), and it comes after the date of the last collection, kept in `lastLogin`, so a
    // clock set back never pays twice. A `lastLogin` that names no day counts as never.
    bool CanCollectDailyLogin(const engine::CalendarDate& today) const;
    // One more collection, made on `today`: its day of the month and its date are kept.
    void UpdateDailyLogin(const engine::CalendarDate& today);

    void SaveGameDiff();
    GAME_DIFFICULT GetGameDiff() const;

    // Ids of the warriors every player owns from the start (unlock_price 0), in table order.
    static std::vector<int> FreeWarriorIds();

  protected:
    void Update() override;

  private:
    std::optional<std::filesystem::path> CopyAside(const std::string& stored);
    void StartNewAfterDamage(const std::string& stored, const std::string& why);
    void KeepPartlyDamaged(const std::string& stored, const std::string& why);
    // Keeps the damaged `stored` text aside (or waits to) and logs one line: `what`, where the
    // copy is (after `copied`) or that it could not be made, then `next`.
    void SetAside(const std::string& stored, const std::string& what, const std::string& copied,
                  const std::string& next);
    bool KeepDamagedCopy();

    // A damaged stored record that still waits for its side copy; while set, the stored entry is
    // not replaced.
    std::optional<std::string> damagedStored_;
};

}  // namespace auraduel
