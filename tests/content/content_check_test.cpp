// The content checker on a small complete content set (tests/fixtures/content_check/base), on
// broken copies of it where each rule must fire (cases/*.json: files removed, JSON patches
// applied, pictures taken away), and on the shipped assets, which must start every battle.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "art/art_library.h"
#include "art_painter_version.h"
#include "content/content_check.h"
#include "content/content_check_rules.h"
#include "engine/resources/resources.h"
#include "fighter/character_info.h"
#include "game/register_game.h"

using namespace auraduel;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Turns on only the story and boss tables as battle starts. The other options keep their defaults,
// and the default battle is among them, since several expected lines below name it.
ContentCheckOptions FullGame() {
    ContentCheckOptions options;
    options.tableModesStartBattles = true;
    return options;
}

// Holds "base", the complete set, and "cases", with one JSON file per broken set. The file's stem
// is the case name that ContentSet takes.
const fs::path kFixtures = fs::path(AURADUEL_TEST_FIXTURES) / "content_check";

// A file that is missing reads as an empty stream, and parsing that throws just as malformed JSON
// does. A wrong case name therefore fails its test at once instead of checking an unbroken set.
json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

// A copy of the base content set with one case applied, and the pictures the case leaves.
class ContentSet {
  public:
    // Builds the set in a fixed order: copy the base, remove files, patch files, then take
    // pictures away. An empty case name stops after the base. A path listed under both "remove"
    // and "patch" would throw, because the patch step reads the file again.
    explicit ContentSet(const std::string& caseName) {
        // ctest runs the tests of this program in parallel processes: one folder per process.
        root_ = fs::path(::testing::TempDir()) /
                ("content_check_" + caseName + "_" + std::to_string(::getpid()));
        // A process that was killed may have left a folder under the same name. The copy below
        // does not overwrite, so it would throw on the first file already there.
        fs::remove_all(root_);
        fs::copy(kFixtures / "base", root_, fs::copy_options::recursive);
        // The pictures exist only as names in these two sets, not as files in the folder. Check
        // answers the checker's picture questions from them.
        atlases_ = {"avatars", "fullbody", "maps"};
        // Two atlases times four names gives eight entries such as "avatars/hero_10000000". The
        // two stage previews below make ten.
        for (const char* atlas : {"avatars/", "fullbody/"}) {
            for (const char* s : {"000000", "hero_10000000", "hero_20000000", "rival_13000000"}) {
                sprites_.insert(std::string(atlas) + s);
            }
        }
        sprites_.insert("maps/map_arena");
        sprites_.insert("maps/map_far_shore");
        if (caseName.empty()) return;
        const json c = ReadJson(kFixtures / "cases" / (caseName + ".json"));
        // Paths are relative to the set's folder and leave out ".json". Removing a file that does
        // not exist is no error here, so a mistyped path leaves the set whole and shows up as a
        // row whose expected error is absent.
        for (const std::string& path : c.value("remove", std::vector<std::string>{})) {
            fs::remove(root_ / (path + ".json"));
        }
        // Maps a file's path to a list of JSON Patch operations. It is kept in a named variable
        // because items() refers to the object it walks, and a temporary would be gone before the
        // loop body ran.
        const json patches = c.value("patch", json::object());
        for (const auto& [path, ops] : patches.items()) {
            const fs::path file = root_ / (path + ".json");
            // The patched document must be complete before the next line opens the same file,
            // since opening it for writing empties it. An operation that does not fit the document
            // throws.
            const json patched = ReadJson(file).patch(ops);
            // The temporary stream closes at the end of this statement, so the file is fully
            // written before anything loads it.
            std::ofstream(file) << patched.dump(2);
        }
        const json pictures = c.value("sprites", json::object());
        // These names carry their atlas, as in "fullbody/hero_20000000", to match the keys in
        // sprites_. An unknown name erases nothing.
        for (const std::string& s : pictures.value("remove", std::vector<std::string>{})) {
            sprites_.erase(s);
        }
        // Only the atlas name goes. Its sprites stay listed in sprites_, which is why the sprite
        // lookup in Check asks for the atlas as well.
        for (const std::string& a : pictures.value("removeAtlas", std::vector<std::string>{})) {
            atlases_.erase(a);
        }
    }
    // Uses the overload that takes an error code, because an exception leaving a destructor would
    // end the whole test program.
    ~ContentSet() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // With the game's own pictures: the art catalog built into the sprite library.
    ContentReport CheckWithGameArt() const {
        // Default options leave both picture callbacks unset, so the answers come from the game
        // and not from this set's name lists.
        engine::Resources::Instance().SetRoot(root_);
        return CheckContent({});
    }

    // The rule cases run with every mode and move built, so that each rule can fire.
    ContentReport Check(ContentCheckOptions options = FullGame()) const {
        // The resource root is global and each set has its own folder, so it is set again for
        // every check. It still points here after the folder is deleted, until the fixture's
        // TearDown moves it back.
        engine::Resources::Instance().SetRoot(root_);
        // The options were passed by value, so the caller's copy stays free of these callbacks.
        // They capture this object and are gone when the call returns.
        options.hasAtlas = [this](std::string_view a) { return atlases_.count(std::string(a)); };
        // A sprite counts only if its atlas does too. With "avatars" taken away, "avatars/000000"
        // is still in sprites_ but is reported as absent.
        options.hasSprite = [this](std::string_view a, std::string_view s) {
            return atlases_.count(std::string(a)) &&
                   sprites_.count(std::string(a) + "/" + std::string(s));
        };
        return CheckContent(options);
    }

  private:
    fs::path root_;
    std::set<std::string> atlases_;
    // Keys have the form "atlas/sprite", as in "maps/map_arena".
    std::set<std::string> sprites_;
};

class ContentCheckTest : public ::testing::Test {
  protected:
    // The registrations serve the whole suite and must be in place before the first check loads a
    // template.
    static void SetUpTestSuite() { RegisterGame(); }
    // Each check leaves the resource root on a folder that its ContentSet has since deleted, so
    // the next test would otherwise start from a path that is gone.
    void TearDown() override { engine::Resources::Instance().SetRoot(AURADUEL_ASSETS); }
};

TEST_F(ContentCheckTest, TheCompleteSetHasNoErrorAndListsWhatIsToCome) {
    // The temporary set deletes its folder at the end of this statement. The report is a value of
    // its own and can be read afterwards.
    const ContentReport report = ContentSet("").Check();
    EXPECT_TRUE(report.ok()) << report.ToString();
    // The comparison includes the order, which is not ascending: 13000000 comes after 20000000.
    // Fighter 16000000 is absent here and appears below as still to come, which does not make the
    // report fail.
    EXPECT_EQ(report.playableFighters, (std::vector<int>{10000000, 20000000, 13000000}));
    EXPECT_EQ(report.playableStages, (std::vector<int>{1}));
    std::vector<std::string> toCome;
    for (const ContentToCome& t : report.toCome) toCome.push_back(t.ToString());
    EXPECT_EQ(toCome, (std::vector<std::string>{
                          "TO COME fighter 16000000 Latecomer: CharacterInfo/latecomer",
                          "TO COME stage 2 Far Shore: Map/far_shore",
                      }));
    // The totals must agree with the lists above: three fighter ids and one stage playable, one
    // fighter and one stage to come.
    EXPECT_NE(report.ToString().find("0 errors; fighters: 3 playable, 1 to come; stages: 1 "
                                     "playable, 1 to come"),
              std::string::npos)
        << report.ToString();
}

struct BrokenCase {
    // Doubles as the stem of the file under "cases" and as the trace shown when the row fails.
    const char* name;
    const char* expected;  // part of one error line
};

TEST_F(ContentCheckTest, EachRuleFiresOnItsBrokenSet) {
    // Each row quotes the ids, names and values of its patched set. For example, powerLv 4 is
    // looked up as level 5, and a timeCreate of 2.5 is reported against an endTime of 2. Some rows
    // stop early, such as the one ending in "Animator/rival_anim: ", and so leave the rest of the
    // message free.
    const BrokenCase cases[] = {
        {"missing_tuning_asset",
         "fighter 13000000 Rival: CharacterInfo/rival: no tuning asset, but a battle is started "
         "with it by story stage 1 \"First Bout\", boss 1, the default battle"},
        {"damaged_tuning_asset", "fighter 13000000 Rival: CharacterInfo/rival: [CharacterInfo]"},
        {"missing_power_level",
         "fighter 13000000 Rival: CharacterInfo/rival: powerLv 4: DataTable/ConfigWarriorPower "
         "has no level 5"},
        {"transform_to_come",
         "fighter 10000000 Hero: CharacterInfo/hero: transforms into 20000000 Hero Plus, whose "
         "tuning asset CharacterInfo/hero_plus is still to come"},
        {"transform_unknown_id",
         "fighter 10000000 Hero: CharacterInfo/hero: transformLevel 77000000 names no fighter"},
        {"transform_sounds_differ",
         "fighter 10000000 Hero: CharacterInfo/hero: soundData lists other sounds than the form "
         "it transforms into (CharacterInfo/hero_plus)"},
        {"missing_hit_record",
         "fighter 13000000 Rival: CharacterInfo/rival: hitDataList has no record ATK_COMBO_2"},
        {"missing_clip_state",
         "fighter 10000000 Hero: Animator/basic: no animation state \"Counter\""},
        {"missing_controller", "fighter 13000000 Rival: Animator/rival_anim: "},
        {"missing_effect_template",
         "fighter 13000000 Rival: Effects/spark: the template named by hitDataList "
         "ATK_COMBO_1.hitFx is missing"},
        {"missing_form_effect",
         "fighter 13000000 Rival: Effects/rival_aura: the template named by "
         "effectData.auraItem is missing"},
        {"missing_skill_template",
         "fighter 13000000 Rival: Skills/rival_blast: the template named by "
         "normalMoveData.projectile is missing"},
        {"missing_sound",
         "fighter 10000000 Hero: Audio/Sfx/tick: the sound named by soundData ATK_1.clip is "
         "missing"},
        {"stage_without_spawn_points", "stage 1 Arena: Map/arena: MapInfo has no p2SpawmPoint"},
        {"stage_empty_box", "stage 1 Arena: Map/arena: MapInfo's movement box is empty"},
        {"stage_spawn_outside_box",
         "stage 1 Arena: Map/arena: p1SpawmPoint lies outside the movement box"},
        {"stage_without_map_info",
         "stage 1 Arena: Map/arena: the template's root carries no MapInfo"},
        {"missing_stage_template",
         "stage 1 Arena: Map/arena: no stage template, but a battle is started on it by story "
         "stage 1 \"First Bout\", the default battle"},
        {"story_unknown_fighter",
         "battle: DataTable/ConfigWarrior: story stage 1 \"First Bout\" starts a battle with "
         "fighter 55000000, which has no record"},
        {"fighter_template_error", "battle setup: Characters/AI: [Resources]"},
        {"settings_missing_levels",
         "battle setup: InGame/IngameGlobalSetting: botSettingData has 0 AI levels, not 5"},
        {"missing_picture",
         "fighter 20000000 Hero Plus: fullbody/hero_20000000: the fighter's picture is missing"},
        {"missing_atlas", "fighter pictures: avatars: no sprite atlas of that name is registered"},
        {"missing_stage_preview",
         "stage 1 Arena: maps/map_arena: the stage's preview for the stage lists is missing"},
        {"missing_stage_sprite", "stage 1 Arena: stages/arena.sky: the stage's picture is missing"},
        {"skill_without_component",
         "fighter 10000000 Hero: Skills/blast: normalMoveData.projectile: the template's root "
         "carries no skill component"},
        {"skill_off_its_layer",
         "fighter 10000000 Hero: Skills/ball: specialSkillData.projectile[0]: the root is on "
         "layer 3, not the skill layer 14"},
        {"skill_without_tag",
         "fighter 10000000 Hero: Skills/beam: ultimateMoveData.projectile: the root is not tagged "
         "\"KI_MOVE\""},
        {"skill_without_collider",
         "fighter 10000000 Hero: Skills/ball: specialSkillData.projectile[0]: the root has no "
         "BoxCollider2D"},
        {"beam_without_head",
         "fighter 10000000 Hero: Skills/beam: ultimateMoveData.projectile: the beam has no "
         "endPoint"},
        {"skill_in_the_wrong_slot",
         "fighter 13000000 Rival: Skills/blast: ultimateMoveData.projectile: an ultimate fires a "
         "beam"},
        {"ki_move_spawns_after_its_end",
         "fighter 13000000 Rival: CharacterInfo/rival: specialSkillData.projectile[0].timeCreate "
         "2.5 is not before the state's endTime 2"},
        {"release_without_waiting_object",
         "fighter 13000000 Rival: CharacterInfo/rival: specialSkillData.activeTime 0.3: no "
         "projectile is spawned before it"},
        {"prepare_effect_that_stays",
         "fighter 10000000 Hero: Effects/flash: normalMoveData.particleFx: nobody returns this "
         "effect"},
    };
    // Collects the names that have a row, for the comparison with the folder after the loop.
    std::set<std::string> covered;
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        covered.insert(c.name);
        const ContentReport report = ContentSet(c.name).Check();
        EXPECT_FALSE(report.ok());
        // One broken file may set off several rules, so only the expected line has to be among the
        // errors. The full report is printed when it is not.
        EXPECT_TRUE(report.HasError(c.expected)) << report.ToString();
    }
    // Every broken set in the fixtures has its row.
    for (const auto& entry : fs::directory_iterator(kFixtures / "cases")) {
        // Covers the direction the loop above cannot see: a case file added without a row. The
        // opposite slip, a row without a file, already throws when the set is built.
        EXPECT_TRUE(covered.count(entry.path().stem().string())) << entry.path().filename();
    }
}

TEST_F(ContentCheckTest, AMissingAtlasIsOneLineNotOnePerFighter) {
    const ContentReport report = ContentSet("missing_atlas").Check();
    // Counts errors whose asset begins with "avatars", which takes in the atlas itself and any
    // single picture in it. With three playable fighters in the base set, a line for each of them
    // would push the count past one.
    const size_t avatarLines =
        std::count_if(report.errors.begin(), report.errors.end(),
                      [](const ContentFault& f) { return f.asset.rfind("avatars", 0) == 0; });
    EXPECT_EQ(avatarLines, 1u) << report.ToString();
}

TEST_F(ContentCheckTest, WithoutAnArtCatalogThePicturesAreOneError) {
    const ContentReport report = ContentSet("").CheckWithGameArt();
    // Must stop the test when the count is wrong, because the next check reads the first error.
    ASSERT_EQ(report.errors.size(), 1u) << report.ToString();
    EXPECT_EQ(report.errors[0].ToString(),
              "ERROR fighter pictures: Art/Catalog: no art catalog, so no fighter has an avatar or "
              "a full-size picture");
}

TEST_F(ContentCheckTest, ControllerRulesRunOnCompleteControllersAndReportUnderTheController) {
    std::vector<std::string> calls;
    ContentCheckOptions options;
    // Stands in for the real rules: it notes which form it was called for, checks its arguments
    // and returns one fixed fault, so the test can follow that fault into the report.
    options.controllerRules = [&](const engine::AnimatorController&, const CharacterInfo& info,
                                  const std::vector<const engine::Transform*>& templates,
                                  float pushTime) {
        calls.push_back(info.fighterName);
        EXPECT_EQ(templates.size(), 2u);
        EXPECT_FLOAT_EQ(pushTime, 0.45f);  // the base set's STRONG_MOVE push time
        return std::vector<std::string>{"basic/Idle: must loop"};
    };
    const ContentReport report = ContentSet("").Check(options);
    // The rules run once per playable form, even for forms that share a controller. The names come
    // from the tuning assets, hence "HeroPlus" here and "Hero Plus" in the report.
    EXPECT_EQ(calls, (std::vector<std::string>{"Hero", "HeroPlus", "Rival"}));
    // The checker puts the fighter and the controller's path in front of the text that the rule
    // returned.
    EXPECT_TRUE(report.HasError("fighter 13000000 Rival: Animator/basic: basic/Idle: must loop"))
        << report.ToString();

    // The callback still appends to this same vector, so the names from the first check would hide
    // whether the second one called it.
    calls.clear();
    const ContentReport incomplete = ContentSet("missing_clip_state").Check(options);
    EXPECT_TRUE(calls.empty()) << "rules ran on a controller without every state";
    EXPECT_FALSE(incomplete.HasError("must loop"));
}

TEST_F(ContentCheckTest, ModesNotBuiltYetMakeMissingAssetsToComeWithWhoNeedsThem) {
    ContentCheckOptions planned;  // story and boss tables not counted, no default battle
    // The Rival is needed by the story, a boss and the default battle. Both this switch and the
    // cleared list are required, since any one of them left in would turn the missing asset back
    // into an error.
    planned.tableModesStartBattles = false;
    planned.defaultBattles.clear();
    const ContentReport report = ContentSet("missing_tuning_asset").Check(planned);
    EXPECT_FALSE(report.HasError("no tuning asset")) << report.ToString();
    const std::string text = report.ToString();
    // The closing bracket right after "boss 1" also proves that the default battle is no longer
    // listed as a reason.
    EXPECT_NE(text.find("(needed by story stage 1 \"First Bout\", boss 1)"), std::string::npos)
        << text;
}

// The shipped content with the real animation rules and the game's own sprite atlases. A fault
// here means a battle that the game can start lacks something: the line names the asset.
TEST_F(ContentCheckTest, EveryBattleTheShippedGameCanStartIsComplete) {
    engine::Resources::Instance().SetRoot(AURADUEL_ASSETS);
    // The catalog's pictures as painted once per change of the painter or the art.
    ArtLibrary::Instance().SetPaintingCache(AURADUEL_TEST_ART_CACHE, AURADUEL_ART_PAINTER_VERSION);
    // The picture callbacks stay unset, so the shipped art itself has to supply every picture.
    ContentCheckOptions options;
    options.controllerRules = content::AnimationControllerRules();
    // Every fighter and stage the story stages and bosses name is complete, not just to come.
    options.tableModesStartBattles = true;
    const ContentReport report = CheckContent(options);
    EXPECT_TRUE(report.toCome.empty()) << report.ToString();
    // Guards against a hollow pass: if no fighter or stage were found, the other checks could
    // succeed with nothing examined.
    EXPECT_FALSE(report.playableFighters.empty());
    EXPECT_FALSE(report.playableStages.empty());
    EXPECT_TRUE(report.ok()) << report.ToString();
    // The painting cache is a setting of a shared library object, so it is cleared for whatever
    // runs next in this process.
    ArtLibrary::Instance().SetPaintingCache({}, {});
}

}  // namespace
