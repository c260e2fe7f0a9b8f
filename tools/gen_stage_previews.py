#!/usr/bin/env python3
"""Writes each stage's preview picture for the stage lists, assets/Art/Stages/<stage>/preview.json.

The preview is the stage as the battle camera first frames it (the close zoom, both fighters on
the ground at their spawn points), composed from the stage's own layer descriptions: every
sprite of the template's "Scenery" is painted in at the place, size and depth it has in that
view, back to front. Run it again after changing a stage's template or its layers' sizes:

    tools/gen_stage_previews.py            # all stages of DataTable/ConfigBattleMap
    tools/gen_stage_previews.py verdant_hollow

The previews are registered in the art catalog's atlas "maps" under the stage record's `image`
name (docs/art.md).
"""
import json
import math
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
WIDTH, HEIGHT = 320, 180  # preview units (= pixels at ppu 1), the picture's 16:9


def load(path):
    with open(os.path.join(ROOT, path + ".json")) as f:
        return json.load(f)


def description_units(desc):
    """Width and height of a description's canvas in its own units."""
    ppu = desc.get("pixelsPerUnit", 1)
    w, h = desc["size"]
    return w / ppu, h / ppu


def first_view(info):
    """Camera x, y and world-to-preview scale at depth d for the opening close framing."""
    p1 = info["_p1"]
    p2 = info["_p2"]
    mx, my = (p1[0] + p2[0]) / 2, (p1[1] + p2[1]) / 2
    ortho = info["cameraType"] == "ORTHOGRAPHIC"
    aspect = 16 / 9
    if ortho:
        half_h = info["zoomInOrthographicSize"]
    else:
        half_h = info["cameraDepth"] * math.tan(math.radians(info["zoomInFov"]) / 2)
    half_w = half_h * aspect
    mx = min(max(mx, info["cameraLimitLeft"] + half_w), info["cameraLimitRight"] - half_w)
    my = min(max(my, info["cameraLimitBottom"] + half_h), info["cameraLimitTop"] - half_h)
    cam_z = info["cameraStartPoint"][2]

    def scale_at(z):
        if ortho:
            return HEIGHT / 2 / half_h
        return HEIGHT / 2 / ((z - cam_z) * math.tan(math.radians(info["zoomInFov"]) / 2))

    return mx, my, ortho, scale_at


def components(node):
    return {c["type"]: c for c in node.get("components", [])}


def walk(node, origin, factor, out):
    pos = node.get("position", [0, 0, 0])
    comps = components(node)
    f = comps.get("ParallaxLayer", {}).get("factor", factor)
    here = [origin[0] + pos[0], origin[1] + pos[1], origin[2] + pos[2]]
    if "SpriteRenderer" in comps and "StageSpriteFit" in comps:
        out.append((here, f, node, comps))
    for child in node.get("children", []):
        walk(child, here, f, out)


def preview(stage, catalog):
    template = load("Map/" + stage)
    info = components(template)["MapInfo"]
    for child in template["children"]:
        if child["name"] == "P1SpawmPoint":
            info["_p1"] = child["position"]
        if child["name"] == "P2SpawmPoint":
            info["_p2"] = child["position"]
    cx, cy, ortho, scale_at = first_view(info)
    start = info["cameraStartPoint"]
    scenery = next(c for c in template["children"] if c["name"] == "Scenery")
    sprites = []
    walk(scenery, [0, 0, 0], [0, 0], sprites)
    # Drawn as the renderer sorts them: order, then farther first.
    sprites.sort(key=lambda s: (s[3]["SpriteRenderer"].get("sortingOrder", 0), -s[0][2]))
    shapes = []
    for at, factor, node, comps in sprites:
        name = comps["SpriteRenderer"]["sprite"].split("/", 1)[1]
        entry = catalog["atlases"]["stages"].get(name)
        if entry is None:
            continue
        path = entry if isinstance(entry, str) else entry["sprite"]
        desc = load(path)
        if "size" not in desc:
            continue  # a fitted canvas: too small to matter in a preview
        dw, dh = description_units(desc)
        fit_w, fit_h = comps["StageSpriteFit"]["size"]
        tiles = comps["SpriteRenderer"].get("material", {}).get("scale", [1, 1])[0]
        tiles = max(1, int(round(tiles)))
        # Includes scale evenly. A repeating layer keeps its height and is repeated as often
        # as its width needs; another one its fit squeezes much out of shape is left out.
        world_per_unit = fit_w / tiles / dw
        if desc.get("wrapX"):
            world_per_unit = fit_h / dh
            tiles = max(1, math.ceil(fit_w / (dw * world_per_unit)))
            fit_w = tiles * dw * world_per_unit
        squeeze = world_per_unit / (fit_h / dh)
        if squeeze > 1.5 or squeeze < 1 / 1.5:
            continue
        x = at[0] + (cx - start[0]) * factor[0]
        y = at[1] + (cy - start[1]) * factor[1]
        k = scale_at(at[2])
        s = world_per_unit * k
        if node.get("rotation"):
            continue  # turned ribbons (waterfalls) do not compose with even scaling
        # The node carries the description's pivot; repeated tiles sit side by side, a unit
        # closer than their width so their soft edges do not show a seam.
        tile = fit_w / tiles * k
        for i in range(tiles):
            ox = (x - cx) * k + (i - (tiles - 1) / 2) * (tile - (1 if tiles > 1 else 0))
            oy = (y - cy) * k
            shapes.append({"sprite": path, "offset": [round(ox, 2), round(oy, 2)], "scale": round(s, 5)})
    return {
        "$type": "ArtSprite",
        "$comment": "The stage list's picture of this stage, as the battle camera first frames it, "
                    "composed from the stage's own layers (written by tools/gen_stage_previews.py).",
        "pixelsPerUnit": 1,
        "size": [WIDTH, HEIGHT],
        "shapes": shapes,
    }


def main():
    catalog = load("Art/Catalog")
    stages = sys.argv[1:] or [r["template"] for r in load("DataTable/ConfigBattleMap")["records"]]
    for stage in stages:
        out = os.path.join(ROOT, "Art", "Stages", stage, "preview.json")
        os.makedirs(os.path.dirname(out), exist_ok=True)
        with open(out, "w") as f:
            json.dump(preview(stage, catalog), f, indent=1)
            f.write("\n")
        print(out)


if __name__ == "__main__":
    main()
