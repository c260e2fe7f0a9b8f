#pragma once
// A headless UI scene for the canvas tests: a runtime, a software-rendered offscreen device, the
// render system with the UI as its overlay, and helpers to build element trees.
//
// Golden pictures live in tests/fixtures/ui/; run the test program with
// AURADUEL_UPDATE_GOLDENS=1 to rewrite them (look at them before committing). A mismatch writes
// the picture it got to <temp>/auraduel_ui_failures/<name>.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/image.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "support/golden_image.h"

namespace ui_test {

using namespace engine;

class UIScene {
  public:
    // `windowWidth` x `windowHeight` (none: the design size): the window the picture is for.
    explicit UIScene(int width = 320, int height = 180, int windowWidth = 0, int windowHeight = 0) {
        RenderDeviceSettings s;
        s.backend = RenderBackend::Headless;
        s.designWidth = width;
        s.designHeight = height;
        s.windowWidth = windowWidth > 0 ? windowWidth : width;
        s.windowHeight = windowHeight > 0 ? windowHeight : height;
        device = RenderDevice::Create(s);
        if (!device) ADD_FAILURE() << "no headless render device";
        render = std::make_unique<RenderSystem>(runtime, *device);
        render->SetFallbackClearColor(Color::FromBytes(20, 20, 30));
        ui = std::make_unique<UISystem>(runtime, render.get());
    }

    // A root object with a Canvas whose reference resolution is the device's design size.
    Canvas* AddCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject* obj = GameObject::Create(name);
        Canvas* c = obj->AddComponent<Canvas>();
        c->SetReferenceResolution({static_cast<float>(device->designWidth()),
                                   static_cast<float>(device->designHeight())});
        c->SetSortingOrder(sortingOrder);
        return c;
    }

    Image Render() {
        Image out;
        render->RenderNow(false);
        device->ReadPixels(out);
        device->EndFrame();
        return out;
    }

    Runtime runtime;
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<RenderSystem> render;
    std::unique_ptr<UISystem> ui;
};

// A child of `parent` with a RectTransform pinned at the parent's top-left corner: `r` is then
// the rectangle in the parent's space.
inline RectTransform* AddRect(Component* parent, const std::string& name, Rect r) {
    GameObject* obj = GameObject::Create(name, &parent->transform());
    auto* rt = obj->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({r.x, r.y});
    rt->SetSizeDelta({r.width, r.height});
    return rt;
}

inline UIImage* AddImage(Component* parent, const std::string& name, Rect r,
                         Color color = Color::white()) {
    auto* img = AddRect(parent, name, r)->gameObject().AddComponent<UIImage>();
    img->SetColor(color);
    return img;
}

inline Button* AddButton(Component* parent, const std::string& name, Rect r) {
    UIImage* img = AddImage(parent, name, r);
    return img->gameObject().AddComponent<Button>();
}

inline std::filesystem::path FontFile() {
    return FontLibrary::Instance().Find(FontLibrary::kDefaultFont);
}

#define UI_REQUIRE_FONT()                                                      \
    do {                                                                       \
        if (::ui_test::FontFile().empty())                                     \
            GTEST_SKIP() << "DejaVuSans.ttf is not installed (Debian package " \
                            "fonts-dejavu-core); text tests need it";          \
    } while (0)

// Per channel up to 4 is rounding noise; up to 0.5 % of the pixels may differ more (glyph edges
// of another FreeType build).
inline ::testing::AssertionResult MatchesGolden(const Image& actual, const std::string& name) {
    return testutil::MatchesGoldenFile(
        actual, {std::filesystem::path(AURADUEL_TEST_FIXTURES) / "ui" / (name + ".png"),
                 "auraduel_ui_failures"});
}

}  // namespace ui_test
