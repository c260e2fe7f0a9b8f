#!/usr/bin/env python3
"""Writes the fighters' animator controllers and clips.

Input: every tuning asset in assets/CharacterInfo (its `animatorController` name and its move
timings), the push kinds of assets/InGame/IngameGlobalSetting.json, and the STYLES table below
(which motion set a form uses and how it feels). Output: assets/Animator/<controller>.json and
assets/Anim/<fighter>/<State>.json. A form's clip that comes out identical to the same clip of
its fighter's first form is not written twice: the controller points at the first form's file.

    tools/gen_fighter_animations.py           # rewrite the JSON
    tools/gen_fighter_animations.py --check   # exit 1 when the written JSON is out of date

See docs/fighter_animation.md for the rig, the timing rules and how to add a fighter.
"""
import argparse
import json
import math
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"
FPS = 45
FRAME = 1.0 / FPS

# --- The rig ---------------------------------------------------------------------------------
# Part nodes under BODY, as the fighter templates build them (rest pose = template transform).
# Rotations are degrees counter-clockwise for a fighter facing right; a limb at 0 hangs straight
# down from its joint, so +90 points an arm or leg forward at the opponent.
RIG_PATHS = {
    "Rig": "BODY/Rig",
    "Torso": "BODY/Rig/Torso",
    "Head": "BODY/Rig/Torso/Head",
    "ArmFront": "BODY/Rig/Torso/ArmFront",
    "ArmBack": "BODY/Rig/Torso/ArmBack",
    "LegFront": "BODY/Rig/LegFront",
    "LegBack": "BODY/Rig/LegBack",
    "Aura": "BODY/Rig/Aura",
}
RIG_REST_POSITION = {
    "Rig": (0, 0),
    "Torso": (0, 2),
    "Head": (0, 30),
    "ArmFront": (8, 24),
    "ArmBack": (-8, 24),
    "LegFront": (6, -4),
    "LegBack": (-6, -4),
    "Aura": (0, 0),
}

# Pose channels: name -> (part, property, rest value). Positions are offsets from the rest
# position; `len` stretches a limb along its length (scale.y); `aura` scales the aura evenly.
CHANNELS = {
    "rig_x": ("Rig", "position.x", 0.0),
    "rig_y": ("Rig", "position.y", 0.0),
    "rig_rot": ("Rig", "rotation", 0.0),
    "torso": ("Torso", "rotation", 0.0),
    "torso_y": ("Torso", "position.y", 0.0),
    "head": ("Head", "rotation", 0.0),
    "arm_f": ("ArmFront", "rotation", 0.0),
    "arm_f_len": ("ArmFront", "scale.y", 1.0),
    "arm_b": ("ArmBack", "rotation", 0.0),
    "arm_b_len": ("ArmBack", "scale.y", 1.0),
    "leg_f": ("LegFront", "rotation", 0.0),
    "leg_b": ("LegBack", "rotation", 0.0),
    "aura": ("Aura", ("scale.x", "scale.y"), 1.0),
    "rig_scale": ("Rig", ("scale.x", "scale.y"), 1.0),
}

# Attack boxes (children of BODY in the templates) and the hit-selecting event.
BOXES = {"Front": "BODY/AtkBox_Front", "Low": "BODY/AtkBox_Low"}
SELECT_EVENT = "SetHitDataIndex"

# The 39 animator states the fighter plays, and which of them loop.
STATES = [
    "Win", "Intro", "Idle", "Prepare", "Show_up", "Block", "Counter", "Counter_Prepare", "Charge",
    "Transform", "Transform_Prepare", "Move_Up", "Move_Down", "Move_Forward", "Move_Back",
    "Move_Push", "Atk_Combo_0", "Atk_Combo_1", "Atk_Combo_2", "Atk_Combo_3", "Atk_Strong",
    "Atk_Strong_Dash", "Normal_Skill_0", "Normal_Skill_1", "Ultimate_Skill",
    "Ultimate_Skill_Charge", "Special_Skill_Charge", "Special_Skill", "Hit_Normal_0",
    "Hit_Normal_1", "Hit_Hard", "Dead", "Fall", "Dash", "Dash_End", "Dash_Atk_Up",
    "Dash_Atk_Down", "Dash_Atk_Forward", "Dash_Atk_Back",
]
LOOPING = {
    "Idle", "Move_Up", "Move_Down", "Move_Forward", "Move_Back", "Block", "Charge",
    "Transform_Prepare", "Special_Skill_Charge", "Ultimate_Skill_Charge",
}

# --- Styles: the generator's per-form input ---------------------------------------------------
# family   the fighter's motion set (MOVESETS below); forms of one family share clips.
# snap     anticipation as a share of the strike window: lower strikes sooner.
# reach    how far strikes extend (limb stretch and lunge of the rig).
# flare    aura swell on each strike and in the idle (0: none).
# breath   seconds per idle breath.
STYLES = {
    "ryvan": {"family": "ryvan", "snap": 0.36, "reach": 1.0, "flare": 0.0, "breath": 1.3},
    "ryvan_ember": {"family": "ryvan", "snap": 0.34, "reach": 1.06, "flare": 0.25, "breath": 1.2},
    "ryvan_zenith": {"family": "ryvan", "snap": 0.3, "reach": 1.12, "flare": 0.45, "breath": 1.1},
    "mireth": {"family": "mireth", "snap": 0.32, "reach": 1.0, "flare": 0.0, "breath": 1.1},
    "mireth_deepwater": {"family": "mireth", "snap": 0.3, "reach": 1.08, "flare": 0.35,
                         "breath": 1.0},
    "tarvok": {"family": "tarvok", "snap": 0.42, "reach": 0.95, "flare": 0.0, "breath": 1.6,
               "scale": 1.08},
    "tarvok_molten": {"family": "tarvok", "snap": 0.4, "reach": 1.0, "flare": 0.3, "breath": 1.5,
                      "scale": 1.1},
    "tarvok_obsidian": {"family": "tarvok", "snap": 0.38, "reach": 1.05, "flare": 0.45,
                        "breath": 1.4, "scale": 1.12},
    "belzan": {"family": "belzan", "snap": 0.34, "reach": 1.12, "flare": 0.0, "breath": 1.4,
               "scale": 1.05},
    "belzan_x2": {"family": "belzan", "snap": 0.32, "reach": 1.16, "flare": 0.3, "breath": 1.3,
                  "scale": 1.06},
    "belzan_x4": {"family": "belzan", "snap": 0.3, "reach": 1.2, "flare": 0.5, "breath": 1.2,
                  "scale": 1.07},
    "oskra": {"family": "oskra", "snap": 0.3, "reach": 1.0, "flare": 0.0, "breath": 0.9,
              "scale": 0.96},
    "oskra_cyclone": {"family": "oskra", "snap": 0.28, "reach": 1.06, "flare": 0.35,
                      "breath": 0.85, "scale": 0.98},
    "oskra_tyrant": {"family": "oskra", "snap": 0.3, "reach": 1.12, "flare": 0.6, "breath": 1.2,
                     "scale": 1.18},
    "zenthi": {"family": "zenthi", "snap": 0.34, "reach": 1.0, "flare": 0.1, "breath": 1.5},
    "zenthi_prism": {"family": "zenthi", "snap": 0.32, "reach": 1.05, "flare": 0.35,
                     "breath": 1.4, "scale": 1.02},
    "zenthi_nova": {"family": "zenthi", "snap": 0.3, "reach": 1.1, "flare": 0.55, "breath": 1.3,
                    "scale": 1.04},
    "quillon": {"family": "quillon", "snap": 0.26, "reach": 0.95, "flare": 0.0, "breath": 0.8,
                "scale": 0.86},
    "dravask": {"family": "dravask", "snap": 0.38, "reach": 1.04, "flare": 0.1, "breath": 1.5,
                "scale": 1.04},
    "dravask_umbral": {"family": "dravask", "snap": 0.36, "reach": 1.08, "flare": 0.4,
                       "breath": 1.4, "scale": 1.06},
    "dravask_umbral_lord": {"family": "dravask", "snap": 0.34, "reach": 1.14, "flare": 0.65,
                            "breath": 1.3, "scale": 1.2},
    "solenne": {"family": "solenne", "snap": 0.33, "reach": 1.06, "flare": 0.0, "breath": 1.2},
    "solenne_sunward": {"family": "solenne", "snap": 0.31, "reach": 1.1, "flare": 0.4,
                        "breath": 1.1, "scale": 1.02},
    "hexmar": {"family": "hexmar", "snap": 0.38, "reach": 1.0, "flare": 0.2, "breath": 1.8,
               "scale": 1.02},
    "hexmar_unbound": {"family": "hexmar", "snap": 0.34, "reach": 1.1, "flare": 0.7,
                       "breath": 1.5, "scale": 1.18},
}

# How each fighter carries itself: degrees (or units) added to every pose of the family, so a
# brawler stands wide and hunched and a monk upright. The styles' `scale` sizes the whole rig
# (a boss towers over a small fighter); the clips lift it so the feet stay on the ground.
POSTURE = {
    "tarvok": {"leg_f": 6, "leg_b": -6, "torso": -4, "head": 3, "arm_b": -6},
    "belzan": {"torso": 3, "head": -2},
    "oskra": {"leg_f": 4, "leg_b": -2, "torso": -5},
    "zenthi": {"torso": 2, "leg_f": -3, "leg_b": 3},
    "quillon": {"torso": -6, "head": 4, "leg_f": 6, "leg_b": -4},
    "dravask": {"torso": 2, "head": -3, "arm_b": -8},
    "solenne": {"torso": 1},
    "hexmar": {"torso": 4, "head": -4, "leg_f": -4, "leg_b": 4, "arm_b": -10},
}
FEET = 45.0  # the feet stand this far below the rig's origin at scale 1
LYING = 8.0  # a fighter lying down rests this far above the ground

STANCE = {"torso": -6, "head": 4, "arm_f": 68, "arm_b": 48, "leg_f": 14, "leg_b": -12}
RELAXED = {"torso": 0, "head": 0, "arm_f": 8, "arm_b": -6, "leg_f": 4, "leg_b": -4}


def pose(base=None, **over):
    p = dict(STANCE if base is None else base)
    p.update(over)
    return p


# A strike: the pose held while the box is on, and the box that hits.
def hit(box, record, strike, on, off, wind=None):
    return {"box": box, "record": record, "strike": strike, "on": on, "off": off, "wind": wind}


# Motion sets. Each attack is (wind-up pose, [hits], follow-through pose). A combo step whose
# next step needs a landed hit (`needHitEnemy`) strikes with the front box: the low box passes
# under an opponent flying level with the fighter, and the chain would stop there. Hit `on`/`off` are
# shares of the move's strike window (see WINDOWS); `wind` is the re-wind pose before a later hit.
MOVESETS = {
    "ryvan": {
        "Atk_Combo_0": (  # lead jab
            pose(arm_f=50, arm_f_len=0.9, torso=-2, head=6),
            [hit("Front", "ATK_COMBO_1", pose(arm_f=94, arm_f_len=1.3, torso=-16, rig_x=3),
                 0.42, 0.86)],
            pose(arm_f=82, arm_f_len=1.05, torso=-10)),
        "Atk_Combo_1": (  # rear cross
            pose(arm_b=30, arm_b_len=0.9, torso=6, arm_f=80),
            [hit("Front", "ATK_COMBO_2", pose(arm_b=96, arm_b_len=1.35, torso=-22, arm_f=40,
                                              rig_x=4, leg_b=-24), 0.42, 0.86)],
            pose(arm_b=80, arm_b_len=1.05, torso=-12, arm_f=55)),
        "Atk_Combo_2": (  # rising knee
            pose(leg_f=-10, torso=4, rig_y=-2, arm_f=50, arm_b=60),
            [hit("Front", "ATK_COMBO_3", pose(leg_f=100, leg_b=-20, torso=-14, rig_y=4, rig_x=2,
                                            arm_f=20, arm_b=20), 0.42, 0.86)],
            pose(leg_f=60, torso=-8, rig_y=2)),
        "Atk_Combo_3": (  # overhead hammer
            pose(arm_f=175, arm_b=165, torso=12, head=10, rig_y=2),
            [hit("Front", "ATK_COMBO_4", pose(arm_f=80, arm_b=70, arm_f_len=1.25,
                                              arm_b_len=1.2, torso=-30, head=-6, rig_x=4,
                                              rig_y=-3, leg_f=30), 0.44, 0.88)],
            pose(arm_f=50, arm_b=45, torso=-20, rig_y=-2, leg_f=24)),
        "Atk_Strong": (  # two jabs and an uppercut
            pose(arm_f=55, arm_b=40, torso=-2),
            [hit("Front", "STRONG_ATK_WEAK_0", pose(arm_f=94, arm_f_len=1.3, torso=-16, rig_x=3),
                 0.1, 0.26),
             hit("Front", "STRONG_ATK_WEAK_1", pose(arm_b=96, arm_b_len=1.3, arm_f=50,
                                                    torso=-20, rig_x=4), 0.4, 0.56,
                 wind=pose(arm_b=35, arm_f=80, torso=4)),
             hit("Front", "STRONG_ATK_END", pose(arm_f=160, arm_f_len=1.3, torso=-8, head=14,
                                                 rig_y=6, leg_f=40, leg_b=-30), 0.74, 0.96,
                 wind=pose(arm_f=20, arm_f_len=0.9, torso=8, rig_y=-4, leg_f=30))],
            pose(arm_f=140, torso=-4, head=10, rig_y=3)),
        "Atk_Strong_Dash": (  # flying shoulder charge into a hammer
            pose(torso=-28, arm_f=30, arm_b=20, leg_f=-20, leg_b=-40),
            [hit("Front", "STRONG_ATK_WEAK_0", pose(torso=-34, arm_f=92, arm_f_len=1.3,
                                                    rig_x=5, leg_f=-30, leg_b=-50), 0.16, 0.4),
             hit("Front", "STRONG_ATK_END", pose(arm_f=70, arm_b=65, arm_f_len=1.25, torso=-30,
                                                 rig_y=-3), 0.7, 0.96,
                 wind=pose(arm_f=175, arm_b=165, torso=10, rig_y=2))],
            pose(arm_f=50, arm_b=45, torso=-18, rig_y=-2)),
        "Dash_Atk_Forward": (  # flying punch
            pose(arm_f=40, arm_f_len=0.9, torso=-10, leg_f=-10, leg_b=-30),
            [hit("Front", "DASH_ATK", pose(arm_f=92, arm_f_len=1.4, torso=-30, rig_x=6,
                                           leg_f=-20, leg_b=-45), 0.4, 0.86)],
            pose(arm_f=80, arm_f_len=1.1, torso=-18)),
        "Dash_Atk_Back": (  # spinning back fist
            pose(torso=14, arm_f=-20, arm_b=120, head=-6),
            [hit("Front", "DASH_ATK", pose(torso=-20, arm_f=100, arm_f_len=1.35, arm_b=20,
                                           rig_x=5, rig_rot=-8), 0.44, 0.88)],
            pose(torso=-10, arm_f=85, arm_f_len=1.1)),
        "Dash_Atk_Up": (  # from above: double-fist hammer
            pose(arm_f=178, arm_b=170, torso=14, rig_y=3, leg_f=20, leg_b=-30),
            [hit("Front", "DASH_ATK", pose(arm_f=60, arm_b=55, arm_f_len=1.3, arm_b_len=1.25,
                                           torso=-36, head=-10, rig_y=-5, rig_x=3), 0.42, 0.86)],
            pose(arm_f=40, arm_b=35, torso=-24, rig_y=-3)),
        "Dash_Atk_Down": (  # from below: rising uppercut
            pose(arm_f=10, arm_f_len=0.9, torso=10, rig_y=-5, leg_f=40, leg_b=-10),
            [hit("Front", "DASH_ATK", pose(arm_f=165, arm_f_len=1.35, torso=-6, head=16,
                                           rig_y=7, leg_f=-10, leg_b=-40), 0.42, 0.86)],
            pose(arm_f=145, torso=-2, head=10, rig_y=4)),
        "Counter": (  # slip aside, then elbow into a hook
            pose(torso=16, rig_x=-4, arm_f=110, arm_b=100, head=-4),
            [hit("Front", "COUNTER_ATK", pose(torso=-26, arm_f=96, arm_f_len=1.3, arm_b=30,
                                              rig_x=5, rig_rot=-6, leg_b=-28), 0.44, 0.9)],
            pose(torso=-14, arm_f=80, arm_f_len=1.05)),
        "Move_Push": (  # shoulder-first rush
            pose(torso=-20, arm_f=40, leg_f=-10, leg_b=-30),
            [hit("Front", "STRONG_ATK_MOVE", pose(torso=-32, arm_f=92, arm_f_len=1.15,
                                                  arm_b=20, leg_f=-25, leg_b=-50), 0.06, 0.96)],
            pose(torso=-24, arm_f=85, leg_f=-18, leg_b=-40)),
    },
    "mireth": {
        "Atk_Combo_0": (  # palm strike
            pose(arm_f=40, arm_f_len=0.85, torso=2, arm_b=70),
            [hit("Front", "ATK_COMBO_1", pose(arm_f=88, arm_f_len=1.32, torso=-14, arm_b=30,
                                              rig_x=3), 0.4, 0.84)],
            pose(arm_f=78, arm_f_len=1.05, torso=-8)),
        "Atk_Combo_1": (  # low sweep
            pose(leg_f=-20, torso=8, rig_y=-2),
            [hit("Low", "ATK_COMBO_2", pose(leg_f=80, leg_b=-8, torso=14, rig_y=-6, arm_f=110,
                                            arm_b=120), 0.4, 0.84)],
            pose(leg_f=40, torso=6, rig_y=-3)),
        "Atk_Combo_2": (  # spinning heel kick
            pose(torso=16, leg_f=-30, rig_rot=6, arm_f=120),
            [hit("Front", "ATK_COMBO_3", pose(leg_f=110, leg_b=-20, torso=24, rig_rot=-10,
                                              rig_y=4, arm_f=150, arm_b=130), 0.42, 0.86)],
            pose(leg_f=60, torso=10, rig_rot=-4)),
        "Atk_Combo_3": (  # twin palm thrust
            pose(arm_f=20, arm_b=15, arm_f_len=0.85, arm_b_len=0.85, torso=10, rig_y=-2),
            [hit("Front", "ATK_COMBO_4", pose(arm_f=90, arm_b=86, arm_f_len=1.35, arm_b_len=1.3,
                                              torso=-24, rig_x=5, leg_b=-30), 0.44, 0.88)],
            pose(arm_f=80, arm_b=76, arm_f_len=1.1, torso=-14)),
        "Atk_Strong": (  # low kick, high kick, flying knee
            pose(leg_f=-15, torso=6),
            [hit("Low", "STRONG_ATK_WEAK_0", pose(leg_f=75, torso=10, rig_y=-3), 0.1, 0.26),
             hit("Front", "STRONG_ATK_WEAK_1", pose(leg_f=118, leg_b=-15, torso=22, rig_y=2),
                 0.4, 0.56, wind=pose(leg_f=-10, torso=4)),
             hit("Front", "STRONG_ATK_END", pose(leg_f=95, leg_b=-40, torso=-18, rig_y=8,
                                                 rig_x=5, arm_f=150, arm_b=140), 0.74, 0.96,
                 wind=pose(leg_f=0, torso=6, rig_y=-4, arm_f=20, arm_b=10))],
            pose(leg_f=40, torso=-6, rig_y=3)),
        "Atk_Strong_Dash": (  # gliding palm, then a diving kick
            pose(torso=-24, arm_f=30, leg_b=-40),
            [hit("Front", "STRONG_ATK_WEAK_0", pose(torso=-30, arm_f=90, arm_f_len=1.3,
                                                    rig_x=5, leg_b=-50), 0.16, 0.4),
             hit("Low", "STRONG_ATK_END", pose(leg_f=70, leg_b=-30, torso=20, rig_y=-5,
                                               rig_rot=-12), 0.7, 0.96,
                 wind=pose(leg_f=-20, torso=10, rig_y=4))],
            pose(leg_f=30, torso=6, rig_y=-2)),
        "Dash_Atk_Forward": (  # flying side kick
            pose(leg_f=-20, torso=14, arm_f=100),
            [hit("Front", "DASH_ATK", pose(leg_f=100, leg_b=-30, torso=28, rig_x=6, arm_f=140,
                                           arm_b=130), 0.4, 0.86)],
            pose(leg_f=70, torso=16)),
        "Dash_Atk_Back": (  # turning back kick
            pose(torso=-10, leg_f=-40, rig_rot=10, head=-8),
            [hit("Front", "DASH_ATK", pose(leg_f=105, leg_b=-20, torso=30, rig_rot=-14,
                                           rig_x=5, arm_f=160), 0.44, 0.88)],
            pose(leg_f=55, torso=14, rig_rot=-6)),
        "Dash_Atk_Up": (  # from above: axe kick
            pose(leg_f=165, torso=20, rig_y=4, arm_f=120, arm_b=110),
            [hit("Front", "DASH_ATK", pose(leg_f=60, leg_b=-20, torso=-20, rig_y=-6, rig_x=3,
                                           arm_f=40), 0.42, 0.86)],
            pose(leg_f=30, torso=-10, rig_y=-3)),
        "Dash_Atk_Down": (  # from below: rising crescent kick
            pose(leg_f=-10, torso=14, rig_y=-5, arm_f=30),
            [hit("Front", "DASH_ATK", pose(leg_f=150, leg_b=-30, torso=26, rig_y=7, rig_rot=-8,
                                           arm_f=150, arm_b=140), 0.42, 0.86)],
            pose(leg_f=90, torso=16, rig_y=4)),
        "Counter": (  # turn the blow aside, answer with a double palm
            pose(torso=14, rig_x=-4, arm_f=125, arm_b=40, head=-4),
            [hit("Front", "COUNTER_ATK", pose(torso=-22, arm_f=92, arm_b=88, arm_f_len=1.35,
                                              arm_b_len=1.3, rig_x=6, leg_b=-30), 0.44, 0.9)],
            pose(torso=-12, arm_f=80, arm_b=76, arm_f_len=1.08)),
        "Move_Push": (  # gliding rush, palms first
            pose(torso=-24, arm_f=60, arm_b=55, leg_b=-35),
            [hit("Front", "STRONG_ATK_MOVE", pose(torso=-30, arm_f=90, arm_b=86, arm_f_len=1.2,
                                                  leg_f=-20, leg_b=-50), 0.06, 0.96)],
            pose(torso=-26, arm_f=84, arm_b=80, leg_f=-14, leg_b=-42)),
    },
}

def derive(base, **moves):
    """A motion set that starts from another family's and replaces the attacks it names."""
    out = dict(MOVESETS[base])
    out.update(moves)
    return out


MOVESETS["tarvok"] = derive(
    "ryvan",
    Atk_Combo_0=(  # wide hook with the lead fist
        pose(arm_f=20, arm_f_len=0.9, torso=10, head=2, arm_b=70),
        [hit("Front", "ATK_COMBO_1", pose(arm_f=104, arm_f_len=1.22, torso=-24, rig_x=4, head=-4,
                                          arm_b=40), 0.44, 0.86)],
        pose(arm_f=96, arm_f_len=1.05, torso=-16)),
    Atk_Combo_1=(  # overhead haymaker with the rear fist
        pose(arm_b=170, arm_b_len=1.0, torso=14, head=8, arm_f=60, rig_y=2),
        [hit("Front", "ATK_COMBO_2", pose(arm_b=84, arm_b_len=1.3, torso=-28, arm_f=30, rig_x=4,
                                          rig_y=-2, leg_b=-26), 0.44, 0.86)],
        pose(arm_b=60, arm_b_len=1.05, torso=-18, arm_f=45)),
    Atk_Combo_2=(  # lowered shoulder barge
        pose(torso=10, arm_f=10, arm_b=20, head=-4, rig_x=-3),
        [hit("Front", "ATK_COMBO_3", pose(torso=-38, head=-10, arm_f=60, arm_b=40, rig_x=7,
                                          leg_f=30, leg_b=-30), 0.44, 0.86)],
        pose(torso=-22, arm_f=55, arm_b=40, rig_x=3)),
    Atk_Combo_3=(  # two-fisted rising smash
        pose(arm_f=-10, arm_b=-20, torso=20, head=-6, rig_y=-4, leg_f=30, leg_b=-20),
        [hit("Front", "ATK_COMBO_4", pose(arm_f=150, arm_b=140, arm_f_len=1.25, arm_b_len=1.2,
                                          torso=-10, head=16, rig_y=5, rig_x=3, leg_f=0,
                                          leg_b=-30), 0.46, 0.9)],
        pose(arm_f=130, arm_b=120, torso=-4, head=10, rig_y=3)),
    Atk_Strong=(  # two body blows and a falling hammer
        pose(arm_f=40, arm_b=30, torso=6),
        [hit("Front", "STRONG_ATK_WEAK_0", pose(arm_f=84, arm_f_len=1.25, torso=-18, rig_x=3),
             0.1, 0.26),
         hit("Front", "STRONG_ATK_WEAK_1", pose(arm_b=84, arm_b_len=1.25, arm_f=40, torso=-22,
                                                rig_x=4), 0.4, 0.56,
             wind=pose(arm_b=20, arm_f=80, torso=8)),
         hit("Front", "STRONG_ATK_END", pose(arm_f=70, arm_b=64, arm_f_len=1.3, arm_b_len=1.25,
                                             torso=-34, head=-8, rig_y=-4, rig_x=5, leg_f=34),
             0.74, 0.96, wind=pose(arm_f=178, arm_b=172, torso=16, head=12, rig_y=4))],
        pose(arm_f=50, arm_b=44, torso=-22, rig_y=-3, leg_f=26)),
    Counter=(  # braced, then a headbutt behind both fists
        pose(torso=14, rig_x=-3, arm_f=120, arm_b=110, head=-6, torso_y=-2),
        [hit("Front", "COUNTER_ATK", pose(torso=-34, head=-20, arm_f=80, arm_b=70, rig_x=6,
                                          leg_b=-30), 0.44, 0.9)],
        pose(torso=-18, head=-8, arm_f=80, arm_b=70)),
)

MOVESETS["belzan"] = derive(
    "mireth",
    Atk_Combo_0=(  # long spear-hand
        pose(arm_f=60, arm_f_len=0.8, torso=4, arm_b=60),
        [hit("Front", "ATK_COMBO_1", pose(arm_f=90, arm_f_len=1.48, torso=-14, rig_x=5,
                                          arm_b=30), 0.4, 0.84)],
        pose(arm_f=86, arm_f_len=1.12, torso=-8)),
    Atk_Combo_1=(  # high front snap kick
        pose(leg_f=-10, torso=10, arm_f=90, arm_b=70),
        [hit("Front", "ATK_COMBO_2", pose(leg_f=112, leg_b=-10, torso=20, rig_y=2, arm_f=120,
                                          arm_b=100), 0.4, 0.84)],
        pose(leg_f=60, torso=12)),
    Atk_Combo_2=(  # downward chop
        pose(arm_f=170, arm_f_len=1.0, torso=8, head=8, arm_b=40),
        [hit("Front", "ATK_COMBO_3", pose(arm_f=70, arm_f_len=1.4, torso=-20, rig_x=4, head=-6,
                                          arm_b=20), 0.42, 0.86)],
        pose(arm_f=60, arm_f_len=1.1, torso=-12)),
    Atk_Combo_3=(  # long side kick
        pose(leg_f=-30, torso=18, rig_rot=6, arm_f=140, arm_b=120),
        [hit("Front", "ATK_COMBO_4", pose(leg_f=96, leg_b=-20, torso=32, rig_x=7, rig_rot=-4,
                                          arm_f=160, arm_b=140, head=-10), 0.44, 0.88)],
        pose(leg_f=70, torso=20, rig_x=3)),
    Counter=(  # side-step, then a spear-hand to the throat
        pose(torso=18, rig_x=-5, arm_f=130, arm_b=60, head=-6),
        [hit("Front", "COUNTER_ATK", pose(torso=-18, arm_f=92, arm_f_len=1.5, arm_b=20,
                                          rig_x=7, leg_b=-26), 0.44, 0.9)],
        pose(torso=-10, arm_f=86, arm_f_len=1.15)),
)

MOVESETS["oskra"] = derive(
    "mireth",
    Atk_Combo_0=(  # talon kick
        pose(leg_f=-20, torso=6, rig_y=2, arm_f=110, arm_b=120),
        [hit("Low", "ATK_COMBO_1", pose(leg_f=76, leg_b=-6, torso=14, rig_y=1, rig_x=3,
                                        arm_f=140, arm_b=150), 0.4, 0.84)],
        pose(leg_f=40, torso=8, arm_f=120)),
    Atk_Combo_1=(  # wing-arm slash
        pose(arm_f=170, arm_b=160, torso=10, head=8),
        [hit("Front", "ATK_COMBO_2", pose(arm_f=40, arm_b=20, arm_f_len=1.35, torso=-26,
                                          rig_x=4, head=-4), 0.4, 0.84)],
        pose(arm_f=30, arm_b=20, torso=-16)),
    Atk_Combo_2=(  # somersault kick
        pose(leg_f=-20, torso=10, rig_rot=10, rig_y=-2, arm_f=140),
        [hit("Front", "ATK_COMBO_3", pose(leg_f=150, leg_b=40, torso=20, rig_rot=-40, rig_y=6,
                                          arm_f=170, arm_b=160), 0.42, 0.86)],
        pose(leg_f=70, leg_b=-10, torso=10, rig_rot=-12, rig_y=3)),
    Atk_Combo_3=(  # diving double kick
        pose(leg_f=20, leg_b=10, torso=20, rig_y=5, arm_f=160, arm_b=150),
        [hit("Low", "ATK_COMBO_4", pose(leg_f=84, leg_b=74, torso=30, rig_y=-3, rig_x=6,
                                        rig_rot=-18, arm_f=170, arm_b=165), 0.44, 0.88)],
        pose(leg_f=50, leg_b=30, torso=16, rig_rot=-6)),
)

MOVESETS["zenthi"] = derive(
    "ryvan",
    Atk_Combo_0=(  # knife-hand
        pose(arm_f=130, arm_f_len=0.9, torso=4, arm_b=70),
        [hit("Front", "ATK_COMBO_1", pose(arm_f=84, arm_f_len=1.32, torso=-14, rig_x=3,
                                          arm_b=50), 0.42, 0.86)],
        pose(arm_f=80, arm_f_len=1.05, torso=-8)),
    Atk_Combo_1=(  # short elbow
        pose(arm_b=40, arm_b_len=0.8, torso=10, arm_f=90),
        [hit("Front", "ATK_COMBO_2", pose(arm_b=110, arm_b_len=0.75, torso=-26, arm_f=40,
                                          rig_x=5, head=-6), 0.42, 0.86)],
        pose(arm_b=90, arm_b_len=0.9, torso=-14)),
    Atk_Combo_2=(  # rising knee
        pose(leg_f=-10, torso=6, rig_y=-2, arm_f=120, arm_b=110),
        [hit("Front", "ATK_COMBO_3", pose(leg_f=104, leg_b=-14, torso=-10, rig_y=5, rig_x=2,
                                        arm_f=100, arm_b=90), 0.42, 0.86)],
        pose(leg_f=60, torso=-4, rig_y=2)),
    Atk_Combo_3=(  # turning double palm
        pose(torso=20, rig_rot=10, arm_f=10, arm_b=0, arm_f_len=0.85, arm_b_len=0.85),
        [hit("Front", "ATK_COMBO_4", pose(arm_f=92, arm_b=88, arm_f_len=1.38, arm_b_len=1.32,
                                          torso=-22, rig_rot=-6, rig_x=6, leg_b=-32), 0.44,
             0.88)],
        pose(arm_f=84, arm_b=80, arm_f_len=1.1, torso=-12)),
    Counter=(  # open-handed parry, then a palm to the chest
        pose(torso=12, rig_x=-3, arm_f=150, arm_b=30, head=-2, leg_f=24),
        [hit("Front", "COUNTER_ATK", pose(torso=-24, arm_f=90, arm_f_len=1.4, arm_b=60,
                                          rig_x=6, leg_b=-30), 0.44, 0.9)],
        pose(torso=-12, arm_f=84, arm_f_len=1.1)),
)

MOVESETS["quillon"] = derive(
    "ryvan",
    Atk_Combo_0=(  # snap jab
        pose(arm_f=60, arm_f_len=0.9),
        [hit("Front", "ATK_COMBO_1", pose(arm_f=92, arm_f_len=1.28, torso=-12, rig_x=2),
             0.38, 0.82)],
        pose(arm_f=80, arm_f_len=1.0, torso=-6)),
    Atk_Combo_1=(  # snap jab, other hand
        pose(arm_b=40, arm_b_len=0.9, arm_f=80),
        [hit("Front", "ATK_COMBO_2", pose(arm_b=94, arm_b_len=1.3, arm_f=50, torso=-16,
                                          rig_x=3), 0.38, 0.82)],
        pose(arm_b=80, arm_b_len=1.0, torso=-8)),
    Atk_Combo_2=(  # hopping knee
        pose(leg_f=-10, rig_y=-3, torso=4, arm_f=40, arm_b=30),
        [hit("Front", "ATK_COMBO_3", pose(leg_f=110, leg_b=-30, torso=-14, rig_y=7, rig_x=3,
                                          arm_f=20, arm_b=10), 0.4, 0.84)],
        pose(leg_f=50, torso=-6, rig_y=3)),
    Atk_Combo_3=(  # spinning heel
        pose(torso=16, rig_rot=16, leg_f=-20, arm_f=130),
        [hit("Front", "ATK_COMBO_4", pose(leg_f=120, leg_b=-10, torso=26, rig_rot=-30, rig_y=4,
                                          rig_x=4, arm_f=160, arm_b=150), 0.42, 0.86)],
        pose(leg_f=60, torso=10, rig_rot=-10)),
    Atk_Strong=(  # a flurry of jabs and a flip kick
        pose(arm_f=60, arm_b=50),
        [hit("Front", "STRONG_ATK_WEAK_0", pose(arm_f=92, arm_f_len=1.28, torso=-12, rig_x=2),
             0.1, 0.24),
         hit("Front", "STRONG_ATK_WEAK_1", pose(arm_b=94, arm_b_len=1.3, arm_f=50, torso=-16,
                                                rig_x=3), 0.36, 0.5,
             wind=pose(arm_b=40, arm_f=90)),
         hit("Front", "STRONG_ATK_END", pose(leg_f=160, leg_b=30, torso=20, rig_rot=-50,
                                             rig_y=8, arm_f=170, arm_b=160), 0.72, 0.96,
             wind=pose(leg_f=-10, torso=8, rig_y=-4, rig_rot=10))],
        pose(leg_f=40, torso=4, rig_rot=-14, rig_y=3)),
)

MOVESETS["dravask"] = derive(
    "ryvan",
    Atk_Combo_0=(  # backhand claw
        pose(arm_f=150, arm_f_len=0.95, torso=12, head=4),
        [hit("Front", "ATK_COMBO_1", pose(arm_f=60, arm_f_len=1.3, torso=-20, rig_x=3,
                                          head=-4), 0.44, 0.86)],
        pose(arm_f=50, arm_f_len=1.05, torso=-12)),
    Atk_Combo_1=(  # rising claw
        pose(arm_b=-20, arm_b_len=0.9, torso=12, arm_f=90, rig_y=-2),
        [hit("Front", "ATK_COMBO_2", pose(arm_b=150, arm_b_len=1.3, torso=-14, arm_f=50,
                                          rig_x=3, rig_y=3, head=10), 0.44, 0.86)],
        pose(arm_b=130, arm_b_len=1.05, torso=-8, rig_y=2)),
    Atk_Combo_2=(  # driving knee
        pose(leg_f=-14, torso=6, arm_f=120, arm_b=110),
        [hit("Front", "ATK_COMBO_3", pose(leg_f=98, leg_b=-16, torso=-16, rig_y=4, rig_x=3,
                                        arm_f=150, arm_b=140), 0.44, 0.86)],
        pose(leg_f=56, torso=-8, rig_y=2)),
    Atk_Combo_3=(  # cape-turning hammer fist
        pose(torso=24, rig_rot=14, arm_f=170, arm_b=150, head=-6),
        [hit("Front", "ATK_COMBO_4", pose(torso=-32, rig_rot=-10, arm_f=76, arm_b=60,
                                          arm_f_len=1.3, rig_x=5, rig_y=-3, leg_f=30), 0.46,
             0.9)],
        pose(torso=-20, rig_rot=-4, arm_f=50, arm_b=40, rig_y=-2)),
    Counter=(  # sweeps the cape aside, then a claw rake
        pose(torso=20, rig_x=-5, arm_f=160, arm_b=140, head=-8),
        [hit("Front", "COUNTER_ATK", pose(torso=-28, arm_f=64, arm_f_len=1.35, arm_b=40,
                                          rig_x=6, rig_rot=-8), 0.44, 0.9)],
        pose(torso=-14, arm_f=56, arm_f_len=1.05)),
)

MOVESETS["solenne"] = derive(
    "mireth",
    Atk_Combo_0=(  # level cut with the blade-hand
        pose(arm_f=140, arm_f_len=1.0, torso=10, arm_b=60),
        [hit("Front", "ATK_COMBO_1", pose(arm_f=80, arm_f_len=1.4, torso=-18, rig_x=3,
                                          arm_b=40), 0.4, 0.84)],
        pose(arm_f=60, arm_f_len=1.1, torso=-10)),
    Atk_Combo_1=(  # rising cut
        pose(arm_f=0, arm_f_len=1.0, torso=10, rig_y=-2),
        [hit("Front", "ATK_COMBO_2", pose(arm_f=160, arm_f_len=1.38, torso=-8, head=12,
                                          rig_y=3, rig_x=2), 0.4, 0.84)],
        pose(arm_f=150, arm_f_len=1.1, torso=-4, rig_y=2)),
    Atk_Combo_2=(  # lunging thrust
        pose(arm_f=70, arm_f_len=0.8, torso=10, rig_x=-2, leg_f=30),
        [hit("Front", "ATK_COMBO_3", pose(arm_f=92, arm_f_len=1.55, torso=-24, rig_x=7,
                                          leg_f=40, leg_b=-40), 0.42, 0.86)],
        pose(arm_f=88, arm_f_len=1.15, torso=-14, rig_x=3)),
    Atk_Combo_3=(  # two-handed falling cut
        pose(arm_f=178, arm_b=170, torso=14, head=12, rig_y=4),
        [hit("Front", "ATK_COMBO_4", pose(arm_f=50, arm_b=46, arm_f_len=1.45, arm_b_len=1.35,
                                          torso=-30, head=-6, rig_y=-4, rig_x=5, leg_f=34),
             0.44, 0.88)],
        pose(arm_f=36, arm_b=32, torso=-20, rig_y=-2)),
)

MOVESETS["hexmar"] = derive(
    "ryvan",
    Atk_Combo_0=(  # palm jolt
        pose(arm_f=60, arm_f_len=0.85, torso=2),
        [hit("Front", "ATK_COMBO_1", pose(arm_f=90, arm_f_len=1.3, torso=-10, rig_x=2),
             0.42, 0.86)],
        pose(arm_f=84, arm_f_len=1.05, torso=-6)),
    Atk_Combo_1=(  # backhand with the staff-hand
        pose(arm_b=150, arm_b_len=1.0, torso=12, arm_f=70),
        [hit("Front", "ATK_COMBO_2", pose(arm_b=60, arm_b_len=1.3, torso=-20, arm_f=40,
                                          rig_x=3), 0.42, 0.86)],
        pose(arm_b=50, arm_b_len=1.05, torso=-12)),
    Atk_Combo_2=(  # two-handed hex push
        pose(arm_f=30, arm_b=24, arm_f_len=0.8, arm_b_len=0.8, torso=10),
        [hit("Front", "ATK_COMBO_3", pose(arm_f=96, arm_b=92, arm_f_len=1.32, arm_b_len=1.28,
                                          torso=-18, rig_x=4), 0.42, 0.86)],
        pose(arm_f=90, arm_b=86, arm_f_len=1.1, torso=-10)),
    Atk_Combo_3=(  # raised hands brought down in a slam
        pose(arm_f=176, arm_b=168, torso=10, head=14, rig_y=5),
        [hit("Front", "ATK_COMBO_4", pose(arm_f=60, arm_b=56, arm_f_len=1.3, arm_b_len=1.25,
                                          torso=-26, head=-8, rig_y=-3, rig_x=3), 0.44, 0.88)],
        pose(arm_f=46, arm_b=42, torso=-16, rig_y=-2)),
)


# The records each attack may select, and which tuning time bounds it (docs/fighter_animation.md).
ATTACK_RECORDS = {
    "Atk_Combo_0": {"ATK_COMBO_1"}, "Atk_Combo_1": {"ATK_COMBO_2"},
    "Atk_Combo_2": {"ATK_COMBO_3"}, "Atk_Combo_3": {"ATK_COMBO_4"},
    "Atk_Strong": {"STRONG_ATK_WEAK_0", "STRONG_ATK_WEAK_1", "STRONG_ATK_END"},
    "Atk_Strong_Dash": {"STRONG_ATK_WEAK_0", "STRONG_ATK_WEAK_1", "STRONG_ATK_END"},
    "Dash_Atk_Up": {"DASH_ATK"}, "Dash_Atk_Down": {"DASH_ATK"},
    "Dash_Atk_Forward": {"DASH_ATK"}, "Dash_Atk_Back": {"DASH_ATK"},
    "Counter": {"COUNTER_ATK"}, "Move_Push": {"STRONG_ATK_MOVE"},
}


def push_time(settings, kind):
    for comp in settings["components"]:
        for p in comp.get("pushData", []):
            if p["pushType"] == kind:
                return float(p["pushTime"])
    raise SystemExit(f"IngameGlobalSetting has no push kind {kind}")


def windows(info, settings):
    """(strike window, clip length) of every attack state, in seconds.

    Every box window closes inside the strike window, which lies inside the state's own length:
    a combo step's chaining window opens at changeTime, so its hit must have landed (or missed)
    by then; the dash attack chains at its changeTime; the strong attack and the counter strike
    keep the last quarter (or half) of the state for the recovery.
    """
    w = {}
    for i, step in enumerate(info["atkData"]):
        w[f"Atk_Combo_{i}"] = (step["changeTime"], step["endTime"])
    strong = info["superMoveData"]["endAtkTime"]
    w["Atk_Strong"] = (strong * 0.75, strong)
    w["Atk_Strong_Dash"] = (strong * 0.75, strong)
    dash = info["dashAtkStateData"]
    for d in ("Up", "Down", "Forward", "Back"):
        w[f"Dash_Atk_{d}"] = (dash["changeTime"], dash["endTime"])
    active = info["counterStateData"]["counterActiveEndTime"]
    w["Counter"] = (active * 0.5, active)
    push = push_time(settings, "STRONG_MOVE")
    w["Move_Push"] = (push, push + 0.1)
    return w


# --- Clip building ---------------------------------------------------------------------------
def frame_round(t):
    return round(t * FPS) / FPS


def frame_floor(t):
    return math.floor(t * FPS + 1e-6) / FPS


def r4(x):
    v = round(x, 4)
    return int(v) if v == int(v) else v


class Clip:
    def __init__(self, length, loop):
        self.length = length
        self.loop = loop
        self.keys = []  # (time, pose)
        self.boxes = {}  # box -> [(time, bool)]
        self.events = []  # (time, function, string)

    def key(self, t, p):
        self.keys.append((min(max(t, 0.0), self.length), p))
        return self

    def to_json(self):
        tracks = []
        for ch, (part, prop, rest) in CHANNELS.items():
            keys = sorted(self.keys, key=lambda k: k[0])
            values = [(t, float(p.get(ch, rest))) for t, p in keys]
            if all(abs(v - rest) < 1e-9 for _, v in values):
                continue
            if ch in ("rig_x", "rig_y", "torso_y"):
                axis = 0 if ch == "rig_x" else 1
                rest_pos = RIG_REST_POSITION[part][axis]
                values = [(t, v + rest_pos) for t, v in values]
            # Drop keys that repeat both neighbours: the curve is the same without them.
            compact = []
            for i, (t, v) in enumerate(values):
                if 0 < i < len(values) - 1 and values[i - 1][1] == v and values[i + 1][1] == v:
                    continue
                if compact and compact[-1][0] == t:
                    compact[-1] = (t, v)
                    continue
                compact.append((t, v))
            if all(v == compact[0][1] for _, v in compact):
                compact = compact[:1]  # a held value needs one key
            props = prop if isinstance(prop, tuple) else (prop,)
            for pr in props:
                tracks.append({"path": RIG_PATHS[part], "property": pr,
                               "keys": [[r4(t), r4(v)] for t, v in compact]})
        for box, keys in self.boxes.items():
            tracks.append({"path": BOXES[box], "property": "active",
                           "keys": [[r4(t), v] for t, v in keys]})
        out = {"$type": "AnimationClip", "length": r4(self.length), "loop": self.loop,
               "frameRate": FPS, "tracks": tracks}
        if self.events:
            out["events"] = [{"time": r4(t), "function": f, "string": s}
                             for t, f, s in self.events]
        return out


def with_flare(p, style, amount=1.0):
    if style["flare"] <= 0:
        return p
    q = dict(p)
    q["aura"] = 1.0 + style["flare"] * amount
    return q


def reach(p, style):
    q = dict(p)
    for ch in ("arm_f_len", "arm_b_len"):
        if ch in q and q[ch] > 1.0:
            q[ch] = 1.0 + (q[ch] - 1.0) * style["reach"]
    if "rig_x" in q:
        q["rig_x"] = q["rig_x"] * style["reach"]
    return q


def attack_clip(move, window, length, style):
    """Stance, wind-up, each strike with its box on, follow-through, back to stance by the end.

    The hit record is selected at 0 for the first strike and, for each later one, at the frame
    the previous box goes off, so every box switches on with its own record already in place.
    """
    wind, hits, follow = move
    clip = Clip(length, False)
    clip.key(0, STANCE)
    last_off = 0.0
    for i, h in enumerate(hits):
        on = max(frame_round(h["on"] * window), last_off + 2 * FRAME)
        off = frame_floor(h["off"] * window)
        if i == 0:
            # The style's snap moves the first strike earlier or later within the window.
            on = max(frame_round(window * h["on"] * style["snap"] / 0.36), 3 * FRAME)
            # Reach the wind-up early and hold it a beat, so the strike reads as a release.
            wind_at = max(FRAME, frame_round(on * 0.6))
            clip.key(wind_at, wind)
            if on - FRAME > wind_at + 1e-6:
                clip.key(on - FRAME, wind)
        else:
            clip.key(last_off + FRAME, h["wind"] or wind)
        if off - on < 2 * FRAME - 1e-9:
            raise SystemExit(f"strike window too short ({on:.3f}..{off:.3f})")
        strike = reach(h["strike"], style)
        clip.key(on, with_flare(strike, style))
        clip.key(off, with_flare(strike, style, 0.5))
        clip.events.append((0.0 if i == 0 else last_off, SELECT_EVENT, h["record"]))
        keys = clip.boxes.setdefault(h["box"], [(0.0, False)])
        keys += [(on, True), (off, False)]
        last_off = off
    clip.key(last_off + (length - last_off) * 0.45, follow)
    clip.key(length, STANCE)
    return clip


def loop_clip(period, poses):
    """A loop over `poses`, spread evenly; the first pose closes it."""
    clip = Clip(period, True)
    n = len(poses)
    for i, p in enumerate(poses):
        clip.key(period * i / n, p)
    clip.key(period, poses[0])
    return clip


def timeline(length, points, loop=False):
    clip = Clip(length, loop)
    for share, p in points:
        clip.key(length * share, p)
    return clip


def build_form(name, info, settings):
    style = STYLES[name]
    moves = MOVESETS[style["family"]]
    fl = style["flare"]
    aura_idle = 1.0 + fl * 0.2
    clips = {}

    # Attacks, timed by the form's tuning.
    for state, (window, length) in windows(info, settings).items():
        clips[state] = attack_clip(moves[state], window, length, style)

    b = style["breath"]
    clips["Idle"] = loop_clip(b, [
        pose(aura=aura_idle),
        pose(torso_y=1.2, head=2, arm_f=64, arm_b=44, torso=-5, aura=aura_idle + fl * 0.15),
    ])
    mv = 0.6
    clips["Move_Forward"] = loop_clip(mv, [
        pose(torso=-20, arm_f=40, arm_b=30, leg_f=20, leg_b=-34, rig_y=0),
        pose(torso=-22, arm_f=36, arm_b=26, leg_f=14, leg_b=-40, rig_y=1.5)])
    clips["Move_Back"] = loop_clip(mv, [
        pose(torso=10, arm_f=80, arm_b=60, leg_f=28, leg_b=10, head=-4),
        pose(torso=12, arm_f=84, arm_b=64, leg_f=34, leg_b=16, head=-4, rig_y=1.5)])
    clips["Move_Up"] = loop_clip(mv, [
        pose(torso=-4, arm_f=40, arm_b=20, leg_f=-6, leg_b=-18, head=10),
        pose(torso=-6, arm_f=36, arm_b=16, leg_f=-10, leg_b=-22, head=12, rig_y=2)])
    clips["Move_Down"] = loop_clip(mv, [
        pose(torso=-10, arm_f=90, arm_b=80, leg_f=50, leg_b=20, head=-6),
        pose(torso=-12, arm_f=94, arm_b=84, leg_f=54, leg_b=24, head=-8, rig_y=-1.5)])
    clips["Block"] = loop_clip(0.8, [
        pose(torso=-10, torso_y=-2, arm_f=118, arm_b=128, head=-8, leg_f=20, leg_b=-16),
        pose(torso=-11, torso_y=-2.6, arm_f=116, arm_b=126, head=-9, leg_f=20, leg_b=-16)])
    shake = [pose(torso=4, head=12, arm_f=-24, arm_b=-30, leg_f=16, leg_b=-16, rig_y=-2,
                  aura=1.2 + fl * 0.3, rig_x=dx) for dx in (0.0, 0.8, -0.8, 0.4)]
    shake[1]["aura"] = 1.32 + fl * 0.35
    shake[3]["aura"] = 1.28 + fl * 0.35
    clips["Charge"] = loop_clip(0.36, shake)

    ce = info["chargeEnergyData"]
    clips["Transform_Prepare"] = loop_clip(0.5, [
        pose(torso=-14, torso_y=-3, arm_f=140, arm_b=150, head=-10, leg_f=30, leg_b=-24,
             rig_y=-3, aura=1.1 + fl * 0.2),
        pose(torso=-15, torso_y=-3.4, arm_f=138, arm_b=148, head=-11, leg_f=30, leg_b=-24,
             rig_y=-3, rig_x=0.6, aura=1.3 + fl * 0.3)])
    burst = pose(torso=8, head=18, arm_f=150, arm_b=160, leg_f=20, leg_b=-20, rig_y=2,
                 aura=1.9 + fl * 0.4)
    clips["Transform"] = timeline(ce["tranformEndTime"] - ce["tranformWaitTime"], [
        (0, pose(torso=-15, torso_y=-3, arm_f=138, arm_b=148, head=-11, rig_y=-3, aura=1.3)),
        (0.1, pose(torso=-20, torso_y=-4, arm_f=150, arm_b=158, head=-16, rig_y=-5, aura=1.1)),
        (0.2, burst), (0.65, dict(burst, aura=1.7 + fl * 0.4)),
        (0.85, pose(aura=1.2 + fl * 0.3)), (1.0, pose(aura=aura_idle))])

    nm = info["normalMoveData"]
    shot_t = min(nm["projectile"]["timeCreate"], nm["endTime"] * 0.6)
    shot_len = nm["endTime"]
    for state, arm, other in (("Normal_Skill_0", "arm_b", "arm_f"),
                              ("Normal_Skill_1", "arm_f", "arm_b")):
        draw = pose(**{arm: 20, arm + "_len": 0.9, other: 80}, torso=4)
        thrust = pose(**{arm: 90, arm + "_len": 1.2 * style["reach"], other: 40}, torso=-14,
                      aura=1.0 + fl * 0.6)
        c = Clip(shot_len, False)
        c.key(0, STANCE).key(shot_t * 0.6, draw).key(shot_t, thrust)
        c.key(shot_t + (shot_len - shot_t) * 0.4, dict(thrust, aura=1.0 + fl * 0.2))
        c.key(shot_len, STANCE)
        clips[state] = c

    sp = info["specialSkillData"]
    overhead = pose(arm_f=172, arm_b=164, torso=6, head=16, leg_f=18, leg_b=-18)
    clips["Special_Skill_Charge"] = loop_clip(0.5, [
        dict(overhead, aura=1.3 + fl * 0.3), dict(overhead, aura=1.5 + fl * 0.35, rig_y=1)])
    throw = pose(arm_f=92, arm_b=88, arm_f_len=1.2, arm_b_len=1.15, torso=-20, rig_x=3,
                 aura=1.4 + fl * 0.3)
    clips["Special_Skill"] = timeline(max(sp["endTime"] - sp["chargeEnergyTime"], 0.3), [
        (0, dict(overhead, aura=1.5)), (0.12, throw), (0.6, dict(throw, aura=1.2)),
        (1.0, pose())])

    ul = info["ultimateMoveData"]
    cupped = pose(arm_f=-40, arm_b=-50, torso=14, head=4, leg_f=26, leg_b=-22, rig_x=-2)
    clips["Ultimate_Skill_Charge"] = loop_clip(0.6, [
        dict(cupped, aura=1.3 + fl * 0.3), dict(cupped, aura=1.55 + fl * 0.35, rig_x=-2.6)])
    fire = pose(arm_f=90, arm_b=86, arm_f_len=1.2, arm_b_len=1.18, torso=-18, leg_f=30,
                leg_b=-30, rig_x=3, aura=1.6 + fl * 0.4)
    ul_len = max(ul["endTime"] - ul["chargeEnergyTime"], 0.5)
    c = Clip(ul_len, False)
    c.key(0, dict(cupped, aura=1.55)).key(0.08, fire)
    t = 0.08
    while t + 0.16 < ul_len * 0.85:  # the recoil of holding the beam
        t += 0.08
        c.key(t, dict(fire, rig_x=2.2))
        t += 0.08
        c.key(t, fire)
    c.key(ul_len * 0.92, dict(fire, aura=1.2)).key(ul_len, pose())
    clips["Ultimate_Skill"] = c

    ca = info["counterStateData"]
    clips["Counter_Prepare"] = timeline(ca["counterEndTime"], [
        (0, pose()), (0.12, pose(torso=10, torso_y=-2, arm_f=120, arm_b=110, head=-6, rig_x=-2,
                                 aura=1.0 + fl * 0.4)),
        (0.8, pose(torso=8, torso_y=-2, arm_f=116, arm_b=106, head=-6, rig_x=-2)),
        (1.0, pose())])

    # Reactions, shared by every form of a fighter.
    clips["Hit_Normal_0"] = timeline(0.3, [  # knocked back
        (0, pose()), (0.12, pose(torso=24, head=-22, arm_f=20, arm_b=-10, leg_f=30, leg_b=10,
                                 rig_x=-3)),
        (0.45, pose(torso=14, head=-10, arm_f=40, arm_b=20, rig_x=-2)), (1.0, pose())])
    clips["Hit_Normal_1"] = timeline(0.3, [  # jolted upwards
        (0, pose()), (0.12, pose(torso=16, head=24, arm_f=150, arm_b=140, leg_f=-10, leg_b=-24,
                                 rig_y=4)),
        (0.45, pose(torso=8, head=12, arm_f=100, arm_b=90, rig_y=2)), (1.0, pose())])
    clips["Hit_Hard"] = timeline(0.7, [  # thrown: a tumble, then curled up
        (0, pose()), (0.1, pose(torso=30, head=-30, arm_f=160, arm_b=150, leg_f=-20, leg_b=-40,
                                rig_rot=40)),
        (0.4, pose(torso=20, head=-10, arm_f=120, arm_b=120, leg_f=60, leg_b=40, rig_rot=200)),
        (0.7, pose(torso=30, head=10, arm_f=90, arm_b=100, leg_f=80, leg_b=60, rig_rot=330)),
        (1.0, pose(torso=30, head=10, arm_f=90, arm_b=100, leg_f=80, leg_b=60, rig_rot=360))])
    limp = pose(RELAXED, arm_f=100, arm_b=80, head=-10, leg_f=8, leg_b=-8)
    clips["Dead"] = timeline(0.6, [  # lying on the ground, head away from the opponent
        (0, pose()), (0.4, dict(limp, rig_rot=96, rig_y=-38)),
        (0.6, dict(limp, rig_rot=86, rig_y=-33)), (1.0, dict(limp, rig_rot=90, rig_y=-37))])
    clips["Fall"] = timeline(0.5, [  # flung away, limbs trailing
        (0, pose()), (0.3, pose(RELAXED, arm_f=160, arm_b=150, head=-20, leg_f=20, leg_b=-20,
                                torso=20, rig_rot=20)),
        (1.0, pose(RELAXED, arm_f=140, arm_b=130, head=-14, leg_f=30, leg_b=-10, torso=16,
                   rig_rot=40))])
    clips["Dash"] = timeline(0.1, [  # blurring off
        (0, pose()), (0.5, pose(torso=-34, arm_f=30, arm_b=20, leg_f=-20, leg_b=-50,
                                torso_y=-2)),
        (1.0, pose(torso=-36, arm_f=26, arm_b=16, leg_f=-22, leg_b=-54, torso_y=-2))])
    clips["Dash_End"] = timeline(0.08, [
        (0, pose(torso=-20, arm_f=50, arm_b=36, leg_f=-10, leg_b=-30)), (1.0, pose())])

    # Battle opening and closing, with the form's flourish.
    clips["Prepare"] = timeline(0.5, [(0, pose(RELAXED)), (0.6, pose(torso_y=-1)),
                                      (1.0, pose())])
    clips["Intro"] = timeline(1.2, [
        (0, pose()), (0.25, pose(torso=-14, arm_f=20, arm_b=10, head=-8, torso_y=-2)),
        (0.5, pose(torso=6, head=14, arm_f=150, arm_b=-20, aura=1.0 + fl)),
        (0.8, pose(torso=6, head=14, arm_f=150, arm_b=-20, aura=1.0 + fl * 0.6)),
        (1.0, pose(aura=aura_idle))])
    clips["Show_up"] = timeline(0.6, [
        (0, pose(RELAXED, rig_y=12)), (0.5, pose(torso_y=-3, leg_f=30, leg_b=-28, rig_y=0)),
        (1.0, pose())])
    clips["Win"] = timeline(1.2, [
        (0, pose()), (0.25, pose(RELAXED, torso=-10, head=-10, arm_f=40, torso_y=-2)),
        (0.5, pose(RELAXED, torso=4, head=16, arm_f=176, arm_f_len=1.1, aura=1.0 + fl)),
        (1.0, pose(RELAXED, torso=4, head=14, arm_f=172, arm_f_len=1.08,
                   aura=1.0 + fl * 0.5))])
    for clip in clips.values():
        clip.keys = [(t, carry(p, style)) for t, p in clip.keys]
    return clips


def carry(p, style):
    """The family's posture and the form's size laid over a pose."""
    q = dict(p)
    for ch, d in POSTURE.get(style["family"], {}).items():
        q[ch] = q.get(ch, CHANNELS[ch][2]) + d
    s = style.get("scale", 1.0)
    if s != 1.0:
        q["rig_scale"] = s
        # Standing, the feet are FEET below the rig's origin; lying down (the rig turned by
        # about 90 degrees) the body's side is LYING below it.
        lying = abs(((q.get("rig_rot", 0.0) + 180) % 360) - 180 - 90) < 25
        q["rig_y"] = q.get("rig_y", 0.0) + (LYING if lying else FEET) * (s - 1)
    return q


# --- Output ----------------------------------------------------------------------------------
def dumps(obj):
    """Compact JSON with one track or event per line: readable diffs, modest files."""
    lines = ["{"]
    items = list(obj.items())
    for i, (k, v) in enumerate(items):
        comma = "," if i < len(items) - 1 else ""
        if isinstance(v, list) and v and isinstance(v[0], dict):
            lines.append(f'  {json.dumps(k)}: [')
            for j, e in enumerate(v):
                c2 = "," if j < len(v) - 1 else ""
                lines.append("    " + json.dumps(e, separators=(", ", ": ")) + c2)
            lines.append("  ]" + comma)
        else:
            lines.append(f"  {json.dumps(k)}: {json.dumps(v)}{comma}")
    lines.append("}")
    return "\n".join(lines) + "\n"


def generate():
    settings = json.loads((ASSETS / "InGame/IngameGlobalSetting.json").read_text())
    infos = []
    for path in sorted((ASSETS / "CharacterInfo").glob("*.json")):
        info = json.loads(path.read_text())
        name = info["animatorController"]
        if name not in STYLES:
            raise SystemExit(f"{path.name}: controller '{name}' has no entry in STYLES "
                             "(tools/gen_fighter_animations.py); add one to give it animations")
        infos.append((name, info))
    # A fighter's first form (the one named like its family) owns the shared clips.
    infos.sort(key=lambda ni: (STYLES[ni[0]]["family"], ni[0] != STYLES[ni[0]]["family"], ni[0]))

    files = {}
    family_clips = {}
    for name, info in infos:
        family = STYLES[name]["family"]
        clips = build_form(name, info, settings)
        missing = set(STATES) - set(clips)
        if missing:
            raise SystemExit(f"{name}: no clip for {sorted(missing)}")
        shared = family_clips.setdefault(family, {})
        states = []
        for state in STATES:
            text = dumps(clips[state].to_json())
            owner = shared.get(state)
            if owner and files[f"Anim/{owner}/{state}.json"] == text:
                clip_path = f"Anim/{owner}/{state}"
            else:
                clip_path = f"Anim/{name}/{state}"
                files[clip_path + ".json"] = text
                shared.setdefault(state, name)
            entry = {"name": state, "clip": clip_path}
            if state in LOOPING:
                entry["loop"] = True
            states.append(entry)
        controller = {"$type": "AnimatorController", "name": name, "defaultState": "Idle",
                      "states": states}
        files[f"Animator/{name}.json"] = dumps(controller)
    return files


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="compare instead of writing")
    args = ap.parse_args()
    files = generate()
    owned = [ASSETS / "Animator", ASSETS / "Anim"]
    existing = {str(p.relative_to(ASSETS)) for d in owned if d.exists()
                for p in d.rglob("*.json")}
    stale = existing - set(files)
    if args.check:
        bad = [p for p, text in files.items()
               if not (ASSETS / p).exists() or (ASSETS / p).read_text() != text]
        for p in sorted(bad + list(stale)):
            print(f"out of date: assets/{p}")
        return 1 if bad or stale else 0
    for p in stale:
        (ASSETS / p).unlink()
    for p, text in files.items():
        out = ASSETS / p
        out.parent.mkdir(parents=True, exist_ok=True)
        if not out.exists() or out.read_text() != text:
            out.write_text(text)
    print(f"{len(files)} files under assets/Animator and assets/Anim")
    return 0


if __name__ == "__main__":
    sys.exit(main())
