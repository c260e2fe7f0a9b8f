/*
 * Turns coloured, textured rectangles into an indexed triangle list and sends it to the render
 * device, starting a new draw when the texture changes.
 */
#include "engine/ui/ui_batch.h"

#include "engine/render/image.h"

namespace engine {

void UIBatch::AddQuad(const Texture* texture, const Rect& screen, const Rect& uv, Color color) {
    if (color.a <= 0.0f || screen.width == 0.0f || screen.height == 0.0f) return;
    if (texture != texture_ && !vertices_.empty()) Flush();
    texture_ = texture;
    const Rgba8 c = Rgba8::FromColor(color);
    // Indices count from this quad's first vertex: the third quad of a batch has base 8 and adds
    // 8, 9, 10, 8, 10, 11.
    const int base = static_cast<int>(vertices_.size());
    vertices_.push_back({{screen.x, screen.y}, c, {uv.x, uv.y}});
    vertices_.push_back({{screen.xMax(), screen.y}, c, {uv.xMax(), uv.y}});
    vertices_.push_back({{screen.xMax(), screen.yMax()}, c, {uv.xMax(), uv.yMax()}});
    vertices_.push_back({{screen.x, screen.yMax()}, c, {uv.x, uv.yMax()}});
    const int quad[6] = {0, 1, 2, 0, 2, 3};
    for (int i : quad) indices_.push_back(base + i);
    ++quads_;
}

void UIBatch::Flush() {
    if (!vertices_.empty() && device_) {
        device_->DrawGeometry(texture_, vertices_.data(), static_cast<int>(vertices_.size()),
                              indices_.data(), static_cast<int>(indices_.size()), BlendMode::Alpha);
    }
    // Cleared even when no device is set, so undrawn quads never pile up.
    vertices_.clear();
    indices_.clear();
    texture_ = nullptr;
}

}  // namespace engine
