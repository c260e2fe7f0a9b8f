// The loading picture: the first thing a window shows, its bar at the painting's progress, over
// whatever the game draws until the game's own cover is up; then it fades and goes.
#include <gtest/gtest.h>

#include "app/loading_picture.h"
#include "app/media.h"
#include "app/video_output.h"
#include "engine/core/runtime.h"
#include "engine/render/image.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/resources/resources.h"
#include "game/register_game.h"

namespace auraduel::app {
namespace {

engine::Rgba8 PixelAt(Media& media, int x, int y) {
    engine::Image picture;
    EXPECT_TRUE(media.video().render().device().ReadPixels(picture));
    return picture.GetPixel(x, y);
}

bool Near(engine::Rgba8 a, engine::Rgba8 b) {
    const auto d = [](uint8_t p, uint8_t q) { return p > q ? p - q : q - p; };
    return d(a.r, b.r) <= 8 && d(a.g, b.g) <= 8 && d(a.b, b.b) <= 8;
}

TEST(LoadingPicture, ShowsTheBarAtTheProgressThenFadesOnceTheCoverIsUp) {
    engine::Resources::Instance().SetRoot(AURADUEL_ASSETS);
    RegisterGame();
    engine::Runtime runtime;
    Media media(runtime, {});
    const engine::Rgba8 ground{7, 6, 15, 255}, fill{255, 194, 58, 255}, track{42, 32, 64, 255};
    // The bar spans x 380..900 at y 480 of the 1280 x 720 picture.
    {
        LoadingPicture loading(runtime, media);
        EXPECT_EQ(loading.framesShown(), 1) << "drawn as soon as it is made";
        EXPECT_TRUE(Near(PixelAt(media, 20, 20), ground));
        EXPECT_TRUE(Near(PixelAt(media, 500, 480), track)) << "an empty bar";

        loading.Show(0.5f);
        EXPECT_EQ(loading.framesShown(), 2);
        EXPECT_TRUE(Near(PixelAt(media, 500, 480), fill));
        EXPECT_TRUE(Near(PixelAt(media, 800, 480), track));
        loading.Show(0.52f);  // too small a step to spend a frame's drawing on
        EXPECT_EQ(loading.framesShown(), 2);

        // The game's frames: the picture stays while the cover is not up, then fades.
        for (int i = 0; i < 100; ++i) ASSERT_TRUE(loading.Follow(false, 1.0f / 45));
        media.video().render().RenderNow(false);
        EXPECT_TRUE(Near(PixelAt(media, 880, 480), fill)) << "the bar crept on to full";
        int frames = 0;
        while (loading.Follow(true, 1.0f / 45)) ASSERT_LT(++frames, 45) << "it never went";
        EXPECT_GE(frames, 5) << "a fade, not a cut";
    }
    {
        // A cover that leaves before the fade is done takes the picture with it.
        LoadingPicture loading(runtime, media);
        ASSERT_TRUE(loading.Follow(true, 1.0f / 45));
        EXPECT_FALSE(loading.Follow(false, 1.0f / 45));
    }
    // Gone with its object: the next picture is the game's own (nothing here: black).
    media.video().render().RenderNow(false);
    EXPECT_FALSE(Near(PixelAt(media, 20, 20), ground));
}

}  // namespace
}  // namespace auraduel::app
