#include "battle/hud_art.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/render/image.h"
#include "engine/render/sprite.h"

namespace auraduel {

namespace {

using engine::Image;
using engine::Rgba8;

uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::clamp(std::lround(v * 255.0f), 0L, 255L));
}

Rgba8 Mix(Rgba8 a, Rgba8 b, float t) {
    const auto lerp = [t](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>(std::lround(x + (y - x) * std::clamp(t, 0.0f, 1.0f)));
    };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

Rgba8 Scale(Rgba8 c, float k) {
    const auto s = [k](uint8_t x) {
        return static_cast<uint8_t>(std::clamp(std::lround(x * k), 0L, 255L));
    };
    return {s(c.r), s(c.g), s(c.b), c.a};
}

// The bar's light: a bright band near the top, darker towards the bottom, so a flat colour reads
// as a rounded tube.
float BarShade(int y, int height) {
    const float t = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
    if (t < 0.18f) return 1.25f;
    return 1.05f - 0.4f * (t - 0.18f);
}

// Horizontal gradient from `from` (x = 0) to `to`, shaded as a tube.
Image GradientBar(Rgba8 from, Rgba8 to) {
    constexpr int w = 128, h = 24;
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Rgba8 base = Mix(from, to, static_cast<float>(x) / (w - 1));
            img.SetPixel(x, y, Scale(base, BarShade(y, h)));
        }
    }
    return img;
}

// The struggle bar's fill: weak red on the left through orange and gold to white-hot at the
// right, so the colour under the tap says how strong it was.
Image PowerFill() {
    constexpr int w = 128, h = 24;
    const Rgba8 stops[] = {
        {150, 24, 30, 255}, {240, 110, 30, 255}, {255, 210, 60, 255}, {255, 250, 225, 255}};
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float t = static_cast<float>(x) / (w - 1) * 3.0f;
            const int i = std::min(2, static_cast<int>(t));
            const Rgba8 base = Mix(stops[i], stops[i + 1], t - static_cast<float>(i));
            img.SetPixel(x, y, Scale(base, BarShade(y, h)));
        }
    }
    return img;
}

Image Frame() {
    constexpr int s = 24, rim = 2, border = 6;
    Image img(s, s);
    const Rgba8 outer{18, 16, 28, 255};
    const Rgba8 light{250, 236, 190, 255};
    const Rgba8 inner{34, 30, 48, 235};
    for (int y = 0; y < s; ++y) {
        for (int x = 0; x < s; ++x) {
            const int edge = std::min({x, y, s - 1 - x, s - 1 - y});
            Rgba8 c = inner;
            if (edge < rim) {
                c = outer;
            } else if (edge < border - 1) {
                c = light;
            }
            // Cut the corners a little so the frame is not a hard box.
            const int corner = std::min(x, s - 1 - x) + std::min(y, s - 1 - y);
            if (corner < 2) c.a = 0;
            img.SetPixel(x, y, c);
        }
    }
    return img;
}

// A disc (or ring) with a one-pixel soft edge; `inner` is the ring's hole radius as a fraction.
Image Round(int size, float inner) {
    Image img(size, size);
    const float r = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = x + 0.5f - r, dy = y + 0.5f - r;
            const float d = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp(r - d, 0.0f, 1.0f);
            if (inner > 0) a *= std::clamp(d - inner * r, 0.0f, 1.0f);
            // A touch of light from above.
            const float shade = 1.0f - 0.25f * (y / static_cast<float>(size));
            img.SetPixel(x, y, {Byte(shade), Byte(shade), Byte(shade), Byte(a)});
        }
    }
    return img;
}

Image Glow() {
    constexpr int w = 64, h = 32;
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float dx = (x + 0.5f - w * 0.5f) / (w * 0.5f);
            const float dy = (y + 0.5f - h * 0.5f) / (h * 0.5f);
            const float a = std::max(0.0f, 1.0f - (dx * dx + dy * dy));
            img.SetPixel(x, y, {255, 255, 255, Byte(a * a)});
        }
    }
    return img;
}

Image Stripe() {
    constexpr int w = 128, h = 16;
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float ends = std::min(x, w - 1 - x) / (w * 0.25f);
            const float a = std::min(1.0f, ends) * 0.85f;
            const bool edge = y < 1 || y >= h - 1;
            const Rgba8 c = edge ? Rgba8{255, 214, 64, 255} : Rgba8{12, 10, 24, 255};
            img.SetPixel(x, y, {c.r, c.g, c.b, Byte(a)});
        }
    }
    return img;
}

// A head-and-shoulders silhouette for a fighter without a picture.
Image BlankAvatar() {
    constexpr int s = 64;
    Image img(s, s, {46, 40, 66, 255});
    for (int y = 0; y < s; ++y) {
        for (int x = 0; x < s; ++x) {
            const float hx = x + 0.5f - 32, hy = y + 0.5f - 26;
            const bool head = hx * hx + hy * hy < 13 * 13;
            const float bx = (x + 0.5f - 32) / 26, by = (y + 0.5f - 64) / 22;
            const bool body = bx * bx + by * by < 1;
            if (head || body) img.SetPixel(x, y, {120, 112, 150, 255});
        }
    }
    return img;
}

void Add(engine::SpriteAtlas& atlas, std::string_view name, Image image) {
    auto tex = engine::Texture::Create(std::move(image), "HUD/" + std::string(name));
    tex->SetFilter(engine::TextureFilter::Linear);
    atlas.Add(std::string(name), tex, engine::RectInt{});
}

}  // namespace

void EnsureHudAtlas() {
    engine::SpriteLibrary& lib = engine::SpriteLibrary::Instance();
    if (lib.GetAtlas(kHudAtlas)) return;
    auto atlas = std::make_shared<engine::SpriteAtlas>(std::string(kHudAtlas));
    // Warm yellow where the bar empties, fresh green where it is full.
    const Rgba8 warm{255, 204, 48, 255}, fresh{70, 232, 96, 255};
    Add(*atlas, hud_sprite::kHpFillLeft, GradientBar(warm, fresh));
    Add(*atlas, hud_sprite::kHpFillRight, GradientBar(fresh, warm));
    Add(*atlas, hud_sprite::kBarPlain, GradientBar({255, 255, 255, 255}, {235, 235, 235, 255}));
    Add(*atlas, hud_sprite::kFrame, Frame());
    Add(*atlas, hud_sprite::kGlow, Glow());
    Add(*atlas, hud_sprite::kDisc, Round(96, 0.0f));
    Add(*atlas, hud_sprite::kRing, Round(96, 0.86f));
    Add(*atlas, hud_sprite::kStripe, Stripe());
    Add(*atlas, hud_sprite::kPowerFill, PowerFill());
    Add(*atlas, hud_sprite::kAvatarPlaceholder, BlankAvatar());
    lib.RegisterAtlas(std::move(atlas));
}

}  // namespace auraduel
