/*
 * Lays out a string with a font face rasterised for the output's pixel size and queues its glyphs
 * as textured quads. The setters mark the layout dirty when a value really changes; Relayout then
 * rebuilds the lines, the block size and the quads together, either from Draw or from a query
 * through lines(). Quads are kept relative to the label's corner in UI pixels, so moving or
 * recolouring a label needs no new layout. Colours and the shadow offset are applied in Draw and
 * leave the layout alone.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_batch.h"
#include "engine/ui/ui_fields.h"

namespace engine {

namespace {
// Column and Row rely on TextAnchor listing three columns per row, top row first: MiddleRight is
// 5, so column 2 and row 1. Reordering the enum breaks both.
int Column(TextAnchor a) {
    return static_cast<int>(a) % 3;
}
int Row(TextAnchor a) {
    return static_cast<int>(a) / 3;
}
}  // namespace

Text::Text() {
    raycastTarget_ = false;
}

void Text::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
    dirty_ = true;
}

void Text::SetFont(std::string_view name) {
    if (name == font_) return;
    font_.assign(name);
    dirty_ = true;
}

// Clamped before the comparison, and kept at 1 or more because Relayout divides by the font size.
void Text::SetFontSize(int size) {
    size = std::max(1, size);
    if (size == fontSize_) return;
    fontSize_ = size;
    dirty_ = true;
}

void Text::SetAlignment(TextAnchor a) {
    if (a == alignment_) return;
    alignment_ = a;
    dirty_ = true;
}

void Text::SetWrap(bool wrap) {
    if (wrap == wrap_) return;
    wrap_ = wrap;
    dirty_ = true;
}

void Text::SetLineSpacing(float spacing) {
    if (spacing == lineSpacing_) return;
    lineSpacing_ = spacing;
    dirty_ = true;
}

void Text::SetOutlineSize(int px) {
    px = std::max(0, px);
    if (px == outlineSize_) return;
    outlineSize_ = px;
    dirty_ = true;
}

// Measures against the RectTransform's last rectangle, or the last laid size without one. Scale
// and minimum size are reused from the last layout, so a query between two draws does not force a
// rebuild; before the first layout the scale is -1 and 1 is used instead.
const std::vector<TextLine>& Text::lines() {
    float w = laidWidth_, h = laidHeight_;
    if (const auto* rt = GetComponent<RectTransform>()) {
        w = rt->rect().width;
        h = rt->rect().height;
    }
    Relayout(std::max(0.0f, w), std::max(0.0f, h), laidScale_ > 0 ? laidScale_ : 1.0f,
             laidMinPixels_);
    return lines_;
}

TextSize Text::preferredSize() {
    // Called for its effect: it brings size_ up to date.
    lines();
    return size_;
}

// Every input is compared exactly with the one used last time, so a continuously changing scale
// lays the label out again at each step.
void Text::Relayout(float width, float height, float rasterScale, int minPixels) {
    if (!dirty_ && width == laidWidth_ && height == laidHeight_ && rasterScale == laidScale_ &&
        minPixels == laidMinPixels_)
        return;
    dirty_ = false;
    laidWidth_ = width;
    laidHeight_ = height;
    laidScale_ = rasterScale;
    laidMinPixels_ = minPixels;
    ++layoutCount_;
    FontLibrary& lib = FontLibrary::Instance();
    // Font size in output pixels: 24 at a scale of 1.5 gives 36.
    int px = std::max(1, static_cast<int>(std::lround(fontSize_ * rasterScale)));
    // Too small to read: the letters grow to the minimum and the label with them (around its
    // alignment), larger than its box if need be.
    const bool grown = minPixels > px;
    if (grown) px = minPixels;
    // The outline grows with the letters: font size 12 raised to 11 pixels scales it by 11 / 12,
    // even where rasterScale is 0.5.
    const float outline = grown ? static_cast<float>(px) / fontSize_ : rasterScale;
    face_ = lib.Get(font_, px);
    outlineFace_ =
        outlineSize_ > 0
            ? lib.Get(font_, px, std::max(1, static_cast<int>(std::lround(outlineSize_ * outline))))
            : nullptr;
    // The face works in its own pixels; the label in UI pixels (a grown label's letters are
    // larger in UI pixels than its font size).
    const float k = grown ? rasterScale : static_cast<float>(px) / fontSize_;
    // Wrapping happens in face pixels, so the width goes in times k and the results come back
    // divided by it. Normally k follows the rounded size: font size 24 at 0.52 gives 12 pixels and
    // k = 0.5. For a grown label k stays at rasterScale, so 11 pixel letters at 0.5 take up 22 UI
    // pixels.
    TextSize s = face_->Layout(text_, wrap_ ? width * k : 0.0f, lineSpacing_, lines_);
    for (TextLine& l : lines_) l.width /= k;
    size_ = {s.width / k, s.height / k};
    // Needs face_, lines_ and size_ from the steps above, for the outline pass as well.
    BuildQuads(*face_, quads_, k, width, height);
    if (outlineFace_)
        BuildQuads(*outlineFace_, outlineQuads_, k, width, height);
    else
        outlineQuads_.clear();
}

// Places one quad per visible glyph. The bitmap, its offset and its page come from `face`, while
// advances, kerning and line height come from face_. All of these are in face pixels and are
// divided by k on the way out.
void Text::BuildQuads(Font& face, std::vector<Quad>& out, float k, float width, float height) {
    out.clear();
    // Pen positions come from the plain face so the outline lines up with the letters.
    Font& metrics = *face_;
    const float line = metrics.lineHeight() * lineSpacing_ / k;
    float top = 0;
    switch (Row(alignment_)) {
        case 1:
            // Text taller than its box gets a negative top and spills equally both ways: a block
            // of 60 in a height of 40 starts at -10.
            top = (height - size_.height) * 0.5f;
            break;
        case 2:
            top = height - size_.height;
            break;
        default:
            break;
    }
    const float page = static_cast<float>(face.pageSize());
    for (size_t li = 0; li < lines_.size(); ++li) {
        const TextLine& l = lines_[li];
        float left = 0;
        switch (Column(alignment_)) {
            case 1:
                left = (width - l.width) * 0.5f;
                break;
            case 2:
                left = width - l.width;
                break;
            default:
                break;
        }
        // Whole face pixels, so glyphs are not smeared across two.
        const float x0 = std::round(left * k);
        const float y0 = std::round((top + static_cast<float>(li) * line) * k);
        float pen = 0;
        // Zero means no previous letter, so no kerning carries over from the line before.
        char32_t prev = 0;
        std::string_view s(text_);
        // DecodeUtf8 moves i past the character it reads, so the loop has no step of its own.
        for (size_t i = l.begin; i < l.end;) {
            const char32_t cp = DecodeUtf8(s, i);
            if (prev) pen += metrics.Kerning(prev, cp);
            const Glyph& g = face.GetGlyph(cp);
            // A glyph without a page adds no quad, but the pen still advances below.
            if (g.page >= 0) {
                out.push_back({{(x0 + pen + g.offset.x) / k, (y0 + g.offset.y) / k,
                                g.atlas.width / k, g.atlas.height / k},
                               {g.atlas.x / page, g.atlas.y / page, g.atlas.width / page,
                                g.atlas.height / page},
                               g.page});
            }
            pen += metrics.GetGlyph(cp).advance;
            prev = cp;
        }
    }
}

void Text::Draw(UIBatch& batch, const Rect& rect, const UIMapping& map, float alpha,
                float canvasScale) {
    // Drawn at the output's pixels (RenderDevice::BeginOutputPass); a window smaller than the
    // design keeps every label at a readable size, never above its size at the design picture.
    const float scale = canvasScale > 0 ? canvasScale : 1.0f;
    const float output = batch.device() ? batch.device()->outputScale() : 1.0f;
    // The minimum is capped at the label's design size, so font size 8 at scale 1 stays at 8, not
    // 11. At output scale 1 or more there is no minimum.
    const int minPixels = output < 1.0f ? std::min(kMinReadablePixels,
                                                   static_cast<int>(std::lround(fontSize_ * scale)))
                                        : 0;
    Relayout(rect.width, rect.height, scale * output, minPixels);
    if (!face_ || !face_->loaded()) return;
    // Comes after Relayout, which may ask the face for new glyphs, and before any quad refers to a
    // page.
    face_->UploadPages();
    const Color main = DrawColor(alpha);
    // The shift is added before mapping, so a shadow offset scales with the canvas. A fully
    // transparent layer queues nothing.
    const auto emit = [&](Font& face, const std::vector<Quad>& quads, Vector2 shift, Color c) {
        if (c.a <= 0) return;
        for (const Quad& q : quads) {
            const Rect r{rect.x + q.rect.x + shift.x, rect.y + q.rect.y + shift.y, q.rect.width,
                         q.rect.height};
            batch.AddQuad(face.page(q.page), map.Apply(r), q.uv, c);
        }
    };
    // Shadow and outline keep their own colour but fade with the label: a shadow alpha of 0.5 on a
    // label at 0.5 is drawn at 0.25.
    const auto withAlpha = [&](Color c) {
        c.a *= main.a;
        return c;
    };
    // Layers are queued back to front: shadow, outline, letters. With an outline the shadow takes
    // the wider outlined shape.
    if (shadowOffset_ != Vector2{0, 0}) {
        if (outlineFace_)
            emit(*outlineFace_, outlineQuads_, shadowOffset_, withAlpha(shadowColor_));
        else
            emit(*face_, quads_, shadowOffset_, withAlpha(shadowColor_));
    }
    if (outlineFace_ && outlineFace_->loaded()) {
        outlineFace_->UploadPages();
        emit(*outlineFace_, outlineQuads_, {0, 0}, withAlpha(outlineColor_));
    }
    emit(*face_, quads_, {0, 0}, main);
}

// Size and outline pass through their setters to be clamped.
void Text::Deserialize(ComponentReader& reader) {
    DeserializeGraphic(reader);
    std::string s;
    if (reader.Read("text", s)) SetText(s);
    if (reader.Read("font", s)) SetFont(s);
    int size = fontSize_;
    if (reader.Read("fontSize", size)) SetFontSize(size);
    ui_detail::ReadEnum<TextAnchor>(reader, "alignment",
                                    {{"UpperLeft", TextAnchor::UpperLeft},
                                     {"UpperCenter", TextAnchor::UpperCenter},
                                     {"UpperRight", TextAnchor::UpperRight},
                                     {"MiddleLeft", TextAnchor::MiddleLeft},
                                     {"MiddleCenter", TextAnchor::MiddleCenter},
                                     {"MiddleRight", TextAnchor::MiddleRight},
                                     {"LowerLeft", TextAnchor::LowerLeft},
                                     {"LowerCenter", TextAnchor::LowerCenter},
                                     {"LowerRight", TextAnchor::LowerRight}},
                                    alignment_);
    reader.Read("wrap", wrap_);
    reader.Read("lineSpacing", lineSpacing_);
    reader.Read("outlineColor", outlineColor_);
    int outline = outlineSize_;
    if (reader.Read("outlineSize", outline)) SetOutlineSize(outline);
    reader.Read("shadowColor", shadowColor_);
    reader.Read("shadowOffset", shadowOffset_);
    // Alignment, wrap and line spacing were written straight to their fields, past the setters
    // that mark a change, so the layout is marked dirty here.
    dirty_ = true;
}

}  // namespace engine
