#!/usr/bin/env python3
"""Writes the ki-move skill templates of the roster's later fighters.

Each form's normal shot, special and ultimate are variants ("$base") of the neutral templates in
assets/Skills/base; the FORMS table below says, per form, which base each move varies and what
differs (numbers, sizes, a hue). The colour comes from the form's own `kiColor` through the
bases' KiTint; the hue-shifted beams carry theirs in `HSV`. The template names are the ones the
tuning assets' ki-move records name (assets/CharacterInfo/<form>.json); a record naming a
template this table does not write is an error here, so the two cannot drift apart.

Ryvan's and Mireth's forms are written by hand (assets/Skills/ryvan*.json, mireth*.json).

    tools/gen_ki_moves.py           # rewrite the JSON
    tools/gen_ki_moves.py --check   # exit 1 when the written JSON is out of date

See docs/skills.md for the classes, their fields and the moves of every form.
"""
import argparse
import json
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"

# Which component type each base template carries (the variant pairs components by type).
BASE_CLASS = {
    "ki_blast": "KiBlast",
    "ki_volley": "KiBlastSpecial",
    "ki_spread": "KiBlastKorrin",
    "ki_ghost": "KiGhostSpecial",
    "big_blast": "BigKiblast",
    "energy_ball": "EnergyBall",
    "big_bang": "BigBang",
    "rush": "DragonPunch",
    "disc": "DiscSlash",
    "beam": "EnergyBeam",
    "beam_hsv": "EnergyBeamHSV",
    "beam_gun": "HalcorGun",
}


def move(base, comment, fields, children=None, extra=None):
    return {"base": base, "comment": comment, "fields": fields, "children": children or [],
            "extra": extra or []}


def scale(name, s, **more):
    node = {"name": name, "scale": s}
    node.update(more)
    return node


def ball_trail(ball, trail_length):
    # A round shot: the ball at `ball` and its trail as thick as the ball.
    return [scale("Ball", ball), scale("Trail", [trail_length, ball])]


def rush_parts(width, height):
    # The rush's own hit box and its whoosh.
    return [{"type": "BoxCollider2D", "size": [width, height]},
            {"type": "SoundCue", "sound": "DRAGON_PUNCH"}]


def boulder(s):
    # The orb's ball drawn as a boulder wrapped in ki (skills/boulder).
    return scale("Ball", s, components=[{"type": "SpriteRenderer", "sprite": "skills/boulder"}],
                 children=[{"name": "Core", "scale": 0.6}])


def shard(s):
    # The spread's ball drawn as a crystal shard (skills/shard) instead of a round shot.
    return scale("Ball", s, components=[{"type": "SpriteRenderer", "sprite": "skills/shard"}],
                 children=[{"name": "Core", "scale": 0.4}])


# Per form: (template suffix of the special, the three moves). Suffixes follow the tuning assets:
# `_ki_blast`, `_beam`, and the special's `_orb`, `_volley_orb`, `_disc` or `_rush`.
FORMS = {
    # Tarvok: the heavy brawler. Slow, heavy shots, a great boulder orb, a broad slow beam.
    "tarvok": {
        "name": "Tarvok",
        "normal": move("ki_blast", "a heavy, slow shot of ki",
                       {"moveSpeed": 560, "acc": 380, "maxHp": 2},
                       ball_trail(1.0, 0.9)),
        "special": ("_orb", move("energy_ball", "one great boulder orb, slow and hard to stop",
                                 {"moveSpeed": 340, "maxHp": 18, "endScale": 1.35,
                                  "scaleTime": 0.6, "explosionScale": 2.4},
                                 [boulder(1.0), scale("Ring", 1.0)])),
        "ultimate": move("beam", "a broad, slow beam",
                         {"moveSpeed": 600, "height": 54, "maxHp": 46}),
    },
    "tarvok_molten": {
        "name": "Tarvok Molten",
        "normal": move("ki_blast", "a heavy shot of molten ki",
                       {"moveSpeed": 600, "acc": 400, "maxHp": 2},
                       ball_trail(1.05, 1.1)),
        "special": ("_orb", move("energy_ball", "a molten boulder orb that bursts wide",
                                 {"moveSpeed": 380, "maxHp": 20, "endScale": 1.45,
                                  "scaleTime": 0.55, "explosionScale": 2.7,
                                  "explosionScaleTime": 0.4},
                                 [boulder(1.0), scale("Ring", 1.05), scale("Glow", 1.1)])),
        "ultimate": move("beam_hsv", "the gold beam turned to lava red, broad and slow",
                         {"HSV": 340, "moveSpeed": 620, "height": 56, "maxHp": 48}),
    },
    "tarvok_obsidian": {
        "name": "Tarvok Obsidian",
        "normal": move("ki_blast", "a dense violet shot",
                       {"moveSpeed": 640, "acc": 420, "maxHp": 3},
                       ball_trail(1.05, 1.0)),
        "special": ("_orb", move("energy_ball", "an obsidian orb, full-grown almost at once",
                                 {"moveSpeed": 420, "maxHp": 22, "startScale": 0.8,
                                  "endScale": 1.5, "scaleTime": 0.3, "explosionScale": 2.6},
                                 [boulder(1.0), scale("Ring", 1.1)])),
        "ultimate": move("beam", "the broadest beam of the family",
                         {"moveSpeed": 640, "height": 60, "maxHp": 52}),
    },
    # Belzan: tall, long reach, cheap blasts. Slim shots, a volley of five orbs, a long lance.
    "belzan": {
        "name": "Belzan",
        "normal": move("ki_blast", "a slim, quick shot",
                       {"moveSpeed": 800, "acc": 560, "maxHp": 1},
                       ball_trail(0.7, 1.4)),
        "special": ("_volley_orb", move("ki_volley",
                                        "five orbs stacked before him, loosed one after another",
                                        {"moveSpeed": 680, "acc": 480, "maxHp": 3},
                                        [scale("Ball", 0.5)])),
        "ultimate": move("beam_gun", "a long slim lance",
                         {"moveSpeed": 820, "height": 38, "maxHp": 38},
                         [scale("Mid", [1, 0.85]), scale("End", 0.85)]),
    },
    "belzan_x2": {
        "name": "Belzan X2",
        "normal": move("ki_blast", "a slim shot, quicker still",
                       {"moveSpeed": 840, "acc": 600, "maxHp": 1},
                       ball_trail(0.72, 1.5)),
        "special": ("_volley_orb", move("ki_volley", "five larger orbs, loosed one after another",
                                        {"moveSpeed": 720, "acc": 500, "maxHp": 3},
                                        [scale("Ball", 0.58), scale("Trail", [1.5, 1.2])])),
        "ultimate": move("beam_gun", "a long lance, thicker",
                         {"moveSpeed": 840, "height": 42, "maxHp": 42},
                         [scale("Mid", [1, 0.95]), scale("End", 0.95)]),
    },
    "belzan_x4": {
        "name": "Belzan X4",
        "normal": move("ki_blast", "a long golden needle",
                       {"moveSpeed": 880, "acc": 640, "maxHp": 2},
                       ball_trail(0.75, 1.7)),
        "special": ("_volley_orb", move("ki_volley", "five heavy orbs that each take a blow",
                                        {"moveSpeed": 760, "acc": 520, "maxHp": 4},
                                        [scale("Ball", 0.66), scale("Trail", [1.6, 1.3])])),
        "ultimate": move("beam", "a full beam at last",
                         {"moveSpeed": 780, "height": 48, "maxHp": 46}),
    },
    # Oskra: aerial. Light shots, a spread of three wind discs, a quick beam.
    "oskra": {
        "name": "Oskra",
        "normal": move("ki_blast", "a light, quick shot",
                       {"moveSpeed": 760, "acc": 520, "maxHp": 1},
                       [scale("Ball", 0.75)]),
        "special": ("_disc", move("disc", "three wind discs at once, one above the other",
                                  {"moveSpeed": 640, "maxHp": 10, "endScale": 1.0})),
        "ultimate": move("beam", "a quick beam",
                         {"moveSpeed": 780, "height": 40, "maxHp": 40}),
    },
    "oskra_cyclone": {
        "name": "Oskra Cyclone",
        "normal": move("ki_blast", "a quick shot with a long streak",
                       {"moveSpeed": 800, "acc": 560, "maxHp": 1},
                       [scale("Ball", 0.75), scale("Trail", [1.4, 0.8])]),
        "special": ("_disc", move("disc", "three wider discs that grow faster",
                                  {"moveSpeed": 720, "maxHp": 11, "endScale": 1.15,
                                   "scaleTime": 0.18})),
        "ultimate": move("beam_hsv", "the gold beam turned to storm cyan, quick",
                         {"HSV": 140, "moveSpeed": 820, "height": 42, "maxHp": 42}),
    },
    "oskra_tyrant": {
        "name": "Oskra Tyrant",
        "normal": move("ki_blast", "a heavy quick shot",
                       {"moveSpeed": 820, "acc": 580, "maxHp": 2},
                       ball_trail(0.9, 1.3)),
        "special": ("_disc", move("disc", "three great discs that cut through what meets them",
                                  {"moveSpeed": 700, "maxHp": 15, "startScale": 0.5,
                                   "endScale": 1.35, "scaleTime": 0.22})),
        "ultimate": move("beam", "a tyrant's broad beam",
                         {"moveSpeed": 800, "height": 60, "maxHp": 56}),
    },
    # Zenthi: the counter specialist. Exact shots, a spread of four shards that close on the
    # opponent, a thin fast lance.
    "zenthi": {
        "name": "Zenthi",
        "normal": move("ki_blast", "a small, exact shot",
                       {"moveSpeed": 820, "acc": 520, "maxHp": 1},
                       ball_trail(0.65, 1.2)),
        "special": ("_disc", move("ki_spread", "four shards at once that close on the opponent",
                                  {"moveSpeed": 880, "acc": 420, "maxHp": 1},
                                  [shard(1.0), scale("Trail", [1.8, 0.5])])),
        "ultimate": move("beam_gun", "a thin, fast lance",
                         {"moveSpeed": 860, "height": 34, "maxHp": 36},
                         [scale("Mid", [1, 0.75]), scale("End", 0.8)]),
    },
    "zenthi_prism": {
        "name": "Zenthi Prism",
        "normal": move("ki_blast", "a small shot with a long streak",
                       {"moveSpeed": 860, "acc": 560, "maxHp": 1},
                       ball_trail(0.68, 1.6)),
        "special": ("_disc", move("ki_spread", "four prism shards, harder to break",
                                  {"moveSpeed": 920, "acc": 440, "maxHp": 2},
                                  [shard(1.1), scale("Trail", [2.0, 0.55])])),
        "ultimate": move("beam_hsv", "the gold beam turned to prism pink",
                         {"HSV": 275, "moveSpeed": 820, "height": 44, "maxHp": 42}),
    },
    "zenthi_nova": {
        "name": "Zenthi Nova",
        "normal": move("ki_blast", "a bright exact shot",
                       {"moveSpeed": 900, "acc": 600, "maxHp": 2},
                       ball_trail(0.75, 1.6)),
        "special": ("_disc", move("ki_spread", "four large star shards",
                                  {"moveSpeed": 960, "acc": 460, "maxHp": 2},
                                  [shard(1.3), scale("Trail", [2.2, 0.65])])),
        "ultimate": move("beam", "a white-gold beam",
                         {"moveSpeed": 820, "height": 50, "maxHp": 48}),
    },
    # Quillon: small and quick. Tiny fast shots, a rush of quills, a narrow lance.
    "quillon": {
        "name": "Quillon",
        "normal": move("ki_blast", "a tiny, very fast shot",
                       {"moveSpeed": 900, "acc": 700, "maxHp": 1},
                       ball_trail(0.6, 1.5)),
        "special": ("_rush", move("rush", "he flies through the opponent as a small comet of quills",
                                  {"moveSpeed": 720, "lifeTime": 1.2, "maxHp": 16},
                                  [scale("Flame", [0.8, 0.7])],
                                  rush_parts(52, 28))),
        "ultimate": move("beam_gun", "a narrow, quick lance",
                         {"moveSpeed": 840, "height": 32, "maxHp": 34},
                         [scale("Mid", [1, 0.7]), scale("End", 0.75)]),
    },
    # Dravask: the caped knight. Heavy shots, a shadow dive through the opponent, a broad beam.
    "dravask": {
        "name": "Dravask",
        "normal": move("ki_blast", "a heavy shadow shot",
                       {"moveSpeed": 660, "acc": 460, "maxHp": 2},
                       ball_trail(0.9, 1.1)),
        "special": ("_rush", move("rush", "a dive of shadow through the opponent",
                                  {"moveSpeed": 600, "lifeTime": 1.6, "maxHp": 24},
                                  [scale("Flame", [1.15, 1.1])],
                                  rush_parts(80, 46))),
        "ultimate": move("beam", "a broad shadow beam",
                         {"moveSpeed": 700, "height": 48, "maxHp": 46}),
    },
    "dravask_umbral": {
        "name": "Dravask Umbral",
        "normal": move("ki_blast", "a heavy umbral shot",
                       {"moveSpeed": 700, "acc": 480, "maxHp": 2},
                       ball_trail(0.95, 1.2)),
        "special": ("_rush", move("rush", "a quicker dive, longer and harder to stop",
                                  {"moveSpeed": 680, "lifeTime": 1.6, "maxHp": 27},
                                  [scale("Flame", [1.25, 1.15])],
                                  rush_parts(88, 48))),
        "ultimate": move("beam_hsv", "the gold beam turned to umbral violet",
                         {"HSV": 220, "moveSpeed": 720, "height": 50, "maxHp": 48}),
    },
    "dravask_umbral_lord": {
        "name": "Dravask Umbral Lord",
        "normal": move("ki_blast", "a crushing shot",
                       {"moveSpeed": 720, "acc": 500, "maxHp": 3},
                       ball_trail(1.05, 1.3)),
        "special": ("_rush", move("rush", "a lord's dive: a great comet of shadow",
                                  {"moveSpeed": 700, "lifeTime": 1.7, "maxHp": 32},
                                  [scale("Flame", [1.4, 1.35])],
                                  rush_parts(98, 56))),
        "ultimate": move("beam", "the broadest shadow beam",
                         {"moveSpeed": 760, "height": 62, "maxHp": 58}),
    },
    # Solenne: the sun knight. Bright shots, a blazing sun orb, the heaviest beam.
    "solenne": {
        "name": "Solenne",
        "normal": move("ki_blast", "a bright shot",
                       {"moveSpeed": 700, "acc": 480, "maxHp": 2},
                       [scale("Ball", 0.85)]),
        "special": ("_orb", move("energy_ball", "one blazing sun orb that bursts wide",
                                 {"moveSpeed": 450, "maxHp": 16, "endScale": 1.2,
                                  "explosionScale": 2.3},
                                 [scale("Glow", 1.15)])),
        "ultimate": move("beam", "a broad sun beam",
                         {"moveSpeed": 720, "height": 56, "maxHp": 50}),
    },
    "solenne_sunward": {
        "name": "Solenne Sunward",
        "normal": move("ki_blast", "a bright shot, larger",
                       {"moveSpeed": 740, "acc": 500, "maxHp": 2},
                       ball_trail(0.92, 1.1)),
        "special": ("_orb", move("energy_ball", "a greater sun orb, quicker, with a wider burst",
                                 {"moveSpeed": 500, "maxHp": 18, "endScale": 1.35,
                                  "explosionScale": 2.6, "explosionScaleTime": 0.38},
                                 [scale("Glow", 1.25), scale("Ring", 0.95)])),
        "ultimate": move("beam", "the broadest sun beam",
                         {"moveSpeed": 760, "height": 62, "maxHp": 54}),
    },
    # Hexmar: the sorcerer. Cheap shots, a volley of six hex orbs that waver, flare and strike a
    # moment after their release, a green-turned beam.
    "hexmar": {
        "name": "Hexmar",
        "normal": move("ki_blast", "a wavering hex shot",
                       {"moveSpeed": 700, "acc": 600, "maxHp": 1},
                       [scale("Ball", 0.8)]),
        "special": ("_volley_orb", move("ki_ghost",
                                        "six hex orbs that waver, flare and strike a moment later",
                                        {"moveSpeed": 620, "acc": 720, "maxHp": 2})),
        "ultimate": move("beam_hsv", "the gold beam turned to hex green",
                         {"HSV": 90, "moveSpeed": 700, "height": 46, "maxHp": 44}),
    },
    "hexmar_unbound": {
        "name": "Hexmar Unbound",
        "normal": move("ki_blast", "a heavy hex shot",
                       {"moveSpeed": 760, "acc": 640, "maxHp": 2},
                       ball_trail(0.9, 1.2)),
        "special": ("_volley_orb", move("ki_ghost", "six great hex orbs",
                                        {"moveSpeed": 680, "acc": 760, "maxHp": 3},
                                        [scale("Ball", 1.2), scale("Trail", 1.15)],
                                        [{"type": "BoxCollider2D", "size": [26, 26]}])),
        "ultimate": move("beam", "an unbound beam, the sorcerer's broadest",
                         {"moveSpeed": 740, "height": 60, "maxHp": 56}),
    },
}


def template(form, kind, m):
    component = {"type": BASE_CLASS[m["base"]]}
    component.update(m["fields"])
    t = {
        "$base": f"Skills/base/{m['base']}",
        "$comment": f"{FORMS[form]['name']}'s {kind}: {m['comment']}.",
        "components": [component] + m["extra"],
    }
    if m["children"]:
        t["children"] = m["children"]
    return t


def generate():
    files = {}
    for form, f in FORMS.items():
        suffix, special = f["special"]
        for name, kind, m in ((f"{form}_ki_blast", "ki shot", f["normal"]),
                              (f"{form}{suffix}", "special", special),
                              (f"{form}_beam", "ultimate", f["ultimate"])):
            files[f"Skills/{name}.json"] = json.dumps(template(form, kind, m), indent=2) + "\n"
    return files


def named_by_tuning(form):
    info = json.loads((ASSETS / "CharacterInfo" / f"{form}.json").read_text())
    names = {info["normalMoveData"]["projectile"]["template"],
             info["ultimateMoveData"]["projectile"]["template"]}
    names |= {p["template"] for p in info["specialSkillData"]["projectile"]}
    return {n + ".json" for n in names}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="compare instead of writing")
    args = ap.parse_args()
    files = generate()
    missing = sorted(n for form in FORMS for n in named_by_tuning(form) - set(files))
    for n in missing:
        print(f"not written here but named by a tuning asset: {n}")
    if args.check:
        bad = [p for p, text in files.items()
               if not (ASSETS / p).exists() or (ASSETS / p).read_text() != text]
        for p in sorted(bad):
            print(f"out of date: assets/{p}")
        return 1 if bad or missing else 0
    for p, text in files.items():
        (ASSETS / p).write_text(text)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
