#pragma once
// The content checker: proves that every battle the game can start has all it needs, and lists
// the fighters and stages of the tables whose assets have not been written yet.
//
// A fighter record (ConfigWarrior) is playable when its tuning asset "CharacterInfo/<config_asset>"
// exists, a stage record (ConfigBattleMap) when its template "Map/<template>" exists; the others
// are "to come". Every playable record is checked in full and each of its faults is an error:
// it can be picked on the selection screens. A record that a story stage, a boss or the default
// battle starts a battle with is an error when it is not playable; the rest are only listed.
//
//   engine::Resources::Instance().SetRoot(assets);
//   // ... register the game's components, as the program does at start-up ...
//   ContentReport report = CheckContent(options);
//   std::cout << report.ToString();
//   return report.ok() ? 0 : 1;
//
// The checker builds templates, so it runs inside an engine::Runtime of its own. It reads the
// assets through engine::Resources and empties its caches first, so that every failure is
// logged again and captured. What each rule checks is listed in docs/content.md.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AnimatorController;
class Transform;
}  // namespace engine

namespace auraduel {

struct CharacterInfo;

// One fault: what it belongs to, the asset at fault and what is wrong.
struct ContentFault {
    std::string subject;  // "fighter 10000000 Ryvan", "stage 1 Cinder Plateau", "battle setup"
    std::string asset;    // resource path (or "atlas/sprite") at fault
    std::string message;
    // "ERROR <subject>: <asset>: <message>"
    std::string ToString() const;
};

// A record whose assets are still to come and that no battle starts with.
struct ContentToCome {
    enum class Kind { Fighter, Stage };
    Kind kind = Kind::Fighter;
    int id = 0;
    std::string name;
    std::string asset;     // the asset that would make it playable
    std::string neededBy;  // modes not built yet that will start battles with it
    // "TO COME fighter 16000000 Quillon: CharacterInfo/quillon (needed by story stage 4 ...)"
    std::string ToString() const;
};

struct ContentReport {
    std::vector<ContentFault> errors;
    std::vector<ContentToCome> toCome;
    std::vector<int> playableFighters;  // warrior ids, table order
    std::vector<int> playableStages;    // map ids, table order

    bool ok() const { return errors.empty(); }
    // True when some error line contains `text` (tests).
    bool HasError(std::string_view text) const;
    // The errors, then the records to come, then one summary line; one line each.
    std::string ToString() const;
};

struct ContentCheckOptions {
    // Extra rules for a form's animator controller, run once the controller has every animation
    // state: the fighter templates ("Characters/PLAYER", "Characters/AI", as built) and the
    // strong rush's push time are passed for the rules that need them. Returns one line per
    // fault. Empty: only the states are checked.
    using ControllerRules = std::function<std::vector<std::string>(
        const engine::AnimatorController& controller, const CharacterInfo& info,
        const std::vector<const engine::Transform*>& fighterTemplates, float strongMovePushTime)>;
    ControllerRules controllerRules;

    // Where the fighters' pictures are looked up. Empty functions: engine::SpriteLibrary, after
    // building `artCatalog` with ArtLibrary as boot does (its failures are errors) when
    // the avatar atlas is not registered yet.
    std::function<bool(std::string_view atlas)> hasAtlas;
    std::function<bool(std::string_view atlas, std::string_view sprite)> hasSprite;
    std::string artCatalog = "Art/Catalog";
    std::string avatarAtlas = "avatars";       // small pictures (HUD, selection lists)
    std::string fullAvatarAtlas = "fullbody";  // full-size pictures (selection screens)
    std::string placeholderSprite = "000000";  // shown for a fighter without a picture
    std::string mapAtlas = "maps";             // stage previews, by the record's image name

    // Battles that can be started without the tables' say: the command line's default match.
    struct Battle {
        int playerId = 0;
        int npcId = 0;
        int mapId = 0;
    };
    std::vector<Battle> defaultBattles = {DefaultBattle()};

    // The story and boss modes start battles from their tables, so the fighters and stages they
    // name must be complete. Off, they are listed as to come (with who needs them) instead of
    // being errors: for content still being written.
    bool tableModesStartBattles = true;
    static Battle DefaultBattle();
};

ContentReport CheckContent(const ContentCheckOptions& options = {});

}  // namespace auraduel
