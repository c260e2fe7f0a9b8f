#pragma once
// A text label: one string laid out inside its rectangle.
//
// Template component "Text", fields:
//   "text": string                 UTF-8; "\n" breaks the line
//   "font": name                   default "DejaVuSans" (see font.h)
//   "fontSize": int                pixels of the design resolution; default 24
//   "color": colour                default white
//   "alignment": "UpperLeft" | "UpperCenter" | "UpperRight" | "MiddleLeft" | "MiddleCenter" |
//                "MiddleRight" | "LowerLeft" | "LowerCenter" | "LowerRight"
//   "wrap": bool                   break lines at the rectangle's width; default true
//   "lineSpacing": number          multiple of the font's line height; default 1
//   "outlineColor": colour, "outlineSize": int pixels (0: none)   a rim for readability
//   "shadowColor": colour, "shadowOffset": [x, y] pixels ([0, 0]: none)
//   "raycastTarget": bool          default false for text
//
// The layout is kept and rebuilt only when the text, the font, the size, the alignment or the
// rectangle's size change, so a label that stays the same costs nothing to draw again and a
// changed label re-lays only itself.
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/font.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
  public:
    // In a window smaller than the design picture no label's letters are drawn smaller than
    // this many of the window's pixels (nor larger than at the design size).
    static constexpr int kMinReadablePixels = 11;

    Text();

    const std::string& text() const { return text_; }
    // Re-lays the label only when the text differs.
    void SetText(std::string_view text);
    const std::string& font() const { return font_; }
    void SetFont(std::string_view name);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a);
    bool wrap() const { return wrap_; }
    void SetWrap(bool wrap);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);
    Color outlineColor() const { return outlineColor_; }
    void SetOutlineColor(Color c) { outlineColor_ = c; }
    int outlineSize() const { return outlineSize_; }
    void SetOutlineSize(int px);
    Color shadowColor() const { return shadowColor_; }
    void SetShadowColor(Color c) { shadowColor_ = c; }
    Vector2 shadowOffset() const { return shadowOffset_; }
    void SetShadowOffset(Vector2 o) { shadowOffset_ = o; }

    // The lines and the block size of the last layout, in UI pixels (laid out on demand for
    // the label's current rectangle).
    const std::vector<TextLine>& lines();
    TextSize preferredSize();
    // Times the label was laid out (tests: only a change re-lays it).
    int layoutCount() const { return layoutCount_; }

    void Draw(UIBatch& batch, const Rect& rect, const UIMapping& map, float alpha,
              float canvasScale) override;

    void Deserialize(ComponentReader& reader);

  private:
    struct Quad {
        Rect rect;  // relative to the label rectangle's top-left, UI pixels
        Rect uv;
        int page;
    };
    // Rebuilds lines and quads when something they depend on changed. `rasterScale`: output
    // pixels per UI pixel; `minPixels`: the least size of the letters in output pixels (0: none).
    void Relayout(float width, float height, float rasterScale, int minPixels = 0);
    void BuildQuads(Font& face, std::vector<Quad>& out, float rasterScale, float width,
                    float height);

    std::string text_;
    std::string font_{FontLibrary::kDefaultFont};
    int fontSize_ = 24;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wrap_ = true;
    float lineSpacing_ = 1.0f;
    Color outlineColor_ = Color::black();
    int outlineSize_ = 0;
    Color shadowColor_{0, 0, 0, 0.5f};
    Vector2 shadowOffset_{0, 0};

    bool dirty_ = true;
    float laidWidth_ = -1, laidHeight_ = -1, laidScale_ = -1;
    int laidMinPixels_ = 0;
    Font* face_ = nullptr;
    Font* outlineFace_ = nullptr;
    std::vector<TextLine> lines_;
    TextSize size_;
    std::vector<Quad> quads_;
    std::vector<Quad> outlineQuads_;
    int layoutCount_ = 0;
};

}  // namespace engine
