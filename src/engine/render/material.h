#pragma once
// How a sprite is drawn: blend mode, main colour, main texture offset and scale, and named
// colour, float and integer parameters.
//
// Parameters the renderer understands (any other name is kept for game code to read):
//   colour "_Color"              the main colour; multiplies the renderer's tint (Sprite shader)
//                                or is the outline's colour (Outline shader)
//   float  "_OutlineSize"        outline width in texture pixels (Outline shader, default 1)
//   float  "OffsetUV_X_1", "OffsetUV_Y_1"        added to the main texture offset
//   float  "OffsetUV_ZoomX_1", "OffsetUV_ZoomY_1" multiply the main texture scale
//   int    "_ColorHSV_Hue_1"     hue shift of the texture in degrees (0 = none)
//
// Texture coordinates: a sprite's rectangle spans 0..1 in u (left to right) and v (bottom to
// top). The drawn coordinates are uv × scale + offset and wrap around inside the rectangle, so a
// scale of 3 repeats the sprite three times and a growing offset scrolls it.
//
// JSON form (templates): {"shader": "Sprite" | "Outline", "blend": "Alpha" | "Additive" |
// "Multiply" | "Opaque", "color": colour, "offset": [x, y], "scale": [x, y],
// "colors": {"name": colour}, "floats": {"name": 1.5}, "ints": {"name": 3}}.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"

namespace engine {

class ComponentReader;

enum class BlendMode {
    Alpha,     // straight alpha over what is there
    Additive,  // adds colour × alpha (glows, ki effects)
    Multiply,  // darkens by the colour
    Opaque,    // replaces, ignoring alpha
};

enum class MaterialShader {
    Sprite,   // the sprite, tinted
    Outline,  // the sprite with a coloured rim around its opaque pixels
};

class Material {
  public:
    Material() = default;
    explicit Material(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    MaterialShader shader() const { return shader_; }
    void SetShader(MaterialShader shader) { shader_ = shader; }
    BlendMode blendMode() const { return blend_; }
    void SetBlendMode(BlendMode blend) { blend_ = blend; }

    // The colour "_Color".
    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }

    Vector2 mainTextureOffset() const { return offset_; }
    void SetMainTextureOffset(Vector2 offset) { offset_ = offset; }
    Vector2 mainTextureScale() const { return scale_; }
    void SetMainTextureScale(Vector2 scale) { scale_ = scale; }

    // Named parameters. Setting a name that exists overwrites it; getting one that does not
    // gives the fallback. Lookups and overwrites allocate nothing.
    void SetColor(std::string_view name, Color value);
    Color GetColor(std::string_view name, Color fallback = Color::white()) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    void SetInt(std::string_view name, int value);
    int GetInt(std::string_view name, int fallback = 0) const;
    bool HasColor(std::string_view name) const;
    bool HasFloat(std::string_view name) const;
    bool HasInt(std::string_view name) const;
    bool HasProperty(std::string_view name) const {
        return HasColor(name) || HasFloat(name) || HasInt(name);
    }

    // Offset and scale with the UV parameters above applied: what the renderer uses.
    Vector2 EffectiveTextureOffset() const;
    Vector2 EffectiveTextureScale() const;
    int hueShift() const;

    // Reads the JSON form (see the top of this file).
    void Deserialize(ComponentReader& reader);

  private:
    template <class T>
    struct Param {
        int hash;
        std::string name;
        T value;
    };
    template <class T>
    static const Param<T>* FindParam(const std::vector<Param<T>>& list, std::string_view name);
    template <class T>
    static void SetParam(std::vector<Param<T>>& list, std::string_view name, T value);

    std::string name_;
    MaterialShader shader_ = MaterialShader::Sprite;
    BlendMode blend_ = BlendMode::Alpha;
    Color color_ = Color::white();
    Vector2 offset_{0, 0};
    Vector2 scale_{1, 1};
    std::vector<Param<Color>> colors_;
    std::vector<Param<float>> floats_;
    std::vector<Param<int>> ints_;
};

}  // namespace engine
