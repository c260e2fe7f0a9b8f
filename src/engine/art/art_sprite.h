#pragma once
// A picture described as data: "$type": "ArtSprite". See docs/art.md for the format.
//
//   {"$type": "ArtSprite", "pixelsPerUnit": 2, "size": [64, 64], "pivot": [0.5, 0.5],
//    "palette": {"skin": "#F2C29B", "outline": "#1B1420"},
//    "shapes": [
//      {"shape": "ellipse", "center": [0, 10], "radii": [7, 8], "fill": "skin",
//       "stroke": {"width": 1.2, "color": "outline"},
//       "shade": {"offset": [2, -1], "color": "skinShade"}}]}
//
// Shapes are in units with y up and (0, 0) at the pivot; the canvas has `pixelsPerUnit` pixels
// per unit at render scale 1. Without "size" the canvas is fitted around the shapes. Loaded
// through Resources::Load<ArtSprite>(path); rendering is separate so one description serves
// several palettes and scales (ArtLibrary caches the results).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/art/art_palette.h"
#include "engine/art/art_raster.h"
#include "engine/render/image.h"

namespace engine {

// A rendered picture with the pivot and resolution a Sprite needs.
struct ArtPicture {
    Image image;
    Vector2 pivot{0.5f, 0.5f};  // normalised, (0, 0) bottom-left
    float pixelsPerUnit = 1.0f;
};

class ArtSprite {
  public:
    // One entry of "shapes": a shape, a group of entries, or another description painted in.
    struct Element {
        enum class Kind { Shape, Group, Include };
        Kind kind = Kind::Shape;
        ArtShape shape;  // geometry and numbers; colours are resolved at paint time
        nlohmann::json fill;
        std::vector<nlohmann::json> gradientColors;
        nlohmann::json strokeColor;
        std::vector<nlohmann::json> bandColors;
        // Groups: painted on a canvas of their own, blurred, then blended with `blend`.
        std::vector<Element> children;
        float blur = 0.0f;
        float outlineWidth = 0.0f;  // units; a rim around the group's silhouette
        nlohmann::json outlineColor;
        std::vector<Vector2> groupShadeOffsets;  // units; two-tone shading of the silhouette
        std::vector<nlohmann::json> groupShadeColors;
        ArtBlend blend = ArtBlend::Normal;
        float opacity = 1.0f;
        // Includes: another description, moved, turned and scaled, in its own palette merged
        // under this one.
        std::shared_ptr<const ArtSprite> include;
        nlohmann::json includePalette;
        Affine2D transform;
    };

    // The asset loader: checks "$type" and parses; null with one log line naming `path`.
    static std::shared_ptr<ArtSprite> FromJson(const nlohmann::json& json, std::string_view path);
    // Parses a description that may come without "$type" (inline in a puppet or a catalog).
    // Null with the reason in `why`.
    static std::shared_ptr<ArtSprite> Parse(const nlohmann::json& json, std::string* why,
                                            int depth = 0);

    float pixelsPerUnit() const { return pixelsPerUnit_; }
    bool hasSize() const { return hasSize_; }
    Vector2 size() const { return size_; }  // pixels at scale 1
    Vector2 pivot() const { return pivot_; }
    bool wrapX() const { return wrapX_; }
    int padding() const { return padding_; }
    const ArtPalette& palette() const { return palette_; }
    const std::vector<Element>& elements() const { return elements_; }

    // Bounds of everything painted, in units.
    Rect Bounds() const;

    // Paints every element onto `canvas` through `local` (units to units) in `palette`, which
    // falls back to the description's own palette for names it lacks. False (with the reason)
    // when a colour does not resolve; the canvas may then be partly painted.
    bool Paint(ArtCanvas& canvas, const ArtPalette* palette, const Affine2D& local,
               std::string* why) const;

    // Renders the description alone at `scale` × its resolution.
    std::optional<ArtPicture> Render(const ArtPalette* palette, float scale,
                                     std::string* why) const;

  private:
    bool PaintElements(const std::vector<Element>& list, ArtCanvas& canvas,
                       const ArtPalette& palette, const Affine2D& local, std::string* why) const;

    float pixelsPerUnit_ = 1.0f;
    bool hasSize_ = false;
    Vector2 size_{0, 0};
    Vector2 pivot_{0.5f, 0.5f};
    bool wrapX_ = false;
    int padding_ = 2;
    ArtPalette palette_;
    std::vector<Element> elements_;
};

// Bounds of `r` after `m`.
Rect TransformRect(const Affine2D& m, Rect r);
// The smallest rectangle holding both (an empty one, width or height 0, is ignored).
Rect UnionRect(Rect a, Rect b);

}  // namespace engine
