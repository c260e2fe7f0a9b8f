// Materials' named parameters, templates that carry sprite renderers and cameras, the sprite
// library's lookups and late resolution, and images' PNG round trip and damage handling.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/resources/component_registry.h"
#include "engine/resources/resources.h"
#include "render_test_support.h"
#include "support/alloc_counter.h"

namespace engine {
namespace {

using namespace render_test;
using json = nlohmann::json;

// The last part counts heap allocations while named parameters are overwritten, so each name the
// loop writes has to be set before the counter starts. A name stored for the first time would be a
// different case, with storage still to be made.
TEST(Material, NamedParametersKeepTheirKindAndOverwriteWithoutAllocating) {
    Material m;
    m.SetFloat("OffsetUV_ZoomX_1", 2.0f);
    m.SetInt("_ColorHSV_Hue_1", 400);
    m.SetColor("_OutlineColor", Color(1, 0, 0, 1));
    m.SetColor("_Color", Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(m.color(), Color(0.5f, 0.5f, 0.5f, 1)) << "\"_Color\" is the main colour";
    EXPECT_TRUE(m.HasFloat("OffsetUV_ZoomX_1"));
    EXPECT_FALSE(m.HasInt("OffsetUV_ZoomX_1")) << "a float is not an int of the same name";
    // A name that was never set gives back the caller's fallback, here 7, and is not an error.
    EXPECT_EQ(m.GetInt("missing", 7), 7);
    EXPECT_EQ(m.GetColor("_OutlineColor"), Color(1, 0, 0, 1));
    EXPECT_EQ(m.hueShift(), 40) << "hue wraps at 360";
    // A negative hue has to wrap upwards too: -30 + 360 = 330. A plain % 360 would not do, since
    // in C++ the remainder keeps the sign and would give -30.
    m.SetInt("_ColorHSV_Hue_1", -30);
    EXPECT_EQ(m.hueShift(), 330);
    m.SetMainTextureOffset({0.25f, 0});
    m.SetMainTextureScale({3, 1});
    m.SetFloat("OffsetUV_X_1", 0.5f);
    // The plain texture settings and the named parameters combine by different rules. Offsets add,
    // 0.25 + 0.5 = 0.75, while scales multiply, 3 from the main texture times 2 from
    // OffsetUV_ZoomX_1 = 6. No y parameter is set, so y keeps its plain value.
    EXPECT_EQ(m.EffectiveTextureOffset(), Vector2(0.75f, 0));
    EXPECT_EQ(m.EffectiveTextureScale(), Vector2(6, 1));
    testsupport::AllocationCounter counter;
    for (int i = 0; i < 100; ++i) {
        m.SetFloat("OffsetUV_X_1", i * 0.01f);
        m.SetColor("_OutlineColor", Color(1, 1, 1, i / 100.0f));
    }
    // Counting ends before the assertion, so nothing the test framework allocates can be added to
    // the total.
    counter.Stop();
    EXPECT_EQ(counter.count(), 0);
}

// Two renderers share one material so that both sides of copy-on-write show: material() gives the
// caller a private copy to change, while sharedMaterial() hands out whatever the renderer
// currently holds. Code that wants to change one sprite alone must go through material().
TEST(SpriteRenderer, OwnMaterialCopiesASharedOne) {
    Runtime runtime;
    auto shared = std::make_shared<Material>("glow");
    shared->SetBlendMode(BlendMode::Additive);
    auto* a = GameObject::Create("A")->AddComponent<SpriteRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<SpriteRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // This first call to material() makes the copy, so the offset lands in a's own material and b
    // does not see it.
    a->material().SetMainTextureOffset({0.5f, 0});
    EXPECT_EQ(b->sharedMaterial()->mainTextureOffset(), Vector2(0, 0)) << "b keeps the shared one";
    EXPECT_EQ(a->sharedMaterial()->blendMode(), BlendMode::Additive) << "the copy keeps the rest";
    EXPECT_NE(a->sharedMaterial(), shared);
    Material& again = a->material();
    EXPECT_EQ(&again, a->sharedMaterial().get()) << "copied once only";
    // b never called material(), so this write goes straight into the shared object and would show
    // on every renderer still holding it. a is no longer one of them.
    b->sharedMaterial()->SetColor(Color(0, 1, 0, 1));
    EXPECT_EQ(shared->color(), Color(0, 1, 0, 1)) << "the shared material is the same object";
}

// The sprite library is a singleton that outlives each test, so atlases registered here must be
// taken out again by name or they would leak into later tests. The runtime is a member, which
// keeps it alive from before SetUp until after TearDown.
class RenderTemplates : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterRenderComponents();
        atlas_ = std::make_shared<SpriteAtlas>("TestAtlas");
        // 8 pixels at 16 pixels per unit make a sprite of 0.5 by 0.5 units, and pivot {0, 1} is
        // its top-left corner. The size and bounds expected in the tests below follow from these
        // numbers.
        atlas_->Add("dot", QuadrantTexture(), RectInt{0, 0, 8, 8}, {0, 1}, 16);
        SpriteLibrary::Instance().RegisterAtlas(atlas_);
    }
    void TearDown() override {
        SpriteLibrary::Instance().RemoveAtlas("TestAtlas");
        // Just one test registers this atlas. For the others the call finds nothing, returns false
        // and does no harm.
        SpriteLibrary::Instance().RemoveAtlas("LateAtlas");
    }
    Runtime runtime;
    std::shared_ptr<SpriteAtlas> atlas_;
};

TEST_F(RenderTemplates, ReadEveryField) {
    GameObject* root = Resources::Instance().Instantiate(json::parse(R"({
        "name": "Beam",
        "components": [
          {"type": "SpriteRenderer", "sprite": "TestAtlas/dot", "color": "#FF800080",
           "flipX": true, "sortingLayer": 2, "sortingOrder": -3,
           "material": {"shader": "Outline", "blend": "Additive", "color": [0, 1, 0],
                        "offset": [0.5, 0], "scale": [4, 1],
                        "floats": {"_OutlineSize": 3}, "ints": {"_ColorHSV_Hue_1": 90},
                        "colors": {"_Tint2": "#0000FF"}}},
          {"type": "Camera", "orthographic": false, "fieldOfView": 45, "depth": 2,
           "backgroundColor": [0.1, 0.2, 0.3], "clearFlags": "Nothing", "cullingMask": 5}
        ]})"));
    ASSERT_NE(root, nullptr);
    auto* r = root->GetComponent<SpriteRenderer>();
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->sprite(), nullptr);
    EXPECT_EQ(r->sprite()->name(), "dot");
    EXPECT_EQ(r->sprite()->pivot(), Vector2(0, 1));
    EXPECT_EQ(r->sprite()->size(), Vector2(0.5f, 0.5f));
    // The hex digits are read as red, green, blue, alpha: FF, 80, 00, 80 give 255, 128, 0, 128.
    // Colours written without alpha, such as [0, 1, 0] or "#0000FF", come out opaque.
    EXPECT_EQ(r->color(), Color::FromBytes(255, 128, 0, 128));
    EXPECT_TRUE(r->flipX());
    // flipY is not in the template, so this checks that a field left out keeps its default.
    EXPECT_FALSE(r->flipY());
    EXPECT_EQ(r->sortingLayer(), 2);
    EXPECT_EQ(r->sortingOrder(), -3);
    const Material& m = *r->sharedMaterial();
    EXPECT_EQ(m.shader(), MaterialShader::Outline);
    EXPECT_EQ(m.blendMode(), BlendMode::Additive);
    EXPECT_EQ(m.color(), Color(0, 1, 0, 1));
    EXPECT_EQ(m.mainTextureOffset(), Vector2(0.5f, 0));
    EXPECT_EQ(m.mainTextureScale(), Vector2(4, 1));
    EXPECT_FLOAT_EQ(m.GetFloat("_OutlineSize"), 3);
    EXPECT_EQ(m.GetInt("_ColorHSV_Hue_1"), 90);
    EXPECT_EQ(m.GetColor("_Tint2"), Color(0, 0, 1, 1));
    auto* cam = root->GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_FALSE(cam->orthographic());
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 45);
    EXPECT_FLOAT_EQ(cam->depth(), 2);
    EXPECT_EQ(cam->clearFlags(), CameraClearFlags::Nothing);
    EXPECT_EQ(cam->cullingMask(), 5u);
    // The mask is tested bit by bit: 5 is binary 101, so layers 0 and 2 are seen and layer 1 is
    // not.
    EXPECT_TRUE(cam->Sees(2));
    EXPECT_FALSE(cam->Sees(1));
}

// Each bad value fails on its own: the field keeps its default, a message names it, and reading
// goes on with the next one. The capture has to exist before Instantiate, because the messages are
// written while the template is read.
TEST_F(RenderTemplates, BadFieldsAreLoggedAndLeftAtTheirDefaults) {
    LogCapture log;
    GameObject* root = Resources::Instance().Instantiate(json::parse(R"({
        "name": "Broken",
        "components": [
          {"type": "SpriteRenderer", "color": "orange", "sortingOrder": "front",
           "material": {"blend": "Glow", "scale": [1, 2, 3], "floats": {"_Speed": "fast"}}},
          {"type": "Camera", "clearFlags": "Sometimes"}
        ]})"));
    ASSERT_NE(root, nullptr) << "damage in fields never loses the object";
    auto* r = root->GetComponent<SpriteRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->color(), Color::white());
    EXPECT_EQ(r->sortingOrder(), 0);
    EXPECT_EQ(r->sharedMaterial()->blendMode(), BlendMode::Alpha);
    EXPECT_EQ(r->sharedMaterial()->mainTextureScale(), Vector2(1, 1));
    EXPECT_EQ(root->GetComponent<Camera>()->clearFlags(), CameraClearFlags::SolidColor);
    // Fields inside the material are reported with their path, and a bad entry in "floats" is
    // reported under the group's name.
    for (const char* field : {"'color'", "'sortingOrder'", "'material.blend'", "'material.scale'",
                              "'material.floats'", "'clearFlags'"})
        EXPECT_TRUE(log.Contains(field)) << field << " in:\n" << log.text();
}

TEST_F(RenderTemplates, ASpriteNamedBeforeItsAtlasExistsAppearsWhenRegistered) {
    LogCapture log;
    auto* r = GameObject::Create("Late")->AddComponent<SpriteRenderer>();
    // The renderer keeps the path even though nothing matches it yet, which is what lets sprite()
    // find the picture later without a second SetSprite.
    r->SetSprite("LateAtlas/avatar_7");
    EXPECT_EQ(r->sprite(), nullptr);
    // Its atlas is not made yet (or never, in a run without pictures): nothing to say.
    EXPECT_EQ(log.text(), "");
    auto late = std::make_shared<SpriteAtlas>("LateAtlas");
    SpriteLibrary::Instance().RegisterAtlas(late);
    EXPECT_EQ(r->sprite(), nullptr) << "the atlas has no such sprite yet";
    EXPECT_TRUE(log.Contains("LateAtlas/avatar_7")) << "the atlas lacks it: said once";
    // The whole log is kept and compared, so a repeated message fails the test whatever its
    // wording.
    const std::string once = log.text();
    SpriteLibrary::Instance().Touch();
    EXPECT_EQ(r->sprite(), nullptr);
    EXPECT_EQ(log.text(), once) << "not again";
    // The atlas is already registered, and adding to it is enough: the next sprite() call finds
    // the new entry without registering again.
    late->Add("avatar_7", SolidTexture(kRed), RectInt{});
    ASSERT_NE(r->sprite(), nullptr);
    EXPECT_EQ(r->sprite()->name(), "avatar_7");
    EXPECT_EQ(r->spritePath(), "LateAtlas/avatar_7");
}

TEST_F(RenderTemplates, WorldBoundsFollowTheTransformAndTheFlip) {
    // "dot" is 8 pixels at 16 per unit (0.5 units) with its pivot at the top-left corner.
    auto* r = GameObject::Create("Bounds")->AddComponent<SpriteRenderer>();
    r->SetSprite("TestAtlas/dot");
    r->transform().SetPosition({2, 3, 0});
    // Rect is the lower-left corner and the size, with y pointing up. The pivot sits at (2, 3) at
    // the sprite's top left, so the sprite spans x 2 to 2.5 and y 2.5 to 3.
    EXPECT_EQ(r->WorldBounds(), (Rect{2, 2.5f, 0.5f, 0.5f}));
    r->SetFlipX(true);
    EXPECT_EQ(r->WorldBounds(), (Rect{1.5f, 2.5f, 0.5f, 0.5f})) << "mirrored about the pivot";
    // The flip is undone first so that the negative scale is the only mirroring. Scale -2
    // stretches 0.5 to 1 unit and turns it left of the pivot, x 1 to 2, and the width is still
    // reported as positive.
    r->SetFlipX(false);
    r->transform().SetLocalScale({-2, 1, 1});
    EXPECT_EQ(r->WorldBounds(), (Rect{1, 2.5f, 1, 0.5f}));
}

TEST(SpriteLibrary, FindsByAtlasAndNameOrByPath) {
    auto atlas = std::make_shared<SpriteAtlas>("Avatars");
    auto tex = QuadrantTexture();
    atlas->Add("000000", tex, RectInt{0, 0, 8, 8});
    atlas->Add("ryvan_1", tex, RectInt{8, 0, 8, 8});
    SpriteLibrary& lib = SpriteLibrary::Instance();
    lib.RegisterAtlas(atlas);
    EXPECT_EQ(lib.FindSprite("Avatars", "ryvan_1")->rect(), (RectInt{8, 0, 8, 8}));
    EXPECT_EQ(lib.FindSprite("Avatars/000000")->name(), "000000");
    EXPECT_EQ(lib.FindSprite("Avatars/nobody"), nullptr);
    EXPECT_EQ(lib.FindSprite("Nowhere/000000"), nullptr);
    EXPECT_EQ(lib.FindSprite("no-slash"), nullptr);
    // Read before "whole" is added below, so exactly two names are expected.
    EXPECT_EQ(atlas->SpriteNames(), (std::vector<std::string>{"000000", "ryvan_1"}));
    // The whole texture when no rectangle is given.
    EXPECT_EQ(atlas->Add("whole", tex, RectInt{})->rect(), (RectInt{0, 0, 16, 16}));
    // The replacement is empty on purpose: the old sprite can only vanish if the new atlas takes
    // the old one's place instead of being merged into it.
    auto replacement = std::make_shared<SpriteAtlas>("Avatars");
    lib.RegisterAtlas(replacement);
    EXPECT_EQ(lib.FindSprite("Avatars/000000"), nullptr) << "registering a name again replaces";
    // The first removal also clears the singleton for later tests; the second shows that an
    // unknown name is reported by false.
    EXPECT_TRUE(lib.RemoveAtlas("Avatars"));
    EXPECT_FALSE(lib.RemoveAtlas("Avatars"));
}

TEST(ImageFiles, RoundTripAndDamage) {
    const auto dir = std::filesystem::temp_directory_path() / "auraduel_render_images";
    std::filesystem::create_directories(dir);
    Image img(5, 3, {1, 2, 3, 4});
    // (4, 2) is the last valid pixel of a 5 by 3 image, so the round trip covers the far corner as
    // well as the nearly transparent fill.
    img.SetPixel(4, 2, {250, 128, 0, 255});
    img.SetPixel(9, 9, kRed);  // outside: ignored
    ASSERT_TRUE(img.SavePng(dir / "small.png"));
    auto back = Image::LoadPng(dir / "small.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, img) << "PNG keeps every byte, alpha included";
    // Reading outside the image gives the clear colour, the counterpart of the ignored write
    // above.
    EXPECT_EQ(back->GetPixel(-1, 0), kClear);
    {
        // The inner scope closes the stream, so the bytes are on disk before LoadPng opens the
        // file.
        std::ofstream bad(dir / "damaged.png", std::ios::binary);
        // The eight signature bytes are correct and only what follows is wrong, so checking the
        // signature alone would not catch this file.
        bad << "\x89PNG\r\n\x1a\n this is not the rest of a PNG";
    }
    LogCapture log;
    std::string why;
    EXPECT_FALSE(Image::LoadPng(dir / "damaged.png", &why));
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(log.Contains("damaged.png")) << log.text();
    // The reason argument is optional; a missing file is still reported by the empty result.
    EXPECT_FALSE(Image::LoadPng(dir / "missing.png"));
    EXPECT_FALSE(Image().SavePng(dir / "empty.png"));
    std::filesystem::remove_all(dir);
}

TEST(ImageCompare, CountsPixelsBeyondTheTolerance) {
    Image a(4, 4, {100, 100, 100, 255});
    Image b = a;
    b.SetPixel(0, 0, {103, 100, 100, 255});
    b.SetPixel(1, 0, {100, 90, 100, 255});
    // A difference equal to the tolerance does not count: the first pixel is off by 3 and passes,
    // the second by 10 and is the one counted.
    const ImageDifference d = CompareImages(a, b, 3);
    EXPECT_TRUE(d.sameSize);
    EXPECT_EQ(d.differingPixels, 1);
    EXPECT_EQ(d.maxChannelDelta, 10);
    EXPECT_FALSE(CompareImages(a, Image(4, 5), 3).sameSize);
}

TEST(ImagePaint, BlendAndBlit) {
    Image canvas(4, 4, {0, 0, 255, 255});
    canvas.BlendPixel(0, 0, {255, 0, 0, 128});
    const Rgba8 p = canvas.GetPixel(0, 0);
    // Source-over with alpha 128: red is 255 * 128 / 255 = 128 and blue keeps 255 * 127 / 255 =
    // 127. The margin of 1 leaves room for rounding, but an opaque canvas must stay fully opaque.
    EXPECT_NEAR(p.r, 128, 1);
    EXPECT_NEAR(p.b, 127, 1);
    EXPECT_EQ(p.a, 255);
    Image stamp(2, 2, kGreen);
    // The stamp would cover x and y from 3 to 4, and only (3, 3) lies inside the 4 by 4 canvas.
    // Its neighbour (2, 3) is checked to show that the clipped part is dropped, not shifted or
    // wrapped.
    canvas.Blit(stamp, 3, 3);  // clipped to one pixel
    EXPECT_EQ(canvas.GetPixel(3, 3), kGreen);
    EXPECT_EQ(canvas.GetPixel(2, 3), (Rgba8{0, 0, 255, 255}));
}

}  // namespace
}  // namespace engine
