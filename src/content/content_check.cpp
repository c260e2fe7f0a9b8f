/*
 * Walks the game's content tables and the assets they name, and gathers broken or still absent
 * ones into a ContentReport instead of stopping at the first. CheckContent empties the resource
 * caches, opens a runtime and lets Checker::Run go through the tables, the shared templates, the
 * picture atlases, the fighters and the stages. That order matters: references from the tables
 * decide whether an absent asset is an error or "to come", and the shared templates supply the
 * node trees and push time that the animation rules are given later. Loader messages reach the
 * report through FaultLog, which takes over the log sink while a load or build runs.
 */
#include "content/content_check.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "art/art_library.h"
#include "battle/auto_destroy_fx.h"
#include "battle/auto_play_audio.h"
#include "battle/battle_runner.h"
#include "battle/ingame_global_setting.h"
#include "battle/map_info.h"
#include "common/enum_names.h"
#include "common/game_config.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/resources.h"
#include "fighter/animation_index.h"
#include "fighter/base_character.h"
#include "fighter/character_info.h"
#include "services/config_tables.h"
#include "skills/base_skill.h"
#include "skills/energy_ball.h"
#include "skills/energy_beam.h"
#include "skills/ki_blast.h"

namespace auraduel {

namespace {

// Replaces the first "{0}" only; a pattern without one comes back unchanged.
std::string Fill(const char* pattern, const std::string& value) {
    std::string out = pattern;
    if (const auto at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, value);
    return out;
}

// Log lines of warning level and above written while it lives; the game's loaders report what
// is wrong with an asset there and nowhere else.
class FaultLog {
  public:
    FaultLog() {
        // The sink captures this, so the object must stay where it was made; the deleted copy
        // operations also rule out moves. Captured lines are not passed on to the previous sink,
        // and lines below warning level are dropped.
        previous_ = engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            if (level >= engine::LogLevel::Warning) lines_.emplace_back(line);
        });
    }
    // Puts back the sink found at construction. Nested instances must therefore end in reverse
    // order, as scoped locals do; otherwise the sink of a dead object could be restored.
    ~FaultLog() { engine::Log::SetSink(std::move(previous_)); }
    FaultLog(const FaultLog&) = delete;
    FaultLog& operator=(const FaultLog&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    // The captured lines joined with " | ", or `otherwise` when there are none.
    std::string Text(std::string_view otherwise = "") const {
        if (lines_.empty()) return std::string(otherwise);
        std::string out;
        for (const std::string& l : lines_) out += (out.empty() ? "" : " | ") + l;
        return out;
    }

  private:
    std::vector<std::string> lines_;
    engine::Log::Sink previous_;
};

// Who starts a battle with a record: "story stage 3 \"A Rival's Grin\"", "boss 1", ...
using References = std::map<int, std::vector<std::string>>;

// Names at most four references and counts the rest: six of them read "a, b, c, d and 2 more".
std::string JoinReferences(const std::vector<std::string>& refs) {
    std::string out;
    const size_t shown = std::min<size_t>(refs.size(), 4);
    for (size_t i = 0; i < shown; ++i) out += (i ? ", " : "") + refs[i];
    if (refs.size() > shown) out += " and " + std::to_string(refs.size() - shown) + " more";
    return out;
}

// Carries one run from table loading to the last stage. It keeps references to the options and the
// report, so both must outlive it, and pointers to nodes built during the run, so the runtime must
// too.
class Checker {
  public:
    Checker(const ContentCheckOptions& options, ContentReport& report)
        : options_(options), report_(report), res_(engine::Resources::Instance()) {}

    void Run() {
        // The later steps use warriors_ and maps_ without testing them, so the run ends here when
        // either failed to load.
        if (!LoadTables()) return;
        // Must come before the fighter and stage checks: they look up these references to tell an
        // error from content still to come.
        CollectReferences();
        // Fills fighterTemplates_ and strongMovePushTime_, which CheckController hands to the
        // animation rules for each fighter.
        CheckSharedTemplates();
        // Builds the pictures and notes absent atlases, so it has to run before anything looks up
        // a sprite by fighter or stage.
        CheckPlaceholders();
        for (const ConfigWarriorRecord& w : warriors_->records) CheckFighter(w);
        for (const ConfigBattleMapRecord& m : maps_->records) CheckStage(m);
    }

  private:
    void Error(std::string subject, std::string asset, std::string message) {
        report_.errors.push_back({std::move(subject), std::move(asset), std::move(message)});
    }

    // Loads a table from the path its type declares. The FaultLog is in place before the load, so
    // a failure is reported in the loader's own words, or with the fixed text when it logged
    // nothing.
    template <class Table>
    std::shared_ptr<const Table> LoadTable() {
        const std::string path(Table::kResourcePath);
        FaultLog log;
        std::shared_ptr<const Table> table = res_.Load<Table>(path);
        if (!table) Error("tables", path, log.Text("the table does not load"));
        return table;
    }

    bool LoadTables() {
        // Each table is loaded whatever became of the one before, so one run reports every table
        // that fails.
        warriors_ = LoadTable<ConfigWarrior>();
        powers_ = LoadTable<ConfigWarriorPower>();
        challenges_ = LoadTable<ConfigChallenges>();
        bosses_ = LoadTable<ConfigBoss>();
        maps_ = LoadTable<ConfigBattleMap>();
        // The result is not kept; the load is made for the error it may report.
        LoadTable<ConfigGameMode>();
        // Without the fighters or the stages there is nothing to walk; the other tables only
        // add references.
        return warriors_ && maps_;
    }

    // `starts`: the reference starts a battle today; otherwise it only plans one (a mode that is
    // not built yet), which makes a missing asset "to come" rather than an error.
    void AddFighterRef(int id, std::string who, bool starts = true) {
        // An id without a record is an error even for a planned battle, and it is not stored. The
        // reference maps therefore hold ids with records only.
        if (!warriors_->GetRecord(id)) {
            Error("battle", std::string(ConfigWarrior::kResourcePath),
                  who + " starts a battle with fighter " + std::to_string(id) +
                      ", which has no record");
            return;
        }
        std::vector<std::string>& refs = (starts ? fighterRefs_ : plannedFighterRefs_)[id];
        // One battle can name the same fighter on both sides, and the same text then arrives twice
        // in a row. Comparing with the last entry keeps it once.
        if (refs.empty() || refs.back() != who) refs.push_back(std::move(who));
    }
    void AddStageRef(int id, std::string who, bool starts = true) {
        if (!maps_->GetRecord(id)) {
            Error(
                "battle", std::string(ConfigBattleMap::kResourcePath),
                who + " starts a battle on stage " + std::to_string(id) + ", which has no record");
            return;
        }
        // operator[] creates the list on the first reference to a stage. Started and planned
        // references stay apart because only the first kind turns an absent template into an
        // error.
        std::vector<std::string>& refs = (starts ? stageRefs_ : plannedStageRefs_)[id];
        if (refs.empty() || refs.back() != who) refs.push_back(std::move(who));
    }
    // Gives an empty text when nothing plans the id, and ContentToCome::ToString then leaves out
    // its "needed by" part.
    std::string PlannedBy(const References& planned, int id) const {
        const auto it = planned.find(id);
        return it == planned.end() ? std::string() : JoinReferences(it->second);
    }

    void CollectReferences() {
        // A table that failed to load is null here and adds no references; its own error is
        // already in the report.
        if (challenges_) {
            for (const ConfigChallengesRecord& c : challenges_->records) {
                // Stages are shown to the player from 1.
                const std::string who =
                    "story stage " + std::to_string(c.id + 1) + " \"" + c.name + "\"";
                // With this option off, the table's battles count as planned, so an absent asset
                // is listed as "to come" instead of as an error.
                const bool starts = options_.tableModesStartBattles;
                AddFighterRef(c.player_id, who, starts);
                AddFighterRef(c.enemy_id, who, starts);
                AddStageRef(c.map_id, who, starts);
            }
        }
        if (bosses_) {
            // The boss record's map is not read: the player picks the stage.
            for (const ConfigBossRecord& b : bosses_->records) {
                // Shown from 1 like the story stages: the record with id 0 reads "boss 1".
                AddFighterRef(b.boss_id, "boss " + std::to_string(b.id + 1),
                              options_.tableModesStartBattles);
            }
        }
        // Default battles count as started whatever tableModesStartBattles says, because `starts`
        // keeps its default of true.
        for (const ContentCheckOptions::Battle& b : options_.defaultBattles) {
            AddFighterRef(b.playerId, "the default battle");
            AddFighterRef(b.npcId, "the default battle");
            AddStageRef(b.mapId, "the default battle");
        }
    }

    // Builds a template and reports every warning or error line it logs. With
    // `spritesApart`, the renderers' missing sprites are left to the caller, which checks
    // every sprite the template names.
    engine::GameObject* Build(const std::string& subject, const std::string& path,
                              bool spritesApart = false) {
        // Stays in place until the function returns, so its lines can still be read after the
        // object is built.
        FaultLog log;
        engine::GameObject* go = res_.Instantiate(path);
        if (!go) {
            Error(subject, path, log.Text("the template does not build"));
            return nullptr;
        }
        // A sprite drawn by several nodes is one fault.
        std::set<std::string> seen;
        for (const std::string& line : log.lines()) {
            // Tests for the prefix only, so any other renderer message is still reported.
            if (spritesApart && line.rfind("SpriteRenderer: sprite '", 0) == 0) continue;
            if (seen.insert(line).second) Error(subject, path, line);
        }
        // The object stays alive in the runtime. Skill and effect checks destroy theirs after use,
        // while fighter templates and stages stay until the runtime ends.
        return go;
    }

    // Every sprite a stage draws, and its preview on the stage lists.
    void CheckStagePictures(const std::string& subject, const ConfigBattleMapRecord& m,
                            engine::GameObject& stage) {
        // The stage's own sprites are looked up only when the caller answers for atlases or an art
        // catalog is named. When the catalog was not found, BuildPictures has already reported
        // that once.
        if (!noPictures_ && (options_.hasAtlas || !options_.artCatalog.empty())) {
            std::set<std::string> named;
            std::vector<engine::SpriteRenderer*> renderers;
            stage.GetComponentsInChildren(renderers, true);
            for (const engine::SpriteRenderer* r : renderers) {
                const std::string& p = r->spritePath();
                // A sprite shared by several renderers is looked up once per stage, and renderers
                // without a path are passed over.
                if (p.empty() || !named.insert(p).second) continue;
                // The path splits at its first slash: "Map/Sky/Far" asks the atlas "Map" for the
                // sprite "Sky/Far". A path without a slash counts as a missing picture.
                const size_t slash = p.find('/');
                if (slash == std::string::npos ||
                    !HasSprite(p.substr(0, slash), p.substr(slash + 1))) {
                    Error(subject, p, "the stage's picture is missing");
                }
            }
        }
        // The first stage to find the preview atlas absent reports it and adds it to the set;
        // later stages stop here instead of repeating the error.
        if (missingAtlases_.count(options_.mapAtlas)) return;
        if (!HasAtlas(options_.mapAtlas)) {
            Error("stage pictures", options_.mapAtlas,
                  "no sprite atlas of that name is registered");
            missingAtlases_.insert(options_.mapAtlas);
            return;
        }
        if (!HasSprite(options_.mapAtlas, m.image)) {
            Error(subject, options_.mapAtlas + "/" + m.image,
                  "the stage's preview for the stage lists is missing");
        }
    }

    // Builds the templates that fights have in common and keeps what later checks need from them.
    // A failed build is reported by Build and skipped, so the remaining templates are still looked
    // at.
    void CheckSharedTemplates() {
        const std::string subject = "battle setup";
        for (const char* path : {GameConfig::PLAYER_TEMPLATE_PATH, GameConfig::NPC_TEMPLATE_PATH}) {
            engine::GameObject* go = Build(subject, path);
            if (!go) continue;
            if (!go->GetComponent<BaseCharacter>()) {
                Error(subject, path, "the template's root carries no fighter component");
            }
            // Kept even when the fighter component is absent, since the animation rules take the
            // node tree. The object must not be destroyed here: the pointer is used for each
            // fighter afterwards.
            fighterTemplates_.push_back(&go->transform());
        }
        const std::string settingsPath = "InGame/IngameGlobalSetting";
        if (engine::GameObject* go = Build(subject, settingsPath)) {
            const IngameGlobalSetting* s = go->GetComponent<IngameGlobalSetting>();
            if (!s) {
                Error(subject, settingsPath, "the template carries no IngameGlobalSetting");
            } else {
                if (s->pushData.empty()) Error(subject, settingsPath, "pushData is empty");
                // The count must match exactly; too many AI levels are reported just as too few
                // are.
                if (s->botSettingData.size() != static_cast<size_t>(kBotLevelCount)) {
                    Error(subject, settingsPath,
                          "botSettingData has " + std::to_string(s->botSettingData.size()) +
                              " AI levels, not " + std::to_string(kBotLevelCount));
                }
                // The push time is read only when there is push data to look in; otherwise
                // strongMovePushTime_ stays 0.
                if (!s->pushData.empty()) {
                    strongMovePushTime_ = s->GetMoveData(PushType::STRONG_MOVE).pushTime;
                }
            }
        }
    }

    // A callback in the options replaces the sprite library, so a caller can answer without any
    // pictures being built. HasSprite tests its own callback separately, so a caller that supplies
    // one without the other mixes the two sources.
    bool HasAtlas(const std::string& atlas) const {
        if (options_.hasAtlas) return options_.hasAtlas(atlas);
        return engine::SpriteLibrary::Instance().GetAtlas(atlas) != nullptr;
    }
    bool HasSprite(const std::string& atlas, const std::string& sprite) const {
        if (options_.hasSprite) return options_.hasSprite(atlas, sprite);
        return engine::SpriteLibrary::Instance().FindSprite(atlas, sprite) != nullptr;
    }

    // The pictures are made from the art catalog at boot; build it unless someone has.
    void BuildPictures() {
        // Nothing is built when the caller answers for atlases itself or names no catalog.
        if (options_.hasAtlas || options_.artCatalog.empty()) return;
        if (engine::SpriteLibrary::Instance().GetAtlas(options_.avatarAtlas)) return;
        const std::string subject = "fighter pictures";
        // Without the catalog none of its pictures can be found. Marking the three atlases as
        // missing and setting noPictures_ leaves one error here instead of one for each fighter
        // and stage.
        if (!res_.Exists(options_.artCatalog)) {
            Error(subject, options_.artCatalog,
                  "no art catalog, so no fighter has an avatar or a full-size picture");
            missingAtlases_.insert(options_.avatarAtlas);
            missingAtlases_.insert(options_.fullAvatarAtlas);
            missingAtlases_.insert(options_.mapAtlas);
            noPictures_ = true;
            return;
        }
        FaultLog log;
        ArtLibrary::Instance().Clear();
        ArtLibrary::Instance().LoadCatalog(options_.artCatalog);
        // The catalog's load is judged by its log alone: each captured warning or error becomes an
        // entry in the report.
        for (const std::string& line : log.lines()) Error(subject, options_.artCatalog, line);
    }

    void CheckPlaceholders() {
        BuildPictures();
        for (const std::string* atlas : {&options_.avatarAtlas, &options_.fullAvatarAtlas}) {
            // BuildPictures may already have reported the atlas together with the absent catalog.
            if (missingAtlases_.count(*atlas)) continue;
            if (!HasAtlas(*atlas)) {
                Error("fighter pictures", *atlas, "no sprite atlas of that name is registered");
                // Marks the atlas as reported, so CheckPictures does not repeat the fault for each
                // fighter.
                missingAtlases_.insert(*atlas);
                continue;
            }
            if (!HasSprite(*atlas, options_.placeholderSprite)) {
                Error("fighter pictures", *atlas + "/" + options_.placeholderSprite,
                      "the placeholder picture is missing");
            }
        }
    }

    // A fighter is playable when its tuning asset exists; a form reached by a transformation is
    // checked with its own record.
    bool FighterPlayable(const ConfigWarriorRecord& w) const {
        // Tests existence only. An asset that is there but does not load still counts as playable,
        // and CheckFighter reports the failed load.
        return res_.Exists(Fill(GameConfig::FIGHETR_CONFIG_PATH, w.config_asset));
    }

    // Settles first whether the fighter is there at all, then runs the separate checks on its
    // tuning. Each of them adds its own errors and returns, so a fault in the sounds, say, does
    // not hide one in the templates.
    void CheckFighter(const ConfigWarriorRecord& w) {
        const std::string subject = "fighter " + std::to_string(w.id) + " " + w.name;
        const std::string infoPath = Fill(GameConfig::FIGHETR_CONFIG_PATH, w.config_asset);
        if (!FighterPlayable(w)) {
            const auto refs = fighterRefs_.find(w.id);
            // Only a started battle makes the absent asset an error. A fighter that is merely
            // planned, or that nothing names, goes to the "to come" list along with whoever plans
            // it.
            if (refs != fighterRefs_.end()) {
                Error(subject, infoPath,
                      "no tuning asset, but a battle is started with it by " +
                          JoinReferences(refs->second));
            } else {
                report_.toCome.push_back({ContentToCome::Kind::Fighter, w.id, w.name, infoPath,
                                          PlannedBy(plannedFighterRefs_, w.id)});
            }
            return;
        }
        // Counted before the load, so a fighter whose asset fails to load appears both here and
        // among the errors.
        report_.playableFighters.push_back(w.id);

        std::shared_ptr<const CharacterInfo> info;
        {
            // The inner block ends this capture before the checks below, which open captures of
            // their own.
            FaultLog log;
            info = res_.Load<CharacterInfo>(infoPath);
            if (!info) {
                Error(subject, infoPath, log.Text("the tuning asset does not load"));
                return;
            }
        }
        CheckPower(subject, infoPath, *info);
        CheckTransform(subject, infoPath, *info);
        CheckController(subject, *info);
        for (HitDataIndexName missing : info->MissingHitRecords()) {
            Error(subject, infoPath,
                  "hitDataList has no record " + std::string(EnumToString(missing)));
        }
        CheckTemplates(subject, *info);
        CheckSounds(subject, *info);
        CheckPictures(subject, w);
    }

    void CheckPower(const std::string& subject, const std::string& infoPath,
                    const CharacterInfo& info) {
        // Without the power table there is nothing to compare with, and LoadTable has already
        // reported it.
        if (!powers_) return;
        // The base level, and the one above it that the boost item and a power-up reach.
        for (int level : {info.powerLv, info.powerLv + 1}) {
            if (!powers_->GetRecord(level)) {
                Error(subject, infoPath,
                      "powerLv " + std::to_string(info.powerLv) + ": " +
                          std::string(ConfigWarriorPower::kResourcePath) + " has no level " +
                          std::to_string(level));
            }
        }
    }

    void CheckTransform(const std::string& subject, const std::string& infoPath,
                        const CharacterInfo& info) {
        // The sound comparison further down applies only to a form that transforms, so a level of
        // 0 ends the check.
        if (info.transformLevel == 0) return;
        const ConfigWarriorRecord* next = warriors_->GetWarriorById(info.transformLevel);
        if (!next) {
            Error(subject, infoPath,
                  "transformLevel " + std::to_string(info.transformLevel) +
                      " names no fighter record (0 means no transformation)");
            return;
        }
        const std::string nextPath = Fill(GameConfig::FIGHETR_CONFIG_PATH, next->config_asset);
        // The form itself is playable but would turn into one that is not, so this is an error
        // here even though the next form may be listed as "to come" under its own record.
        if (!FighterPlayable(*next)) {
            Error(subject, infoPath,
                  "transforms into " + std::to_string(next->id) + " " + next->name +
                      ", whose tuning asset " + nextPath + " is still to come");
            return;
        }
        // The audio handle swaps the clips record by record after a transformation.
        std::shared_ptr<const CharacterInfo> nextInfo;
        {
            FaultLog quiet;  // the next form's own check reports why it does not load
            nextInfo = res_.Load<CharacterInfo>(nextPath);
        }
        if (!nextInfo) return;
        // Compared as sequences, not as sets: {A, B} and {B, A} differ although they hold the same
        // sounds. Only the indices are compared, so the two forms may name different clips.
        std::vector<SoundIndex> mine, theirs;
        for (const SoundData& s : info.soundData) mine.push_back(s.soundIndex);
        for (const SoundData& s : nextInfo->soundData) theirs.push_back(s.soundIndex);
        if (mine != theirs) {
            Error(subject, infoPath,
                  "soundData lists other sounds than the form it transforms into (" + nextPath +
                      "): both need the same indices in the same order");
        }
    }

    // Loads the form's controller, makes sure that every indexed state is there, and then hands it
    // to the rules in the options.
    void CheckController(const std::string& subject, const CharacterInfo& info) {
        const std::string path = "Animator/" + info.animatorController;
        std::shared_ptr<const engine::AnimatorController> controller;
        {
            FaultLog log;
            controller = res_.Load<engine::AnimatorController>(path);
            if (!controller) {
                Error(subject, path, log.Text("the animator controller does not load"));
                return;
            }
            // Reached only after a successful load, so warnings about a controller that did load
            // still count as errors.
            for (const std::string& line : log.lines()) Error(subject, path, line);
        }
        bool complete = true;
        for (const AnimationIndex::Entry& e : AnimationIndex::kAll) {
            if (!controller->FindState(e.hash)) {
                Error(subject, path, "no animation state \"" + std::string(e.stateName) + "\"");
                complete = false;
            }
        }
        // The timing rules read the clips of every state; a controller that lacks some is
        // reported by state alone.
        if (!complete || !options_.controllerRules) return;
        if (fighterTemplates_.empty()) return;  // reported with the templates
        // The callback returns one text per fault, and each becomes an error on the controller's
        // path. It is given all the fighter templates built earlier and the push time from the
        // shared settings.
        for (const std::string& line :
             options_.controllerRules(*controller, info, fighterTemplates_, strongMovePushTime_)) {
            Error(subject, path, line);
        }
    }

    // True when the template is there to look into.
    bool CheckTemplate(const std::string& subject, const std::string& field,
                       const std::string& path) {
        // Only asks whether the template can be read as a JSON object and builds nothing. The
        // tests go from an empty path to a path that does not exist to contents of the wrong kind,
        // and the first that fails is the one reported.
        if (path.empty()) {
            Error(subject, field, "names no template");
            return false;
        }
        if (!res_.Exists(path)) {
            Error(subject, path, "the template named by " + field + " is missing");
            return false;
        }
        FaultLog log;
        std::shared_ptr<const nlohmann::json> json = res_.LoadJson(path);
        if (!json || !json->is_object()) {
            Error(subject, path, log.Text("the template named by " + field + " is not an object"));
            return false;
        }
        return true;
    }

    // What a ki-move record's template must be.
    enum class Slot { None, Normal, Special, Ultimate };
    // What a template named for an effect must do: nothing, or go back to the pool by itself
    // (nobody returns it: the normal shot's flash, a hit effect, a prepare effect marked so).
    enum class Return { Any, Itself };
    // A template to look at, with the field that named it first, which the messages quote, and the
    // demands on it.
    struct Named {
        std::string field;
        std::string path;
        Slot slot = Slot::None;
        Return returns = Return::Any;
    };

    // Works in two passes. The first collects the templates the tuning names, with the demands of
    // each use merged; the second tests each file and then runs the checks its demands call for.
    void CheckTemplates(const std::string& subject, const CharacterInfo& info) {
        // Each template once, under the first field that names it, and again for each other
        // ki-move slot that fires it (a shot that is also the ultimate's projectile is wrong
        // there).
        std::vector<Named> named;
        // Merges a path that is already listed when the new use has no slot or the same slot. A
        // normal shot named again as a hit effect stays one entry, while the same shot named as
        // the ultimate's projectile gets a second entry and is checked against that slot too.
        const auto add = [&](const std::string& field, const std::string& path,
                             bool optional = false, Slot slot = Slot::None,
                             Return returns = Return::Any) {
            if (optional && path.empty()) return;
            for (Named& n : named) {
                if (n.path == path && !path.empty() && (slot == Slot::None || n.slot == slot)) {
                    // The demand is only ever raised: once one use needs the effect to go back by
                    // itself, a later use without that need does not take it away.
                    if (returns == Return::Itself) n.returns = Return::Itself;
                    return;
                }
            }
            named.push_back({field, path, slot, returns});
        };
        const auto selfIf = [](bool autoDestroy) {
            return autoDestroy ? Return::Itself : Return::Any;
        };
        const NormalMoveData& n = info.normalMoveData;
        const SpecialSkillData& sp = info.specialSkillData;
        const UltimateMoveData& u = info.ultimateMoveData;
        // Required fields are added without `optional`, so an empty path stays in the list and
        // reaches CheckTemplate.
        add("normalMoveData.projectile", n.projectile.template_, false, Slot::Normal);
        // The normal state never returns its flash.
        add("normalMoveData.particleFx", n.particleFx.template_, false, Slot::None, Return::Itself);
        add("ultimateMoveData.projectile", u.projectile.template_, false, Slot::Ultimate);
        for (size_t i = 0; i < u.prepareFx.size(); ++i) {
            add("ultimateMoveData.prepareFx[" + std::to_string(i) + "]", u.prepareFx[i].template_,
                false, Slot::None, selfIf(u.prepareFx[i].isAutoDestroy));
        }
        for (size_t i = 0; i < sp.projectile.size(); ++i) {
            add("specialSkillData.projectile[" + std::to_string(i) + "]",
                sp.projectile[i].template_, false, Slot::Special);
        }
        for (size_t i = 0; i < sp.prepareFx.size(); ++i) {
            add("specialSkillData.prepareFx[" + std::to_string(i) + "]", sp.prepareFx[i].template_,
                false, Slot::None, selfIf(sp.prepareFx[i].isAutoDestroy));
        }
        for (size_t i = 0; i < info.counterStateData.particleFx.size(); ++i) {
            add("counterStateData.particleFx[" + std::to_string(i) + "]",
                info.counterStateData.particleFx[i].template_);
        }
        const FighterEffectData& fx = info.effectData;
        // Pairs each field's name with a pointer to its item. The first element spells out
        // std::pair so that the list's type can be deduced; the others convert to it from plain
        // braces.
        for (const auto& [name, item] : {std::pair{"auraItem", &fx.auraItem},
                                         {"chargeKiGround1Item", &fx.chargeKiGround1Item},
                                         {"chargeKiGround2Item", &fx.chargeKiGround2Item},
                                         {"tranformAuraItem", &fx.tranformAuraItem},
                                         {"superAuraFx", &fx.superAuraFx},
                                         {"jumpFXItem", &fx.jumpFXItem},
                                         {"moveFXItem", &fx.moveFXItem},
                                         {"smokeFXItem", &fx.smokeFXItem},
                                         {"groundSmash", &fx.groundSmash},
                                         {"blockFxItem", &fx.blockFxItem}}) {
            // An item may name no template: the form shows nothing there.
            if (*item) add(std::string("effectData.") + name, (*item)->template_, true);
        }
        for (const HitData& h : info.hitDataList) {
            // A hit without an effect is allowed; one with an effect shows it and lets it go.
            add("hitDataList " + std::string(EnumToString(h.index)) + ".hitFx", h.hitFx, true,
                Slot::None, Return::Itself);
        }
        std::map<std::string, bool> present;  // path -> there to look into
        for (const Named& t : named) {
            // A path can be listed twice with different slots. The file is tested at its first
            // entry, and later entries reuse the answer.
            const auto [at, first] = present.try_emplace(t.path, false);
            if (first) at->second = CheckTemplate(subject, t.field, t.path);
            if (!at->second) continue;
            // The two checks are independent: a template that is both a projectile and a
            // self-returning effect goes through both.
            if (t.slot != Slot::None) CheckSkillTemplate(subject, t);
            if (t.returns == Return::Itself) CheckReturnsItself(subject, t);
        }
        CheckKiTimes(subject, info);
    }

    // A skill object's template: the component, its collider, the tag and the layer, a class
    // that strikes with the move's records, a beam's three parts with their pictures.
    void CheckSkillTemplate(const std::string& subject, const Named& t) {
        // Builds the template to look at real components, gathers as many faults as it finds and
        // destroys the object. Only an absent skill component ends it early, because the tests on
        // class and type need one.
        engine::GameObject* go = Build(subject, t.path);
        if (!go) return;
        const auto fault = [&](const std::string& what) {
            Error(subject, t.path, t.field + ": " + what);
        };
        const BaseSkill* skill = go->GetComponent<BaseSkill>();
        if (!skill) {
            fault("the template's root carries no skill component");
            engine::DestroyImmediate(go);
            return;
        }
        if (!go->GetComponent<engine::BoxCollider2D>()) fault("the root has no BoxCollider2D");
        if (!go->CompareTag(kKiMoveTag)) fault("the root is not tagged \"KI_MOVE\"");
        if (go->layer() != kSkillLayer) {
            fault("the root is on layer " + std::to_string(go->layer()) + ", not the skill layer " +
                  std::to_string(kSkillLayer));
        }
        // The class alone decides the kind: KiBlast is a normal shot, BeamFamily a beam, and any
        // other skill counts as a special. A new skill class is thus taken for a special unless it
        // derives from one of those two.
        const bool normal = dynamic_cast<const KiBlast*>(skill) != nullptr;
        const auto* beam = dynamic_cast<const BeamFamily*>(skill);
        const bool special = !normal && !beam;
        switch (t.slot) {
            case Slot::Normal:
                if (!normal) fault("a normal shot is a KiBlast (it strikes with NORMAL_MOVE)");
                break;
            case Slot::Special:
                if (!special) {
                    fault(
                        "a special's projectile is none of KiBlast and the beams (it strikes "
                        "with SPECIAL_SKILL_NORMAL / SPECIAL_SKILL_END)");
                }
                break;
            case Slot::Ultimate:
                if (!beam) fault("an ultimate fires a beam (it strikes with ULTIMATE_MOVE_1/0)");
                break;
            case Slot::None:
                break;
        }
        if (beam && skill->skillType != KI_MOVE_TYPE::KI_BEAM)
            fault("a beam's skillType is KI_BEAM");
        // Goes by the clash rule rather than the class or the slot, so it applies to whatever
        // skill reports ClashRule::Blast.
        if (skill->clashRule() == ClashRule::Blast && skill->skillType != KI_MOVE_TYPE::KI_BLAST) {
            fault("a ki blast's skillType is KI_BLAST");
        }
        // Depends on the class, not on the slot, so a beam named in the wrong slot has its parts
        // checked as well.
        if (beam) {
            const std::pair<const char*, engine::Transform*> parts[] = {
                {"startPoint", beam->startPoint},
                {"midPoint", beam->midPoint},
                {"endPoint", beam->endPoint}};
            for (const auto& [name, part] : parts) {
                // Looks in the part's children too, since the picture may be drawn below the
                // part's own node.
                const engine::SpriteRenderer* r =
                    part ? part->gameObject().GetComponentInChildren<engine::SpriteRenderer>(true)
                         : nullptr;
                // Three outcomes are told apart: no part, a part that draws nothing, and a part
                // whose picture is then looked up in its atlas.
                if (!part) {
                    fault(std::string("the beam has no ") + name);
                } else if (!r || r->spritePath().empty()) {
                    fault(std::string("the beam's ") + name + " draws no picture");
                } else {
                    CheckSkillPicture(subject, t, r->spritePath());
                }
            }
        }
        engine::DestroyImmediate(go);
    }

    // A picture a skill draws, when its atlas is registered (the pictures come from the catalog).
    void CheckSkillPicture(const std::string& subject, const Named& t, const std::string& p) {
        // Stays silent where it cannot judge: when the catalog is absent, when the path names no
        // atlas, or when that atlas is not registered. Stage pictures are held to more, as a path
        // without a slash is a fault there.
        if (noPictures_) return;
        const size_t slash = p.find('/');
        if (slash == std::string::npos) return;
        const std::string atlas = p.substr(0, slash);
        if (!HasAtlas(atlas)) return;
        if (!HasSprite(atlas, p.substr(slash + 1))) {
            Error(subject, p, t.field + ": the skill's picture is missing");
        }
    }

    // An effect nobody returns must go back by itself.
    void CheckReturnsItself(const std::string& subject, const Named& t) {
        // Either component is enough, and it may sit anywhere in the template. The object is built
        // for this one test and destroyed after it.
        engine::GameObject* go = Build(subject, t.path);
        if (!go) return;
        if (!go->GetComponentInChildren<AutoDestroyFX>(true) &&
            !go->GetComponentInChildren<AutoPlayAudio>(true)) {
            Error(subject, t.path,
                  t.field +
                      ": nobody returns this effect and it has no AutoDestroyFX or "
                      "AutoPlayAudio to go back by itself");
        }
        engine::DestroyImmediate(go);
    }

    // The ki moves' times: every spawn inside its state's time and the lists in order (each
    // record is spawned once only when they are), and a delayed release with something to
    // release.
    void CheckKiTimes(const std::string& subject, const CharacterInfo& info) {
        const std::string path = Fill(GameConfig::FIGHETR_CONFIG_PATH, info.configAsset);
        // The end itself is too late: with an endTime of 0.5, a spawn at 0.5 is reported and one
        // at 0.49 passes.
        const auto within = [&](const std::string& field, float time, float endTime) {
            if (time >= endTime) {
                Error(subject, path,
                      field + ".timeCreate " + Num(time) + " is not before the state's endTime " +
                          Num(endTime));
            }
        };
        // Works for any list whose records have a timeCreate. Each record is compared with the one
        // before it and equal times are allowed: 0.2, 0.2, 0.4 passes, while 0.4, 0.2 reports
        // index 1.
        const auto list = [&](const std::string& field, const auto& records, float endTime) {
            for (size_t i = 0; i < records.size(); ++i) {
                const std::string f = field + "[" + std::to_string(i) + "]";
                within(f, records[i].timeCreate, endTime);
                if (i > 0 && records[i].timeCreate < records[i - 1].timeCreate) {
                    Error(subject, path,
                          f + " comes before the record ahead of it (timeCreate " +
                              Num(records[i].timeCreate) + " < " + Num(records[i - 1].timeCreate) +
                              ")");
                }
            }
        };
        const NormalMoveData& n = info.normalMoveData;
        within("normalMoveData.projectile", n.projectile.timeCreate, n.endTime);
        within("normalMoveData.particleFx", n.particleFx.timeCreate, n.endTime);
        const SpecialSkillData& sp = info.specialSkillData;
        list("specialSkillData.projectile", sp.projectile, sp.endTime);
        list("specialSkillData.prepareFx", sp.prepareFx, sp.endTime);
        // An activeTime of 0 or less means there is no delayed release, so neither test applies.
        if (sp.activeTime > 0.0f) {
            if (sp.activeTime >= sp.endTime) {
                Error(subject, path,
                      "specialSkillData.activeTime " + Num(sp.activeTime) +
                          " is not before its endTime " + Num(sp.endTime));
            }
            // With the list in order the first projectile is the earliest, so testing it is
            // enough. One created exactly at activeTime is too late: with both at 0.6 the fault is
            // reported.
            if (sp.projectile.empty() || sp.projectile.front().timeCreate >= sp.activeTime) {
                Error(subject, path,
                      "specialSkillData.activeTime " + Num(sp.activeTime) +
                          ": no projectile is spawned before it, so the release finds none");
            }
        }
        const UltimateMoveData& u = info.ultimateMoveData;
        // The same limits hold for the ultimate, whose single projectile is tested alone and whose
        // effects are tested as a list.
        within("ultimateMoveData.projectile", u.projectile.timeCreate, u.endTime);
        list("ultimateMoveData.prepareFx", u.prepareFx, u.endTime);
    }

    // std::to_string writes six decimals; trailing zeros go first and then a bare point. 0.35
    // passes from "0.350000" to "0.35", and 10 from "10.000000" through "10." to "10": the point
    // stops the stripping before it reaches the whole number's own zero.
    static std::string Num(float v) {
        std::string s = std::to_string(v);
        while (s.size() > 1 && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }

    void CheckSounds(const std::string& subject, const CharacterInfo& info) {
        std::set<std::string> seen;
        for (const SoundData& s : info.soundData) {
            const std::string field =
                "soundData " + std::string(EnumToString(s.soundIndex)) + ".clip";
            // Tested before the duplicate filter, so each sound index without a clip gets its own
            // error.
            if (s.clip.empty()) {
                Error(subject, field, "names no sound");
                continue;
            }
            // A clip shared by several indices is checked once, and its error names the first
            // field that used it.
            if (!seen.insert(s.clip).second) continue;
            if (!res_.Exists(s.clip)) {
                Error(subject, s.clip, "the sound named by " + field + " is missing");
                continue;
            }
            FaultLog log;
            // Loading as an AudioClip finds a file that is there but cannot be used, which the
            // existence test above does not show.
            if (!res_.Load<engine::AudioClip>(s.clip)) {
                Error(subject, s.clip, log.Text("the sound named by " + field + " does not load"));
            }
        }
    }

    void CheckPictures(const std::string& subject, const ConfigWarriorRecord& w) {
        // Pairs each atlas with the sprite the fighter's record asks of it.
        const std::pair<const std::string*, std::string> wanted[] = {
            {&options_.avatarAtlas, w.GetAvatar()},
            {&options_.fullAvatarAtlas, w.GetFullAvatar()},
        };
        for (const auto& [atlas, sprite] : wanted) {
            if (missingAtlases_.count(*atlas)) continue;  // reported once, for the atlas
            if (!HasSprite(*atlas, sprite)) {
                Error(subject, *atlas + "/" + sprite, "the fighter's picture is missing");
            }
        }
    }

    // Makes the same split as CheckFighter: an absent template is an error when a battle starts on
    // the stage and "to come" otherwise. A template that is there is built, and its pictures,
    // movement box and spawn points are checked.
    void CheckStage(const ConfigBattleMapRecord& m) {
        const std::string subject = "stage " + std::to_string(m.id) + " " + m.name;
        const std::string path = Fill(GameConfig::MAP_PATH, m.template_);
        if (!res_.Exists(path)) {
            const auto refs = stageRefs_.find(m.id);
            if (refs != stageRefs_.end()) {
                Error(subject, path,
                      "no stage template, but a battle is started on it by " +
                          JoinReferences(refs->second));
            } else {
                report_.toCome.push_back({ContentToCome::Kind::Stage, m.id, m.name, path,
                                          PlannedBy(plannedStageRefs_, m.id)});
            }
            return;
        }
        // Listed as playable because its template exists; faults found below do not take it off
        // the list.
        report_.playableStages.push_back(m.id);
        // The last argument leaves missing sprites out of the build's errors, because
        // CheckStagePictures looks up each named sprite itself.
        engine::GameObject* go = Build(subject, path, true);
        if (!go) return;
        CheckStagePictures(subject, m, *go);
        const MapInfo* map = go->GetComponent<MapInfo>();
        if (!map) {
            Error(subject, path, "the template's root carries no MapInfo");
            return;
        }
        if (!map->p1SpawmPoint) Error(subject, path, "MapInfo has no p1SpawmPoint");
        if (!map->p2SpawmPoint) Error(subject, path, "MapInfo has no p2SpawmPoint");
        // Written as a negated "less than" so that equal limits, and a limit that is not a number,
        // count as an empty box too.
        if (!(map->limitMoveleft < map->limitMoveRight) ||
            !(map->limitMoveBottom < map->limitMoveTop)) {
            Error(subject, path,
                  "MapInfo's movement box is empty (needs limitMoveleft < limitMoveRight and "
                  "limitMoveBottom < limitMoveTop)");
            // Every spawn point would lie outside an empty box, so testing them would only repeat
            // this fault.
            return;
        }
        const std::pair<const engine::Ref<engine::GameObject>*, const char*> spawns[] = {
            {&map->p1SpawmPoint, "p1SpawmPoint"}, {&map->p2SpawmPoint, "p2SpawmPoint"}};
        for (const auto& [spawn, name] : spawns) {
            // An unset spawn point has been reported above and has no position to read.
            if (!*spawn) continue;
            const engine::Vector3 p = (*spawn)->transform().position();
            // The border counts as inside: with limits of -8 and 8, a point at x = 8 passes and
            // one at 8.1 is reported.
            if (p.x < map->limitMoveleft || p.x > map->limitMoveRight ||
                p.y < map->limitMoveBottom || p.y > map->limitMoveTop) {
                Error(subject, path, std::string(name) + " lies outside the movement box");
            }
        }
    }

    const ContentCheckOptions& options_;
    ContentReport& report_;
    engine::Resources& res_;
    std::shared_ptr<const ConfigWarrior> warriors_;
    std::shared_ptr<const ConfigWarriorPower> powers_;
    std::shared_ptr<const ConfigChallenges> challenges_;
    std::shared_ptr<const ConfigBoss> bosses_;
    std::shared_ptr<const ConfigBattleMap> maps_;
    // Keyed by record id. The two maps of started battles decide between an error and "to come";
    // the two planned ones only supply the "needed by" text.
    References fighterRefs_;
    References stageRefs_;
    References plannedFighterRefs_;
    References plannedStageRefs_;
    // Points into objects owned by the runtime that CheckContent opens, so it is valid during the
    // run only. Empty when no fighter template could be built, in which case CheckController
    // leaves the timing rules out.
    std::vector<const engine::Transform*> fighterTemplates_;
    float strongMovePushTime_ = 0.0f;
    bool noPictures_ = false;  // no art catalog: one error said it all
    // Atlases whose absence is already in the report; lookups in them are skipped.
    std::set<std::string> missingAtlases_;
};

}  // namespace

// HasError searches this text, so a change to its wording or order can change what callers match.
std::string ContentFault::ToString() const {
    return "ERROR " + subject + ": " + asset + ": " + message;
}

std::string ContentToCome::ToString() const {
    std::string line = std::string("TO COME ") + (kind == Kind::Fighter ? "fighter " : "stage ") +
                       std::to_string(id) + " " + name + ": " + asset;
    if (!neededBy.empty()) line += " (needed by " + neededBy + ")";
    return line;
}

// Searches the whole line, so a text may match the subject, the asset or the message, or run
// across them. "To come" entries are not searched, and an empty text matches as soon as there is
// one error.
bool ContentReport::HasError(std::string_view text) const {
    return std::any_of(errors.begin(), errors.end(), [&](const ContentFault& f) {
        return f.ToString().find(text) != std::string::npos;
    });
}

// Lists the errors, then what is to come, and ends with a summary line that is written even when
// both lists are empty.
std::string ContentReport::ToString() const {
    std::string out;
    for (const ContentFault& f : errors) out += f.ToString() + "\n";
    for (const ContentToCome& t : toCome) out += t.ToString() + "\n";
    size_t fightersToCome = 0, stagesToCome = 0;
    // The conditional yields one of the two counters itself, not a copy, so the addition lands on
    // the one chosen.
    for (const ContentToCome& t : toCome) {
        (t.kind == ContentToCome::Kind::Fighter ? fightersToCome : stagesToCome) += 1;
    }
    out += std::to_string(errors.size()) +
           " errors; fighters: " + std::to_string(playableFighters.size()) + " playable, " +
           std::to_string(fightersToCome) +
           " to come; stages: " + std::to_string(playableStages.size()) + " playable, " +
           std::to_string(stagesToCome) + " to come\n";
    return out;
}

// The values go in the order player, opponent, map, which must match the order of Battle's fields.
ContentCheckOptions::Battle ContentCheckOptions::DefaultBattle() {
    return {BattleRunner::kDefaultPlayer, BattleRunner::kDefaultEnemy, BattleRunner::kDefaultMap};
}

// Entry point of the check. Faults come back in the report, and the resource caches are emptied
// both before and after the run, so a caller must not count on resources cached earlier.
ContentReport CheckContent(const ContentCheckOptions& options) {
    ContentReport report;
    // Every load below must log its failure again, so nothing may come from the caches.
    engine::Resources::Instance().UnloadAll();
    {
        // The templates are built in a runtime of the checker's own and die with it.
        engine::Runtime runtime;
        // The checker is a temporary that dies at the end of this statement, before the runtime
        // does, so its node pointers never outlive the nodes.
        Checker(options, report).Run();
    }
    // Comes after the block so that the built objects are gone before the resources they were made
    // from are unloaded.
    engine::Resources::Instance().UnloadAll();
    return report;
}

}  // namespace auraduel
