#pragma once
// CPU pixels: RGBA, 8 bits per channel, rows from the top of the picture down. The art module
// draws into these, textures are made from them, and screenshots come back as them.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Color;

struct Rgba8 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr bool operator==(const Rgba8&) const = default;
    // Channels clamped to 0..1 and rounded to the nearest byte.
    static Rgba8 FromColor(const Color& color);
    Color ToColor() const;
};

class Image {
  public:
    Image() = default;
    Image(int width, int height, Rgba8 fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }

    // (0, 0) is the top-left pixel. Reads outside the picture give transparent black; writes
    // outside it are ignored.
    Rgba8 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Rgba8 value);
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    void Fill(Rgba8 value);
    // Source-over blend of `value` onto the pixel (straight alpha), for tools that paint shapes.
    void BlendPixel(int x, int y, Rgba8 value);
    // Copies `source` with its top-left corner at (x, y), clipped.
    void Blit(const Image& source, int x, int y);

    // width × height pixels, row by row.
    Rgba8* data() { return pixels_.data(); }
    const Rgba8* data() const { return pixels_.data(); }
    Rgba8* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
    const Rgba8* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }

    // PNG files through SDL_image. A file that cannot be read gives none and one log line
    // (and `why`, when given).
    static std::optional<Image> LoadPng(const std::filesystem::path& path,
                                        std::string* why = nullptr);
    bool SavePng(const std::filesystem::path& path) const;

    bool operator==(const Image& other) const = default;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Rgba8> pixels_;
};

// How far apart two pictures are, channel by channel.
struct ImageDifference {
    bool sameSize = false;
    int maxChannelDelta = 0;      // largest |a - b| over every channel of every pixel
    long differingPixels = 0;     // pixels with some channel differing by more than the tolerance
    double meanChannelDelta = 0;  // average |a - b| over every channel
};
ImageDifference CompareImages(const Image& a, const Image& b, int tolerance = 0);

}  // namespace engine
