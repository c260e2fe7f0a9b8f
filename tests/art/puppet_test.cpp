// Puppets: part pictures pivoted at their joints, forms, still pictures in sorting order, the
// PuppetSkin that hangs the parts on a rig, and the shipped rig against the fighter template.
#include <gtest/gtest.h>

#include <fstream>

#include "art/art_library.h"
#include "art/puppet.h"
#include "art/puppet_skin.h"
#include "engine/art/art_test_support.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/component_registry.h"

using namespace engine;
using namespace auraduel;

namespace {

// The picture's pixel under rig-unit point (x, y) relative to its pivot.
Rgba8 At(const ArtPicture& pic, float x, float y) {
    // The pivot is a fraction of the picture with y pointing up, while image rows count downwards,
    // hence the 1 - pivot.y. In a 16 by 16 picture with its pivot at (0.5, 0) and 2 pixels a unit,
    // the point (0.2, 3.1) lands at 8.4 and 9.8, which the casts cut to pixel (8, 9). The tests
    // use offsets such as 0.2 and 3.1 so that float rounding cannot tip a sample into the next
    // pixel.
    return pic.image.GetPixel(
        static_cast<int>(pic.pivot.x * pic.image.width() + x * pic.pixelsPerUnit),
        static_cast<int>((1.0f - pic.pivot.y) * pic.image.height() - y * pic.pixelsPerUnit));
}

// The tests compare these for exact equality, alpha included, so every sample has to fall well
// inside a flat area; a blended edge pixel would match none of them.
constexpr Rgba8 kSkin{0xE0, 0xB0, 0x90, 255};
constexpr Rgba8 kBlueCloth{0x30, 0x50, 0xA0, 255};
constexpr Rgba8 kRedCloth{0xC0, 0x30, 0x30, 255};

// Returns null when no part has the name. The pointer goes into the caller's vector, so it is good
// only while that vector lives and is not resized.
const ArtPicture* Part(const std::vector<PuppetPartPicture>& parts, const std::string& name) {
    for (const auto& p : parts)
        if (p.part == name) return &p.picture;
    return nullptr;
}

TEST(Puppet, PartsArePivotedAtTheirJointsAndFormsChangePaletteAndParts) {
    art_test::FixtureRoot root;
    auto puppet = Resources::Instance().Load<Puppet>("puppet");
    ASSERT_TRUE(puppet);
    EXPECT_EQ(puppet->formOrder(), (std::vector<std::string>{"blue", "red"}));
    std::string why;
    auto blue = puppet->RenderParts("blue", 1.0f, &why);
    auto red = puppet->RenderParts("red", 1.0f, &why);
    ASSERT_TRUE(blue && red) << why;
    // The fixture rig has four parts: Torso, Head, ArmBack and Glow. The glow counts here,
    // although a still picture leaves it out.
    ASSERT_EQ(blue->size(), 4u);
    const ArtPicture* head = Part(*blue, "Head");
    ASSERT_TRUE(head);
    EXPECT_EQ(At(*head, 0.2f, 3.1f), kSkin);  // the head's centre, 3 units above the neck
    EXPECT_EQ(At(*head, 0.2f, -1.0f).a, 0);   // nothing below the neck pivot
    EXPECT_EQ(At(*Part(*blue, "Torso"), 0.2f, 4.1f), kBlueCloth);
    EXPECT_EQ(At(*Part(*red, "Torso"), 0.2f, 4.1f), kRedCloth);  // the form's palette
    EXPECT_EQ(At(*Part(*red, "Head"), 0.2f, 6.1f), kRedCloth);   // the form's own head
    // Blue's head is still skin 2.3 units above its centre, so the cloth seen on red's head comes
    // from the form and not from a shared picture.
    EXPECT_EQ(At(*Part(*blue, "Head"), 0.2f, 5.3f), kSkin);
    // An unknown form gives an empty result instead of falling back to another form, and the
    // reason has to name the form that was asked for.
    EXPECT_FALSE(puppet->RenderParts("green", 1.0f, &why));
    EXPECT_NE(why.find("green"), std::string::npos);

    // The second colour set: the form's parts in its mirror palette, not listed as a form.
    auto mirror = puppet->RenderParts(Puppet::MirrorForm("red"), 1.0f, &why);
    // MirrorForm turns a form's name into the name of its second colour set, which RenderParts
    // takes like any other form name.
    ASSERT_TRUE(mirror) << why;
    constexpr Rgba8 kGreenCloth{0x30, 0xA0, 0x50, 255};
    EXPECT_EQ(At(*Part(*mirror, "Torso"), 0.2f, 4.1f), kGreenCloth);
    EXPECT_EQ(At(*Part(*mirror, "Head"), 0.2f, 6.1f), kGreenCloth);  // still red's own head
    // Looking up blue's mirror finds nothing, so callers must be ready for a form that has no
    // second colour set.
    EXPECT_EQ(puppet->FindForm(Puppet::MirrorForm("blue")), nullptr);
}

TEST(Puppet, StillsComposeThePosedPartsBackToFrontWithoutTheAura) {
    art_test::FixtureRoot root;
    auto puppet = Resources::Instance().Load<Puppet>("puppet");
    ASSERT_TRUE(puppet);
    std::optional<PuppetStill> whole = puppet->FindStill("whole");
    ASSERT_TRUE(whole);
    std::string why;
    auto pic = puppet->RenderStill("blue", *whole, &why);
    ASSERT_TRUE(pic) << why;
    EXPECT_FLOAT_EQ(pic->pixelsPerUnit, 2.0f);
    // The back arm hangs from (-4, 10) behind the torso, which spans x -4..4 and y 1..11.
    EXPECT_EQ(At(*pic, -3.4f, 7.1f), kBlueCloth);  // both there: the torso is in front
    // This sample and the one before it lie 0.6 units either side of the torso's left edge at x =
    // -4. At 2 pixels a unit that is 1.2 pixels, enough to keep both clear of the edge itself.
    EXPECT_EQ(At(*pic, -4.6f, 7.1f), kSkin);       // the arm where the torso is not
    EXPECT_EQ(At(*pic, 0.2f, 15.1f), kSkin);       // the head at its rest place
    // x = 8.5 is well past the torso's right edge at 4 but within the glow's reach, so paint found
    // here could only be the glow's.
    EXPECT_EQ(At(*pic, 8.5f, 0.0f).a, 0);          // the additive glow (radius 10) is left out

    std::optional<PuppetStill> portrait = puppet->FindStill("portrait");
    ASSERT_TRUE(portrait);
    auto small = puppet->RenderStill("blue", *portrait, &why);
    ASSERT_TRUE(small) << why;
    EXPECT_EQ(small->image.width(), 32);
    EXPECT_EQ(small->image.height(), 32);
}

TEST(PuppetRig, DamagedRigsAndPuppetsAreRefusedWithTheReason) {
    art_test::FixtureRoot root;
    // One damaged document and a piece of the message it must produce. Only the piece is searched
    // for, so the rest of the wording may change freely.
    struct Case {
        const char* json;
        const char* reason;
    };
    const std::vector<Case> rigs = {
        {R"({"parts": []})", "needs \"parts\""},
        {R"({"parts": [{"name": "A"}]})", "\"node\""},
        {R"({"parts": [{"name": "A", "node": "a", "parent": "B"}]})", "parent"},
        {R"({"parts": [{"name": "A", "node": "a"}, {"name": "A", "node": "b"}]})", "repeats"},
        {R"({"parts": [{"name": "A", "node": "a", "blend": "Glow"}]})", "blend"},
        {R"({"parts": [{"name": "A", "node": "a"}], "stills": {"s": {"frame": [0, 0, 0, 1]}}})",
         "stills.s frame"},
    };
    for (const Case& c : rigs) {
        SCOPED_TRACE(c.json);
        std::string why;
        // json::parse throws on bad syntax, so the entries must stay well-formed JSON; what is
        // refused here is their content.
        EXPECT_EQ(PuppetRig::Parse(nlohmann::json::parse(c.json), &why), nullptr);
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
    // Most of these name the fixture's own rig, so the rig loads and the check gets as far as the
    // intended defect. Against any other asset root they would all stop at the rig.
    const std::vector<Case> puppets = {
        {R"({"forms": {"a": {}}})", "needs a \"rig\""},
        {R"({"rig": "rig", "forms": {}})", "\"forms\""},
        {R"({"rig": "rig", "parts": {"Tail": []}, "forms": {"a": {}}})", "no part 'Tail'"},
        {R"({"rig": "rig", "parts": {"Head": ["broken/unknown_shape"]}, "forms": {"a": {}}})",
         "did not load"},
        {R"({"rig": "nosuch", "forms": {"a": {}}})", "rig 'nosuch' did not load"},
        {R"({"rig": "rig", "forms": {"a": {"mirror": 3}}})", "forms.a.mirror must be"},
        {R"({"rig": "rig", "forms": {"a": {"mirror": {"palette": 3}}}})", "forms.a.mirror.palette"},
    };
    for (const Case& c : puppets) {
        SCOPED_TRACE(c.json);
        // The captured text is not read in this loop; the reason is judged through why alone.
        LogCapture quiet;
        std::string why;
        EXPECT_EQ(Puppet::Parse(nlohmann::json::parse(c.json), &why), nullptr);
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

// A fighter-shaped hierarchy with the fixture rig's nodes.
struct Rigged {
    // Members are initialised in the order they are declared, so the runtime must stay first and
    // each parent must come before its children. Moving a child up would hand Create an unset
    // pointer. The object pointers own nothing, and the struct does not delete what they point to.
    Runtime runtime;
    GameObject* root = GameObject::Create("Fighter");
    GameObject* body = GameObject::Create("BODY", &root->transform());
    GameObject* rig = GameObject::Create("Rig", &body->transform());
    GameObject* torso = GameObject::Create("Torso", &rig->transform());
    GameObject* head = GameObject::Create("Head", &torso->transform());
    GameObject* arm = GameObject::Create("ArmBack", &torso->transform());
    GameObject* glow = GameObject::Create("Glow", &rig->transform());
};

TEST(PuppetSkin, HangsEachPartOnItsNodeInSortingOrder) {
    art_test::FixtureRoot root;
    auto puppet = Resources::Instance().Load<Puppet>("puppet");
    ASSERT_TRUE(puppet);
    Rigged f;
    auto* skin = f.root->AddComponent<PuppetSkin>();
    // The order is given before there is a puppet, and SetPuppet has to apply it to the renderers
    // it makes.
    skin->SetSortingOrder(5);
    ASSERT_TRUE(skin->SetPuppet(puppet, "blue"));
    auto sprites = ArtLibrary::Instance().PuppetSprites(puppet, "blue");
    ASSERT_TRUE(sprites);
    // The expected order is the skin's base plus the part's own offset: Torso 0, Head +2, ArmBack
    // -3 and Glow -10. With a base of 5 that gives 5, 7, 2 and -5.
    struct Want {
        GameObject* node;
        const char* part;
        int order;
        BlendMode blend;
    };
    for (const Want& w :
         {Want{f.torso, "Torso", 5, BlendMode::Alpha}, Want{f.head, "Head", 7, BlendMode::Alpha},
          Want{f.arm, "ArmBack", 2, BlendMode::Alpha},
          Want{f.glow, "Glow", -5, BlendMode::Additive}}) {
        SCOPED_TRACE(w.part);
        auto* r = w.node->GetComponent<SpriteRenderer>();
        ASSERT_TRUE(r);
        EXPECT_EQ(r, skin->RendererOf(w.part));
        EXPECT_EQ(r->sprite(), sprites->parts.at(w.part));
        EXPECT_EQ(r->sortingOrder(), w.order);
        EXPECT_EQ(r->sharedMaterial()->blendMode(), w.blend);
    }
    // Rig only joins other nodes and no part names it, so the skin must not give it a renderer.
    EXPECT_EQ(f.rig->GetComponent<SpriteRenderer>(), nullptr);

    skin->SetSortingOrder(20);  // a hit state raises the fighter
    // A new base moves the dressed parts at once and keeps their offsets: 20 + 2 for the head, 20
    // - 3 for the arm.
    EXPECT_EQ(skin->RendererOf("Head")->sortingOrder(), 22);
    EXPECT_EQ(skin->RendererOf("ArmBack")->sortingOrder(), 17);

    // A transformation: same renderers, the other form's pictures.
    ASSERT_TRUE(skin->SetForm("red"));
    EXPECT_EQ(f.torso->GetComponent<SpriteRenderer>(), skin->RendererOf("Torso"));
    EXPECT_EQ(skin->RendererOf("Torso")->sprite(),
              ArtLibrary::Instance().PuppetSprites(puppet, "red")->parts.at("Torso"));
    // The torso's offset is 0, so 20 shows that the change of form kept the raised base and did
    // not go back to 5.
    EXPECT_EQ(skin->RendererOf("Torso")->sortingOrder(), 20);
}

TEST(PuppetSkin, MissingNodesAndUnknownFormsAreLoggedNotFatal) {
    art_test::FixtureRoot root;
    auto puppet = Resources::Instance().Load<Puppet>("puppet");
    ASSERT_TRUE(puppet);
    Rigged f;
    // The node has to go before the skin looks for it by path. The f.arm pointer is not to be used
    // from here on.
    DestroyImmediate(f.arm);
    auto* skin = f.root->AddComponent<PuppetSkin>();
    {
        // The inner scope ends this capture before the next one starts, so each check reads only
        // its own messages.
        LogCapture log;
        EXPECT_FALSE(skin->SetPuppet(puppet, "blue"));
        EXPECT_TRUE(log.Contains("no node 'BODY/Rig/Torso/ArmBack'")) << log.text();
    }
    EXPECT_TRUE(skin->RendererOf("Head"));
    // A false result does not undo the work: the three parts whose nodes exist stay dressed, and
    // only ArmBack of the four is left out.
    EXPECT_EQ(skin->dressed().size(), 3u);
    LogCapture log;
    EXPECT_FALSE(skin->SetForm("green"));
    EXPECT_TRUE(log.Contains("no form 'green'")) << log.text();
}

TEST(PuppetSkin, TemplatesDressTheRigWhenTheObjectWakes) {
    art_test::FixtureRoot root;
    Runtime runtime;
    // Registration comes before Instantiate, which can only build the "PuppetSkin" named in the
    // JSON once that type name is known.
    RegisterRenderComponents();
    RegisterArtComponents();
    const nlohmann::json tree = nlohmann::json::parse(R"({
        "name": "Fighter",
        "components": [{"type": "PuppetSkin", "puppet": "puppet", "form": "red", "sortingOrder": 4}],
        "children": [{"name": "BODY", "children": [{"name": "Rig", "children": [
            {"name": "Torso", "children": [{"name": "Head"}, {"name": "ArmBack"}]},
            {"name": "Glow"}]}]}]})");
    GameObject* f = Resources::Instance().Instantiate(tree);
    ASSERT_TRUE(f);
    auto* skin = f->GetComponent<PuppetSkin>();
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->form(), "red");
    ASSERT_EQ(skin->dressed().size(), 4u);
    // The template's base of 4 plus the head's offset of 2.
    EXPECT_EQ(skin->RendererOf("Head")->sortingOrder(), 6);
}

// Rest positions of the template's rig nodes, by path below the fighter.
void CollectPositions(const nlohmann::json& node, const std::string& prefix,
                      std::map<std::string, Vector2>& out) {
    // A node without children yields an empty array, which ends the recursion. The name of the
    // node first passed in is not part of any path, so the keys read "BODY", "BODY/Rig" and so on,
    // the form a part's node uses.
    for (const auto& child : node.value("children", nlohmann::json::array())) {
        const std::string path = prefix + child.value("name", "");
        Vector2 p{0, 0};
        if (auto it = child.find("position"); it != child.end())
            p = {(*it)[0].get<float>(), (*it)[1].get<float>()};
        // Positions are kept as written, relative to the parent, and a node without one rests at
        // (0, 0). Siblings with the same name share a path, and the later one replaces the
        // earlier.
        out[path] = p;
        CollectPositions(child, path + "/", out);
    }
}

TEST(PuppetRig, ShippedRigMatchesTheFighterTemplates) {
    Resources::Instance().SetRoot(AURADUEL_ASSETS);
    auto rig = Resources::Instance().Load<PuppetRig>("Art/Fighters/rig");
    ASSERT_TRUE(rig);
    for (const char* tmpl : {"Characters/PLAYER", "Characters/AI"}) {
        SCOPED_TRACE(tmpl);
        auto json = Resources::Instance().LoadJson(tmpl);
        ASSERT_TRUE(json);
        std::map<std::string, Vector2> nodes;
        CollectPositions(*json, "", nodes);
        for (const PuppetRig::Part& part : rig->parts()) {
            SCOPED_TRACE(part.name);
            // This has to come before the lookup below, because operator[] adds an entry for a
            // missing path, and a part resting at the origin could then match a node that does not
            // exist.
            ASSERT_TRUE(nodes.count(part.node)) << part.node;
            // The comparison is meant for equal numbers in both assets, so moving a joint means
            // editing the rig and both templates together.
            EXPECT_EQ(nodes[part.node], part.position);
        }
    }
    Resources::Instance().UnloadAll();
}

}  // namespace
