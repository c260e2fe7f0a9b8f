#pragma once
// Layered puppets: one picture per rig part, drawn from ArtSprite descriptions in a form's
// palette, hung on the rig's nodes and posed by the animation clips.
//
// "$type": "PuppetRig" names the parts: the node each hangs on (relative to the object the
// puppet is attached to), its parent part and rest position (for still pictures), its sorting
// order relative to the fighter's and its blend; and the still pictures' poses and framing.
// "$type": "Puppet" gives each part its layers (descriptions painted in order into one picture),
// a base palette, and forms: each form's palette and part overrides (hair, aura). See
// docs/art.md.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/art/art_palette.h"
#include "engine/art/art_sprite.h"
#include "engine/render/material.h"

namespace auraduel {

// The engine's generated-art pieces a puppet is built from.
using engine::Affine2D;
using engine::ArtPalette;
using engine::ArtPicture;
using engine::ArtSprite;
using engine::BlendMode;
using engine::Rect;
using engine::Vector2;

// A still picture of the whole puppet (avatar, full-body picture).
struct PuppetStill {
    std::map<std::string, float, std::less<>> pose;  // part → rotation in degrees (rest: 0)
    // What the picture shows, in rig units (x, y the bottom-left corner). Width 0: the whole
    // puppet.
    Rect frame;
    Vector2 size{0, 0};  // pixels; 0, 0: the frame at `pixelsPerUnit`
    float pixelsPerUnit = 4.0f;
    bool includeAura = false;
};

class PuppetRig {
  public:
    struct Part {
        std::string name;
        std::string node;        // "Rig/Torso/Head": relative to the object the puppet hangs on
        std::string parent;      // a part name, or empty for the rig's root
        Vector2 position{0, 0};  // rest position relative to the parent part
        int order = 0;           // added to the fighter's sorting order
        BlendMode blend = BlendMode::Alpha;
        float resolution = 1.0f;  // × the puppet's pixels per unit (soft glows need fewer)
    };

    static std::shared_ptr<PuppetRig> FromJson(const nlohmann::json& json, std::string_view path);
    static std::shared_ptr<PuppetRig> Parse(const nlohmann::json& json, std::string* why);

    const std::vector<Part>& parts() const { return parts_; }
    const Part* FindPart(std::string_view name) const;
    const std::map<std::string, PuppetStill, std::less<>>& stills() const { return stills_; }
    // Where part `name` sits in the rig's root space under `pose` (rotations by part name).
    Affine2D PartMatrix(std::string_view name,
                        const std::map<std::string, float, std::less<>>& pose) const;

  private:
    std::vector<Part> parts_;
    std::map<std::string, PuppetStill, std::less<>> stills_;
};

// One form's picture of one part, ready for a Sprite.
struct PuppetPartPicture {
    std::string part;
    ArtPicture picture;
};

class Puppet {
  public:
    struct Form {
        std::string name;
        ArtPalette palette;  // the puppet's base palette with the form's entries over it
        // Layers per part (the puppet's, with the form's overrides).
        std::map<std::string, std::vector<std::shared_ptr<const ArtSprite>>, std::less<>> parts;
    };

    static std::shared_ptr<Puppet> FromJson(const nlohmann::json& json, std::string_view path);
    static std::shared_ptr<Puppet> Parse(const nlohmann::json& json, std::string* why);

    const std::shared_ptr<const PuppetRig>& rig() const { return rig_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    const std::map<std::string, Form, std::less<>>& forms() const { return forms_; }
    const Form* FindForm(std::string_view form) const;
    // The name of a form's second colour set ("mirror": {"palette": {...}} in the form), worn by
    // one side when both fighters of a match wear the same puppet. It is a form of its own
    // (FindForm finds it, RenderParts paints it) but not in formOrder(), so the atlases do not
    // hold it: its parts are painted the first time a match needs them.
    static std::string MirrorForm(std::string_view form);
    // The form names in the order the description lists them.
    const std::vector<std::string>& formOrder() const { return formOrder_; }
    // Still settings: the rig's, with this puppet's overrides.
    std::optional<PuppetStill> FindStill(std::string_view name) const;

    // Every part of `form` at `scale` × the puppet's resolution. None (with the reason) when
    // the form is unknown or a layer fails to paint.
    std::optional<std::vector<PuppetPartPicture>> RenderParts(std::string_view form, float scale,
                                                              std::string* why) const;
    // The whole puppet posed and framed as `still` says, parts in sorting order.
    std::optional<ArtPicture> RenderStill(std::string_view form, const PuppetStill& still,
                                          std::string* why) const;

  private:
    std::shared_ptr<const PuppetRig> rig_;
    float pixelsPerUnit_ = 2.0f;
    std::map<std::string, Form, std::less<>> forms_;
    std::vector<std::string> formOrder_;
    std::map<std::string, PuppetStill, std::less<>> stills_;
};

}  // namespace auraduel
