/*
 * Turns the active cameras and sprite renderers of one runtime into batched quads for a
 * RenderDevice. A frame runs through RenderNow: the cameras are sorted by depth, and DrawCamera
 * sorts the renderers each one sees; DrawRenderer then picks texture and colour, and EmitSprite
 * projects the sprite and appends its quads to a shared batch. Flush submits that batch when the
 * texture or blend mode changes and at the end of each camera, so the sorted order survives
 * batching. Recoloured and silhouette copies of textures are cached in derived_ across frames.
 * Overlays draw last, straight to the device.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

namespace {
// A texture that wraps more often than this along one axis of one sprite is cut into this many
// tiles only (the picture is then wrong, but a typo in a scale cannot stall the frame).
constexpr int kMaxTilesPerAxis = 64;
// Frames between sweeps of derived_ for pictures whose source texture is gone. Until a sweep
// comes, such a picture keeps its memory.
constexpr uint64_t kPruneEvery = 256;

Rgba8 Multiply(Color a, Color b) {
    return Rgba8::FromColor({a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a});
}

// Cuts 0..1 of a sprite axis where the wrapped coordinate offset + s × scale crosses an integer.
// Returns the number of cells; cut[0..n] are their edges in s.
int CutAxis(float offset, float scale, float (&cut)[kMaxTilesPerAxis + 1]) {
    // With offset 0.25 and scale 2 the coordinate runs from 0.25 to 2.25 and crosses 1 and 2, so
    // the cuts are 0, 0.375, 0.875, 1 and the result is 3. An end that lies exactly on an integer
    // is no crossing: offset 0 with scale 1 stays a single cell.
    const float u0 = offset, u1 = offset + scale;
    const float lo = std::min(u0, u1), hi = std::max(u0, u1);
    int n = 0;
    cut[0] = 0.0f;
    if (scale != 0.0f) {
        const float first = std::floor(lo) + 1.0f;
        const int crossings = static_cast<int>(std::ceil(hi) - first);
        // At most 63 crossings go on to the loop below, which gives at most 64 cells and fits the
        // 65 edges of the array. Past that the axis is cut evenly, whatever the wrapping.
        if (crossings >= kMaxTilesPerAxis) {
            for (int i = 1; i < kMaxTilesPerAxis; ++i)
                cut[i] = static_cast<float>(i) / kMaxTilesPerAxis;
            cut[kMaxTilesPerAxis] = 1.0f;
            return kMaxTilesPerAxis;
        }
        for (int i = 0; i < crossings; ++i) {
            // A negative scale walks the integers downwards, so s still rises from cut to cut.
            const float k = scale > 0 ? first + i : std::ceil(hi) - 1.0f - i;
            const float s = (k - offset) / scale;
            // A crossing within rounding distance of either end is dropped, as it would make a
            // cell of almost no width.
            if (s > 1e-6f && s < 1.0f - 1e-6f) cut[++n] = s;
        }
    }
    cut[++n] = 1.0f;
    return n;
}

// The wrapped coordinates of the cell [sa, sb]: both inside one period, so the right edge of a
// whole tile reads 1, not 0.
void CellCoords(float offset, float scale, float sa, float sb, float& fa, float& fb) {
    const float ua = offset + sa * scale, ub = offset + sb * scale;
    // The midpoint picks the period, because an edge may lie exactly on an integer. For the cell
    // 1..2 the midpoint 1.5 gives base 1 and the coordinates 0..1. With a negative scale fa is
    // greater than fb, which mirrors the tile. The clamp takes up rounding, and also the cells of
    // a capped axis, which can span more than one period.
    const float base = std::floor((ua + ub) * 0.5f);
    fa = std::clamp(ua - base, 0.0f, 1.0f);
    fb = std::clamp(ub - base, 0.0f, 1.0f);
}

// Takes channels in 0..1 and gives the hue in degrees, 0 up to 360, with saturation and value in
// 0..1. Greys have no hue and get 0; black also gets saturation 0, which avoids dividing by zero.
void RgbToHsv(float r, float g, float b, float& h, float& s, float& v) {
    const float mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const float d = mx - mn;
    v = mx;
    s = mx > 0 ? d / mx : 0;
    if (d <= 0) {
        h = 0;
    } else if (mx == r) {
        // Adding 6 before the fmod keeps the hue from going negative when blue exceeds green: (1,
        // 0, 0.5) gives 5.5 and so 330 degrees, not -30.
        h = 60.0f * std::fmod((g - b) / d + 6.0f, 6.0f);
    } else if (mx == g) {
        h = 60.0f * ((b - r) / d + 2.0f);
    } else {
        h = 60.0f * ((r - g) / d + 4.0f);
    }
}

// The inverse of RgbToHsv. The hue may exceed 360 and is wrapped here, but it must not be
// negative, since fmod keeps the sign. Hue 240 gives sector 4, where x is 0 and the chroma goes to
// blue alone.
void HsvToRgb(float h, float s, float v, float& r, float& g, float& b) {
    const float c = v * s;
    const float hp = std::fmod(h, 360.0f) / 60.0f;
    const float x = c * (1.0f - std::fabs(std::fmod(hp, 2.0f) - 1.0f));
    float r1 = 0, g1 = 0, b1 = 0;
    if (hp < 1)
        r1 = c, g1 = x;
    else if (hp < 2)
        r1 = x, g1 = c;
    else if (hp < 3)
        g1 = c, b1 = x;
    else if (hp < 4)
        g1 = x, b1 = c;
    else if (hp < 5)
        r1 = x, b1 = c;
    else
        r1 = c, b1 = x;
    const float m = v - c;
    r = r1 + m;
    g = g1 + m;
    b = b1 + m;
}

// Builds a changed copy of a picture, pixel by pixel. A negative hue gives a white silhouette,
// which the vertex colour can then tint to a flat shape; other values turn the hue by that many
// degrees. Alpha is copied as a byte in both cases, so the shape's edges stay exactly as in the
// source.
Image MakeDerived(const Image& src, int hue) {
    Image out(src.width(), src.height());
    const size_t n = static_cast<size_t>(src.width()) * src.height();
    for (size_t i = 0; i < n; ++i) {
        const Rgba8 p = src.data()[i];
        if (hue < 0) {
            out.data()[i] = {255, 255, 255, p.a};
            continue;
        }
        float h, s, v, r, g, b;
        RgbToHsv(p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, h, s, v);
        HsvToRgb(h + static_cast<float>(hue), s, v, r, g, b);
        Rgba8 q = Rgba8::FromColor({r, g, b, 1.0f});
        q.a = p.a;
        out.data()[i] = q;
    }
    return out;
}
}  // namespace

// Registers itself with the runtime and takes itself off again in the destructor, so the runtime
// must outlive this object. A headless device starts with renderEveryFrame_ off, and Render then
// works only when a screenshot is waiting.
RenderSystem::RenderSystem(Runtime& runtime, RenderDevice& device)
    : runtime_(runtime), device_(device), renderEveryFrame_(!device.headless()) {
    runtime_.AddSystem(this);
}

RenderSystem::~RenderSystem() {
    runtime_.RemoveSystem(this);
}

// Only queues the path. The next Render writes the file and records the outcome in
// screenshotResults_; a direct RenderNow leaves the queue alone.
void RenderSystem::RequestScreenshot(std::filesystem::path path) {
    screenshots_.push_back(std::move(path));
}

// Adding an overlay that is already listed moves it: the old entry goes and the new one gets a
// fresh sequence number, so among equal orders it draws last. The list holds a plain pointer that
// RenderNow calls through, so an overlay must be removed before it is destroyed.
void RenderSystem::AddOverlay(RenderOverlay* overlay, int order) {
    if (!overlay) return;
    RemoveOverlay(overlay);
    overlays_.push_back({overlay, order, ++overlaysAdded_});
    std::sort(overlays_.begin(), overlays_.end(), [](const OverlayEntry& a, const OverlayEntry& b) {
        return a.order != b.order ? a.order < b.order : a.added < b.added;
    });
}

void RenderSystem::RemoveOverlay(RenderOverlay* overlay) {
    overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(),
                                   [&](const OverlayEntry& e) { return e.overlay == overlay; }),
                    overlays_.end());
}

void RenderSystem::Render() {
    if (!renderEveryFrame_ && screenshots_.empty()) return;
    // The frame is left open so that the screenshots read the finished picture; EndFrame follows
    // once they are saved.
    RenderNow(false);
    for (const auto& path : screenshots_) {
        const bool saved = device_.SaveScreenshot(path);
        if (!saved) Log::Error("RenderSystem: screenshot '" + path.string() + "' was not saved");
        screenshotResults_.push_back({path, saved});
    }
    screenshots_.clear();
    device_.EndFrame();
}

void RenderSystem::GatherCameras() {
    cameras_.clear();
    for (Camera* c : Camera::All()) {
        // The list of all cameras can include those of other runtimes, which must not draw here.
        if (&c->runtime() != &runtime_ || !c->isActiveAndEnabled()) continue;
        cameras_.push_back(c);
    }
    // Lower depth draws first. std::sort does not keep the order of equals, so the creation index
    // settles ties and the order stays the same from frame to frame.
    std::sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) {
        return a->depth() != b->depth() ? a->depth() < b->depth()
                                        : a->creationIndex() < b->creationIndex();
    });
}

void RenderSystem::GatherItems(const Camera& camera) {
    items_.clear();
    for (SpriteRenderer* r : SpriteRenderer::All()) {
        if (&r->runtime() != &runtime_ || !r->isActiveAndEnabled()) continue;
        // Renderers without a sprite are dropped here, which lets DrawRenderer dereference the
        // sprite without a check.
        if (!camera.Sees(r->gameObject().layer()) || !r->sprite()) continue;
        items_.push_back({r->sortingLayer(), r->sortingOrder(), r->transform().position().z,
                          r->creationIndex(), r});
    }
    std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;  // farther first
        return a.creation < b.creation;
    });
}

// Appends to `out` without clearing it, in the order DrawCamera would use for this camera. It
// overwrites items_, so it must not be called while DrawCamera is walking that list.
void RenderSystem::CollectDrawList(const Camera& camera, std::vector<const SpriteRenderer*>& out) {
    GatherItems(camera);
    for (const DrawItem& item : items_) out.push_back(item.renderer);
}

void RenderSystem::RenderNow(bool present) {
    GatherCameras();
    Color clear = fallbackClear_;
    // The lowest camera's background becomes the clear of BeginFrame, which is why the loop below
    // clears only from the second camera on. Without a camera, or when the first one does not
    // clear to a colour, the fallback colour is used.
    if (!cameras_.empty() && cameras_.front()->clearFlags() == CameraClearFlags::SolidColor)
        clear = cameras_.front()->backgroundColor();
    device_.BeginFrame(clear);
    lastDrawn_ = 0;
    for (size_t i = 0; i < cameras_.size(); ++i) {
        const Camera& cam = *cameras_[i];
        if (i > 0 && cam.clearFlags() == CameraClearFlags::SolidColor)
            device_.Clear(cam.backgroundColor());
        DrawCamera(cam);
    }
    // The output pass has to start after the last camera, as only the draws that follow it go at
    // the output size.
    if (!overlays_.empty()) device_.BeginOutputPass();
    for (const OverlayEntry& e : overlays_) e.overlay->DrawOverlay(device_);
    ++framesRendered_;
    // The batch is empty by now, so it holds no pointer to a picture dropped here.
    if (framesRendered_ % kPruneEvery == 0) {
        derived_.erase(std::remove_if(derived_.begin(), derived_.end(),
                                      [](const Derived& d) { return d.source.expired(); }),
                       derived_.end());
    }
    if (present) device_.EndFrame();
}

void RenderSystem::DrawCamera(const Camera& camera) {
    const Transform& t = camera.transform();
    const Vector3 p = t.position();
    // Negated, because the view turns the world by the opposite of the camera's own rotation.
    const float r = -t.rotation() * kDeg2Rad;
    View v;
    v.camX = p.x;
    v.camY = p.y;
    v.camZ = p.z;
    v.cs = std::cos(r);
    v.sn = std::sin(r);
    v.halfW = camera.pixelWidth() * 0.5f;
    v.halfH = camera.pixelHeight() * 0.5f;
    v.orthographic = camera.orthographic();
    // Pixels per world unit: a camera 720 pixels high with size 5 gives 360 / 5 = 72. A size of
    // zero or less gives scale 0 instead of a division by zero.
    v.orthoK = camera.orthographicSize() > 0 ? v.halfH / camera.orthographicSize() : 0.0f;
    v.tanHalf = std::tan(camera.fieldOfView() * 0.5f * kDeg2Rad);
    v.nearClip = camera.nearClipPlane();
    v.farClip = camera.farClipPlane();
    GatherItems(camera);
    for (const DrawItem& item : items_) DrawRenderer(v, *item.renderer);
    // Submits what is left before the next camera, whose clear must not come ahead of these quads.
    Flush();
}

// Returns the cached copy for this source and hue, making it on first use. When the source's
// version has moved on, the copy is rebuilt in place, so there is one copy per pair and not one
// per version. derived_ owns the result; callers use the pointer within the frame. The source is
// held weakly, so the cache does not keep it alive.
const Texture* RenderSystem::DerivedTexture(const std::shared_ptr<const Texture>& source, int hue) {
    for (Derived& d : derived_) {
        if (d.sourceId != source->id() || d.hue != hue) continue;
        if (d.version != source->version()) {
            d.made->SetImage(MakeDerived(source->image(), hue));
            d.made->SetFilter(source->filter());
            d.version = source->version();
        }
        return d.made.get();
    }
    auto made = Texture::Create(MakeDerived(source->image(), hue), source->name() + "#derived");
    made->SetFilter(source->filter());
    derived_.push_back({source, source->id(), source->version(), hue, made});
    return made.get();
}

void RenderSystem::DrawRenderer(const View& view, SpriteRenderer& renderer) {
    const Sprite& sprite = *renderer.sprite();
    const std::shared_ptr<const Texture>& texture = sprite.texture();
    if (!texture || texture->image().empty()) return;
    const Material& mat = *renderer.sharedMaterial();
    const Affine2D m = renderer.transform().LocalToWorldMatrix();
    if (!view.orthographic) {
        // Depth is measured along world z from the camera. The clip applies to perspective only;
        // an orthographic camera draws at any z.
        const float d = m.tz - view.camZ;
        if (d < view.nearClip || d > view.farClip) return;
    }
    const Vector2 uvOffset = mat.EffectiveTextureOffset();
    const Vector2 uvScale = mat.EffectiveTextureScale();
    const int hue = mat.hueShift();
    const Texture* picture = hue != 0 ? DerivedTexture(texture, hue) : texture.get();
    const Color tint = renderer.color();
    // Counted before the transparency and off-screen tests, so lastDrawn_ can exceed the number of
    // sprites that reach the device.
    ++lastDrawn_;
    if (mat.shader() == MaterialShader::Outline) {
        const Color rim = mat.color();
        // The rim takes the sprite's alpha but not its tint, so it fades along with the sprite and
        // keeps its own colour.
        const Rgba8 rimColor = Multiply(rim, {1, 1, 1, tint.a});
        if (rimColor.a > 0) {
            const Texture* silhouette = DerivedTexture(texture, -1);
            // The outline size is in picture pixels, turned into local units here: 2 pixels at 100
            // pixels per unit shift by 0.02.
            const float w = mat.GetFloat("_OutlineSize", 1.0f) / sprite.pixelsPerUnit();
            static constexpr float kDirs[8][2] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                                  {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
            // Eight shifted silhouettes go down first and the picture covers their middle, leaving
            // only the rim in view. This relies on the batch keeping the order of submission.
            for (const auto& dir : kDirs) {
                EmitSprite(view, sprite, silhouette, mat.blendMode(), m, {dir[0] * w, dir[1] * w},
                           renderer.flipX(), renderer.flipY(), rimColor, uvOffset, uvScale);
            }
        }
        // In this shader the material's colour belongs to the rim, so the picture gets the
        // renderer's tint alone.
        const Rgba8 c = Rgba8::FromColor(tint);
        if (c.a > 0)
            EmitSprite(view, sprite, picture, mat.blendMode(), m, {0, 0}, renderer.flipX(),
                       renderer.flipY(), c, uvOffset, uvScale);
        return;
    }
    const Rgba8 c = Multiply(tint, mat.color());
    if (c.a == 0 && mat.blendMode() != BlendMode::Opaque) return;
    EmitSprite(view, sprite, picture, mat.blendMode(), m, {0, 0}, renderer.flipX(),
               renderer.flipY(), c, uvOffset, uvScale);
}

void RenderSystem::EmitSprite(const View& view, const Sprite& sprite, const Texture* texture,
                              BlendMode blend, const Affine2D& m, Vector2 shift, bool flipX,
                              bool flipY, Rgba8 color, Vector2 uvOffset, Vector2 uvScale) {
    const Rect b = sprite.bounds();
    const float fx = flipX ? -1.0f : 1.0f, fy = flipY ? -1.0f : 1.0f;
    // Local corners of the picture: (s, t) = (0, 0) is its bottom-left texel corner.
    const float lx0 = b.x * fx + shift.x, lx1 = b.xMax() * fx + shift.x;
    // A flip mirrors the corners about the local origin while the texture coordinates stay as they
    // are: a span from -0.2 to 0.8 becomes 0.2 to -0.8. The shift is added after the flip, so it
    // keeps its direction.
    const float ly0 = b.y * fy + shift.y, ly1 = b.yMax() * fy + shift.y;
    float k = view.orthoK;
    if (!view.orthographic) {
        const float d = m.tz - view.camZ;
        // Perspective scale for the sprite's single depth: with half height 360, a 60 degree field
        // of view and distance 10 it is about 62 pixels per unit. Dividing by d relies on the near
        // and far test in DrawRenderer.
        k = view.halfH / (d * view.tanHalf);
    }
    // Local to world, then relative to the camera and turned into its axes, then to pixels from
    // the centre of the view. The y term is subtracted because pixel rows run downwards.
    auto project = [&](float lx, float ly) {
        const float wx = m.a * lx + m.c * ly + m.tx - view.camX;
        const float wy = m.b * lx + m.d * ly + m.ty - view.camY;
        const float vx = view.cs * wx - view.sn * wy;
        const float vy = view.sn * wx + view.cs * wy;
        return Vector2{view.halfW + vx * k, view.halfH - vy * k};
    };
    // The whole sprite has one scale, so its outline is a parallelogram: one corner and two edge
    // vectors describe it, and any point is p00 + ds * s + dt * t.
    const Vector2 p00 = project(lx0, ly0);
    const Vector2 ds = project(lx1, ly0) - p00;
    const Vector2 dt = project(lx0, ly1) - p00;
    // Off screen: skip.
    const float xs[4] = {p00.x, p00.x + ds.x, p00.x + dt.x, p00.x + ds.x + dt.x};
    const float ys[4] = {p00.y, p00.y + ds.y, p00.y + dt.y, p00.y + ds.y + dt.y};
    // Tests the bounding box only, so a rotated sprite near a corner of the view may pass without
    // showing. Returning here, before the batch is touched, spares a needless flush.
    if (*std::max_element(xs, xs + 4) < 0 || *std::min_element(xs, xs + 4) > view.halfW * 2 ||
        *std::max_element(ys, ys + 4) < 0 || *std::min_element(ys, ys + 4) > view.halfH * 2)
        return;

    if (texture != batchTexture_ || blend != batchBlend_) {
        // Must come before the two assignments, since Flush submits with the old texture and blend
        // mode and then resets the texture.
        Flush();
        batchTexture_ = texture;
        batchBlend_ = blend;
    }
    float cutS[kMaxTilesPerAxis + 1], cutT[kMaxTilesPerAxis + 1];
    const int ns = CutAxis(uvOffset.x, uvScale.x, cutS);
    const int nt = CutAxis(uvOffset.y, uvScale.y, cutT);
    const RectInt& r = sprite.rect();
    const float invW = 1.0f / texture->width(), invH = 1.0f / texture->height();
    // A wrapping texture is drawn as several cells, and the picture behind showed through
    // between them as a seam down the ground or a scrolling band. SDL's software renderer is
    // not watertight along an edge two quads share at a fraction of a pixel, so upright cells
    // go on whole pixels (the device keeps them there when it cuts them smaller); and it takes
    // the texel a coordinate truncates to, so a cell starting on the picture's first texel
    // read the transparent gutter beside it: the low end of each cell moves a hair inwards.
    const float nudge = ns > 1 || nt > 1 ? 1e-3f : 0.0f;
    // Upright means the bottom edge is level and the side edge vertical on screen. Rotated or
    // skewed sprites keep their fractional corners, as rounding would bend them.
    const bool snap = (ns > 1 || nt > 1) && std::fabs(ds.y) < 1e-3f && std::fabs(dt.x) < 1e-3f;
    for (int j = 0; j < nt; ++j) {
        float va, vb;
        CellCoords(uvOffset.y, uvScale.y, cutT[j], cutT[j + 1], va, vb);
        // v runs up the picture, texture rows run down.
        float ya = (1.0f - va) * r.height, yb = (1.0f - vb) * r.height;
        (ya < yb ? ya : yb) += nudge;
        // Moves from the sprite's own rectangle to the whole texture. Leaving the nudge aside, a
        // rectangle at row 32 with height 16 in a texture 64 high puts va = 0 at row 48, so 0.75,
        // and vb = 1 at row 32, so 0.5.
        const float tva = (r.y + ya) * invH;
        const float tvb = (r.y + yb) * invH;
        for (int i = 0; i < ns; ++i) {
            float ua, ub;
            CellCoords(uvOffset.x, uvScale.x, cutS[i], cutS[i + 1], ua, ub);
            float xa = ua * r.width, xb = ub * r.width;
            (xa < xb ? xa : xb) += nudge;
            const float tua = (r.x + xa) * invW;
            const float tub = (r.x + xb) * invW;
            // Indices count from the start of the batch, not of the sprite, so each cell's are
            // offset by the vertices already there.
            const int base = static_cast<int>(vertices_.size());
            // Neighbouring cells pass the same cut value for their shared edge, so both compute,
            // and round, the same corner and no gap opens.
            auto at = [&](float s, float t) {
                const Vector2 p = p00 + ds * s + dt * t;
                return snap ? Vector2{std::round(p.x), std::round(p.y)} : p;
            };
            const float s1 = cutS[i + 1], t1 = cutT[j + 1];
            vertices_.push_back({at(cutS[i], cutT[j]), color, {tua, tva}});
            vertices_.push_back({at(s1, cutT[j]), color, {tub, tva}});
            vertices_.push_back({at(s1, t1), color, {tub, tvb}});
            vertices_.push_back({at(cutS[i], t1), color, {tua, tvb}});
            // Which diagonal cuts the quad matters to neither device (an upright quad becomes a
            // copy either way); the choice stays as it was so rotated pictures do not move.
            const Vector2 diag = vertices_[base].position - vertices_[base + 2].position;
            // For an upright, unflipped sprite the vector from top right to bottom left points
            // left and down, the product is negative, and the cut runs from bottom right to top
            // left.
            if (diag.x * diag.y >= 0) {
                const int quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
                indices_.insert(indices_.end(), quad, quad + 6);
            } else {
                const int quad[6] = {base + 1, base + 2, base + 3, base + 1, base + 3, base};
                indices_.insert(indices_.end(), quad, quad + 6);
            }
        }
    }
}

// Sends the collected quads as one draw and empties the batch; with nothing collected it makes no
// call, so it may be called at any time. The null texture makes the next EmitSprite set texture
// and blend mode afresh.
void RenderSystem::Flush() {
    if (!vertices_.empty()) {
        device_.DrawGeometry(batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                             indices_.data(), static_cast<int>(indices_.size()), batchBlend_);
    }
    vertices_.clear();
    indices_.clear();
    batchTexture_ = nullptr;
}

}  // namespace engine
