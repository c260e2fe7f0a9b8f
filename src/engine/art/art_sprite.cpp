/*
 * Turns a JSON description of layered shapes into a picture in two stages: parsing builds a
 * checked tree of elements, and painting walks that tree onto an ArtCanvas. Colours stay in the
 * tree as JSON references and are resolved against the merged palettes at each paint, so one
 * parsed description can be painted in different colours. ParseList and ParseElement call each
 * other through groups, while includes go back through Parse or the resource loader and hand their
 * failure reasons up through shared globals. Render picks the canvas size and origin, from a fixed
 * size or from the bounds of the tree, before it paints and converts the result.
 */
#include "engine/art/art_sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace engine {
namespace {

// Limits two separate counts: the `depth` argument, which grows with descriptions written inline,
// and gIncludeDepth, which grows with descriptions loaded by path.
constexpr int kMaxDepth = 8;
// Descriptions being loaded through includes right now, so one that includes itself (directly
// or round a loop) stops instead of recursing for ever.
int gIncludeDepth = 0;
// Why the innermost include failed; the outermost description logs it in its one line.
std::string gIncludeFailure;
// Largest canvas side in pixels. A canvas holds four floats a pixel, so 4096 x 4096 already takes
// 256 MiB, and group layers come on top of that.
constexpr int kMaxCanvas = 4096;

// Reads fields of one JSON object, remembering the first problem.
class Fields {
  public:
    // Keeps a reference to `j`, so the JSON must outlive this object, and so must the pointers
    // that Get hands out.
    Fields(const nlohmann::json& j, std::string where) : j_(j), where_(std::move(where)) {}

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // Later problems are dropped, so a parser can go on reading with fallback values and test ok()
    // once at the end. With where_ "shapes[2]" and key "radius" the text starts
    // "shapes[2].radius"; an empty key leaves out the dot, which suits whole-object problems and
    // messages passed on from a nested Fields.
    void Fail(const std::string& key, const std::string& what) {
        if (error_.empty()) error_ = where_ + (key.empty() ? "" : "." + key) + " " + what;
    }
    const nlohmann::json* Get(const char* key) const {
        auto it = j_.find(key);
        return it == j_.end() ? nullptr : &*it;
    }
    bool Has(const char* key) const { return Get(key) != nullptr; }

    // An absent key quietly gives the fallback, while a present key of the wrong type, JSON null
    // included, is recorded as a problem and gives the fallback too.
    float Number(const char* key, float fallback) {
        const nlohmann::json* v = Get(key);
        if (!v) return fallback;
        if (!v->is_number() || !std::isfinite(v->get<double>())) {
            Fail(key, "must be a number");
            return fallback;
        }
        return v->get<float>();
    }
    // The fallback goes through the same test, so it has to be positive itself. The bad value is
    // still returned; callers rely on ok() to reject the description.
    float Positive(const char* key, float fallback) {
        const float v = Number(key, fallback);
        if (!(v > 0.0f)) Fail(key, "must be greater than 0");
        return v;
    }
    // The range is inclusive and is tested as long long before narrowing, so a number too big for
    // int is refused instead of wrapping. A value written as 5.0 is a floating-point number in
    // JSON and is refused as well.
    int Integer(const char* key, int fallback, int lo, int hi) {
        const nlohmann::json* v = Get(key);
        if (!v) return fallback;
        if (!v->is_number_integer() || v->get<long long>() < lo || v->get<long long>() > hi) {
            Fail(key,
                 "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
            return fallback;
        }
        return v->get<int>();
    }
    bool Bool(const char* key, bool fallback) {
        const nlohmann::json* v = Get(key);
        if (!v) return fallback;
        if (!v->is_boolean()) {
            Fail(key, "must be true or false");
            return fallback;
        }
        return v->get<bool>();
    }
    // Static and silent so that list items without a key of their own, such as polygon points, can
    // use it. `out` may already be written when this returns false.
    static bool ToVec(const nlohmann::json& v, Vector2& out) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
        out = {v[0].get<float>(), v[1].get<float>()};
        return std::isfinite(out.x) && std::isfinite(out.y);
    }
    // `required` only makes a missing key a problem; the fallback is returned either way so
    // parsing can continue.
    Vector2 Vec(const char* key, Vector2 fallback, bool required = false) {
        const nlohmann::json* v = Get(key);
        if (!v) {
            if (required) Fail(key, "is missing");
            return fallback;
        }
        Vector2 out;
        if (!ToVec(*v, out)) {
            Fail(key, "must be [x, y]");
            return fallback;
        }
        return out;
    }
    // A number s (both axes) or [sx, sy].
    Vector2 Scale(const char* key) {
        const nlohmann::json* v = Get(key);
        if (!v) return {1, 1};
        if (v->is_number()) return {v->get<float>(), v->get<float>()};
        return Vec(key, {1, 1});
    }

  private:
    const nlohmann::json& j_;
    std::string where_;
    std::string error_;
};

// A missing blend leaves `out` at its default and counts as success. The caller words the error,
// since only it knows where the element sits.
bool ParseBlend(const nlohmann::json* v, ArtBlend& out) {
    if (!v) return true;
    if (!v->is_string()) return false;
    const std::string s = v->get<std::string>();
    if (s == "normal")
        out = ArtBlend::Normal;
    else if (s == "add")
        out = ArtBlend::Add;
    else if (s == "atop")
        out = ArtBlend::Atop;
    else if (s == "erase")
        out = ArtBlend::Erase;
    else
        return false;
    return true;
}

// Checks that a colour reference has one of the accepted forms (names resolve at paint time).
bool PlausibleColor(const nlohmann::json& v) {
    return v.is_string() || v.is_array() || (v.is_object() && v.contains("color"));
}

// Sets the kind and geometry of the paint but not its final colours: the reference is kept in
// e.fill or e.gradientColors for PaintElements to resolve. Objects with "linear" or "radial" are
// tested before plain colours, because an object can also be a colour reference.
bool ParseFill(const nlohmann::json& v, ArtSprite::Element& e, Fields& f) {
    ArtPaint& paint = e.shape.fill;
    e.fill = v;
    // null and false both mean no fill on purpose; true falls through to the colour test and is
    // refused there.
    if (v.is_null() || (v.is_boolean() && !v.get<bool>())) {
        paint.kind = ArtPaint::Kind::None;
        return true;
    }
    if (v.is_object() && (v.contains("linear") || v.contains("radial"))) {
        // If both keys are present, linear wins and radial is ignored.
        const bool linear = v.contains("linear");
        const nlohmann::json& g = linear ? v["linear"] : v["radial"];
        if (!g.is_object()) {
            f.Fail("fill", "gradient must be an object");
            return false;
        }
        // The gradient gets its own Fields, so its problems collect in `gf` and must be copied to
        // `f` before returning.
        Fields gf(g, "fill");
        paint.kind = linear ? ArtPaint::Kind::Linear : ArtPaint::Kind::Radial;
        if (linear) {
            paint.from = gf.Vec("from", {0, 0}, true);
            paint.to = gf.Vec("to", {0, 1}, true);
        } else {
            paint.from = gf.Vec("center", {0, 0}, true);
            paint.radius = gf.Positive("radius", 1);
        }
        const nlohmann::json* stops = gf.Get("stops");
        if (!stops || !stops->is_array() || stops->size() < 1) {
            f.Fail("fill", "gradient needs \"stops\": [[t, colour], ...]");
            return false;
        }
        // Starts far below any usual t so the first stop passes. The test below refuses only a
        // falling t: 0, 0.5, 0.5, 1 is accepted, while 0, 0.5, 0.4 is not.
        float last = -1e9f;
        for (const nlohmann::json& s : *stops) {
            if (!s.is_array() || s.size() != 2 || !s[0].is_number() || !PlausibleColor(s[1])) {
                f.Fail("fill", "gradient stop must be [t, colour]");
                return false;
            }
            const float t = s[0].get<float>();
            if (t < last) {
                f.Fail("fill", "gradient stops must be in increasing t");
                return false;
            }
            last = t;
            // The white is a placeholder. Each stop and its colour reference are pushed together,
            // so stops[k] and gradientColors[k] stay a pair, which PaintElements depends on when
            // it fills in the colours.
            paint.stops.push_back({t, Color::white()});
            e.gradientColors.push_back(s[1]);
        }
        // Carries a nested problem up under the element's own location, for example "shapes[2]
        // fill.radius must be greater than 0".
        if (!gf.ok()) {
            f.Fail("", gf.error());
            return false;
        }
        return true;
    }
    if (!PlausibleColor(v)) {
        f.Fail("fill", "must be a colour, a gradient or null");
        return false;
    }
    paint.kind = ArtPaint::Kind::Solid;
    return true;
}

// Declared ahead because groups make ParseList and ParseElement call each other.
bool ParseElement(const nlohmann::json& j, ArtSprite::Element& e, const std::string& where,
                  int depth, std::string* why);

// Parses every item in place and stops at the first bad one, leaving `out` partly filled, so a
// caller must discard it on false. Locations build up as the recursion goes down, as in
// "shapes[1].group[0]". An empty array is valid and gives no elements.
bool ParseList(const nlohmann::json& list, std::vector<ArtSprite::Element>& out,
               const std::string& where, int depth, std::string* why) {
    if (!list.is_array()) {
        if (why) *why = where + " must be an array";
        return false;
    }
    out.resize(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        if (!ParseElement(list[i], out[i], where + "[" + std::to_string(i) + "]", depth, why))
            return false;
    return true;
}

// Decides the element's kind by which key is present, in the order group, sprite, shape, so
// "group" wins if several are given. Most problems are gathered in `f` and reported together at
// the end of each branch, with only the first one kept.
bool ParseElement(const nlohmann::json& j, ArtSprite::Element& e, const std::string& where,
                  int depth, std::string* why) {
    if (!j.is_object()) {
        if (why) *why = where + " must be an object";
        return false;
    }
    Fields f(j, where);
    auto fail = [&]() {
        if (why) *why = f.error();
        return false;
    };
    // Read before the branches because groups and shapes both need them: a group hands them to
    // Composite, a shape has them copied into its ArtShape further down.
    e.opacity = f.Number("opacity", 1.0f);
    if (!ParseBlend(f.Get("blend"), e.blend)) f.Fail("blend", "must be normal, add, atop or erase");

    if (const nlohmann::json* group = f.Get("group")) {
        e.kind = ArtSprite::Element::Kind::Group;
        e.blur = f.Number("blur", 0.0f);
        if (const nlohmann::json* o = f.Get("outline")) {
            if (!o->is_object() || !o->contains("color")) {
                f.Fail("outline", "must be {\"width\": w, \"color\": colour}");
            } else {
                Fields of(*o, where + ".outline");
                e.outlineWidth = of.Positive("width", 1);
                e.outlineColor = (*o)["color"];
                if (!PlausibleColor(e.outlineColor)) of.Fail("color", "must be a colour");
                if (!of.ok()) f.Fail("", of.error());
            }
        }
        if (const nlohmann::json* shade = f.Get("shade")) {
            // A single band may be written without a list; wrapping it in a one-item array lets
            // one loop serve both forms. `list` is a local copy that lives through the loop, as
            // the Fields made inside it refer to its items.
            const nlohmann::json list =
                shade->is_array() ? *shade : nlohmann::json::array({*shade});
            for (const nlohmann::json& b : list) {
                if (!b.is_object() || !b.contains("color")) {
                    f.Fail("shade", "must be {\"offset\": [x, y], \"color\": colour} or a list");
                    break;
                }
                Fields bf(b, where + ".shade");
                // Offset and colour are appended in step, since painting reads both arrays with
                // the same index.
                e.groupShadeOffsets.push_back(bf.Vec("offset", {0, 0}, true));
                e.groupShadeColors.push_back(b["color"]);
                if (!PlausibleColor(b["color"])) bf.Fail("color", "must be a colour");
                if (!bf.ok()) f.Fail("", bf.error());
            }
        }
        // The group's own fields are settled before its children are parsed, so a problem in them
        // is reported ahead of one deeper down.
        if (!f.ok()) return fail();
        // `depth` is passed on unchanged because it counts descriptions inside descriptions, not
        // groups.
        return ParseList(*group, e.children, where + ".group", depth, why);
    }
    if (const nlohmann::json* inc = f.Get("sprite")) {
        e.kind = ArtSprite::Element::Kind::Include;
        if (depth >= kMaxDepth) {
            f.Fail("sprite", "nests descriptions too deeply (a loop?)");
            return fail();
        }
        std::string reason;
        if (inc->is_string()) {
            const std::string path = inc->get<std::string>();
            if (gIncludeDepth >= kMaxDepth) {
                f.Fail("sprite", "'" + path + "' includes descriptions too deeply (a loop?)");
                return fail();
            }
            // Load can run FromJson for the named description, which sees a depth above 0 and
            // stores its reason instead of logging it. The reason is cleared first so that a
            // failure with no reason of its own does not show one left from an earlier include.
            ++gIncludeDepth;
            gIncludeFailure.clear();
            e.include = Resources::Instance().Load<ArtSprite>(path);
            --gIncludeDepth;
            // The inner reason becomes part of this element's error, which FromJson may in turn
            // store for the description one level up, so a chain of includes ends as one message
            // naming each step.
            if (!e.include)
                f.Fail("sprite", "'" + path + "' did not load" +
                                     (gIncludeFailure.empty() ? "" : ": " + gIncludeFailure));
        } else if (inc->is_object()) {
            // An inline description is parsed directly, so its reason comes back through `reason`
            // and not through the global.
            e.include = ArtSprite::Parse(*inc, &reason, depth + 1);
            if (!e.include) f.Fail("sprite", reason);
        } else {
            f.Fail("sprite", "must be a resource path or a description");
        }
        const Vector2 offset = f.Vec("offset", {0, 0});
        const float rotation = f.Number("rotation", 0.0f);
        const Vector2 scale = f.Scale("scale");
        e.transform = Affine2D::Make({offset.x, offset.y, 0}, rotation, {scale.x, scale.y, 1});
        if (const nlohmann::json* pal = f.Get("palette")) {
            // Kept as colour references: the include's palette, then the caller's, then these.
            if (!pal->is_object())
                f.Fail("palette", "must be an object of named colours");
            else
                e.includePalette = *pal;
        }
        if (!f.ok()) return fail();
        return true;
    }

    const nlohmann::json* kindJson = f.Get("shape");
    if (!kindJson || !kindJson->is_string()) {
        f.Fail("shape", "must name a shape (or the entry be a \"group\" or \"sprite\")");
        return fail();
    }
    const std::string kind = kindJson->get<std::string>();
    ArtGeometry& g = e.shape.geometry;
    if (kind == "ellipse" || kind == "circle") {
        g.kind = ArtShapeKind::Ellipse;
        g.center = f.Vec("center", {0, 0});
        if (kind == "circle") {
            // A circle is stored as an ellipse with equal radii, so the rasteriser needs no kind
            // for it.
            const float r = f.Positive("radius", 1);
            g.radii = {r, r};
        } else {
            g.radii = f.Vec("radii", {1, 1}, true);
            if (g.radii.x <= 0 || g.radii.y <= 0) f.Fail("radii", "must be greater than 0");
        }
    } else if (kind == "capsule") {
        g.kind = ArtShapeKind::Capsule;
        g.from = f.Vec("from", {0, 0}, true);
        g.to = f.Vec("to", {0, 0}, true);
        g.radius = f.Positive("radius", 1);
        // Without "radiusTo" both ends share one radius, giving a stick that does not taper.
        g.radiusTo = f.Has("radiusTo") ? f.Positive("radiusTo", g.radius) : g.radius;
    } else if (kind == "rect") {
        g.kind = ArtShapeKind::RoundedRect;
        g.center = f.Vec("center", {0, 0});
        g.size = f.Vec("size", {1, 1}, true);
        if (g.size.x <= 0 || g.size.y <= 0) f.Fail("size", "must be greater than 0");
        g.corner = f.Number("corner", 0);
        g.rotation = f.Number("rotation", 0);
    } else if (kind == "polygon") {
        g.kind = ArtShapeKind::Polygon;
        const nlohmann::json* pts = f.Get("points");
        if (!pts || !pts->is_array() || pts->size() < 3) {
            f.Fail("points", "must be at least three [x, y] points");
        } else {
            // Stops at the first bad point. The points already stored do no harm, as the recorded
            // problem makes the whole element fail below.
            for (const nlohmann::json& p : *pts) {
                Vector2 v;
                if (!Fields::ToVec(p, v)) {
                    f.Fail("points", "must be [x, y] points");
                    break;
                }
                g.points.push_back(v);
            }
        }
    } else if (kind == "star") {
        g.kind = ArtShapeKind::Star;
        g.center = f.Vec("center", {0, 0});
        g.spikes = f.Integer("points", 5, 2, 64);
        g.outer = f.Positive("outer", 1);
        // The default follows the outer radius, so a star with outer 2 gets inner 0.8 and keeps
        // its proportions at other sizes.
        g.inner = f.Positive("inner", g.outer * 0.4f);
        g.rotation = f.Number("rotation", 0);
    } else if (kind == "ring") {
        g.kind = ArtShapeKind::Ring;
        g.center = f.Vec("center", {0, 0});
        g.radius = f.Positive("radius", 1);
        g.width = f.Positive("width", 1);
    } else if (kind == "puff") {
        g.kind = ArtShapeKind::Puff;
        g.center = f.Vec("center", {0, 0});
        g.radius = f.Positive("radius", 1);
        g.lobes = f.Integer("lobes", 7, 1, 64);
        // Out-of-range roughness is clamped and not reported, unlike lobes and seed, which are
        // refused.
        g.roughness = std::clamp(f.Number("roughness", 0.2f), 0.0f, 0.9f);
        // The upper limit of 2^30 fits in an int and the lower limit of 0 makes the cast to
        // unsigned keep the value.
        g.seed = static_cast<uint32_t>(f.Integer("seed", 1, 0, 1 << 30));
    } else {
        f.Fail("shape", "'" + kind +
                            "' is not ellipse, circle, capsule, rect, polygon, star, "
                            "ring or puff");
        return fail();
    }

    const nlohmann::json* fill = f.Get("fill");
    if (fill) {
        if (!ParseFill(*fill, e, f)) return fail();
    } else {
        e.shape.fill.kind = ArtPaint::Kind::None;
    }
    if (const nlohmann::json* stroke = f.Get("stroke")) {
        if (!stroke->is_object() || !stroke->contains("color")) {
            f.Fail("stroke", "must be {\"width\": w, \"color\": colour}");
        } else {
            Fields sf(*stroke, where + ".stroke");
            e.shape.strokeWidth = sf.Positive("width", 1);
            e.strokeColor = (*stroke)["color"];
            if (!PlausibleColor(e.strokeColor)) sf.Fail("color", "must be a colour");
            if (!sf.ok()) f.Fail("", sf.error());
        }
    }
    if (const nlohmann::json* shade = f.Get("shade")) {
        const nlohmann::json list = shade->is_array() ? *shade : nlohmann::json::array({*shade});
        for (const nlohmann::json& b : list) {
            if (!b.is_object() || !b.contains("color")) {
                f.Fail("shade",
                       "must be {\"offset\": [x, y], \"color\": colour} or a list of them");
                break;
            }
            Fields bf(b, where + ".shade");
            // Black stands in until PaintElements resolves bandColors at the same index, so the
            // two lists must grow together.
            e.shape.bands.push_back({bf.Vec("offset", {0, 0}, true), Color::black()});
            e.bandColors.push_back(b["color"]);
            if (!bf.ok()) f.Fail("", bf.error());
        }
    }
    if (!fill && e.shape.strokeWidth <= 0) f.Fail("", "has neither a fill nor a stroke");
    e.shape.feather = std::max(0.0f, f.Number("feather", 0));
    e.shape.noise = std::clamp(f.Number("noise", 0), 0.0f, 1.0f);
    e.shape.noiseScale = f.Positive("noiseScale", 0.25f);
    e.shape.noiseSeed = static_cast<uint32_t>(f.Integer("noiseSeed", 1, 0, 1 << 30));
    // Draw sees only the ArtShape, so the element's opacity and blend have to be copied into it.
    e.shape.opacity = e.opacity;
    e.shape.blend = e.blend;
    if (!f.ok()) return fail();
    return true;
}

// Gives a rectangle in the units of the list that holds the element. It recurses through group
// children and, by way of Bounds, through includes; Render uses it to size the canvas and
// PaintElements to size group layers, so anything that paints further out must widen it here.
Rect ElementBounds(const ArtSprite::Element& e) {
    switch (e.kind) {
        case ArtSprite::Element::Kind::Shape: {
            Rect b = GeometryBounds(e.shape.geometry);
            // A stroke is centred on the edge, so only half its width lies outside, while the
            // feather lies wholly outside. Stroke 0.2 with feather 0.5 adds 0.6 on each side.
            const float g = e.shape.strokeWidth * 0.5f + e.shape.feather;
            return {b.x - g, b.y - g, b.width + 2 * g, b.height + 2 * g};
        }
        case ArtSprite::Element::Kind::Group: {
            Rect b;
            for (const auto& c : e.children) b = UnionRect(b, ElementBounds(c));
            // Blur and outline both spread the group outwards: blur 2 with outline 1 adds 4 units
            // a side. An empty group is left empty, as margins alone would turn it into something
            // that seems to paint.
            const float g = e.blur * 1.5f + e.outlineWidth;
            if (b.width > 0) b = {b.x - g, b.y - g, b.width + 2 * g, b.height + 2 * g};
            return b;
        }
        case ArtSprite::Element::Kind::Include:
            // Groups have no transform of their own, but an include is measured in its own units
            // and has to be brought into those of this list.
            return e.include ? TransformRect(e.transform, e.include->Bounds()) : Rect{};
    }
    return {};
}

}  // namespace

// Transforms the four corners and takes the box around them, which is needed because rotation
// tilts the rectangle and a flip swaps its sides. Under y to -y, {0, 0, 2, 1} becomes {0, -1, 2,
// 1} and not a rectangle of negative height. A rotated result is usually looser than the shape
// within.
Rect TransformRect(const Affine2D& m, Rect r) {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vector2 c : {Vector2{r.x, r.y}, Vector2{r.xMax(), r.y}, Vector2{r.x, r.yMax()},
                      Vector2{r.xMax(), r.yMax()}}) {
        const Vector3 q = m.MultiplyPoint(c);
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// A rectangle without area counts as nothing and the other one is returned, so a running union can
// start from an empty Rect without pulling (0, 0) into the result.
Rect UnionRect(Rect a, Rect b) {
    if (a.width <= 0 || a.height <= 0) return b;
    if (b.width <= 0 || b.height <= 0) return a;
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.xMax(), b.xMax()), y1 = std::max(a.yMax(), b.yMax());
    return {x0, y0, x1 - x0, y1 - y0};
}

// Returns null on any failure. Inside an include the reason is stored for the outer description,
// and only the outermost one logs, which keeps a failed chain to one line for these errors.
std::shared_ptr<ArtSprite> ArtSprite::FromJson(const nlohmann::json& json, std::string_view path) {
    if (!Resources::CheckAssetType(json, "ArtSprite", path)) return nullptr;
    std::string why;
    std::shared_ptr<ArtSprite> s = Parse(json, &why);
    if (!s) {
        if (gIncludeDepth > 0)
            gIncludeFailure = why;  // the including description reports it
        else
            Log::Error("ArtSprite '" + std::string(path) + "': " + why);
    }
    return s;
}

// Builds the description and returns it only when the whole of it is valid; a partly filled one is
// dropped. `why` may be null. Header fields are checked before the shapes, so their problems are
// reported first.
std::shared_ptr<ArtSprite> ArtSprite::Parse(const nlohmann::json& json, std::string* why,
                                            int depth) {
    if (!json.is_object()) {
        if (why) *why = "a description must be a JSON object";
        return nullptr;
    }
    auto s = std::make_shared<ArtSprite>();
    Fields f(json, "description");
    s->pixelsPerUnit_ = f.Positive("pixelsPerUnit", 1.0f);
    if (f.Has("size")) {
        // A fixed size is in pixels at render scale 1. Without it Render fits the canvas to the
        // bounds, and only then does the padding count.
        s->hasSize_ = true;
        s->size_ = f.Vec("size", {0, 0});
        if (s->size_.x < 1 || s->size_.y < 1 || s->size_.x > kMaxCanvas || s->size_.y > kMaxCanvas)
            f.Fail("size", "must be 1 to " + std::to_string(kMaxCanvas) + " pixels each way");
    }
    s->pivot_ = f.Vec("pivot", {0.5f, 0.5f});
    s->wrapX_ = f.Bool("wrapX", false);
    s->padding_ = f.Integer("padding", 2, 0, 64);
    if (const nlohmann::json* pal = f.Get("palette")) {
        std::string reason;
        std::optional<ArtPalette> p = ArtPalette::FromJson(*pal, &reason);
        if (!p)
            f.Fail("palette", reason);
        else
            s->palette_ = std::move(*p);
    }
    if (!f.ok()) {
        if (why) *why = f.error();
        return nullptr;
    }
    const nlohmann::json* shapes = f.Get("shapes");
    if (!shapes) {
        if (why) *why = "description has no \"shapes\"";
        return nullptr;
    }
    if (!ParseList(*shapes, s->elements_, "shapes", depth, why)) return nullptr;
    return s;
}

Rect ArtSprite::Bounds() const {
    Rect b;
    for (const Element& e : elements_) b = UnionRect(b, ElementBounds(e));
    return b;
}

// Starts from the description's own palette and merges the caller's into it. On false the canvas
// may already hold the elements painted before the failure.
bool ArtSprite::Paint(ArtCanvas& canvas, const ArtPalette* palette, const Affine2D& local,
                      std::string* why) const {
    ArtPalette merged = palette_;
    if (palette) merged.Merge(*palette);
    return PaintElements(elements_, canvas, merged, local, why);
}

// Paints in list order, so later elements land on earlier ones, and stops at the first colour that
// does not resolve. wrapX_ is that of the description this is called on, so an include follows its
// own setting. `local` maps the list's units to those of the canvas.
bool ArtSprite::PaintElements(const std::vector<Element>& list, ArtCanvas& canvas,
                              const ArtPalette& palette, const Affine2D& local,
                              std::string* why) const {
    for (size_t i = 0; i < list.size(); ++i) {
        const Element& e = list[i];
        switch (e.kind) {
            case Element::Kind::Shape: {
                // A copy, because the parsed description is const and shared, while the colours
                // belong to this paint only.
                ArtShape shape = e.shape;
                std::string reason;
                auto resolve = [&](const nlohmann::json& ref, Color& out) {
                    std::optional<Color> c = palette.Resolve(ref, &reason);
                    if (c) out = *c;
                    return c.has_value();
                };
                // `ok` guards each later step, so `reason` still tells of the first colour that
                // failed.
                bool ok = true;
                if (shape.fill.kind == ArtPaint::Kind::Solid)
                    ok = resolve(e.fill, shape.fill.color);
                for (size_t k = 0; ok && k < e.gradientColors.size(); ++k)
                    ok = resolve(e.gradientColors[k], shape.fill.stops[k].color);
                if (ok && shape.strokeWidth > 0) ok = resolve(e.strokeColor, shape.strokeColor);
                for (size_t k = 0; ok && k < e.bandColors.size(); ++k)
                    ok = resolve(e.bandColors[k], shape.bands[k].color);
                if (!ok) {
                    if (why) *why = "shape " + std::to_string(i) + ": " + reason;
                    return false;
                }
                canvas.Draw(shape, local, wrapX_);
                break;
            }
            case Element::Kind::Group: {
                // The group gets a canvas over its own bounds only (the whole canvas when the
                // picture wraps, so wrapped copies land where they should).
                const Affine2D m = canvas.unitsToPixels() * local;
                int rx = 0, ry = 0, rw = canvas.width(), rh = canvas.height();
                if (!wrapX_) {
                    const Rect pb = TransformRect(m, ElementBounds(e));
                    // The layer is cut to whole pixels with 2 to spare and then clipped to the
                    // canvas. Bounds from 10.3 to 20.6 give x0 = 8 and x1 = 23, so a layer 15
                    // pixels wide.
                    const int x0 = std::max(0, static_cast<int>(std::floor(pb.x)) - 2);
                    const int y0 = std::max(0, static_cast<int>(std::floor(pb.y)) - 2);
                    const int x1 =
                        std::min(canvas.width(), static_cast<int>(std::ceil(pb.xMax())) + 2);
                    const int y1 =
                        std::min(canvas.height(), static_cast<int>(std::ceil(pb.yMax())) + 2);
                    // The group lies wholly off the canvas, so there is nothing to paint; this
                    // leaves the switch and the loop goes on with the next element.
                    if (x1 <= x0 || y1 <= y0) break;
                    rx = x0;
                    ry = y0;
                    rw = x1 - x0;
                    rh = y1 - y0;
                }
                ArtCanvas layer(rw, rh);
                // Moves the mapping so that the layer's corner is its pixel (0, 0), and Composite
                // adds the same corner back. With rx = 8, a point at canvas pixel 12 is painted at
                // layer pixel 4 and lands on 12 again. Only the pixel mapping moves, so the
                // children get `local` unchanged.
                Affine2D shift = canvas.unitsToPixels();
                shift.tx -= static_cast<float>(rx);
                shift.ty -= static_cast<float>(ry);
                layer.SetUnitsToPixels(shift);
                if (!PaintElements(e.children, layer, palette, local, why)) return false;
                std::string reason;
                // The order matters: shading reads the silhouette of the children alone, the
                // outline is then drawn around it, and the blur comes last so that it softens
                // both.
                for (size_t k = 0; k < e.groupShadeOffsets.size(); ++k) {
                    std::optional<Color> c = palette.Resolve(e.groupShadeColors[k], &reason);
                    if (!c) {
                        if (why) *why = "group shade: " + reason;
                        return false;
                    }
                    // An offset is a direction, so it is taken without the translation. The
                    // mapping also flips y: at 10 pixels per unit, (0.1, -0.1) becomes (1, 1),
                    // right and down in pixels.
                    const Vector3 off =
                        m.MultiplyVector({e.groupShadeOffsets[k].x, e.groupShadeOffsets[k].y, 0});
                    layer.ShadeBySilhouette({off.x, off.y}, *c);
                }
                if (e.outlineWidth > 0) {
                    std::optional<Color> c = palette.Resolve(e.outlineColor, &reason);
                    if (!c) {
                        if (why) *why = "group outline: " + reason;
                        return false;
                    }
                    // The root of the determinant is the average scale in pixels per unit, and
                    // fabs is needed because the y flip makes the determinant negative. Scales of
                    // 4 and -9 give 6, so an outline of 0.5 units becomes 3 pixels. The blur below
                    // is converted in the same way.
                    layer.OutlineSilhouette(e.outlineWidth * std::sqrt(std::fabs(m.Determinant())),
                                            *c);
                }
                layer.Blur(e.blur * std::sqrt(std::fabs(m.Determinant())));
                canvas.Composite(layer, e.blend, e.opacity, rx, ry);
                break;
            }
            case Element::Kind::Include: {
                if (!e.include) break;
                // Palettes are layered from the include's own, through the one in force here, to
                // the overrides written on this element. Each include gets its own copy, so its
                // names do not leak into the elements that follow.
                ArtPalette p = e.include->palette();
                p.Merge(palette);
                if (e.includePalette.is_object()) {
                    std::string reason;
                    if (auto over = ArtPalette::FromJson(e.includePalette, &reason)) p.Merge(*over);
                }
                // The include paints straight onto this canvas, its own transform applied before
                // `local`. PaintElements is called directly because `p` already contains the
                // include's palette, which Paint would otherwise merge in.
                if (!e.include->PaintElements(e.include->elements_, canvas, p, local * e.transform,
                                              why))
                    return false;
                break;
            }
        }
    }
    return true;
}

// Yields no picture when the scale is not positive, the canvas has no usable size or a colour
// fails to resolve. `scale` changes the pixel count only; the picture keeps its size in units
// because the returned pixelsPerUnit grows with it.
std::optional<ArtPicture> ArtSprite::Render(const ArtPalette* palette, float scale,
                                            std::string* why) const {
    // Written as a negated comparison so that NaN is refused too.
    if (!(scale > 0.0f)) {
        if (why) *why = "render scale must be greater than 0";
        return std::nullopt;
    }
    const float s = pixelsPerUnit_ * scale;
    int w = 0, h = 0;
    Vector2 origin;
    if (hasSize_) {
        // size_ is in pixels already, so it is multiplied by `scale` and not by `s`. A size of 64
        // x 32 at scale 2 gives 128 x 64. The lower limit of 1 keeps a tiny scale from rounding a
        // side to nothing.
        w = std::max(1, static_cast<int>(std::lround(size_.x * scale)));
        h = std::max(1, static_cast<int>(std::lround(size_.y * scale)));
        // The pivot is a fraction with y up and the origin is a pixel with y down, hence 1 - y. On
        // 128 x 64 a pivot of (0.5, 0.25) puts unit (0, 0) at pixel (64, 48).
        origin = {pivot_.x * w, (1.0f - pivot_.y) * h};
    } else {
        const Rect b = Bounds();
        if (b.width <= 0 || b.height <= 0) {
            if (why) *why = "description paints nothing";
            return std::nullopt;
        }
        const int pad = padding_;
        // Each side is measured outwards from unit (0, 0) and rounded up, so the shape fits and
        // the origin falls on a whole pixel. Bounds from -1.5 to 2 at s = 10 give left 15 and
        // right 20; with padding 2 the width is 39 and the origin is at x = 17. A shape wholly to
        // the right of zero makes `left` negative, which puts the origin outside the picture.
        const float left = std::ceil(-b.x * s), right = std::ceil(b.xMax() * s);
        const float top = std::ceil(b.yMax() * s), bottom = std::ceil(-b.y * s);
        w = static_cast<int>(left + right) + 2 * pad;
        h = static_cast<int>(top + bottom) + 2 * pad;
        origin = {left + pad, top + pad};
    }
    // Checked after scaling, since Parse limits only the unscaled size: 4096 pixels at scale 2
    // would be 8192 and is refused here.
    if (w > kMaxCanvas || h > kMaxCanvas || w <= 0 || h <= 0) {
        if (why)
            *why =
                "canvas of " + std::to_string(w) + " x " + std::to_string(h) + " pixels is too big";
        return std::nullopt;
    }
    ArtCanvas canvas(w, h);
    canvas.SetOrigin(origin, s);
    if (!Paint(canvas, palette, {}, why)) return std::nullopt;
    ArtPicture pic;
    pic.image = canvas.ToImage();
    // Turns the origin back into a fraction with y up, the reverse of the fixed-size case: pixel
    // (64, 48) on 128 x 64 gives (0.5, 0.25). For a fitted canvas it can lie outside 0 to 1.
    pic.pivot = {origin.x / w, 1.0f - origin.y / h};
    pic.pixelsPerUnit = s;
    return pic;
}

}  // namespace engine
