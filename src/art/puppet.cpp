/*
 * Turns JSON descriptions into rigs and puppets, and puppets into pictures. Parsing stops at the
 * first bad value, returns null and puts the reason in why; the FromJson functions log it with the
 * asset path. A puppet needs its rig first, because the part names in its layer lists are checked
 * against it, and its base palette and parts next, because forms start as copies of them.
 * Rendering looks up a form by name and paints its layers: RenderParts makes a separate unposed
 * picture per part, RenderStill one posed picture of them together.
 */
#include "art/puppet.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace auraduel {

using namespace engine;

namespace {

// Leaves out untouched on failure, so a rejected value does not overwrite the caller's default.
bool ReadVec(const nlohmann::json& v, Vector2& out) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
    out = {v[0].get<float>(), v[1].get<float>()};
    return true;
}

// Writes just the fields present in j, so s may come in already filled: Puppet::Parse passes the
// rig's still of the same name, and absent fields keep their values. On failure s may be half
// written; both callers then give up the whole asset.
bool ParseStill(const nlohmann::json& j, PuppetStill& s, const std::string& where,
                std::string* why) {
    auto fail = [&](const std::string& text) {
        if (why) *why = where + " " + text;
        return false;
    };
    if (!j.is_object()) return fail("must be an object");
    if (auto it = j.find("pose"); it != j.end()) {
        if (!it->is_object()) return fail("pose must be {part: degrees}");
        for (auto p = it->begin(); p != it->end(); ++p) {
            if (!p->is_number()) return fail("pose." + p.key() + " must be a number");
            // Overwrites one part's angle and keeps the others already in s. Names are not checked
            // against the rig; an unknown one has no effect, since PartMatrix looks angles up by
            // the rig's part names.
            s.pose[p.key()] = p->get<float>();
        }
    }
    if (auto it = j.find("frame"); it != j.end()) {
        if (!it->is_array() || it->size() != 4) return fail("frame must be [x, y, width, height]");
        for (const auto& v : *it)
            if (!v.is_number()) return fail("frame must be [x, y, width, height]");
        s.frame = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                   (*it)[3].get<float>()};
        // A width of 0 means the whole puppet to RenderStill, so a frame that is given must have a
        // real extent.
        if (s.frame.width <= 0 || s.frame.height <= 0) return fail("frame must have a size");
    }
    if (auto it = j.find("size"); it != j.end()) {
        // The lower limit keeps RenderStill's size.x > 0 test a reliable sign that a size was
        // given; the upper one matches the limit RenderStill puts on its canvas.
        if (!ReadVec(*it, s.size) || s.size.x < 1 || s.size.y < 1 || s.size.x > 4096 ||
            s.size.y > 4096)
            return fail("size must be [width, height] in pixels, 1 to 4096");
    }
    if (auto it = j.find("pixelsPerUnit"); it != j.end()) {
        if (!it->is_number() || it->get<float>() <= 0) return fail("pixelsPerUnit must be > 0");
        s.pixelsPerUnit = it->get<float>();
    }
    if (auto it = j.find("aura"); it != j.end()) {
        if (!it->is_boolean()) return fail("aura must be true or false");
        s.includeAura = it->get<bool>();
    }
    return true;
}

// A layer: a resource path or an inline description.
std::shared_ptr<const ArtSprite> LoadLayer(const nlohmann::json& j, const std::string& where,
                                           std::string* why) {
    if (j.is_string()) {
        auto s = Resources::Instance().Load<ArtSprite>(j.get<std::string>());
        if (!s && why) *why = where + " '" + j.get<std::string>() + "' did not load";
        return s;
    }
    if (j.is_object()) {
        std::string reason;
        auto s = ArtSprite::Parse(j, &reason);
        if (!s && why) *why = where + ": " + reason;
        return s;
    }
    if (why) *why = where + " must be a resource path or a description";
    return nullptr;
}

// Replaces a part's whole layer list, with no merging of layers, and leaves parts not named in j
// as out held them. Given a form's copy of the puppet's parts, it thus works as an override: if
// the puppet gives hair two layers and the form gives it one, the form ends up with that one.
bool ParseParts(
    const nlohmann::json& j, const PuppetRig& rig, const std::string& where,
    std::map<std::string, std::vector<std::shared_ptr<const ArtSprite>>, std::less<>>& out,
    std::string* why) {
    if (!j.is_object()) {
        if (why) *why = where + " must be {part: [layers]}";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string label = where + "." + it.key();
        // Rendering walks the rig's parts, so layers under an unknown name would silently not be
        // drawn; rejecting the name here makes the mistake visible.
        if (!rig.FindPart(it.key())) {
            if (why) *why = label + ": the rig has no part '" + it.key() + "'";
            return false;
        }
        // A lone layer is treated as a list of one, so its errors read [0]. An empty list is
        // accepted and gives the part no layers, which lets a form drop a part it would otherwise
        // inherit.
        const nlohmann::json list = it->is_array() ? *it : nlohmann::json::array({*it});
        std::vector<std::shared_ptr<const ArtSprite>> layers;
        for (size_t i = 0; i < list.size(); ++i) {
            auto layer = LoadLayer(list[i], label + "[" + std::to_string(i) + "]", why);
            if (!layer) return false;
            layers.push_back(std::move(layer));
        }
        out[it.key()] = std::move(layers);
    }
    return true;
}

Rect LayersBounds(const std::vector<std::shared_ptr<const ArtSprite>>& layers) {
    Rect b;
    for (const auto& l : layers) b = UnionRect(b, l->Bounds());
    return b;
}

}  // namespace

// Parse does not log, so the reason is logged here with the path. Puppet::Parse calls Parse
// directly for an inline rig and puts the reason into its own message.
std::shared_ptr<PuppetRig> PuppetRig::FromJson(const nlohmann::json& json, std::string_view path) {
    if (!Resources::CheckAssetType(json, "PuppetRig", path)) return nullptr;
    std::string why;
    auto rig = Parse(json, &why);
    if (!rig) Log::Error("PuppetRig '" + std::string(path) + "': " + why);
    return rig;
}

std::shared_ptr<PuppetRig> PuppetRig::Parse(const nlohmann::json& json, std::string* why) {
    auto fail = [&](const std::string& text) -> std::shared_ptr<PuppetRig> {
        if (why) *why = text;
        return nullptr;
    };
    if (!json.is_object()) return fail("a rig must be a JSON object");
    auto rig = std::make_shared<PuppetRig>();
    auto parts = json.find("parts");
    if (parts == json.end() || !parts->is_array() || parts->empty())
        return fail("rig needs \"parts\": [{\"name\", \"node\", ...}]");
    for (size_t i = 0; i < parts->size(); ++i) {
        const nlohmann::json& p = (*parts)[i];
        const std::string where = "parts[" + std::to_string(i) + "]";
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string() ||
            !p.contains("node") || !p["node"].is_string())
            return fail(where + " needs a \"name\" and a \"node\"");
        Part part;
        part.name = p["name"].get<std::string>();
        part.node = p["node"].get<std::string>();
        // Names must be unique because FindPart returns the first match, and poses, parents and
        // layer lists refer to parts by name.
        if (rig->FindPart(part.name)) return fail(where + " repeats the part '" + part.name + "'");
        if (auto it = p.find("parent"); it != p.end() && !it->is_null()) {
            // The part itself is not in parts_ yet, so it cannot be its own parent, and later
            // parts are not found either. This rules out cycles, which PartMatrix needs for its
            // recursion to end.
            if (!it->is_string() || !rig->FindPart(it->get<std::string>()))
                return fail(where + ".parent must name a part listed before it");
            part.parent = it->get<std::string>();
        }
        if (auto it = p.find("position"); it != p.end() && !ReadVec(*it, part.position))
            return fail(where + ".position must be [x, y]");
        if (auto it = p.find("order"); it != p.end()) {
            if (!it->is_number_integer()) return fail(where + ".order must be a whole number");
            part.order = it->get<int>();
        }
        if (auto it = p.find("resolution"); it != p.end()) {
            if (!it->is_number() || it->get<float>() <= 0 || it->get<float>() > 4)
                return fail(where + ".resolution must be above 0 and at most 4");
            part.resolution = it->get<float>();
        }
        if (auto it = p.find("blend"); it != p.end()) {
            const std::string b = it->is_string() ? it->get<std::string>() : "";
            if (b == "Alpha")
                part.blend = BlendMode::Alpha;
            else if (b == "Additive")
                part.blend = BlendMode::Additive;
            else
                return fail(where + ".blend must be \"Alpha\" or \"Additive\"");
        }
        rig->parts_.push_back(std::move(part));
    }
    if (auto st = json.find("stills"); st != json.end()) {
        if (!st->is_object()) return fail("stills must be {name: still}");
        for (auto it = st->begin(); it != st->end(); ++it) {
            PuppetStill s;
            // ParseStill has already written the reason with the still's name in it, so fail is
            // not used here.
            if (!ParseStill(*it, s, "stills." + it.key(), why)) return nullptr;
            rig->stills_[it.key()] = std::move(s);
        }
    }
    return rig;
}

// The result points into parts_, so it must not outlive the rig.
const PuppetRig::Part* PuppetRig::FindPart(std::string_view name) const {
    for (const Part& p : parts_)
        if (p.name == name) return &p;
    return nullptr;
}

// Turns the part about its rest position, then applies the parent's matrix on the left, so a
// turned parent carries its children along. With no rotation, a part at (2, 5) under a root part
// at (0, 10) lands at (2, 15). An unknown name gives a default Affine2D.
Affine2D PuppetRig::PartMatrix(std::string_view name,
                               const std::map<std::string, float, std::less<>>& pose) const {
    const Part* p = FindPart(name);
    if (!p) return {};
    float rot = 0.0f;
    if (auto it = pose.find(name); it != pose.end()) rot = it->second;
    const Affine2D local = Affine2D::Make({p->position.x, p->position.y, 0}, rot, {1, 1, 1});
    if (p->parent.empty()) return local;
    return PartMatrix(p->parent, pose) * local;
}

std::shared_ptr<Puppet> Puppet::FromJson(const nlohmann::json& json, std::string_view path) {
    if (!Resources::CheckAssetType(json, "Puppet", path)) return nullptr;
    std::string why;
    auto puppet = Parse(json, &why);
    if (!puppet) Log::Error("Puppet '" + std::string(path) + "': " + why);
    return puppet;
}

std::shared_ptr<Puppet> Puppet::Parse(const nlohmann::json& json, std::string* why) {
    auto fail = [&](const std::string& text) -> std::shared_ptr<Puppet> {
        if (why) *why = text;
        return nullptr;
    };
    if (!json.is_object()) return fail("a puppet must be a JSON object");
    auto puppet = std::make_shared<Puppet>();
    auto rig = json.find("rig");
    if (rig == json.end()) return fail("puppet needs a \"rig\"");
    // An inline rig goes to Parse and so skips the asset type check that FromJson makes.
    if (rig->is_string()) {
        puppet->rig_ = Resources::Instance().Load<PuppetRig>(rig->get<std::string>());
        if (!puppet->rig_) return fail("rig '" + rig->get<std::string>() + "' did not load");
    } else {
        std::string reason;
        puppet->rig_ = PuppetRig::Parse(*rig, &reason);
        if (!puppet->rig_) return fail("rig: " + reason);
    }
    if (auto it = json.find("pixelsPerUnit"); it != json.end()) {
        if (!it->is_number() || it->get<float>() <= 0) return fail("pixelsPerUnit must be > 0");
        puppet->pixelsPerUnit_ = it->get<float>();
    }
    ArtPalette base;
    if (auto it = json.find("palette"); it != json.end()) {
        std::string reason;
        auto p = ArtPalette::FromJson(*it, &reason);
        if (!p) return fail("palette: " + reason);
        base = std::move(*p);
    }
    std::map<std::string, std::vector<std::shared_ptr<const ArtSprite>>, std::less<>> parts;
    if (auto it = json.find("parts"); it != json.end()) {
        if (!ParseParts(*it, *puppet->rig_, "parts", parts, why)) return nullptr;
    }
    auto forms = json.find("forms");
    if (forms == json.end() || !forms->is_object() || forms->empty())
        return fail("puppet needs \"forms\": {name: {...}}");
    for (auto it = forms->begin(); it != forms->end(); ++it) {
        const std::string where = "forms." + it.key();
        if (!it->is_object()) return fail(where + " must be an object");
        Form form;
        form.name = it.key();
        // Each form gets its own copies, so the overrides below do not leak into the next form.
        form.palette = base;
        form.parts = parts;
        if (auto p = it->find("palette"); p != it->end()) {
            std::string reason;
            auto pal = ArtPalette::FromJson(*p, &reason);
            if (!pal) return fail(where + ".palette: " + reason);
            form.palette.Merge(*pal);
        }
        if (auto p = it->find("parts"); p != it->end()) {
            if (!ParseParts(*p, *puppet->rig_, where + ".parts", form.parts, why)) return nullptr;
        }
        // Has to come after the form's own overrides, because the mirror copies the finished
        // palette and parts and then lays its colours over them. If the form recolours the hair
        // and the mirror the skin, the mirror has the form's hair and its own skin. Just a palette
        // is read here; the layers are the form's.
        if (auto m = it->find("mirror"); m != it->end()) {
            if (!m->is_object()) return fail(where + ".mirror must be {\"palette\": {...}}");
            Form mirror;
            mirror.name = MirrorForm(form.name);
            mirror.palette = form.palette;
            mirror.parts = form.parts;
            if (auto p = m->find("palette"); p != m->end()) {
                std::string reason;
                auto pal = ArtPalette::FromJson(*p, &reason);
                if (!pal) return fail(where + ".mirror.palette: " + reason);
                mirror.palette.Merge(*pal);
            }
            puppet->forms_[mirror.name] = std::move(mirror);
        }
        // The name is listed before the move on the next line, which leaves form.name unspecified.
        puppet->formOrder_.push_back(form.name);
        puppet->forms_[form.name] = std::move(form);
    }
    if (auto st = json.find("stills"); st != json.end()) {
        if (!st->is_object()) return fail("stills must be {name: still}");
        for (auto it = st->begin(); it != st->end(); ++it) {
            PuppetStill s;
            // Starts from the rig's still of the same name, so the puppet lists just its
            // differences. If the rig poses head at 10 and torso at 5 and the puppet sets head to
            // 20, the result is head 20 and torso 5.
            if (auto base = puppet->rig_->stills().find(it.key());
                base != puppet->rig_->stills().end())
                s = base->second;
            if (!ParseStill(*it, s, "stills." + it.key(), why)) return nullptr;
            puppet->stills_[it.key()] = std::move(s);
        }
    }
    return puppet;
}

std::string Puppet::MirrorForm(std::string_view form) {
    return std::string(form) + "~mirror";
}

const Puppet::Form* Puppet::FindForm(std::string_view form) const {
    auto it = forms_.find(form);
    return it == forms_.end() ? nullptr : &it->second;
}

// A still in stills_ was already merged with the rig's by Parse, so the rig is asked just for
// names the puppet does not override. The result is a copy that the caller may change before
// passing it to RenderStill.
std::optional<PuppetStill> Puppet::FindStill(std::string_view name) const {
    if (auto it = stills_.find(name); it != stills_.end()) return it->second;
    if (auto it = rig_->stills().find(name); it != rig_->stills().end()) return it->second;
    return std::nullopt;
}

// Paints the parts at rest around their own origins, with no pose or parent offset. They come out
// in rig order, not sorting order, and parts with no layers or empty bounds are left out, so match
// pictures by part name and not by index. One failing layer drops the whole result.
std::optional<std::vector<PuppetPartPicture>> Puppet::RenderParts(std::string_view formName,
                                                                  float scale,
                                                                  std::string* why) const {
    const Form* form = FindForm(formName);
    if (!form) {
        if (why) *why = "no form '" + std::string(formName) + "'";
        return std::nullopt;
    }
    std::vector<PuppetPartPicture> out;
    for (const PuppetRig::Part& part : rig_->parts()) {
        // For example, 2 pixels per unit, scale 1.5 and resolution 0.5 give s = 1.5.
        const float s = pixelsPerUnit_ * scale * part.resolution;
        auto it = form->parts.find(part.name);
        if (it == form->parts.end() || it->second.empty()) continue;
        const Rect b = LayersBounds(it->second);
        if (b.width <= 0 || b.height <= 0) continue;
        const int pad = 2;
        // Counts whole pixels from the part's origin to the sides, rounded up so that the origin
        // falls on a whole pixel. With x from -3.2 to 5.2 and s = 2, left is 7 and right is 11, so
        // w = 7 + 11 + 4 = 22. A side turns negative when the origin lies outside the bounds, and
        // the sum still holds.
        const float left = std::ceil(-b.x * s), right = std::ceil(b.xMax() * s);
        const float top = std::ceil(b.yMax() * s), bottom = std::ceil(-b.y * s);
        const int w = static_cast<int>(left + right) + 2 * pad;
        const int h = static_cast<int>(top + bottom) + 2 * pad;
        if (w <= 0 || h <= 0 || w > 4096 || h > 4096) {
            if (why) *why = "part " + part.name + " is too big to draw";
            return std::nullopt;
        }
        ArtCanvas canvas(w, h);
        const Vector2 origin{left + pad, top + pad};
        canvas.SetOrigin(origin, s);
        for (const auto& layer : it->second) {
            std::string reason;
            if (!layer->Paint(canvas, &form->palette, {}, &reason)) {
                if (why) *why = "form " + form->name + ", part " + part.name + ": " + reason;
                return std::nullopt;
            }
        }
        PuppetPartPicture pic;
        pic.part = part.name;
        pic.picture.image = canvas.ToImage();
        // The pivot is a fraction of the picture measured from the bottom left, so y is flipped
        // from the canvas's top-down rows. Continuing the numbers above, origin.x is 9 and the
        // pivot's x is 9 / 22, about 0.41.
        pic.picture.pivot = {origin.x / w, 1.0f - origin.y / h};
        // Records the density actually used, so a part drawn at a lower resolution keeps its size
        // in units.
        pic.picture.pixelsPerUnit = s;
        out.push_back(std::move(pic));
    }
    return out;
}

// Picks the parts, settles the frame in rig units, turns it into a pixel size and scale, then
// paints everything onto one canvas. The puppet's pixelsPerUnit and the parts' resolution play no
// role here; the scale comes from still.
std::optional<ArtPicture> Puppet::RenderStill(std::string_view formName, const PuppetStill& still,
                                              std::string* why) const {
    const Form* form = FindForm(formName);
    if (!form) {
        if (why) *why = "no form '" + std::string(formName) + "'";
        return std::nullopt;
    }
    // Parts back to front: by sorting order, then in rig order.
    std::vector<const PuppetRig::Part*> parts;
    for (const PuppetRig::Part& p : rig_->parts()) {
        // The aura is recognised by its additive blend, not by name, so an additive part drops out
        // of both the picture and the automatic frame.
        if (p.blend == BlendMode::Additive && !still.includeAura) continue;
        // Keeps the at() lookups below from throwing for a part the form has no entry for.
        if (form->parts.count(p.name)) parts.push_back(&p);
    }
    std::stable_sort(
        parts.begin(), parts.end(),
        [](const PuppetRig::Part* a, const PuppetRig::Part* b) { return a->order < b->order; });
    Rect frame = still.frame;
    // Without a frame, the posed bounds of the chosen parts are used. The margin is in rig units,
    // not pixels as in RenderParts, so at 4 pixels per unit it adds 8 pixels on each side.
    if (frame.width <= 0) {
        for (const PuppetRig::Part* p : parts)
            frame = UnionRect(frame, TransformRect(rig_->PartMatrix(p->name, still.pose),
                                                   LayersBounds(form->parts.at(p->name))));
        const float pad = 2.0f;
        frame = {frame.x - pad, frame.y - pad, frame.width + 2 * pad, frame.height + 2 * pad};
    }
    int w = 0, h = 0;
    float s = still.pixelsPerUnit;
    // A fixed size wins over pixelsPerUnit, and the smaller ratio fits the whole frame without
    // stretching it. A 50 x 50 frame in a 100 x 200 picture gives min(2, 4) = 2, which fills the
    // width and leaves 50 pixels above and below.
    if (still.size.x > 0) {
        w = static_cast<int>(still.size.x);
        h = static_cast<int>(still.size.y);
        s = std::min(w / frame.width, h / frame.height);
    } else {
        w = static_cast<int>(std::ceil(frame.width * s));
        h = static_cast<int>(std::ceil(frame.height * s));
    }
    // ParseStill limits a given size, but one derived from the frame can still go too far: 1200
    // units at 4 pixels per unit would be 4800.
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) {
        if (why)
            *why = "still picture of " + std::to_string(w) + " x " + std::to_string(h) +
                   " pixels is out of range";
        return std::nullopt;
    }
    ArtCanvas canvas(w, h);
    // The frame's centre lands on the picture's centre.
    const Vector2 c = frame.center();
    // The y term is added because canvas rows grow downward while rig y grows upward: a frame
    // centre above the root pushes the root below the middle of the picture.
    canvas.SetOrigin({w * 0.5f - c.x * s, h * 0.5f + c.y * s}, s);
    for (const PuppetRig::Part* p : parts) {
        const Affine2D m = rig_->PartMatrix(p->name, still.pose);
        for (const auto& layer : form->parts.at(p->name)) {
            std::string reason;
            if (!layer->Paint(canvas, &form->palette, m, &reason)) {
                if (why) *why = "form " + form->name + ", part " + p->name + ": " + reason;
                return std::nullopt;
            }
        }
    }
    ArtPicture pic;
    pic.image = canvas.ToImage();
    pic.pixelsPerUnit = s;
    // Puts the pivot on the rig's root, measured from the bottom left as in RenderParts. With c.y
    // = 50, s = 2 and h = 200, y is 0.5 - 0.5 = 0, the bottom edge. A root outside the picture
    // gives a value outside 0 to 1.
    pic.pivot = {0.5f - (c.x - 0.0f) * s / w, 0.5f - c.y * s / h};
    return pic;
}

}  // namespace auraduel
