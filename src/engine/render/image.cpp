/*
 * Holds pictures in memory as rows of RGBA bytes, edits and compares them, and moves them to and
 * from PNG files through SDL surfaces. The pixel vector always has width × height entries, and the
 * pixel operations check or clip coordinates before computing an index. Loading converts whatever
 * SDL_image decoded into this layout, while saving lends the same memory to a temporary surface.
 */
#include "engine/render/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/color.h"
#include "engine/core/log.h"

namespace engine {

namespace {
uint8_t ToByte(float v) {
    // Clamping first keeps the rounded value within a byte: 0.5 becomes 127.5 and rounds to 128,
    // and 1.7 becomes 255.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// SDL_image needs SDL's surface code only, not a video subsystem; IMG_Init is for the optional
// formats, PNG works without it in every build we ship, but asking does no harm.
void EnsureImageLib() {
    static bool done = false;
    if (!done) {
        IMG_Init(IMG_INIT_PNG);
        done = true;
    }
}
}  // namespace

Rgba8 Rgba8::FromColor(const Color& c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

Color Rgba8::ToColor() const {
    return Color::FromBytes(r, g, b, a);
}

Image::Image(int width, int height, Rgba8 fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
    // One missing dimension collapses both, so (5, -1) becomes 0 × 0 and all pictures without
    // pixels compare equal.
    if (width_ == 0 || height_ == 0) width_ = height_ = 0;
    // The cast comes before the multiplication, so the pixel count is computed in size_t and not
    // in int.
    pixels_.assign(static_cast<size_t>(width_) * height_, fill);
}

Rgba8 Image::GetPixel(int x, int y) const {
    if (!Contains(x, y)) return {};
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Image::SetPixel(int x, int y, Rgba8 value) {
    if (!Contains(x, y)) return;
    pixels_[static_cast<size_t>(y) * width_ + x] = value;
}

void Image::Fill(Rgba8 value) {
    std::fill(pixels_.begin(), pixels_.end(), value);
}

void Image::BlendPixel(int x, int y, Rgba8 src) {
    // Leaving on alpha 0 also guarantees that the resulting alpha, the divisor in mix, is above
    // zero.
    if (!Contains(x, y) || src.a == 0) return;
    Rgba8& dst = pixels_[static_cast<size_t>(y) * width_ + x];
    if (src.a == 255) {
        dst = src;
        return;
    }
    const float sa = src.a / 255.0f;
    const float da = dst.a / 255.0f;
    // The destination shows only through what the source leaves open. Colours are weighted by
    // their alpha and divided by the total to return to straight alpha. Over a fully transparent
    // pixel the source colour therefore survives unchanged, rather than darkening towards black.
    const float oa = sa + da * (1.0f - sa);
    auto mix = [&](uint8_t s, uint8_t d) {
        const float v = (s / 255.0f * sa + d / 255.0f * da * (1.0f - sa)) / oa;
        return ToByte(v);
    };
    dst = {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), ToByte(oa)};
}

// Replaces pixels, alpha included, without blending. Negative positions are fine: with x = -2 the
// source columns 0 and 1 are skipped and column 2 lands at 0.
void Image::Blit(const Image& source, int x, int y) {
    for (int sy = 0; sy < source.height(); ++sy) {
        const int dy = y + sy;
        if (dy < 0 || dy >= height_) continue;
        for (int sx = 0; sx < source.width(); ++sx) {
            const int dx = x + sx;
            if (dx < 0 || dx >= width_) continue;
            pixels_[static_cast<size_t>(dy) * width_ + dx] = source.Row(sy)[sx];
        }
    }
}

std::optional<Image> Image::LoadPng(const std::filesystem::path& path, std::string* why) {
    EnsureImageLib();
    auto fail = [&](const std::string& reason) -> std::optional<Image> {
        const std::string line = "Image: cannot read '" + path.string() + "': " + reason;
        Log::Error(line);
        if (why) *why = reason;
        return std::nullopt;
    };
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    if (!loaded) return fail(IMG_GetError());
    // RGBA32 means bytes in the order r, g, b, a on any endianness, which matches the fields of
    // Rgba8 and allows plain memory copies.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // The decoded surface is released before the conversion result is checked, so both outcomes
    // free it.
    SDL_FreeSurface(loaded);
    if (!rgba) return fail(SDL_GetError());
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Copied row by row because the surface's pitch may include padding beyond width × 4
        // bytes, while the picture's rows are packed.
        std::memcpy(image.Row(y), static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

bool Image::SavePng(const std::filesystem::path& path) const {
    EnsureImageLib();
    if (empty()) {
        Log::Error("Image: nothing to save to '" + path.string() + "' (empty picture)");
        return false;
    }
    // SDL only reads through the pointer here; the surface does not outlive the call.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Rgba8*>(pixels_.data()), width_, height_, 32,
                                           width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error("Image: cannot save '" + path.string() + "': " + SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.string().c_str()) == 0;
    if (!ok) Log::Error("Image: cannot save '" + path.string() + "': " + IMG_GetError());
    // The surface only borrowed the pixels, so freeing it leaves the picture's own memory alone.
    SDL_FreeSurface(surface);
    return ok;
}

ImageDifference CompareImages(const Image& a, const Image& b, int tolerance) {
    ImageDifference d;
    d.sameSize = a.width() == b.width() && a.height() == b.height();
    // Pictures of different size are not compared pixel by pixel but reported as wholly different,
    // counting the larger area: 10 × 10 against 20 × 10 gives 200 differing pixels.
    if (!d.sameSize) {
        d.maxChannelDelta = 255;
        d.differingPixels = std::max<long>(static_cast<long>(a.width()) * a.height(),
                                           static_cast<long>(b.width()) * b.height());
        d.meanChannelDelta = 255;
        return d;
    }
    double sum = 0;
    const size_t n = static_cast<size_t>(a.width()) * a.height();
    for (size_t i = 0; i < n; ++i) {
        const Rgba8 p = a.data()[i];
        const Rgba8 q = b.data()[i];
        // Bytes are promoted to int before subtracting, so a negative difference does not wrap.
        const int deltas[4] = {std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b),
                               std::abs(p.a - q.a)};
        int worst = 0;
        for (int v : deltas) {
            worst = std::max(worst, v);
            sum += v;
        }
        d.maxChannelDelta = std::max(d.maxChannelDelta, worst);
        // A pixel counts once, by its worst channel, and only above the tolerance: at tolerance 3
        // a difference of 3 passes and 4 counts.
        if (worst > tolerance) ++d.differingPixels;
    }
    // Averaged over four channels per pixel: one pixel with deltas 8, 0, 0, 0 gives 2. Two empty
    // pictures give 0.
    d.meanChannelDelta = n ? sum / (4.0 * static_cast<double>(n)) : 0.0;
    return d;
}

}  // namespace engine
