// The art library: atlases from a catalog, sprite names from a table, placeholders for what
// fails, packing, and the shipped catalog against the fighter and stage tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

#include "art/art_library.h"
#include "art_painter_version.h"
#include "engine/art/art_test_support.h"
#include "engine/core/log.h"

using namespace engine;
using namespace auraduel;

namespace {

// A pattern's fields in braces are replaced by the record's values, and text outside them is
// copied as it is. Strings and whole numbers can be filled in; a missing field, a fraction such as
// 1.5 or an unclosed brace makes the call return false. The output is compared only on success, so
// nothing is promised about it after a failure.
TEST(ArtLibrary, FormatRecordNameFillsFieldsFromTheRecord) {
    const nlohmann::json rec = {{"avatar", "tarvok"}, {"id", 21000000}, {"hp", 1.5}};
    struct Case {
        const char* pattern;
        bool ok;
        const char* want;
    };
    for (const Case& c :
         {Case{"{avatar}_{id}", true, "tarvok_21000000"}, Case{"plain", true, "plain"},
          Case{"{avatar}", true, "tarvok"}, Case{"{missing}_{id}", false, ""},
          Case{"{hp}", false, ""}, Case{"{avatar", false, ""}}) {
        SCOPED_TRACE(c.pattern);
        std::string out;
        EXPECT_EQ(FormatRecordName(c.pattern, rec, out), c.ok);
        if (c.ok) {
            EXPECT_EQ(out, c.want);
        }
    }
}

TEST(ArtLibrary, PackedAtlasKeepsEveryPictureWhereItsSpriteSays) {
    std::vector<std::pair<std::string, ArtPicture>> pictures;
    for (int i = 0; i < 9; ++i) {
        ArtPicture p;
        // Every picture has its own size and shade: the first is 5 x 20 and the last 29 x 12, with
        // red running from 0 to 160. The widths add up to 153, so the nine cannot stand in one row
        // of a 64 pixel page.
        p.image = Image(5 + i * 3, 20 - i, Rgba8{static_cast<uint8_t>(i * 20), 100, 200, 255});
        p.image.SetPixel(0, 0, Rgba8{255, 0, 0, 255});  // a corner that shows misplacement
        p.pivot = {0.25f, 0.75f};
        p.pixelsPerUnit = 3;
        std::string name = "p";
        pictures.emplace_back(name.append(std::to_string(i)), std::move(p));
    }
    // The 64 limits the page's width; the test sets no bound on its height.
    auto atlas = PackPictures("test", pictures, 64);
    ASSERT_EQ(atlas->spriteCount(), pictures.size());
    std::vector<RectInt> rects;
    for (const auto& [name, pic] : pictures) {
        SCOPED_TRACE(name);
        auto s = atlas->GetSprite(name);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->rect().width, pic.image.width());
        EXPECT_EQ(s->rect().height, pic.image.height());
        EXPECT_EQ(s->pivot(), pic.pivot);
        EXPECT_FLOAT_EQ(s->pixelsPerUnit(), 3.0f);
        EXPECT_LE(s->rect().x + s->rect().width, 64);
        const Image& page = s->texture()->image();
        // Compares every pixel, reading the page at the sprite's own offset. A picture shifted by
        // even one pixel shows up at its red corner.
        for (int y = 0; y < pic.image.height(); ++y)
            for (int x = 0; x < pic.image.width(); ++x)
                ASSERT_EQ(page.GetPixel(s->rect().x + x, s->rect().y + y),
                          pic.image.GetPixel(x, y));
        rects.push_back(s->rect());
    }
    // Checks each pair once, 36 for nine sprites. Two rectangles are apart when one ends at or
    // before the start of the other on either axis, so touching edges are allowed.
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const RectInt& a = rects[i];
            const RectInt& b = rects[j];
            EXPECT_TRUE(a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                        b.y + b.height <= a.y)
                << i << " overlaps " << j;
        }
    // Packing the same pictures again must give an identical page, so the layout may not depend on
    // anything but the input.
    EXPECT_EQ(PackPictures("again", pictures, 64)->GetSprite("p0")->texture()->image(),
              atlas->GetSprite("p0")->texture()->image());
}

TEST(ArtLibrary, CatalogBuildsNamedAtlasesAndPlaceholdersForWhatFails) {
    art_test::FixtureRoot root;
    // The sprite library is shared by the whole process. It is emptied before loading, so that
    // sprites left by another test cannot satisfy the lookups, and again at the end.
    SpriteLibrary::Instance().Clear();
    ArtLibrary library;
    LogCapture log;
    ASSERT_TRUE(library.LoadCatalog("catalog"));
    // The names are expected in alphabetical order.
    EXPECT_EQ(library.atlasNames(),
              (std::vector<std::string>{"big", "fighters", "small", "things"}));
    for (const char* atlas : {"small", "big"}) {
        SCOPED_TRACE(atlas);
        for (const char* name : {"hero_1", "hero_2", "ghost_3", "000000"})
            EXPECT_TRUE(SpriteLibrary::Instance().FindSprite(atlas, name)) << name;
    }
    // A sprite can also be looked up by one string, with the atlas and the sprite name joined by a
    // slash.
    EXPECT_EQ(SpriteLibrary::Instance().FindSprite("small/hero_1")->rect().width, 32);
    // The record whose form no puppet has shows the placeholder, at the still's size.
    auto ghost = library.atlas("small")->GetSprite("ghost_3");
    // The two sprites lie at different places on their page, so each pixel is taken relative to
    // its own rectangle. Offset 16 is the middle of a 32 pixel still.
    auto placeholder = library.atlas("small")->GetSprite("000000");
    EXPECT_EQ(ghost->rect().width, 32);
    EXPECT_EQ(ghost->texture()->image().GetPixel(ghost->rect().x + 16, ghost->rect().y + 16),
              placeholder->texture()->image().GetPixel(placeholder->rect().x + 16,
                                                       placeholder->rect().y + 16));
    EXPECT_TRUE(library.atlas("fighters")->Contains("red.Head"));
    EXPECT_TRUE(library.atlas("fighters")->Contains("blue.Glow"));
    auto things = library.atlas("things");
    // The damaged entry keeps its name in the atlas, so code that asks for it still gets a sprite.
    EXPECT_EQ(things->SpriteNames(),
              (std::vector<std::string>{"badge", "badge_green", "broken", "inline"}));
    EXPECT_FLOAT_EQ(things->GetSprite("badge_green")->pixelsPerUnit(), 4.0f);
    // Every failure is one log line naming what failed: the missing puppet, the unknown form in
    // each portrait atlas, the damaged description.
    ASSERT_EQ(library.failures().size(), 4u) << log.text();
    EXPECT_TRUE(log.Contains("[Art] puppet 'broken/missing_file' did not load"));
    EXPECT_TRUE(log.Contains("[Art] small/ghost_3: no puppet has the form 'nobody'"));
    EXPECT_TRUE(log.Contains("[Art] big/ghost_3: no puppet has the form 'nobody'"));
    EXPECT_TRUE(log.Contains("things/broken"));
    SpriteLibrary::Instance().Clear();
}

// The loading picture's bar follows the painting: it only moves on, and the build ends at full.
TEST(ArtLibrary, BuildTellsItsProgressInOrderUpToTheEnd) {
    art_test::FixtureRoot root;
    SpriteLibrary::Instance().Clear();
    ArtLibrary library;
    LogCapture log;
    std::vector<float> told;
    // The callback has to be in place before the catalog is loaded, since the reports arrive
    // during that call.
    library.progress = [&](float done) { told.push_back(done); };
    ASSERT_TRUE(library.LoadCatalog("catalog"));
    // Three reports or more show that progress is told along the way and not just at the start and
    // end. The order check allows equal neighbours, but no step back.
    ASSERT_GE(told.size(), 3u);
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_GT(told.front(), 0.0f);
    EXPECT_FLOAT_EQ(told.back(), 1.0f);
    SpriteLibrary::Instance().Clear();
}

TEST(ArtLibrary, RenderedSpritesAreCachedAndFailuresShowTheMissingSprite) {
    art_test::FixtureRoot root;
    ArtLibrary library;
    // These comparisons are between sprite pointers, not pixels. Asking again with the same
    // arguments must return the same object, while a palette or another scale must give a
    // different one, so both belong to what the cache tells apart.
    auto a = library.RenderSprite("badge");
    EXPECT_EQ(a, library.RenderSprite("badge"));
    ArtPalette green;
    green.Set("body", "#20A040");
    EXPECT_NE(a, library.RenderSprite("badge", &green));
    EXPECT_NE(a, library.RenderSprite("badge", nullptr, 2.0f));
    LogCapture log;
    // A failed rendering returns the one shared missing sprite, which is why comparing pointers is
    // enough. The log must still name the colour that could not be resolved.
    EXPECT_EQ(library.RenderSprite("broken/unknown_colour"), ArtLibrary::MissingSprite());
    EXPECT_TRUE(log.Contains("nocolour"));
}

// A painting cache gives back what was painted: the same atlases, sprites and pixels, and the
// same failures, logged again. A damaged entry is painted anew; another painter makes its own.
TEST(ArtLibrary, ThePaintingCacheGivesBackWhatWasPainted) {
    art_test::FixtureRoot root;
    // The process id in the folder name keeps test processes running at the same time out of each
    // other's cache. Anything an earlier process with the same id left behind is removed first,
    // because the entry counts below start from nothing.
    const std::filesystem::path cache = std::filesystem::temp_directory_path() /
                                        ("auraduel-art-cache-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(cache);
    // This library outlives the blocks below: it is the reference against which each later library
    // is compared.
    ArtLibrary painted;
    {
        LogCapture log;
        // The cache folder and the painter's version have to be set before the catalog is loaded.
        // This first run finds nothing stored, so it paints and leaves an entry.
        painted.SetPaintingCache(cache, "painter 1");
        ASSERT_TRUE(painted.LoadCatalog("catalog", false));
        ASSERT_FALSE(painted.failures().empty()) << "the fixture has a record no puppet draws";
    }
    // Counts the folders directly inside the cache, one for each entry. The boolean adds 1 for a
    // folder and 0 for a plain file.
    auto entries = [&] {
        size_t n = 0;
        for (const auto& e : std::filesystem::directory_iterator(cache)) n += e.is_directory();
        return n;
    };
    ASSERT_EQ(entries(), 1u);

    // Compares a library with the painted one: atlas names, failures, then each sprite's place,
    // pivot, scale and page. The name lists are asserted first because the loop dereferences
    // sprites of both libraries under the same names.
    const auto same = [&](ArtLibrary& restored) {
        EXPECT_EQ(restored.atlasNames(), painted.atlasNames());
        EXPECT_EQ(restored.failures(), painted.failures());
        for (const std::string& a : painted.atlasNames()) {
            SCOPED_TRACE(a);
            ASSERT_EQ(restored.atlas(a)->SpriteNames(), painted.atlas(a)->SpriteNames());
            for (const std::string& name : painted.atlas(a)->SpriteNames()) {
                const auto x = painted.atlas(a)->GetSprite(name);
                const auto y = restored.atlas(a)->GetSprite(name);
                EXPECT_EQ(x->rect(), y->rect()) << name;
                EXPECT_EQ(x->pivot(), y->pivot()) << name;
                // Compared exactly, not approximately: a number stored in the cache has to come
                // back unchanged.
                EXPECT_EQ(x->pixelsPerUnit(), y->pixelsPerUnit()) << name;
                EXPECT_EQ(x->texture()->image(), y->texture()->image()) << name;
            }
        }
        // The fighters' parts are there without painting: the puppet's forms find them.
        auto puppet = restored.FindPuppetOfForm("red");
        ASSERT_NE(puppet, nullptr);
        auto parts = restored.PuppetSprites(puppet, "red");
        ASSERT_NE(parts, nullptr);
        // The puppet's part must be the very sprite object held by the atlas, not a second copy
        // with the same pixels.
        EXPECT_EQ(parts->parts.at("Head"), restored.atlas("fighters")->GetSprite("red.Head"));
    };
    {
        ArtLibrary restored;
        LogCapture log;
        // The same folder and the same version as the first run lead to the stored entry.
        restored.SetPaintingCache(cache, "painter 1");
        ASSERT_TRUE(restored.LoadCatalog("catalog", false));
        same(restored);
        EXPECT_TRUE(log.Contains(painted.failures().front())) << "failures are logged again";
    }
    // A damaged index is painted anew, with a warning, and gives the same result.
    for (const auto& e : std::filesystem::directory_iterator(cache)) {
        // The text lacks its last closing brace, so it is not valid JSON. The temporary stream is
        // closed at the end of the statement, which puts the damaged index on disk before the next
        // library reads it. The entry's other files are left alone.
        std::ofstream(e.path() / "index.json") << "{\"atlases\": [{\"name\": 3}]";
    }
    {
        ArtLibrary repainted;
        LogCapture log;
        repainted.SetPaintingCache(cache, "painter 1");
        ASSERT_TRUE(repainted.LoadCatalog("catalog", false));
        // Being damaged costs a repaint but changes nothing in the result.
        same(repainted);
        EXPECT_TRUE(log.Contains("damaged"));
    }
    // Another painter keeps its own entry.
    {
        ArtLibrary other;
        LogCapture log;
        other.SetPaintingCache(cache, "painter 2");
        ASSERT_TRUE(other.LoadCatalog("catalog", false));
    }
    // The damaged entry was replaced under the same version and not added to, so painter 1 still
    // has one folder and painter 2 brings the count to two. Had the version not been part of the
    // choice, there would be just one.
    EXPECT_EQ(entries(), 2u);
    std::filesystem::remove_all(cache);
}

// Ties the shipped data tables to the shipped art: every name the tables lead to must exist in its
// atlas. A new record in either table is therefore checked without a change here, while the part,
// layer and effect names are listed by hand.
TEST(ArtLibrary, ShippedCatalogNamesEveryFighterAndStage) {
    Resources::Instance().SetRoot(AURADUEL_ASSETS);
    ArtLibrary library;
    // Painted once per change of the painter or the art (tests/CMakeLists.txt).
    library.SetPaintingCache(AURADUEL_TEST_ART_CACHE, AURADUEL_ART_PAINTER_VERSION);
    LogCapture log;
    ASSERT_TRUE(library.LoadCatalog("Art/Catalog", false));
    // Checked before the names, because a sprite that failed to paint still has its name in the
    // atlas, with the placeholder behind it. Contains alone would not notice that.
    EXPECT_TRUE(library.failures().empty()) << log.text();
    auto warriors = Resources::Instance().LoadJson("DataTable/ConfigWarrior");
    ASSERT_TRUE(warriors);
    // A set, so that a form used by several records is checked once.
    std::set<std::string> forms;
    for (const auto& rec : (*warriors)["records"]) {
        // Portraits are named by avatar and id joined with an underscore, as in "tarvok_21000000".
        // The id is read as a whole number so that it prints as plain digits.
        const std::string name =
            rec["avatar"].get<std::string>() + "_" + std::to_string(rec["id"].get<long long>());
        EXPECT_TRUE(library.atlas("avatars")->Contains(name)) << name;
        EXPECT_TRUE(library.atlas("fullbody")->Contains(name)) << name;
        forms.insert(rec["config_asset"].get<std::string>());
    }
    // The placeholder has a name of its own in both portrait atlases.
    EXPECT_TRUE(library.atlas("avatars")->Contains("000000"));
    EXPECT_TRUE(library.atlas("fullbody")->Contains("000000"));
    // Every form in the table has all its parts for the fighters on the stage.
    for (const std::string& form : forms)
        for (const char* part :
             {"Torso", "Head", "ArmFront", "ArmBack", "LegFront", "LegBack", "Aura"})
            EXPECT_TRUE(library.atlas("fighters")->Contains(form + "." + part)) << form << part;
    auto maps = Resources::Instance().LoadJson("DataTable/ConfigBattleMap");
    ASSERT_TRUE(maps);
    for (const auto& rec : (*maps)["records"]) {
        const std::string stage = rec["template"].get<std::string>();
        // The stage lists' picture, under the record's image name, apart from the scenery.
        EXPECT_TRUE(library.atlas("maps")->Contains(rec["image"].get<std::string>()));
        for (const char* layer : {".sky", ".far", ".mid", ".ground"})
            EXPECT_TRUE(library.atlas("stages")->Contains(stage + layer)) << stage << layer;
    }
    for (const char* fx :
         {"hit_spark", "block_flash", "dust_puff", "smoke", "ki_glow", "aura_flame", "ki_blast",
          "beam_head", "beam_body", "beam_tail", "after_image"})
        EXPECT_TRUE(library.atlas("effects")->Contains(fx)) << fx;
    // Drops what was loaded from the shipped assets, so that it does not stay in the shared
    // resources for later tests.
    Resources::Instance().UnloadAll();
}

}  // namespace

namespace {

// Sprites named "<group>.<name>" (a stage's layers) are painted a group at a time, when the
// first of the group is asked for; each group gets a page of its own.
TEST(ArtLibrary, GroupedAtlasesPaintAGroupWhenItIsFirstAskedFor) {
    art_test::FixtureRoot root;
    const nlohmann::json ring = {
        {"shapes", {{{"shape", "ring"}, {"radius", 4}, {"width", 1}, {"fill", "#FFFFFF"}}}}};
    // The part of the name before the dot is the group, which makes two here: dawn and dusk. An
    // entry may hold its description inline, as the rings do, or name one by its path. The path in
    // dusk.broken leads nowhere on purpose.
    const nlohmann::json json = {{"atlases",
                                  {{"scenery",
                                    {{"dawn.sky", {{"sprite", ring}}},
                                     {"dawn.hills", {{"sprite", ring}, {"scale", 2}}},
                                     {"dusk.sky", {{"sprite", ring}}},
                                     {"dusk.broken", "no/such/description"}}}}}};
    std::string why;
    auto catalog = ArtCatalog::Parse(json, &why);
    ASSERT_TRUE(catalog) << why;
    ArtLibrary library;
    LogCapture log;
    library.Build(*catalog, false);
    auto atlas = library.atlas("scenery");
    ASSERT_TRUE(atlas);
    // The count covers painted sprites and not the names in the catalog. Likewise the broken entry
    // is no failure yet, because nobody has asked for its group.
    EXPECT_EQ(atlas->spriteCount(), 0u) << "nothing is painted before it is needed";
    EXPECT_TRUE(library.failures().empty());

    // Asking for one sprite paints its whole group, so dawn.hills appears in the list as well,
    // while the dusk names stay out.
    auto sky = atlas->GetSprite("dawn.sky");
    ASSERT_TRUE(sky);
    EXPECT_EQ(atlas->SpriteNames(), (std::vector<std::string>{"dawn.hills", "dawn.sky"}));
    EXPECT_EQ(atlas->GetSprite("dawn.hills")->texture(), sky->texture()) << "one page a group";
    // Both use the same ring, so the scale of 2 alone makes the hills wider.
    EXPECT_GT(atlas->GetSprite("dawn.hills")->rect().width, sky->rect().width);
    // An unknown name gives a null sprite and not the placeholder. It is not recorded as a failure
    // either: the single failure counted below is the broken entry.
    EXPECT_FALSE(atlas->GetSprite("dawn.rain")) << "a name the group lacks";
    EXPECT_FALSE(atlas->GetSprite("noon.sky")) << "a group the catalog lacks";

    // The other group: its own page, and its damaged entry is the placeholder with one line.
    ASSERT_TRUE(atlas->Contains("dusk.sky"));
    EXPECT_NE(atlas->GetSprite("dusk.sky")->texture(), sky->texture());
    EXPECT_TRUE(atlas->GetSprite("dusk.broken"));
    ASSERT_EQ(library.failures().size(), 1u) << log.text();
    EXPECT_NE(library.failures()[0].find("scenery/dusk.broken"), std::string::npos);
    // Two sprites from each group. The placeholder for the broken entry counts, and the two
    // unknown names asked for above added nothing.
    EXPECT_EQ(atlas->spriteCount(), 4u);
}

}  // namespace
